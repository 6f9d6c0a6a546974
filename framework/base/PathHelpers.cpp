/*
 * Edits paths purely as text, without asking the disk whether anything exists. Both slash kinds
 * are accepted as separators on input. Most results are new strings, but StripParentPrefix returns
 * a pointer into its argument, which must outlive it.
 */
#include "framework/base/PathHelpers.h"
#include "platform/AsciiCase.h"

#include "framework/base/StringHelpers.h"

#include <vector>

namespace Plox
{

namespace
{

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

} // namespace

// Removes one level only: "..\..\a" gives "..\a". Null comes back as null.
const char* StripParentPrefix(const char* path)
{
    if (path == nullptr || path[0] != '.' || path[1] != '.')
        return path;
    // The third character is not checked, but never step past the terminator.
    return path[2] == '\0' ? path + 2 : path + 3;
}

std::string GetPathFileName(const std::string& path, bool dropExtension)
{
    const size_t sep = LastSeparator(path);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (dropExtension)
    {
        // Searched after the folder is cut off, so a dot in a folder name doesn't count.
        // "b.tar.gz" becomes "b.tar" and ".cfg" becomes "".
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // Without a dot the whole path is returned, so callers can't take an empty result as the sign
    // of no extension.
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string RemoveExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // Keeps ".", ".." and a leading-dot name such as ".cfg" whole.
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '.')
        return path;
    return path.substr(0, dot);
}

std::string GetPathDirectory(const std::string& path, bool keepSeparator)
{
    const size_t sep = LastSeparator(path);
    if (sep == std::string::npos)
        return std::string();
    return path.substr(0, keepSeparator ? sep + 1 : sep);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    // An empty path stays empty, since a lone separator would mean the root.
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

std::string NormalizePath(const std::string& path)
{
    // A path without these pairs keeps its slashes as they are; one that is rebuilt gets
    // backslashes throughout.
    if (path.find("./") == std::string::npos && path.find(".\\") == std::string::npos)
        return path;
    std::vector<std::string> parts;
    SplitString(path, parts, "\\/");
    size_t i = 0;
    while (i < parts.size())
    {
        if (parts[i] == ".")
        {
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (parts[i] == ".." && i > 0 && parts[i - 1] != "..")
        {
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i - 1),
                        parts.begin() + static_cast<std::ptrdiff_t>(i + 1));
            // Two parts went, one of them before i, so stepping back lands on the next unread
            // part. In "a\b\..\c", i goes from 2 to 1, which is now "c".
            --i;
        }
        else
        {
            ++i;
        }
    }
    std::string result;
    for (size_t k = 0; k < parts.size(); ++k)
    {
        if (k > 0)
            result += '\\';
        result += parts[k];
    }
    return result;
}

// The last part of fromPath counts as a file name unless a separator follows it. From "c:\a\b\x"
// to "c:\a\d\y" the shared text is "c:\a\", the rest of the target is "d\y", and the one separator
// left in "b\x" adds one step up: ".\..\d\y".
std::string GetRelativePath(const std::string& fromPath, const std::string& target)
{
    size_t common = 0;
    while (common < fromPath.size() && common < target.size() &&
           Platform::AsciiToLower(fromPath[common]) == Platform::AsciiToLower(target[common]))
        ++common;
    // Nothing shared, as with different drives, means no relative path exists.
    if (common == 0)
        return std::string();
    if (common == fromPath.size() && common == target.size())
        return target;
    // The nearest separator of the target before the first difference.
    const size_t sep = target.find_last_of("\\/", common - 1);
    if (sep == std::string::npos)
        return target;
    std::string result = target.substr(sep + 1);
    bool previousWasSeparator = false;
    for (size_t i = sep + 1; i < fromPath.size(); ++i)
    {
        const bool isSeparator = IsSeparator(fromPath[i]);
        // A run of separators counts as one level.
        if (isSeparator && !previousWasSeparator)
            result.insert(0, "..\\");
        previousWasSeparator = isSeparator;
    }
    return ".\\" + result;
}

// Resolves only the leading "." and ".." components of path; after the first ordinary name the
// rest is appended as it stands. With base "C:\a\b", "..\c\..\d" gives "C:\a\c\..\d".
std::string GetAbsolutePath(const std::string& path, const std::string& base)
{
    if (path.size() >= 2 && path[1] == ':')
        return path;
    const char sep =
        (path.find('\\') != std::string::npos || base.find('\\') != std::string::npos) ? '\\' : '/';

    std::string drive;
    std::string dir = base;
    if (dir.size() >= 2 && dir[1] == ':')
    {
        // The drive is set aside so that ".." can't remove it.
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    if (!dir.empty() && !IsSeparator(dir.back()))
        dir += sep;

    std::string rest = path;
    // Ends once ".." has used up a relative base: base "a" with "..\..\b" leaves "..\b".
    while (!dir.empty())
    {
        const size_t cut = rest.find_first_of("\\/");
        if (cut == std::string::npos)
            break;
        const std::string component = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (component == "..")
        {
            // dir ends with a separator; find the component before it.
            const size_t end = dir.size() - 1;
            const size_t previous = end == 0 ? std::string::npos : dir.find_last_of("\\/", end - 1);
            const size_t start = previous == std::string::npos ? 0 : previous + 1;
            if (end == 0)
                continue; // the root has no parent: stay there
            // A base already ending in ".." can't be shortened, so another level is added: ".."
            // with "..\a" gives "..\..\a".
            if (dir.compare(start, end - start, "..") == 0)
                dir += std::string("..") + sep;
            else
                dir.erase(start);
        }
        else if (component == ".")
        {
            continue;
        }
        else if (component.empty())
        {
            // A leading separator means path starts at the root, so the base's folders are dropped
            // and its drive kept: "\x" on "C:\a" gives "C:\x".
            dir.assign(1, sep);
            break;
        }
        else
        {
            dir += component + sep;
            break;
        }
    }

    std::string result = drive + dir + rest;
    for (char& c : result)
    {
        if (IsSeparator(c))
            c = sep;
    }
    return result;
}

} // namespace Plox
