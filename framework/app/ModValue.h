#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Plox
{

class AppDialogs;

// Tunable constants: a literal wrapped as M(literal) (or M1( to M9() reads its
// compiled value until the developer edits the literal in the source file and
// runs the reparse (Alt+R among the debug keys); from then on it reads the
// value parsed from the file. Each tagged use owns one record, registered when
// the program starts; nothing is written back to the source.

// The values of a used record, set by a reparse: the kind that was parsed
// holds the value, the other two 0, 0.0 or the empty text.
struct ModValueHolder
{
    bool isSet = false;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string textValue;
};

// Where a tagged use is: the source file, the record's id (increasing with
// the line within one file) and the line.
struct ModValueLocation
{
    const char* file;
    int id;
    int line;
};

// One tagged use. The location text is the path followed directly by
// "<id>,<line>". Constructing a record registers it with its file; the
// destructor takes it out again.
class ModValueRecord
{
public:
    explicit ModValueRecord(const ModValueLocation& location);
    explicit ModValueRecord(std::string locationText);
    ~ModValueRecord();
    ModValueRecord(const ModValueRecord&) = delete;
    ModValueRecord& operator=(const ModValueRecord&) = delete;

    bool NeedsInit() const { return mHolder == nullptr; }
    ModValueHolder* GetHolder() const { return mHolder.get(); }
    const std::string& GetLocationText() const { return mLocation; }

private:
    friend void InitModValue(ModValueRecord& record);

    std::string mLocation;
    std::unique_ptr<ModValueHolder> mHolder;
};

// The records of one source file, by id, and whether the file is reparsed
// (some record of it has been used).
struct ModValueFile
{
    struct Entry
    {
        ModValueRecord* record;
        int line;
    };
    bool needsParse = false;
    std::map<int, Entry> records;
};

// The files by path (case-sensitive, in path order). Main thread only.
std::map<std::string, ModValueFile>& GetModValueFileMap();

// Splits "path<id>,<line>": scanning back from the end over digits and one
// comma. False without trailing digits, when nothing is left for the path, or
// when the numbers do not read as "<id>,<line>"; the path is cut on success.
bool ParseModValueLocation(std::string& location, int* id = nullptr, int* line = nullptr);

// Gives the record its holder and marks its file for reparsing.
void InitModValue(ModValueRecord& record);

// The parsed value once a reparse has set one, else the default.
int GetModInt(ModValueRecord& record, int fallback);
double GetModDouble(ModValueRecord& record, double fallback);
float GetModFloat(ModValueRecord& record, float fallback);
std::string GetModString(ModValueRecord& record, const std::string& fallback);

inline int GetModValue(ModValueRecord& record, int fallback)
{
    return GetModInt(record, fallback);
}
inline double GetModValue(ModValueRecord& record, double fallback)
{
    return GetModDouble(record, fallback);
}
inline float GetModValue(ModValueRecord& record, float fallback)
{
    return GetModFloat(record, fallback);
}
inline std::string GetModValue(ModValueRecord& record, const char* fallback)
{
    return GetModString(record, fallback);
}

// The named integer values an identifier literal is looked up in (empty
// unless a program fills it).
std::map<std::string, int>& GetModIntConstants();

// Seconds since 1970 of the file's last change; 0 when it is missing.
std::int64_t GetFileModTime(const std::string& path);

// The reparse: rereads every source file with a used record and stores the
// values of its tagged uses. True when a file changed since the last reparse;
// false after an error (one message box) or with the warning that no file
// changed (the values are stored all the same).
bool RereadModValues(AppDialogs& dialogs);

// The time the next reparse compares file times with (0: the program's own
// file time is taken at the next reparse). Tests set it.
void SetModValueLastChangeTime(std::int64_t seconds);

// One record per tagged use, made and registered at start-up: the lambda type
// in the macro is unique to each use.
template <class Site> struct ModValueSite
{
    static ModValueRecord record;
};
template <class Site> ModValueRecord ModValueSite<Site>::record{Site{}()};

} // namespace Plox

#define PLOX_MOD_VALUE(value)                                                                                \
    ::Plox::GetModValue(::Plox::ModValueSite<decltype(                                                       \
                            [] {                                                                             \
                                return ::Plox::ModValueLocation{__FILE__, __COUNTER__, __LINE__};            \
                            })>::record,                                                                     \
                        value)

// The tags the reparse looks for in the source text. A one-letter macro
// would break any later header that uses M as a name, so a file that tags
// values asks for them: it defines PLOX_MOD_VALUE_TAGS and includes this
// header after every other one.
#ifdef PLOX_MOD_VALUE_TAGS
#define M(value) PLOX_MOD_VALUE(value)
#define M1(value) PLOX_MOD_VALUE(value)
#define M2(value) PLOX_MOD_VALUE(value)
#define M3(value) PLOX_MOD_VALUE(value)
#define M4(value) PLOX_MOD_VALUE(value)
#define M5(value) PLOX_MOD_VALUE(value)
#define M6(value) PLOX_MOD_VALUE(value)
#define M7(value) PLOX_MOD_VALUE(value)
#define M8(value) PLOX_MOD_VALUE(value)
#define M9(value) PLOX_MOD_VALUE(value)
#endif
