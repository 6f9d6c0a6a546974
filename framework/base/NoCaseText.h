#pragma once

#include <cstddef>
#include <string_view>

// Index of the first occurrence of `pattern` in `text`, comparing characters
// after tolower (C locale); -1 when absent. An empty pattern is found at 0
// unless the text is empty too.
int FindNoCase(std::string_view text, std::string_view pattern);

// Compares the first `n` characters of `a` and `b` after tolower: true when b
// ends first (b is a prefix of a within n characters) or n characters agree;
// false at the first difference or when a ends before b.
bool IsPrefixNoCase(std::string_view a, std::string_view b, std::size_t n);
