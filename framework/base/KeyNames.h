#pragma once

#include <string>

namespace Plox
{

// The name of a virtual-key code: codes '0' to 'Z' give their character, codes
// 179 to 224 the character code - 128, others their table name ("F1", "SPACE",
// ...); an unknown code gives "UNKNOWN".
std::string GetKeyNameFromCode(int code);

// The code of a key name (any letter case), the inverse of GetKeyNameFromCode;
// 0 for a name it does not know or one longer than 10 characters.
int GetKeyCodeFromName(const std::string& name);

} // namespace Plox
