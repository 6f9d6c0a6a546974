// Tagged constants and their reparse from the source files.
#include "framework/app/ModValue.h"

#include "framework/app/AppDialogs.h"
#include "framework/base/DecimalParser.h"
#include "framework/base/Format.h"
#include "framework/base/StringHelpers.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>

namespace Plox
{

namespace
{

// Lets constants tagged in source code be changed while the program runs, by reading their
// literals again from the source files. Records enter themselves in a map keyed by source path,
// and the first read of a value marks its file for parsing. Until a reparse has stored something
// in the record's holder, the getters return the caller's fallback. RereadModValues scans the
// marked files and matches each tagged use to a record by line number. This variable is the newest
// change time seen so far, in seconds, with 0 meaning not yet known.
std::int64_t gLastChangeTime = 0;

void ShowBox(AppDialogs& dialogs, const std::string& caption, const std::string& text, AppDialogs::Icon icon)
{
    dialogs.ShowMessageBox(NarrowToWide(caption), NarrowToWide(text), AppDialogs::Buttons::Ok, icon);
}

// The cast matters here and in the other character tests: a negative char passed to isalpha or
// isalnum is undefined behaviour.
bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted literal with the escapes \" \\ \n and \t, ending at its closing quote.
bool ParseQuotedString(const char* text, std::string& out)
{
    if (*text != '"')
        return false;
    out.clear();
    for (const char* p = text + 1; *p != '\0'; ++p)
    {
        if (*p == '"')
            return true;
        if (*p != '\\')
        {
            out += *p;
            continue;
        }
        // A backslash at the very end of the text lands on the terminator, which the default case
        // rejects, so the loop cannot run past it.
        ++p;
        switch (*p)
        {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return false;
        }
    }
    // The text ran out before a closing quote. The scanner passes the rest of one line only, so a
    // literal has to close on the line where it starts.
    return false;
}

// A named constant, or an optional '-' and decimal digits ("0x" switches to
// hexadecimal, which takes no sign), then ')'. Values beyond 32 bits fail.
bool ParseModInt(const char* text, int& out)
{
    if (IsIdentifierStart(*text))
    {
        std::string name;
        for (const char* p = text; IsIdentifierChar(*p); ++p)
            name += *p;
        const auto& constants = GetModIntConstants();
        const auto found = constants.find(name);
        if (found == constants.end())
            return false;
        out = found->second;
        return true;
    }
    int index = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++index;
    int base = 10;
    // With a sign in front, text[0] is '-', so "-0x10)" stays decimal and fails at the 'x'.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        index = 2;
    }
    std::int64_t value = 0;
    int digits = 0;
    for (;; ++index)
    {
        const char c = text[index];
        const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            break;
        value = value * base + digit;
        // Checking after each digit also keeps the 64-bit value from overflowing, because it is at
        // most 0xFFFFFFFF before the next multiplication.
        if (value > 0xFFFFFFFFll)
            return false;
        ++digits;
    }
    // The ')' test leaves decimals to the next parser: "1.5)" stops at the '.' and fails here.
    if (digits == 0 || text[index] != ')')
        return false;
    // Decimal literals must fit an int, and a negative one may reach one further: -2147483648
    // passes, 2147483648 does not. Hexadecimal may use all 32 bits, so 0xFFFFFFFF becomes -1 in
    // the conversion below.
    if (base == 10 && value > std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return false;
    out = static_cast<int>(static_cast<std::uint32_t>(negative ? -value : value));
    return true;
}

// Reading one file: the state that runs across lines.
class ModValueFileScanner
{
public:
    ModValueFileScanner(AppDialogs& dialogs, const std::string& path, ModValueFile& file)
        : mDialogs(dialogs), mPath(path), mFile(file), mCursor(file.records.begin())
    {
    }

    bool Run(std::istream& in)
    {
        std::string line;
        while (std::getline(in, line))
        {
            // A leftover '\r' would hide a trailing backslash from the tests for continued lines.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Lines count from 1 and must agree with the line numbers in the records' location
            // texts.
            ++mLine;
            if (!ScanLine(line))
                return false;
        }
        // Only a last line that ends in a backslash can leave a string or a line comment open
        // here; a block comment may stay open from any line.
        if (mInString)
            return Fail("ERROR in %s on line %d: Error parsing quotes");
        if (mInLineComment)
            return Fail("ERROR in %s on line %d: Error parsing c++ comment");
        if (mInBlockComment)
            return Fail("ERROR in %s on line %d: Error parsing c comment");
        return true;
    }

private:
    // The format must take the path as %s and then the line as %d. Returns false so that callers
    // can report and stop in one statement.
    bool Fail(const char* format)
    {
        ShowBox(mDialogs, "MODVAL ERROR", FormatText(format, mPath.c_str(), mLine), AppDialogs::Icon::Error);
        return false;
    }

    // Accepts "M(" and "M1(" to "M9(" when the character before the M exists and is not a letter:
    // "= M(" is a tag, "SUM(" is not, nor is an M in the first column.
    static bool IsTagAt(const std::string& line, std::size_t open)
    {
        auto notLetter = [&](std::size_t i)
        { return std::isalpha(static_cast<unsigned char>(line[i])) == 0; };
        if (open >= 2 && line[open - 1] == 'M' && notLetter(open - 2))
            return true;
        return open >= 3 && line[open - 1] >= '1' && line[open - 1] <= '9' && line[open - 2] == 'M' &&
               notLetter(open - 3);
    }

    bool ScanLine(const std::string& line)
    {
        char previous = 0;
        if (mInLineComment)
        {
            // A line comment runs on to the next line only while each line ends in a backslash.
            mInLineComment = !line.empty() && line.back() == '\\';
            return true;
        }
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            const char c = line[i];
            if (mInString)
            {
                if (c == '\\' && previous == '\\')
                {
                    // Forgetting the pair lets a quote right behind it close the string: in "a\\"
                    // the last quote ends the literal instead of counting as escaped.
                    previous = 0; // an escaped backslash
                    continue;
                }
                if (c == '"' && previous != '\\')
                    mInString = false;
                previous = c;
                continue;
            }
            if (mInBlockComment)
            {
                if (c == '/' && previous == '*')
                    mInBlockComment = false;
                previous = c;
                continue;
            }
            if (c == '"')
            {
                mInString = true;
            }
            else if (c == '/' && previous == '/')
            {
                mInLineComment = line.back() == '\\';
                return true;
            }
            else if (c == '*' && previous == '/')
            {
                mInBlockComment = true;
            }
            else if (c == '(' && IsTagAt(line, i))
            {
                // This only looks ahead. The scan then walks over the literal as well, so a quoted
                // one still passes through the string state.
                if (!TakeUse(line.c_str() + i + 1))
                    return false;
            }
            previous = c;
        }
        // A string may cross a line end only behind a backslash.
        if (mInString && previous != '\\')
            return Fail("ERROR in %s on line %d: Error parsing quotes");
        return true;
    }

    bool TakeUse(const char* literal)
    {
        while (mCursor != mFile.records.end() && mCursor->second.line < mLine)
            ++mCursor;
        if (mCursor == mFile.records.end() || mCursor->second.line != mLine)
            return true; // a use without a record
        ModValueRecord& record = *mCursor->second.record;
        ++mCursor;

        ModValueHolder parsed;
        std::string text;
        int number = 0;
        double decimal = 0.0;
        // The literal's form picks the field to fill. Integers are tried before decimals, so "5)"
        // goes to intValue while "0.5)" is left for ParseDecimal.
        if (ParseQuotedString(literal, text))
        {
            parsed.textValue = std::move(text);
        }
        else if (ParseModInt(literal, number))
        {
            parsed.intValue = number;
        }
        else if (ParseDecimal(decimal, literal))
        {
            parsed.doubleValue = decimal;
        }
        else
        {
            ShowBox(mDialogs, "MODVAL ERROR",
                    FormatText("ERROR in %s on line %d.  Parsing Error.", mPath.c_str(), mLine),
                    AppDialogs::Icon::Error);
            return false;
        }
        // A record that nobody has read yet gets its holder here, before the assignment below
        // writes through it.
        if (record.NeedsInit())
            InitModValue(record);
        parsed.isSet = true;
        *record.GetHolder() = std::move(parsed);
        return true;
    }

    AppDialogs& mDialogs;
    const std::string& mPath;
    ModValueFile& mFile;
    std::map<int, ModValueFile::Entry>::iterator mCursor;
    int mLine = 0;
    bool mInString = false;
    bool mInLineComment = false;
    bool mInBlockComment = false;
};

// Stores the record's address under its path and id; a later record with the same id takes the
// entry over. A location that cannot be split leaves the record unregistered.
void RegisterRecord(ModValueRecord& record)
{
    std::string path = record.GetLocationText();
    int id = 0;
    int line = 0;
    if (ParseModValueLocation(path, &id, &line))
        GetModValueFileMap()[path].records[id] = ModValueFile::Entry{&record, line};
}

} // namespace

ModValueRecord::ModValueRecord(const ModValueLocation& location)
    : ModValueRecord(std::string(location.file) + std::to_string(location.id) + "," +
                     std::to_string(location.line))
{
}

ModValueRecord::ModValueRecord(std::string locationText) : mLocation(std::move(locationText))
{
    RegisterRecord(*this);
}

ModValueRecord::~ModValueRecord()
{
    std::string path = mLocation;
    int id = 0;
    if (!ParseModValueLocation(path, &id, nullptr))
        return;
    // Lookups use find, since operator[] would create entries for a record that is leaving. The
    // pointer comparison protects a newer record that took over the same id. Removing the last
    // record drops the file's entry along with its needsParse flag.
    auto& files = GetModValueFileMap();
    const auto file = files.find(path);
    if (file == files.end())
        return;
    const auto entry = file->second.records.find(id);
    if (entry != file->second.records.end() && entry->second.record == this)
        file->second.records.erase(entry);
    if (file->second.records.empty())
        files.erase(file);
}

std::map<std::string, ModValueFile>& GetModValueFileMap()
{
    // Records register during static initialisation and leave at exit, in
    // any order: the map is never destroyed.
    static auto* files = new std::map<std::string, ModValueFile>();
    return *files;
}

// Names that ParseModInt accepts in place of digits. A name that is not in this map does not parse
// as an integer.
std::map<std::string, int>& GetModIntConstants()
{
    static std::map<std::string, int> constants;
    return constants;
}

// Splits path, id and line, cutting the location down to the path on success and leaving it
// untouched on failure. It walks back over digits and one comma: "a.cpp12,340" stops at the 'p'
// and gives "a.cpp", 12 and 340. Nothing separates path and id, so the path must not end in a
// digit.
bool ParseModValueLocation(std::string& location, int* id, int* line)
{
    if (location.size() < 2)
        return false;
    std::size_t stop = location.size() - 1;
    bool commaPassed = false;
    for (; stop > 0; --stop)
    {
        const char c = location[stop];
        if (c >= '0' && c <= '9')
            continue;
        if (c == ',' && !commaPassed)
        {
            commaPassed = true;
            continue;
        }
        break;
    }
    if (stop == location.size() - 1 || stop == 0)
        return false;
    int first = 0;
    int second = 0;
    char tail = 0;
    if (std::sscanf(location.c_str() + stop + 1, "%d,%d%c", &first, &second, &tail) != 2)
        return false;
    location.resize(stop + 1);
    if (id != nullptr)
        *id = first;
    if (line != nullptr)
        *line = second;
    return true;
}

// Marks the file so that the next reread includes it. The holder is made even when the location
// cannot be split, because the getters dereference it right after this call.
void InitModValue(ModValueRecord& record)
{
    std::string path = record.GetLocationText();
    if (ParseModValueLocation(path))
        GetModValueFileMap()[path].needsParse = true;
    if (record.mHolder == nullptr)
        record.mHolder = std::make_unique<ModValueHolder>();
}

int GetModInt(ModValueRecord& record, int fallback)
{
    if (record.NeedsInit())
        InitModValue(record);
    return record.GetHolder()->isSet ? record.GetHolder()->intValue : fallback;
}

double GetModDouble(ModValueRecord& record, double fallback)
{
    if (record.NeedsInit())
        InitModValue(record);
    return record.GetHolder()->isSet ? record.GetHolder()->doubleValue : fallback;
}

float GetModFloat(ModValueRecord& record, float fallback)
{
    // Going through double loses nothing: a float fallback comes back unchanged.
    return static_cast<float>(GetModDouble(record, fallback));
}

std::string GetModString(ModValueRecord& record, const std::string& fallback)
{
    if (record.NeedsInit())
        InitModValue(record);
    return record.GetHolder()->isSet ? record.GetHolder()->textValue : fallback;
}

std::int64_t GetFileModTime(const std::string& path)
{
    const auto time = Platform::GetFileModificationTime(path);
    if (!time)
        return 0;
    // Ten million ticks make a second, and the offset moves the count to the epoch used here.
    // Fractions are dropped, so two changes within the same second compare as equal.
    return static_cast<std::int64_t>(*time / 10000000) - Platform::kFileTimeEpochOffsetSeconds;
}

void SetModValueLastChangeTime(std::int64_t seconds)
{
    gLastChangeTime = seconds;
}

// Returns true only when every marked file was parsed and at least one was newer than the last
// known change. Values are stored whatever the times say; the times decide only the result and the
// warning box.
bool RereadModValues(AppDialogs& dialogs)
{
    // The first call measures against the executable, so sources edited after it was written count
    // as changed.
    if (gLastChangeTime == 0)
        gLastChangeTime = GetFileModTime(Platform::GetExecutablePath());
    bool changed = false;
    std::string parsedFiles;
    for (auto& [path, file] : GetModValueFileMap())
    {
        if (!file.needsParse)
            continue;
        const std::int64_t time = GetFileModTime(path);
        // The mark rises during the loop: from 50, a file at 100 sets it to 100, and a later file
        // at 80 no longer counts but is still parsed. A file without a readable time gives 0 and
        // does not count as changed.
        if (time > gLastChangeTime)
        {
            gLastChangeTime = time;
            changed = true;
        }
        if (!parsedFiles.empty())
            parsedFiles += "\r\n  ";
        parsedFiles += path;
        std::ifstream in(path);
        if (!in)
        {
            ShowBox(dialogs, "MODVAL ERROR!", "ERROR: Unable to open " + path + " for reparsing.",
                    AppDialogs::Icon::Error);
            return false;
        }
        ModValueFileScanner scanner(dialogs, path, file);
        // The first failure ends the whole pass. The scanner has already shown its message, and
        // values stored before that point remain.
        if (!scanner.Run(in))
            return false;
    }
    if (changed)
        return true;
    ShowBox(dialogs, "MODVAL WARNING!",
            "WARNING: No file changes detected.  Files parsed: \r\n  " +
                (parsedFiles.empty() ? "none" : parsedFiles),
            AppDialogs::Icon::Information);
    return false;
}

} // namespace Plox
