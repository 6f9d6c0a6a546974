#pragma once

#include <cstdint>
#include <string>

namespace Plox
{

// The name of a display or sound error code of the classic interfaces, for
// reports; codes without a name give their value in lower-case hexadecimal.
std::string GetDirectXErrorName(std::uint32_t code);

} // namespace Plox
