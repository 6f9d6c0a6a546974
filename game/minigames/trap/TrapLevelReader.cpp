/*
 * Reads a stage's XML file straight into the trap board and checks it on the way. LoadLevel opens
 * the file and ReadLevel finds the root; ReadRoot must then size the board before ReadSection
 * fills it with pieces, fire lines and hint moves, and CheckBoard looks at the finished result.
 * Helpers report bad content by throwing, and LoadLevel turns the exceptions into a log line, the
 * text in mError and a false result. File numbers are 1-based and become 0-based cells while they
 * are read.
 */
#include "game/minigames/trap/TrapLevelReader.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"
#include "game/minigames/trap/TrapBoard.h"
#include "game/minigames/trap/TrapHintMove.h"
#include "game/minigames/trap/TrapPiece.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <climits>
#include <cmath>
#include <stdexcept>

namespace
{
const wchar_t* const kRootName = L"TrapLevelDefinition";
constexpr int kMaxStagesLeft = 3;

// An error of the level's content; its text is logged as an XML error.
class TrapLevelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value that is not a number of the expected type.
class TrapNumberError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The format attribute lets the compiler check the arguments against the format. Being noreturn, a
// call may end a function that has a result to return.
[[noreturn]] void ThrowLevelError(const char* format, ...) __attribute__((format(printf, 1, 2)));

void ThrowLevelError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Plox::FormatTextV(format, args);
    va_end(args);
    // Level errors are short; a file cannot make one grow without bound.
    if (text.size() > 1023)
        text.resize(1023);
    throw TrapLevelError(text);
}

// A file's text for a message: printable ASCII kept, anything else as '?', and
// cut short, so a bad file cannot put control bytes or pages of text into the log.
std::string Printable(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
    {
        // The length is tested before a character is added, so the result has at most 64
        // characters plus the three dots. A letter outside ASCII becomes one '?'.
        if (out.size() >= 64)
        {
            out += "...";
            break;
        }
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return out;
}

// Null means the attribute is absent, which callers treat differently from an empty text. The
// pointer refers into the item's own map, so it must not be kept once the item is read anew.
const std::wstring* FindAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    const auto it = item.mAttributes.find(name);
    return it == item.mAttributes.end() ? nullptr : &it->second;
}

// The whole text as a number of type T.
template <typename T> T ToNumber(const std::wstring& text, const wchar_t* name)
{
    // lexical_cast takes the text as a whole: "5x", " 5", an empty text or a number too large for
    // T fails. The failure is rethrown as TrapNumberError, so that LoadLevel can report it apart
    // from other level errors.
    try
    {
        return boost::lexical_cast<T>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        throw TrapNumberError(Plox::FormatText("attribute '%s' = '%s'", Printable(name).c_str(),
                                               Printable(text).c_str()));
    }
}

int RequiredInt(const Plox::XMLItem& item, const wchar_t* name, const char* missing)
{
    const std::wstring* text = FindAttribute(item, name);
    if (text == nullptr)
        ThrowLevelError("%s", missing);
    return ToNumber<int>(*text, name);
}

bool FlagAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    // Just the exact text "true" counts; "True", "1" and a missing attribute all give false.
    const std::wstring* text = FindAttribute(item, name);
    return text != nullptr && *text == L"true";
}

// A 1-based number from the file as a 0-based cell; values far off the board stay off it.
int ToIndex(int oneBased)
{
    // Taking 1 from INT_MIN would overflow, which is undefined for a signed int, so that value is
    // kept as it is. Row 1 becomes 0.
    return oneBased == INT_MIN ? INT_MIN : oneBased - 1;
}

// The kind a cell element makes; 0 for any other name.
int CellKind(const std::wstring& name)
{
    if (name == L"Character")
        return kTrapCharacter;
    if (name == L"FigureFire")
        return kTrapFireFigure;
    if (name == L"Obstacle")
        return kTrapObstacle;
    if (name == L"FigureSmall")
        return kTrapSmallFigure;
    if (name == L"FigureWithRock")
        return kTrapFigureWithRock;
    if (name == L"Crystals")
        return kTrapCrystal;
    // ReadSection takes 0 as "not a cell" and goes on to test for a hint.
    return 0;
}

// The fire direction of a "dir" text: "g" up, "d" down, "l" left, "p" right; -1 otherwise.
int FireDirection(const std::wstring& text)
{
    if (text == L"g")
        return kTrapUp;
    if (text == L"d")
        return kTrapDown;
    if (text == L"l")
        return kTrapLeft;
    if (text == L"p")
        return kTrapRight;
    // ReadCell logs this case and makes no fire line, but the piece itself is still read.
    return -1;
}

std::wstring Trimmed(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t");
    // A text of nothing but blanks becomes empty, which the number conversion in ParsePlace then
    // rejects.
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}
} // namespace

std::string TrapLevelReader::LevelFileName(const std::string& levelSet, int stage)
{
    // Set "A" and stage 2 give a name ending in "TrapMinigameLevel_A_Stage_2.xml".
    return "properties\\MinigameInstances\\Trap\\TrapMinigameLevel_" + levelSet + "_Stage_" +
           std::to_string(stage) + ".xml";
}

bool TrapLevelReader::ParsePlace(const std::wstring& text, TrapPlace& place)
{
    // Exactly one comma is allowed, with the column before it and the row after: "3, 5" gives (2,
    // 4). Both numbers are converted before the place is written, so a failed parse leaves it
    // unchanged.
    const auto comma = text.find(L',');
    if (comma == std::wstring::npos || text.find(L',', comma + 1) != std::wstring::npos)
        return false;
    int column = 0;
    int row = 0;
    try
    {
        column = boost::lexical_cast<int>(Trimmed(text.substr(0, comma)));
        row = boost::lexical_cast<int>(Trimmed(text.substr(comma + 1)));
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    // Widened before the subtraction, so that even INT_MIN does not overflow.
    place.mX = static_cast<float>(static_cast<long long>(column) - 1);
    place.mY = static_cast<float>(static_cast<long long>(row) - 1);
    return true;
}

bool TrapLevelReader::LoadLevel(const std::string& fileName)
{
    // Cleared first, so that an error from an earlier load is not taken for one of this load.
    // After a false result the board may already be reset and partly filled, because ReadRoot and
    // ReadSection write to it as they go.
    mError.clear();
    try
    {
        Plox::XMLParser parser;
        // Level files are ours and UTF-8, most of them without a signature.
        parser.SetUnsignedFilesUtf8(true);
        if (!parser.OpenFile(fileName, false))
            ThrowLevelError("Nie mozna otworzyc pliku '%s'", fileName.c_str());
        return ReadLevel(parser);
    }
    catch (const TrapLevelError& error)
    {
        mError = error.what();
        WriteLog("Błąd parsowania xml '%s'", error.what());
    }
    catch (const TrapNumberError& error)
    {
        mError = std::string("Błąd parsowania wartości liczbowej: ") + error.what();
        WriteLog("%s", mError.c_str());
    }
    catch (...)
    {
        mError = "Nieznany błąd parsowania xml";
        WriteLog("%s", mError.c_str());
    }
    return false;
}

bool TrapLevelReader::ReadLevel(Plox::XMLParser& parser)
{
    Plox::XMLItem item;
    while (!parser.Failed() && parser.ReadNextElement(&item))
    {
        // Before the root element, just instructions and comments may pass; another item, such as
        // an end tag, is an error.
        switch (item.mType)
        {
        case Plox::XMLItem::kInstruction:
        case Plox::XMLItem::kComment:
            break;
        case Plox::XMLItem::kStart:
            if (item.mValue != kRootName)
                ThrowLevelError("Oczekiwałem sekcji 'TrapLevelDefinition' a dostałem '%s'",
                                Printable(item.mValue).c_str());
            ReadRoot(item);
            ReadSection(parser);
            // This has to wait until the section is read, because a crystal's partner may stand
            // later in the file.
            CheckBoard();
            return true;
        default:
            ThrowLevelError("Nieoczekiwana sekcja '%s'", Printable(item.mValue).c_str());
        }
    }
    if (parser.Failed())
        ThrowLevelError("Bad XML in '%s' at line %d: %s", parser.GetFileName().c_str(), parser.GetLineNumber(),
                        Printable(parser.GetErrorText()).c_str());
    // Reached when the items run out without a root. ThrowLevelError does not return, so no result
    // is needed here.
    ThrowLevelError("No 'TrapLevelDefinition' section in '%s'", parser.GetFileName().c_str());
}

void TrapLevelReader::ReadRoot(const Plox::XMLItem& item)
{
    const int dimension = RequiredInt(item, L"dimention", "Brak atrybtu 'dimention'");
    // Cells are named with one digit per coordinate, so ten is the most a board can hold.
    if (dimension < 1 || dimension > TrapBoard::kMaxDimension)
        ThrowLevelError("Attribute 'dimention' is %d; a board has 1 to %d cells a side", dimension,
                        TrapBoard::kMaxDimension);
    const int stagesLeft = RequiredInt(item, L"stages_left", "Brak atrybtu 'stages_left'");
    if (stagesLeft < 1 || stagesLeft > kMaxStagesLeft)
        ThrowLevelError("Attribute 'stages_left' is %d; a set has 1 to %d stages left", stagesLeft,
                        kMaxStagesLeft);
    // Both attributes are checked before this point, so a bad root element leaves the previous
    // stage on the board.
    mBoard.ResetStage(dimension);
    mBoard.SetStagesLeft(stagesLeft);
}

void TrapLevelReader::ReadSection(Plox::XMLParser& parser)
{
    // ReadLevel has already taken the root's start, so 0 means directly inside the root and its
    // end brings the depth to -1. For a hint inside a hint, the outer one is read at 0 and the
    // inner one at 1, which makes it nested.
    int depth = 0;
    Plox::XMLItem item;
    while (!parser.Failed() && parser.ReadNextElement(&item))
    {
        if (item.mType == Plox::XMLItem::kEnd)
        {
            --depth;
            continue;
        }
        if (item.mType != Plox::XMLItem::kStart)
            continue;
        // Nothing may follow the root's end but comments and instructions.
        if (depth < 0)
            ThrowLevelError("Nieoczekiwana sekcja '%s'", Printable(item.mValue).c_str());
        if (const int kind = CellKind(item.mValue); kind != 0)
        {
            TrapPiece piece;
            piece.kind = kind;
            // ReadCell must run first, as it fills in the cell that PlacePiece goes by. A piece
            // off the board is logged and skipped; it does not stop the load.
            ReadCell(item, piece);
            if (!mBoard.PlacePiece(piece))
                WriteLog("Trap level: '%s' at row %d, column %d lies off the board and is left out",
                         Printable(item.mValue).c_str(), piece.y + 1, piece.x + 1);
        }
        else if (item.mValue == L"Hint")
            ReadMove(item, depth != 0);
        else
            ThrowLevelError("Nieoczekiwana sekcja '%s'", Printable(item.mValue).c_str());
        // Raised after the element is handled, because the nested test above needs the depth of
        // its parent.
        ++depth;
    }
    if (parser.Failed())
        ThrowLevelError("Bad XML in '%s' at line %d: %s", parser.GetFileName().c_str(), parser.GetLineNumber(),
                        Printable(parser.GetErrorText()).c_str());
    // The root's end would have brought the depth below 0, so 0 or more means the file stopped
    // early.
    if (depth >= 0)
        ThrowLevelError("'%s' ends inside 'TrapLevelDefinition'", parser.GetFileName().c_str());
}

void TrapLevelReader::ReadCell(const Plox::XMLItem& item, TrapPiece& piece)
{
    const int n = mBoard.GetDimension();
    // The row becomes y and the column x.
    piece.y = ToIndex(RequiredInt(item, L"row", "Brak atrybtu 'row'"));
    piece.x = ToIndex(RequiredInt(item, L"col", "Brak atrybtu 'col'"));

    // A missing distance is 0 and a missing vertical false: a crystal without a partner.
    piece.distance = 0;
    if (const std::wstring* text = FindAttribute(item, L"distance"))
    {
        piece.distance = ToNumber<int>(*text, L"distance");
        // A partner further away than the board is wide cannot be on the board.
        if (piece.distance <= -n || piece.distance >= n)
            ThrowLevelError("Attribute 'distance' of '%s' at row %d, column %d is %d; it must lie within %d",
                            Printable(item.mValue).c_str(), piece.y + 1, piece.x + 1, piece.distance, n - 1);
    }
    piece.vertical = FlagAttribute(item, L"vertical");

    if (const std::wstring* text = FindAttribute(item, L"dir"))
    {
        const int direction = FireDirection(*text);
        if (direction < 0)
            WriteLog("Trap level: unknown fire direction '%s' at row %d, column %d; no fire line made",
                     Printable(*text).c_str(), piece.y + 1, piece.x + 1);
        else
            mBoard.AddFireLine(piece.x, piece.y, direction);
    }

    piece.ClearConstraints();
    // Here the mere presence of the attribute counts, so not_movable="false" still sets the flag,
    // unlike vertical and over, which need the text "true".
    piece.notMovable = FindAttribute(item, L"not_movable") != nullptr;
    piece.destroyed = FindAttribute(item, L"destroyed") != nullptr;
    // A text that parses as a place, such as "3,5", protects the line of the fire figure at that
    // cell alone. Another text, such as "true", sets blockFire, which IsFigureMoveSafe applies to
    // whichever fire figure it finds.
    if (const std::wstring* text = FindAttribute(item, L"block_fire"))
    {
        TrapPlace place;
        if (ParsePlace(*text, place))
            piece.blockFirePlaces.push_back(place);
        else
            piece.blockFire = true;
    }
    if (const std::wstring* text = FindAttribute(item, L"banned_places"))
    {
        std::size_t start = 0;
        for (;;)
        {
            // "1,2;3,4" gives (0, 1) and (2, 3). Entries that do not parse are dropped. After a
            // trailing ';' start equals the text's size, which find and substr accept, so the last
            // entry is just empty.
            const auto end = text->find(L';', start);
            TrapPlace place;
            if (ParsePlace(text->substr(start, end == std::wstring::npos ? std::wstring::npos : end - start), place))
                piece.bannedPlaces.push_back(place);
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
}

void TrapLevelReader::ReadMove(const Plox::XMLItem& item, bool nested)
{
    const int n = mBoard.GetDimension();
    auto move = boost::make_shared<TrapHintMove>();
    if (const std::wstring* text = FindAttribute(item, L"number"))
        move->number = ToNumber<int>(*text, L"number");

    // Hint cells are whole 1-based numbers on the board: the hint walks from one
    // to the other, so a far-off or broken value must not reach it.
    auto cell = [&](const wchar_t* name, const char* missing)
    {
        const std::wstring* text = FindAttribute(item, name);
        if (text == nullptr)
            ThrowLevelError("%s", missing);
        // Read as a real number, so "4.0" is accepted as well as "4"; both give cell 3.
        const double value = ToNumber<double>(*text, name);
        // The range test is written as a negated "inside", so that a NaN, for which each
        // comparison is false, is refused too. The floor test then refuses fractions such as 2.5.
        if (!(value >= 1.0 && value <= n) || std::floor(value) != value)
            ThrowLevelError("Attribute '%s' of 'Hint' is '%s'; it must be a whole number from 1 to %d",
                            Printable(name).c_str(), Printable(*text).c_str(), n);
        return static_cast<float>(value - 1.0);
    };
    move->sourceX = cell(L"sx", "Brak atrybtu 'sx'");
    move->sourceY = cell(L"sy", "Brak atrybtu 'sy'");
    move->destX = cell(L"dx", "Brak atrybtu 'dx'");
    move->destY = cell(L"dy", "Brak atrybtu 'dy'");
    move->over = FlagAttribute(item, L"over");
    move->done = false;
    // A nested move with no move before it to belong to is read as a move of its own.
    if (nested)
        mBoard.Hints().AddNested(move);
    else
        mBoard.Hints().Add(move);
}

void TrapLevelReader::CheckBoard() const
{
    const int n = mBoard.GetDimension();
    int characters = 0;
    for (int x = 0; x < n; ++x)
    {
        for (int y = 0; y < n; ++y)
        {
            const TrapPiece& piece = mBoard.At(x, y);
            if (piece.kind == kTrapCharacter)
                ++characters;
            // Distance 0 marks a crystal without a partner, so there is nothing to check.
            if (piece.kind != kTrapCrystal || piece.distance == 0)
                continue;
            // A crystal at x = 2 with distance 3 along the row needs one at x = 5 with distance -3
            // and the same vertical flag. InsideCrystalBarrier relies on this mirrored pair.
            const int px = piece.vertical ? x : x + piece.distance;
            const int py = piece.vertical ? y + piece.distance : y;
            // OnBoard stands first so that At is not asked for a cell outside the board.
            const bool paired = mBoard.OnBoard(px, py) && mBoard.At(px, py).kind == kTrapCrystal &&
                                mBoard.At(px, py).distance == -piece.distance &&
                                mBoard.At(px, py).vertical == piece.vertical;
            if (!paired)
                ThrowLevelError("The crystal at row %d, column %d has no partner %d cells %s", y + 1, x + 1,
                                piece.distance, piece.vertical ? "down the column" : "along the row");
        }
    }
    // The count comes from the board and not from the file's elements, so a character left out for
    // lying off the board does not count.
    if (characters != 1)
        ThrowLevelError("The board holds %d characters; a stage needs exactly one", characters);
}
