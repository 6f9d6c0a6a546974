#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{
// The model behind the player's notebook: the story's chapters, the locations of each chapter
// with their discovered flags, and the notes the player collected. Everything it learns is
// written at once into the current profile's variables (a note's text into its wide strings), so
// it is saved with the profile, and LoadFromProfile rebuilds it after every profile load or save.
class NotebookInfo
{
public:
    // Note kinds, bit values.
    enum : std::uint32_t
    {
        kNoteOfTexts = 1,
        kNoteTrace = 2,
        kNoteObservation = 4,
    };
    // The location or chapter index of a name that matches none.
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    struct sLocation
    {
        std::string name;
        std::uint32_t chapter = kNoIndex;
        bool discovered = false;
        bool completed = false;
    };

    struct sNote
    {
        std::uint32_t kind = 0;
        std::uint32_t location = kNoIndex;
        std::string name;
        std::wstring text;
    };

    NotebookInfo();

    void AddChapters(const char* const* names, int count);
    // Adds the locations under the first chapter of that name.
    void AddLocations(const std::string& chapter, const char* const* names, int count);

    void MarkLocationDiscovered(const std::string& name);
    void MarkLocationCompleted(const std::string& name);

    // Adds a note unless one of that name exists, and stores it in the current profile.
    void AddNote(int kind, const std::string& location, const std::string& name, const std::wstring& text);

    // Rebuilds the flags and the notes from the current profile (nothing without one).
    void LoadFromProfile();

    // The chapter name of the first location of that name; empty when there is none.
    std::string FindEntry(const std::string& location) const;
    // The names of the discovered locations, in order.
    const std::vector<std::string>& GetEntries();
    // The names of the chapters that have a discovered location, in story order.
    const std::vector<std::string>& GetDiscoveredChapters();
    // Indexes of the locations of the first chapter of that name.
    std::vector<int> LocationsOfChapter(const std::string& chapter) const;
    // The texts of the notes of a kind in the mask that belong to the chapter's locations, with
    // their names in names.
    const std::vector<std::wstring>& CollectNotes(const std::string& chapter, int mask,
                                                  std::vector<std::string>& names);
    // The last note's location name, name and kind; false when there are no notes.
    bool GetLastNote(std::string& location, std::string& name, int& kind) const;

    void StoreNote(int number, const sNote& note) const;
    bool LoadNote(int number, sNote& note) const;

    const std::vector<std::string>& GetChapters() const { return mChapters; }
    const std::vector<sLocation>& GetLocations() const { return mLocations; }
    const std::vector<sNote>& GetNotes() const { return mNotes; }

private:
    std::uint32_t FindLocationIndex(const std::string& name) const;
    sLocation* FindLocation(const std::string& name);

    std::vector<std::string> mChapters;
    std::vector<sLocation> mLocations;
    std::vector<sNote> mNotes;
    std::vector<std::string> mNameBuffer;
    std::vector<std::wstring> mTextBuffer;
};
} // namespace Plox
