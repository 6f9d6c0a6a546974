/*
 * Keeps chapters, locations and notes in flat vectors that refer to each other by index, and
 * mirrors the flags and notes into the current profile's variables. AddChapters has to run before
 * AddLocations, because a location's chapter is looked up once, when the location is added.
 * AddNote writes through StoreNote under numbered keys, and LoadFromProfile reads the same keys
 * back through LoadNote until a number is missing. GetEntries and GetDiscoveredChapters return the
 * same buffer, so a call to either replaces the earlier result.
 */
#include "game/core/NotebookInfo.h"

#include "framework/base/Format.h"
#include "game/core/PlayerProfile.h"

namespace Plox
{
namespace
{
// Number 3 with part "LOC" gives NOTEBOOK_NOTE_3_LOC. StoreNote and LoadNote both build their keys
// here; with another format, notes in existing profiles would no longer be found.
std::string NoteKey(int number, const char* part)
{
    return FormatText("NOTEBOOK_NOTE_%d_%s", number, part);
}
} // namespace

NotebookInfo::NotebookInfo() = default;

void NotebookInfo::AddChapters(const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        mChapters.emplace_back(names[i]);
}

void NotebookInfo::AddLocations(const std::string& chapter, const char* const* names, int count)
{
    // With an unknown chapter this stays kNoIndex: the locations are still added, but FindEntry
    // returns an empty name for them and LocationsOfChapter does not list them.
    std::uint32_t index = kNoIndex;
    for (std::size_t i = 0; i < mChapters.size(); ++i)
    {
        if (mChapters[i] == chapter)
        {
            index = static_cast<std::uint32_t>(i);
            break;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        sLocation location;
        location.name = names[i];
        location.chapter = index;
        mLocations.push_back(location);
    }
}

std::uint32_t NotebookInfo::FindLocationIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mLocations.size(); ++i)
        if (mLocations[i].name == name)
            return static_cast<std::uint32_t>(i);
    return kNoIndex;
}

// The pointer leads into mLocations, so it must not be kept across a call of AddLocations, which
// can move the elements.
NotebookInfo::sLocation* NotebookInfo::FindLocation(const std::string& name)
{
    const std::uint32_t index = FindLocationIndex(name);
    return index != kNoIndex ? &mLocations[index] : nullptr;
}

void NotebookInfo::MarkLocationDiscovered(const std::string& name)
{
    sLocation* location = FindLocation(name);
    if (location == nullptr)
        return;
    location->discovered = true;
    location->completed = false;
    if (const auto profile = GetCurrentProfile())
        profile->SetVarBool("NOTEBOOK_LOC_DISCOV_" + name, true);
}

void NotebookInfo::MarkLocationCompleted(const std::string& name)
{
    sLocation* location = FindLocation(name);
    if (location == nullptr)
        return;
    location->completed = true;
    if (const auto profile = GetCurrentProfile())
        profile->SetVarBool("NOTEBOOK_LOC_COMPL_" + name, true);
}

void NotebookInfo::AddNote(int kind, const std::string& location, const std::string& name,
                           const std::wstring& text)
{
    // A name is unique across all kinds and locations: a second note of that name is ignored even
    // when its text differs, and the profile is not written.
    for (const sNote& note : mNotes)
        if (note.name == name)
            return;
    sNote note;
    note.kind = static_cast<std::uint32_t>(kind);
    note.location = FindLocationIndex(location);
    note.name = name;
    note.text = text;
    mNotes.push_back(note);
    // A note's number is its position in mNotes, so the first is stored as 0 and the third as 2.
    // Loading counts up from 0 and stops at the first gap, so the numbering must stay continuous.
    StoreNote(static_cast<int>(mNotes.size()) - 1, note);
}

void NotebookInfo::StoreNote(int number, const sNote& note) const
{
    const auto profile = GetCurrentProfile();
    if (!profile)
        return;
    profile->SetVarInt(NoteKey(number, "TYPE"), static_cast<int>(note.kind));
    // A note outside every location holds kNoIndex, which is stored as -1 and turns back into
    // 0xFFFFFFFF in LoadNote's cast.
    profile->SetVarInt(NoteKey(number, "LOC"), static_cast<int>(note.location));
    profile->SetVar(NoteKey(number, "NAME"), note.name);
    profile->SetWideString(NoteKey(number, "CONTENT"), note.text);
}

bool NotebookInfo::LoadNote(int number, sNote& note) const
{
    const auto profile = GetCurrentProfile();
    if (!profile)
        return false;
    // The name doubles as the end marker: a missing variable reads as "empty" and stops the
    // loading loop, so no note may carry that name. The caller's note is left untouched in that
    // case.
    const std::string name = profile->GetVar(NoteKey(number, "NAME"), "empty");
    if (name == "empty")
        return false;
    note.name = name;
    note.kind = static_cast<std::uint32_t>(profile->GetVarInt(NoteKey(number, "TYPE"), 0));
    note.location = static_cast<std::uint32_t>(profile->GetVarInt(NoteKey(number, "LOC"), 0));
    note.text = profile->GetWideString(NoteKey(number, "CONTENT"), L"empty");
    return true;
}

void NotebookInfo::LoadFromProfile()
{
    const auto profile = GetCurrentProfile();
    if (!profile)
        return;
    // The locations themselves come from AddLocations and must already be there. A missing
    // variable sets its flag to false, so nothing carries over from a previously loaded profile.
    for (sLocation& location : mLocations)
    {
        location.discovered = profile->GetVarBool("NOTEBOOK_LOC_DISCOV_" + location.name, false);
        location.completed = profile->GetVarBool("NOTEBOOK_LOC_COMPL_" + location.name, false);
    }
    mNotes.clear();
    // One object serves all rounds, because LoadNote fills all four fields whenever it returns
    // true.
    sNote note;
    for (int i = 0; LoadNote(i, note); ++i)
        mNotes.push_back(note);
}

std::string NotebookInfo::FindEntry(const std::string& location) const
{
    const std::uint32_t index = FindLocationIndex(location);
    if (index == kNoIndex)
        return {};
    const std::uint32_t chapter = mLocations[index].chapter;
    // The range check also covers kNoIndex, the value of a location without a chapter.
    return chapter < mChapters.size() ? mChapters[chapter] : std::string();
}

const std::vector<std::string>& NotebookInfo::GetEntries()
{
    mNameBuffer.clear();
    for (const sLocation& location : mLocations)
        if (location.discovered)
            mNameBuffer.push_back(location.name);
    return mNameBuffer;
}

const std::vector<std::string>& NotebookInfo::GetDiscoveredChapters()
{
    mNameBuffer.clear();
    std::uint32_t last = 999;
    for (const sLocation& location : mLocations)
    {
        // Only the chapter handled just before is compared, so a chapter appears once as long as
        // its locations were added together: discovered locations of chapters 0, 0, 1 give two
        // names, while 0, 1, 0 would give three.
        if (!location.discovered || location.chapter == last)
            continue;
        // A location outside every chapter has no chapter to list.
        if (location.chapter < mChapters.size())
            mNameBuffer.push_back(mChapters[location.chapter]);
        last = location.chapter;
    }
    return mNameBuffer;
}

std::vector<int> NotebookInfo::LocationsOfChapter(const std::string& chapter) const
{
    std::vector<int> indexes;
    for (std::size_t c = 0; c < mChapters.size(); ++c)
    {
        if (mChapters[c] != chapter)
            continue;
        for (std::size_t i = 0; i < mLocations.size(); ++i)
            if (mLocations[i].chapter == c)
                indexes.push_back(static_cast<int>(i));
        break;
    }
    return indexes;
}

const std::vector<std::wstring>& NotebookInfo::CollectNotes(const std::string& chapter, int mask,
                                                            std::vector<std::string>& names)
{
    mTextBuffer.clear();
    names.clear();
    const std::vector<int> indexes = LocationsOfChapter(chapter);
    for (const sNote& note : mNotes)
    {
        // Kinds are bits, so mask 5 takes kNoteOfTexts (1) and kNoteObservation (4) and skips
        // kNoteTrace (2).
        if ((note.kind & static_cast<std::uint32_t>(mask)) == 0)
            continue;
        for (const int index : indexes)
        {
            // The indexes are distinct, so a note is added at most once, and one with kNoIndex
            // matches nothing. Both lists grow together: entry i of names belongs to entry i of
            // the texts.
            if (static_cast<std::uint32_t>(index) == note.location)
            {
                mTextBuffer.push_back(note.text);
                names.push_back(note.name);
            }
        }
    }
    return mTextBuffer;
}

bool NotebookInfo::GetLastNote(std::string& location, std::string& name, int& kind) const
{
    // The output parameters keep their old values when there is no note.
    if (mNotes.empty())
        return false;
    const sNote& note = mNotes.back();
    // A note outside every location (or from a hand-edited profile) has no location name.
    location = note.location < mLocations.size() ? mLocations[note.location].name : std::string();
    name = note.name;
    kind = static_cast<int>(note.kind);
    return true;
}
} // namespace Plox
