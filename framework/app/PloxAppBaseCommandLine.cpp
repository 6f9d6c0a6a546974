// The command line: the option tokenizer, the options and the two developer
// switches that take the whole line.
#include "framework/app/PloxAppBase.h"

#include "framework/app/DemoFileNumbers.h"
#include "framework/app/DeveloperSwitches.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"

#include "platform/CommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace Plox
{
namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The developer switches take what follows the switch word when it opens the
// text (and one separator): the text from a fixed index on, wherever the
// switch was found.
bool TakeSwitch(const std::string& text, const char* word, std::size_t start, bool& flag, std::string& value)
{
    if (text.find(word) == std::string::npos)
    {
        return false;
    }
    value = start < text.size() ? Trim(text.substr(start)) : std::string();
    flag = true;
    return true;
}

} // namespace

std::string PloxAppBase::GetCommandLineTail()
{
    return Platform::GetCommandLineTail();
}

void PloxAppBase::ParseCommandLine()
{
    const std::string tail = GetCommandLineTail();
    if (!tail.empty())
    {
        ParseCommandLineText(tail);
    }
    mCommandLineParsed = true;
}

void PloxAppBase::ParseCommandLineText(const std::string& text)
{
    if (HandleCutsceneSwitch(text) || HandleHOSwitch(text))
    {
        return;
    }
    std::string name;
    std::string value;
    bool quoted = false;
    bool inValue = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        bool tokenEnds = false;
        if (c == '"')
        {
            quoted = !quoted;
            tokenEnds = !quoted;
        }
        else if (c == ' ' && !quoted)
        {
            tokenEnds = true;
        }
        else if (c == '=')
        {
            inValue = true;
        }
        else if (inValue)
        {
            value += c;
        }
        else
        {
            name += c;
        }
        if ((tokenEnds || i + 1 == text.size()) && !name.empty())
        {
            const bool keepGoing = HandleCommandLineOption(name, value);
            name.clear();
            value.clear();
            inValue = false;
            if (!keepGoing)
            {
                return;
            }
        }
    }
}

bool PloxAppBase::HandleCutsceneSwitch(const std::string& text)
{
    return TakeSwitch(text, "/cutscene", 10, gbCutsceneSwitch, gCutsceneSwitchFile);
}

bool PloxAppBase::HandleHOSwitch(const std::string& text)
{
    return TakeSwitch(text, "/HO", 4, gbHOSwitch, gHOSwitchText);
}

std::string PloxAppBase::InUserDataFolder(const std::string& name) const
{
    // Relative names live in the user data folder; absolute ones stay.
    if (!name.empty() && name.front() == '/')
    {
        return name;
    }
    return GetUserDataDir() + name;
}

bool PloxAppBase::HandleCommandLineOption(const std::string& name, const std::string& value)
{
    const std::string folder = GetUserDataDir();
    if (name == "-play")
    {
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else if (name == "-playfast")
    {
        // A whole demo played through without waiting, for checks run without a player: the
        // program ends, saving as a quit does, where the recording ended.
        mPlayingDemo = true;
        mRecordingDemo = false;
        mDemoPlayFast = true;
    }
    else if (name == "-record")
    {
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (name == "-recnum")
    {
        // The old numbered demos are pruned, and the new one numbered, once the single-instance
        // lock is this copy's (ClaimUserDataFolder): reading the options changes no file.
        const int number = std::atoi(value.c_str());
        mNumberedDemosKept = number > 0 ? number : 5;
        mNumberedDemoName = true;
        mRecordingDemo = true;
        mPlayingDemo = false;
    }
    else if (name == "-playnum")
    {
        const int back = std::max(std::atoi(value.c_str()) - 1, 0);
        const int highest = FindDemoFileNumber(folder, mDemoFileStem, back, false);
        mDemoFileName = InUserDataFolder(mDemoFileStem + std::to_string(highest - back) + ".dmo");
        mNumberedDemoName = false;
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else if (name == "-demofile")
    {
        mDemoFileName = InUserDataFolder(value);
        mNumberedDemoName = false;
    }
    else if (name == "-screensaver")
    {
        mScreenSaverMode = true;
    }
    else if (name == "-changedir")
    {
        mWorkingFolder = value;
    }
    else if (name == "-debug_console")
    {
        // The game application opens the console.
    }
    else
    {
        ShowFatalErrorWide(LookupTextOr("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") +
                           NarrowToWide(name));
        Exit(1);
        return false;
    }
    return true;
}

} // namespace Plox
