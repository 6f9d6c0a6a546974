#pragma once

#include <cstdint>
#include <string>

namespace Platform
{

// Where a code address lies: the file of the loaded module that holds it and
// its offset from the module's load base (the address the module would have
// at base 0, as symbol tools and map files count it).
struct ModuleAddress
{
    std::string modulePath;
    std::uintptr_t offset = 0;
    bool inMainProgram = false;    // the executable itself, not a shared library
    bool inExecutableCode = false; // inside a loaded segment marked executable
};

// Finds the module of `address` through the dynamic loader (dladdr and the
// program headers). False when no loaded module holds the address.
bool LocateCodeAddress(const void* address, ModuleAddress& out);

} // namespace Platform
