/*
 * Carries the recorded run's facts to a second process and back as small text files, and compares
 * what both runs leave behind. The recording side collects checkpoints update by update, writes a
 * plan and starts the test program again; that process reads the plan, plays the demo and writes a
 * result for the first one to read. Each writer and its reader must keep the same field order,
 * since the files hold bare values without names. User data files travel as a map from relative
 * name to bytes.
 */
#include "tests/game/story/StoryReplay.h"

#include "game/core/GamesBase.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace Story
{

namespace
{

// The locations whose first coming on top is a checkpoint: spread over the whole story.
constexpr std::array<const char*, 10> kCheckpointLocations = {"TLocationB", "TLocationD", "TLocationE",
                                                              "TLocationF", "TLocationG", "TLocationH",
                                                              "TLocationI", "TLocationJ", "TLocationK",
                                                              "TLocationL"};

bool IsCheckpointLocation(const std::string& screen)
{
    for (const char* name : kCheckpointLocations)
        if (screen == name)
            return true;
    return false;
}

// The count goes first so that the reader knows where the list ends: {3, 7} becomes "2 3 7", and
// an empty list becomes "0".
void WriteNumbers(std::ostream& out, const std::vector<int>& numbers)
{
    out << numbers.size();
    for (const int number : numbers)
        out << ' ' << number;
    out << '\n';
}

bool ReadNumbers(std::istream& in, std::vector<int>& numbers)
{
    std::size_t count = 0;
    // The bound is checked before the resize, so a damaged count fails here instead of asking for
    // a huge allocation.
    if (!(in >> count) || count > 10000000)
        return false;
    numbers.resize(count);
    for (int& number : numbers)
        if (!(in >> number))
            return false;
    return true;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Checkpoint& point)
{
    // Hex and the fill character stay set on a stream, so both are put back for whatever the
    // caller prints next; the width lapses by itself. A checksum of 0x1a2b prints as 00001a2b.
    return out << point.screen << " at " << point.update << ": " << std::hex << std::setw(8) << std::setfill('0')
               << point.crc << std::dec << std::setfill(' ');
}

std::string TopScreenClass(const GameApp& app)
{
    // The cast gives null both for an empty stack and for a top screen that is not a GamesBase, so
    // either one yields "".
    const auto* game = dynamic_cast<const GamesBase*>(app.GetTopScreen());
    return game != nullptr ? game->GetClassName() : "";
}

void CheckpointTaker::AfterRecordedUpdate(GameAppTest::TestGameApp& app)
{
    const std::string screen = TopScreenClass(app);
    // The order matters: other screens are turned away before the insert, so mSeen holds
    // checkpoint locations alone. The insert reports false for a location seen before, which keeps
    // a return to it, as after a resume, from adding a second checkpoint.
    if (!IsCheckpointLocation(screen) || !mSeen.insert(screen).second)
        return;
    mTaken.push_back(Checkpoint{app.GetUpdateCount(), screen, GameAppTest::FrameCrc(app)});
    app.AddDemoMarker(screen);
}

bool WritePlan(const std::string& path, const PlaybackPlan& plan)
{
    std::ofstream out(path);
    out << plan.end << '\n';
    WriteNumbers(out, plan.asked);
    WriteNumbers(out, plan.checkpoints);
    out << (plan.jump ? 1 : 0) << '\n';
    return bool(out);
}

bool ReadPlan(const std::string& path, PlaybackPlan& plan)
{
    // Reads in WritePlan's order and stops at the first value that fails. The plan may then be
    // partly filled, so it is of use only when this returns true.
    std::ifstream in(path);
    int jump = 0;
    const bool read = bool(in >> plan.end) && ReadNumbers(in, plan.asked) && ReadNumbers(in, plan.checkpoints) &&
                      bool(in >> jump);
    plan.jump = jump != 0;
    return read;
}

bool WriteResult(const std::string& path, const PlaybackResult& result)
{
    std::ofstream out(path);
    // The screens get a line of their own because they are read back as a whole line, blanks
    // included. A checkpoint's class name is read as one word and must hold no blanks.
    out << result.end << '\n' << result.screens << '\n' << result.checkpoints.size() << '\n';
    for (const Checkpoint& point : result.checkpoints)
        out << point.update << ' ' << point.screen << ' ' << point.crc << '\n';
    return bool(out);
}

bool ReadResult(const std::string& path, PlaybackResult& result)
{
    std::ifstream in(path);
    std::size_t count = 0;
    // Reading the number leaves its line break behind; std::ws skips it, or getline would return
    // an empty line instead of the screens.
    if (!(in >> result.end) || !std::getline(in >> std::ws, result.screens) || !(in >> count) || count > 1000)
        return false;
    result.checkpoints.resize(count);
    for (Checkpoint& point : result.checkpoints)
        if (!(in >> point.update >> point.screen >> point.crc))
            return false;
    return true;
}

int RunPlaybackProcess(const std::string& exchange, const std::string& logFile)
{
    // On Linux this link names the running executable, so the playback uses the very same build
    // whatever the working directory is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The shard settings of the running program would leave the playback test out.
    std::ostringstream command;
    command << "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " << kPlaybackFolderVariable << "=" << std::quoted(exchange)
            << ' ' << std::quoted(self.string())
            << " --gtest_filter=StoryPlayback.PlaysTheRecordedStory --gtest_brief=1 > " << std::quoted(logFile)
            << " 2>&1";
    // This blocks until the playback ends, so a caller that wants two at once needs a thread for
    // one of them. The raw status is not the exit code: an exit with 1 arrives as 256 and is
    // unpacked below, while -1 stands for a command that did not exit normally.
    const int status = std::system(command.str().c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> UserFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const fs::path relative = fs::relative(entry.path(), folder);
        // The demo is matched by its whole relative path, the log and lock by extension at any
        // depth, and the screenshots by the first path component, which drops everything under
        // that folder.
        if (!entry.is_regular_file() || relative == kStoryDemoName || relative.extension() == ".txt" ||
            relative.extension() == ".lock" || *relative.begin() == "_screenshots")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[relative.generic_string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void WriteFiles(const std::string& folder, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, bytes] : files)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // Names may contain subfolders, which must exist before the file can be opened; folders
        // already there are no error.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
}

std::string BytesApart(const std::string& recorded, const std::string& played)
{
    std::ostringstream out;
    if (recorded.size() != played.size())
    {
        out << recorded.size() << " bytes recorded, " << played.size() << " played";
        return out.str();
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i)
    {
        if (recorded[i] == played[i])
            continue;
        // Counting goes on after the twelfth offset, so the total stays exact while the message
        // stays short. "abcd" against "abxy" gives "at 2, 3 (2 bytes)".
        if (++count <= 12)
            out << (count > 1 ? ", " : "at ") << i;
    }
    out << " (" << count << " bytes)";
    return out.str();
}

std::string ElementText(const std::string& xml, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos)
        return "";
    const std::size_t end = xml.find("</" + name + ">", start);
    // The length leaves out the opening tag: in "<a>12</a>" the start is 0, the end 5 and the tag
    // 3 long, so 2 characters from position 3 give "12". A tag with attributes does not match.
    return end == std::string::npos ? "" : xml.substr(start + open.size(), end - start - open.size());
}

void CopyDemoOut(const std::string& demo)
{
    const char* target = std::getenv("PLOX_STORY_DEMO");
    if (target == nullptr || *target == '\0')
        return;
    // Without the overwrite option the copy would fail when a demo from an earlier run is already
    // there.
    std::filesystem::copy_file(demo, target, std::filesystem::copy_options::overwrite_existing);
}

} // namespace Story
