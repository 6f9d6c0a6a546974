/*
 * Turns the named variables of a pipes scene into a checked level, and reads the level count and
 * the hinge columns. Read takes the size first, since the kind rows, hint rows and frame points
 * are all measured against it, and then has the row helpers write into one PipeLevel. Bad input is
 * handled in two grades: an unusable size, start or end drops the whole level for the built-in
 * one, while a bad hint token costs that hint alone.
 */
#include "game/minigames/pipes/PipeLevelReader.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// A level size value: finite and 1 .. kMaxSide once truncated.
std::optional<int> ReadSide(const std::optional<float>& value)
{
    // A missing value becomes 5. The finite test is needed because NaN passes both comparisons and
    // would reach the cast, which is undefined for it. Comparing with kMaxSide + 1 lets a fraction
    // above the limit truncate into range; 5.9 gives 5, and 0.9 is refused.
    const float side = value.value_or(5.0f);
    if (!std::isfinite(side) || side < 1.0f || side >= static_cast<float>(PipeLevel::kMaxSide + 1))
        return std::nullopt;
    return static_cast<int>(side);
}

// A frame point: each coordinate clamped to the frame's range, then truncated.
std::optional<PipeFramePoint> ReadFramePoint(const PipeLevelVariables& variables, const std::string& name,
                                             PipeFramePoint fallback, int columns, int rows)
{
    const std::optional<std::pair<float, float>> value = variables.GetVector(name);
    if (!value)
        return fallback;
    if (!std::isfinite(value->first) || !std::isfinite(value->second))
        return std::nullopt;
    // The frame adds one column on each side of the board, so with 5 columns x runs from 0 to 6
    // and a value of 9.7 becomes 6.
    const float x = std::clamp(value->first, 0.0f, static_cast<float>(columns + 1));
    const float y = std::clamp(value->second, 0.0f, static_cast<float>(rows + 1));
    return PipeFramePoint{static_cast<int>(x), static_cast<int>(y)};
}

// The row texts as bytes for the token rules: ASCII stays, every other character
// becomes the byte 0x80, which ends a token like a control character.
std::string ToAsciiBytes(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text)
        bytes += c >= 0 && c < 0x80 ? static_cast<char>(c) : '\x80';
    return bytes;
}

// Needs level.kinds at its full size. A row with fewer tokens than columns leaves its remaining
// cells at the 0 that Read assigned.
void ReadKindRow(const std::wstring& text, int row, PipeLevel& level)
{
    const std::string narrow = ToAsciiBytes(text);
    const char* cursor = narrow.c_str();
    std::string token;
    for (int column = 0; column < level.columns && Plox::ReadToken(token, &cursor, ' '); ++column)
        level.kinds[static_cast<size_t>(row * level.columns + column)] = token == "D" ? 2 : 1;
}

// The position of a token is its column, so skipped tokens still count: in "0 x 7" the hint 7
// lands in column 2. A number given twice keeps the cell read last.
void ReadHintRow(const std::wstring& text, const std::string& name, int row, PipeLevel& level)
{
    std::vector<std::string> tokens;
    Plox::SplitString(ToAsciiBytes(text), tokens, " ");
    const int cells = level.columns * level.rows;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const std::string& token = tokens[i];
        int number = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
        // from_chars stops at the first character that does not fit, so the end test refuses
        // "12a". The error test catches empty tokens and values too large for an int.
        if (error != std::errc() || end != token.data() + token.size())
        {
            WriteLog("%s: hint token %zu is not a number, skipped", name.c_str(), i + 1);
            continue;
        }
        if (number == 0)
            continue;
        if (number < 0 || number > cells)
        {
            WriteLog("%s: hint number %d outside 1..%d, skipped", name.c_str(), number, cells);
            continue;
        }
        if (i >= static_cast<size_t>(level.columns))
        {
            WriteLog("%s: hint %d lies beyond the last column, skipped", name.c_str(), number);
            continue;
        }
        level.hintCells[number] = PipeCell{static_cast<int>(i), row};
    }
}

PipeLevel Refuse(int n, const char* reason)
{
    WriteLog("Level%d: %s; the built-in level is used", n, reason);
    return PipeLevel::BuiltIn();
}

} // namespace

namespace PipeLevelReader
{

PipeLevel Read(const PipeLevelVariables& variables, int n)
{
    const std::optional<PipeLevelSize> size = variables.GetLevelSize(Plox::FormatText("Level%d", n));
    if (!size)
        return PipeLevel::BuiltIn();

    const std::optional<int> columns = ReadSide(size->width);
    const std::optional<int> rows = ReadSide(size->height);
    if (!columns || !rows)
        return Refuse(n, "Width and Height must be 1 to 32");

    PipeLevel level;
    level.columns = *columns;
    level.rows = *rows;
    // Both sides are at most kMaxSide here, so the product stays small. The 0 stands until a kind
    // row overwrites it.
    level.kinds.assign(static_cast<size_t>(level.columns * level.rows), 0);

    for (int row = 0; row < level.rows; ++row)
    {
        if (const auto text = variables.GetWideString(Plox::FormatText("L%d_Y%d", n, row + 1)))
            ReadKindRow(*text, row, level);
    }
    for (int row = 0; row < level.rows; ++row)
    {
        const std::string name = Plox::FormatText("L%d_Y%d_HINT", n, row + 1);
        if (const auto text = variables.GetWideString(name))
            ReadHintRow(*text, name, row, level);
    }

    const auto start = ReadFramePoint(variables, Plox::FormatText("L%d_Start", n), PipeFramePoint{1, 0},
                                      level.columns, level.rows);
    // Clamping keeps a point within the frame's range but can leave it inside the board, so
    // FindFrameEntry still has to accept it.
    if (!start || !FindFrameEntry(*start, level.columns, level.rows))
    {
        WriteLog("Nie mogę zainicjować punktu startowego");
        return Refuse(n, "the start point is not on the frame");
    }
    const auto end = ReadFramePoint(variables, Plox::FormatText("L%d_End", n),
                                    PipeFramePoint{1, level.rows + 1}, level.columns, level.rows);
    if (!end || !FindFrameEntry(*end, level.columns, level.rows))
    {
        WriteLog("Nie mogę zainicjować punktu końcowego");
        return Refuse(n, "the end point is not on the frame");
    }
    level.start = *start;
    level.end = *end;
    return level;
}

int ReadLevelCount(const PipeLevelVariables& variables)
{
    // A missing or unreadable count becomes 1 and passes the test below without a log line from
    // this function; a stored 0 is logged.
    const int count = variables.GetInt("Levels").value_or(1);
    if (count >= 1 && count <= PipeLevel::kMaxLevels)
        return count;
    WriteLog("Levels = %d, read as 1", count);
    return 1;
}

int ReadHingeColumn(const PipeLevelVariables& variables, int level, int hinge)
{
    const std::string name = Plox::FormatText("L%d_Hinge%dPos", level, hinge);
    const int column = variables.GetInt(name).value_or(-1);
    // The bound is kMaxSide and not the width of the level, which is not read here.
    if (column >= -1 && column <= PipeLevel::kMaxSide)
        return column;
    WriteLog("%s = %d is outside -1..%d, read as -1", name.c_str(), column, PipeLevel::kMaxSide);
    return -1;
}

} // namespace PipeLevelReader
