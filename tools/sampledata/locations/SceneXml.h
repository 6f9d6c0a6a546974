#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

// A text's id and the words a player reads for it.
struct TextWords
{
    const char* id;
    const char* words;
};
// The refusal every scene gives for an item used where it does nothing, as the camp words it.
inline constexpr TextWords kCantUseWords = {"DefaultCantUse", "That does not work here."};
// The words of the id in the table; the id itself when the table has none (the sample texts'
// test counts such texts).
std::string WordsOf(std::span<const TextWords> table, const std::string& id);
// Whether the table has the id; its words go to `words`.
bool FindWordsOf(std::span<const TextWords> table, const std::string& id, std::string& words);
// Whether the table has the id.
bool ListsWordsOf(std::span<const TextWords> table, const std::string& id);

// Pieces of the sample locations' scene and string-table files, written the same way by each.

// A picture element showing the image of the id.
std::string ScenePicture(const std::string& id);
// A clip at (x, y) holding the content.
std::string SceneClip(const std::string& name, int x, int y, const std::string& content = "");
// An empty clip at the root's origin for each item that a location brings in or creates there and
// whose clip the root lacks: the item's delegate takes it (the inventory, or the item at its own
// place, draws the item).
std::string CarriedItemClips(const std::string& root, std::initializer_list<const char*> items);
// The description record of a clickable area: its size and hint.
std::string SceneAreaRecord(const std::string& record, int width, int height, const std::string& hint);
// The words of the machete, which the player carries from the camp through every location.
inline constexpr const char* kMacheteWords = "A machete with a notched blade.";
// The description record of an item whose one picture serves as texture, icon and lying picture,
// with the words it answers a click with, in the scene, in the inventory and in the hand: what it
// is, in one short line.
std::string SceneItemRecord(const std::string& record, const std::string& id, const std::string& hint);
// Scene texts: each id with its words.
std::string SceneTexts(std::span<const TextWords> texts);
std::string SceneTexts(std::initializer_list<TextWords> texts);
// A whole scene file: its library, clip tree and variables.
std::string SceneFileXml(const std::string& name, const std::string& library, const std::string& root,
                         const std::string& variables);
// A critical moment's scene: the picture in a clip of the name, at the screen's centre or over the
// thing it lights (at x, y), shown for five seconds or until a click.
std::string CriticalSceneXml(const std::string& name, const std::string& clip, const std::string& picture, int x = 512,
                             int y = 384);
// A string table: each id with its words.
std::string StringTableXml(std::span<const TextWords> texts);
std::string StringTableXml(std::initializer_list<TextWords> texts);
