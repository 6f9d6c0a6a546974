#include "framework/app/DemoFileNumbers.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace Plox
{
namespace
{

// The number of stem + N + ".dmo", read as the pattern "%d" would read it:
// optional blanks, an optional sign, then digits, and the name must go on
// with ".dmo" right after them.
bool ReadNumber(const std::string& name, const std::string& stem, int& number)
{
    if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0)
    {
        return false;
    }
    const char* start = name.c_str() + stem.size();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start || std::string(end) != ".dmo" || value < -0x7FFFFFFFL - 1 || value > 0x7FFFFFFFL)
    {
        return false;
    }
    number = int(value);
    return true;
}

} // namespace

int FindDemoFileNumber(const std::string& folder, const std::string& stem, int keep, bool deleteOldest)
{
    std::vector<Platform::DirEntry> entries;
    if (!Platform::ListDirectory(folder, stem + "*.dmo", entries) || entries.empty())
    {
        return 0;
    }
    std::set<int> numbers;
    for (const Platform::DirEntry& entry : entries)
    {
        int number = 0;
        if (!entry.isDirectory && ReadNumber(entry.name, stem, number))
        {
            numbers.insert(number);
        }
    }
    if (numbers.empty())
    {
        return 0;
    }
    if (deleteOldest && int(numbers.size()) >= keep)
    {
        std::string path = folder;
        if (!path.empty() && path.back() != '/')
        {
            path += '/';
        }
        Platform::DeleteFile(path + stem + std::to_string(*numbers.begin()) + ".dmo");
    }
    return *numbers.rbegin();
}

} // namespace Plox
