// Reads arbitrary bytes as the scene variables of a rotating-pipes level, then lays
// the level and plays on it: sizes, frame points and the counts come from the first
// bytes, the row and hint texts from the lines that follow.
#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/TCommandManager.h"
#include "game/minigames/pipes/PipeGame.h"
#include "game/minigames/pipes/PipeLevelReader.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace
{

class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    // Copies with memcpy because the input has no alignment guarantee. When fewer than sizeof(T)
    // bytes are left, it returns zero and leaves the position alone, so short inputs still give a
    // full set of values.
    template <typename T> T Take()
    {
        T value{};
        if (mSize - mPos >= sizeof(T))
        {
            std::memcpy(&value, mData + mPos, sizeof(T));
            mPos += sizeof(T);
        }
        return value;
    }
    // The next line as a wide text, one character per byte; false at the end.
    bool Line(std::wstring& out)
    {
        if (mPos >= mSize)
            return false;
        out.clear();
        while (mPos < mSize && mData[mPos] != '\n')
            out += static_cast<wchar_t>(mData[mPos++]);
        // Steps over the newline, so an empty line counts as a text of its own: "a\n\nb" gives
        // "a", "" and "b".
        ++mPos;
        return true;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// Holds just what the input supplied. A name that was not filled in comes back as nullopt, which
// lets the level code meet absent variables as well as odd values.
class Variables : public PipeLevelVariables
{
public:
    std::optional<PipeLevelSize> size;
    std::map<std::string, std::wstring> texts;
    std::map<std::string, std::pair<float, float>> vectors;
    std::map<std::string, int> ints;

    std::optional<PipeLevelSize> GetLevelSize(const std::string& name) const override
    {
        return name == "Level0" ? size : std::nullopt;
    }
    std::optional<std::wstring> GetWideString(const std::string& name) const override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    }
    std::optional<std::pair<float, float>> GetVector(const std::string& name) const override
    {
        const auto found = vectors.find(name);
        return found == vectors.end() ? std::nullopt : std::optional<std::pair<float, float>>(found->second);
    }
    std::optional<int> GetInt(const std::string& name) const override
    {
        const auto found = ints.find(name);
        return found == ints.end() ? std::nullopt : std::optional<int>(found->second);
    }
};

class NullEffects : public PipeGameEffects
{
public:
    void PipeTurnStarted(PipeCell) override {}
    void ShowOil(const std::vector<PipeCell>&) override {}
    void LevelDone(int, bool) override {}
    void LevelFinished(int, bool, bool) override {}
    void StartNextLevel() override {}
    void ExitWon() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetLogSink([](const char*) {});
    Bytes bytes(data, size);
    // One bit per optional variable; bit 128 switches the sizes from small whole numbers to raw
    // floats.
    const auto flags = bytes.Take<std::uint8_t>();
    Variables variables;
    if (flags & 1)
    {
        variables.size = PipeLevelSize{};
        // Both bytes are taken whether or not their flags are set, and give 0 to 39. A raw float
        // taken below can be negative, huge or NaN.
        const float width = bytes.Take<std::uint8_t>() % 40;
        const float height = bytes.Take<std::uint8_t>() % 40;
        if (flags & 2)
            variables.size->width = (flags & 128) ? bytes.Take<float>() : width;
        if (flags & 4)
            variables.size->height = (flags & 128) ? bytes.Take<float>() : height;
    }
    // A braced list is evaluated left to right, so the first four bytes are always the first
    // coordinate.
    if (flags & 8)
        variables.vectors["L0_Start"] = {bytes.Take<float>(), bytes.Take<float>()};
    if (flags & 16)
        variables.vectors["L0_End"] = {bytes.Take<float>(), bytes.Take<float>()};
    if (flags & 32)
        variables.ints["Levels"] = bytes.Take<std::int32_t>();
    if (flags & 64)
        variables.ints["L0_Hinge1Pos"] = bytes.Take<std::int32_t>();
    const auto turns = bytes.Take<std::uint16_t>();

    std::wstring line;
    // Lines alternate between a row and its hint: the third line becomes L0_Y2 and the fourth
    // L0_Y2_HINT. With an odd number of lines the last row has no hint.
    for (int row = 1; bytes.Line(line); ++row)
    {
        variables.texts["L0_Y" + std::to_string(row)] = line;
        if (bytes.Line(line))
            variables.texts["L0_Y" + std::to_string(row) + "_HINT"] = line;
    }

    NullEffects effects;
    TCommandManager commands;
    // Both generators are seeded from the input, so the same bytes give the same seeds on a
    // replay.
    Plox::MTRand kinds(flags);
    Plox::LcgRandom turnRandom(turns);
    PipeGame game(effects, commands, kinds, turnRandom);
    game.SetUpLevel(variables);
    PipeLevelReader::ReadHingeColumn(variables, 0, 1);
    game.GetLevelDescription().HintPath();
    game.CheckFlow();

    // Click cells picked by the turn bits, letting each turn run out.
    for (int i = 0; i < 16; ++i)
    {
        // Slides an 8-bit window over the turn bits. For turns = 0x0300, i = 0 gives 0, i = 1
        // gives 128 and i = 8 gives 3. An id without a cell turns nothing, but its time still
        // passes.
        const int id = PipeGame::kFirstButtonId + ((turns >> i) & 0xFF);
        if (const auto cell = game.CellOfButton(id))
            game.TurnPipe(*cell);
        // Thirty steps of 0.01 pass about 0.3 seconds between clicks.
        for (int step = 0; step < 30; ++step)
            commands.Update(0.01f);
    }
    game.Skip();
    commands.Update(0.01f);
    SetLogSink({});
    return 0;
}
