#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

// The longest player name the name entry allows; a longer one in a file is cut to it on load.
constexpr std::size_t kMaxPlayerNameLength = 10;

// The two files of a player profile in the user data folder, named after the profile's file name
// ("Profile_03"): "<name>.xml", an XML archive with the item "profile", and
// "<name>_wide_strings.xml", a wide XML archive (UTF-8) with the items "name" and "wide_strings".
// A third file, "<name>.locsave", holds the saved location state and goes with them; a location's
// save replaces it together with the pair. While a save replaces its files, "<name>.pair" holds
// every new content (ProfilePairJournal.h), so a save cut short between the files still loads as
// a whole. A journal counts only beside its profile file: alone in a slot (whose profile file is
// what makes the slot taken) it belongs to no profile, and is neither read nor taken over by the
// next save there. Every file is opened by its full path; the working folder is never changed.

// The settings a loaded profile leaves as they are: the player chose them before the load (the
// main menu's restore of the last profile runs a moment after the menu appears), and the latest
// choice holds. The profile takes the application's value of each instead of applying its own.
struct KeptSettings
{
    bool screenMode = false;
    bool musicVolume = false;
    bool soundVolume = false;
    bool customCursors = false;
};

// Reads both files into a new profile and makes it the current one, then applies its settings
// (those in `kept` aside, which the profile takes from the application). A missing, damaged or
// hostile file gives false (logged when the file exists) and leaves the current profile, the
// notebook and the settings as they were.
bool LoadProfileFiles(const std::string& name, const KeptSettings& kept = {});

// Writes the current profile to both files after copying the application's settings into it.
// Both files are made complete beside the old ones and replace them together; on any failure
// the old files stay as they were, the failure is logged and the result is false.
bool SaveProfileFiles(const std::string& name);

// Writes the current profile to both files and the location state to its file, all replaced as
// one: a later start loads the profile and the state of one save, or, when this save failed, both
// of the save before. Failures are logged; false when anything was not written.
bool SaveProfileWithLocationState(const std::string& name, const std::string& state);
// The location state of a save cut short between its renames, which a load reads instead of the
// state file (that may still be the one before); false when there is none.
bool ReadInterruptedLocationState(const std::string& name, std::string& state);

// Reads only the player name of the profile's wide-strings file; false when the file is missing,
// damaged or hostile. Nothing else changes.
bool ReadProfilePlayerName(const std::string& name, std::wstring& playerName);

// Saves the current profile under its file name; false when there is none or it has no name.
bool SaveProfileIfActive();
// The same save with the disk's part queued (framework/base/BackgroundWrites.h): the content is made now, the
// files are written on the writer thread. Every function here that reads, writes or removes a
// profile's files, and each path below, first waits for the queued writes.
bool QueueProfileSaveIfActive();
// SaveProfileWithLocationState with the disk's part queued in the same way: the profile's contents
// are made now and the pair and the state are replaced together (journal and all) on the writer
// thread. `outcome` becomes kQueuedSaveDone or kQueuedSaveFailed when the write has run; the
// write's own log lines come with the next wait for the queue. False (nothing queued) when there
// is no current profile, no user data folder or the profile's contents cannot be made.
constexpr int kQueuedSavePending = 0;
constexpr int kQueuedSaveDone = 1;
constexpr int kQueuedSaveFailed = -1;
bool QueueProfileSaveWithLocationState(const std::string& name, std::string state,
                                       const std::shared_ptr<std::atomic<int>>& outcome);

// True when any file of the profile (either of its two files or the journal of a save cut short)
// is in the user data folder.
bool ProfileFilesPresent(const std::string& name);
// Keeps an unreadable profile aside: each of its files present (the two files, the journal and
// the location state) is renamed to "<file>.unreadable" ("<file>.unreadable2", ... when that
// exists), so its slot is free again and nothing of it is deleted. Answers the new name of the
// profile file (empty when it was not there); false when a file could not be renamed.
bool SetAsideProfileFiles(const std::string& name, std::string& keptAs);
// Keeps one damaged file aside the same way: renamed to the first free "<file>.unreadable",
// "<file>.unreadable2", ... beside it. Answers the new name; false (keptAs empty) when the file
// is missing or could not be renamed.
bool SetAsideFile(const std::string& path, std::string& keptAs);

// Deletes the two profile files and the location-state file; missing files are skipped.
bool DeleteProfileFiles(const std::string& name);
// Deletes only the location-state file (and the state a save cut short left in the journal).
void DeleteLocationStateFile(const std::string& name);

// The full paths of a profile's files in the user data folder.
std::string ProfileFilePath(const std::string& name);
std::string WideStringsFilePath(const std::string& name);
std::string LocationStateFilePath(const std::string& name);
// The journal of a save cut short ("<name>.pair").
std::string ProfileJournalFilePath(const std::string& name);
