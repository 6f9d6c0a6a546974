#pragma once

// What the story's recording and its playback exchange and compare. The playback runs in a
// process of its own (the test program started again), as a player's second run of the game
// would: the game keeps values for the whole run of the program (the camp's quiet first sounds,
// the ambient sounds' small random sources) that a second application in the same process would
// find used.
#include "tests/game/app/GameAppTestSupport.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Story
{

// The demo the story records, in the test program's private user data folder.
inline constexpr const char* kStoryDemoName = "story.dmo";
// The environment variable that names the exchange folder of a playback process.
inline constexpr const char* kPlaybackFolderVariable = "PLOX_STORY_PLAYBACK";

// One point of a run: the update count, the class of the screen on top and the frame's checksum.
struct Checkpoint
{
    int update = 0;
    std::string screen;
    std::uint32_t crc = 0;
    bool operator==(const Checkpoint&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Checkpoint& point);

// The class name of the screen on top ("" for none).
std::string TopScreenClass(const GameApp& app);

// Takes the recorded run's checkpoints: at the first update each of ten locations, from the
// second to the last, is on top. Each is also a marker of the demo (a viewer can jump to it).
class CheckpointTaker
{
public:
    void AfterRecordedUpdate(GameAppTest::TestGameApp& app);
    const std::vector<Checkpoint>& Taken() const { return mTaken; }

private:
    std::vector<Checkpoint> mTaken;
    std::set<std::string> mSeen;
};

// What the playback is to do: run to `end`, paint the frames the recorded run's test asked for
// after the updates `asked` names, take checkpoints at the `checkpoints` update counts. A jump
// instead presses the playback's key for the end before the first update: the updates run back
// to back with the frames a loop that has fallen behind draws, as a viewer's jump runs them (no
// frame asked for, no checkpoint).
struct PlaybackPlan
{
    int end = 0;
    std::vector<int> asked;
    std::vector<int> checkpoints;
    bool jump = false;
};
// What the playback came to: its update count, the screens (bottom first) and its checkpoints.
struct PlaybackResult
{
    int end = 0;
    std::string screens;
    std::vector<Checkpoint> checkpoints;
};
bool WritePlan(const std::string& path, const PlaybackPlan& plan);
bool ReadPlan(const std::string& path, PlaybackPlan& plan);
bool WriteResult(const std::string& path, const PlaybackResult& result);
bool ReadResult(const std::string& path, PlaybackResult& result);

// Starts the test program again on its playback test with the exchange folder; the exit status.
int RunPlaybackProcess(const std::string& exchange, const std::string& logFile);

// The files a run leaves in the user data folder, by name relative to it: the demo, the log
// (".txt"), the screenshots a test asked for and the lock of the running program are left out.
std::map<std::string, std::string> UserFiles(const std::string& folder);
// Writes the files under `folder`.
void WriteFiles(const std::string& folder, const std::map<std::string, std::string>& files);

// Where two files' bytes differ, for a failure message: the sizes, or the count of differing
// bytes and the offsets of the first few.
std::string BytesApart(const std::string& recorded, const std::string& played);

// The text of the first element `name` of an XML text ("" when it has none).
std::string ElementText(const std::string& xml, const std::string& name);

// Copies the demo where the environment's PLOX_STORY_DEMO names, when it names a file: the
// command that shows the story in a window plays it from there.
void CopyDemoOut(const std::string& demo);

} // namespace Story
