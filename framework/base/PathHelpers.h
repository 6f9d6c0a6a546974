#pragma once

#include <string>

namespace Plox
{

// Path helpers. Both '\\' and '/' are separators; "the last separator" is the
// later of the two.

// The text after a leading ".." and its separator ("../x" gives "x"); other texts
// unchanged. A text that is exactly ".." gives "".
const char* StripParentPrefix(const char* path);

// The text after the last separator; with dropExtension also without the text
// from the last '.' on (when that '.' lies in the file name).
std::string GetPathFileName(const std::string& path, bool dropExtension);

// The text after the last '.'; the whole path when there is none.
std::string GetFileExtension(const std::string& path);

// The path cut before its last '.', unless that '.' is the first character or
// follows another '.'. Separators are not considered.
std::string RemoveExtension(const std::string& path);

// The text before the last separator (with it when keepSeparator); "" when none.
std::string GetPathDirectory(const std::string& path, bool keepSeparator);

std::string RemoveTrailingSlash(const std::string& path);

// "" for ""; unchanged when it ends with a separator; else adds '\\' or '/'.
std::string AddTrailingSlash(const std::string& path, bool backslash);

// Resolves "." and ".." parts of a path holding "./" or ".\\"; the parts are
// joined with '\\'. Other paths come back unchanged.
std::string NormalizePath(const std::string& path);

// The target relative to the folder of fromPath, as ".\\" and "..\\" steps: from
// "data\\particles\\fire.psi" to "data\\images\\spark.png" gives
// ".\\..\\images\\spark.png". Texts with no common prefix give ""; equal texts, or
// a common prefix without a separator, give the target unchanged.
std::string GetRelativePath(const std::string& fromPath, const std::string& target);

// Resolves the leading "." and ".." components of path against base ("C:\\game\\data"
// and "..\\fonts\\a.txt" give "C:\\game\\fonts\\a.txt"); a path with a drive is
// returned as it is.
std::string GetAbsolutePath(const std::string& path, const std::string& base);

} // namespace Plox
