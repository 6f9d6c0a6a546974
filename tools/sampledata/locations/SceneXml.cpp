/*
 * Builds the XML of scene files and string tables by joining strings, from single elements up to
 * whole files. Clips, records and texts are made as finished lines, which the caller joins and
 * hands to SceneFileXml as its three sections. Ids and words are inserted unescaped, so they must
 * already be valid XML. The word tables are searched in order, and the functions share no state.
 */
#include "SceneXml.h"

std::string ScenePicture(const std::string& id)
{
    return "<Image name=\"picture\" Path=\"" + id + "\"/>";
}

std::string SceneClip(const std::string& name, int x, int y, const std::string& content)
{
    return "    <clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + content + "</clip>\n";
}

// Depends on the exact line start SceneClip writes, four spaces and then the name attribute first;
// change both together. The newline put before the root lets its very first clip match too.
std::string CarriedItemClips(const std::string& root, std::initializer_list<const char*> items)
{
    // A root clip's element starts a line of its own; a clip inside another follows its parent's tag.
    const std::string lines = "\n" + root;
    std::string clips;
    // The closing quote in the search keeps "Key" from matching "Key2". Only the root is searched,
    // not the clips added here, so an item listed twice gets two clips.
    for (const char* item : items)
        if (lines.find("\n    <clip name=\"" + std::string(item) + "\"") == std::string::npos)
            clips += SceneClip(item, 0, 0);
    return clips;
}

std::string SceneAreaRecord(const std::string& record, int width, int height, const std::string& hint)
{
    return "    <struct name=\"" + record + "\" Width=\"" + std::to_string(width) + "\" Height=\"" +
           std::to_string(height) + "\" Hint=\"" + hint + "\"/>\n";
}

std::string SceneItemRecord(const std::string& record, const std::string& id, const std::string& hint)
{
    return "    <struct name=\"" + record + "\" Tex=\"" + id + "\" Icon=\"" + id + "\" Lay=\"" + id + "\" Hint=\"" + hint +
           "\"/>\n";
}

std::string WordsOf(std::span<const TextWords> table, const std::string& id)
{
    for (const TextWords& text : table)
        if (id == text.id)
            return text.words;
    return id;
}

// The first match wins; on a miss `words` keeps what it held.
bool FindWordsOf(std::span<const TextWords> table, const std::string& id, std::string& words)
{
    for (const TextWords& text : table)
        if (id == text.id)
        {
            words = text.words;
            return true;
        }
    return false;
}

bool ListsWordsOf(std::span<const TextWords> table, const std::string& id)
{
    std::string words;
    return FindWordsOf(table, id, words);
}

std::string SceneTexts(std::span<const TextWords> texts)
{
    std::string variables;
    for (const TextWords& text : texts)
        variables += "    <var name=\"" + std::string(text.id) + "\" value=\"" + text.words + "\"/>\n";
    return variables;
}

// The span only views the list's array, which outlives this call, and the result is a string of
// its own.
std::string SceneTexts(std::initializer_list<TextWords> texts)
{
    return SceneTexts(std::span<const TextWords>(texts.begin(), texts.size()));
}

// Each section must be empty or end in a newline, since its closing tag follows directly.
std::string SceneFileXml(const std::string& name, const std::string& library, const std::string& root,
                         const std::string& variables)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + name + "\">\n  <library>\n" + library +
           "  </library>\n  <root>\n" + root + "  </root>\n  <variables>\n" + variables +
           "  </variables>\n</scene>\n";
}

std::string CriticalSceneXml(const std::string& name, const std::string& clip, const std::string& picture, int x,
                             int y)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + name + "\">\n  <root>\n" +
           SceneClip(clip, x, y, ScenePicture(picture)) +
           "  </root>\n  <variables>\n    <var name=\"DisplayTime\" value=\"5\"/>\n  "
           "</variables>\n</scene>\n";
}

std::string StringTableXml(std::span<const TextWords> texts)
{
    std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    for (const TextWords& text : texts)
        strings += "  <String id=\"" + std::string(text.id) + "\">" + text.words + "</String>\n";
    return strings + "</Properties>\n";
}

std::string StringTableXml(std::initializer_list<TextWords> texts)
{
    return StringTableXml(std::span<const TextWords>(texts.begin(), texts.size()));
}
