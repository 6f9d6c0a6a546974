#pragma once

#include <cstddef>
#include <cstdint>

// Symbol and module services for crash reports. Stack walking and symbol
// lookup come from the dynamic loader, which is always present: LoadImageHelp
// only records that the services are in use and always succeeds.
bool LoadImageHelp();
void UnloadImageHelp();
bool IsImageHelpLoaded();

// Turns a code address into the file of the module that holds it (copied into
// `moduleName`, truncated to `nameSize` - 1 bytes and terminated) and the
// offset of the address from the module's load base. `section` is 1 for an
// address in executable code and 2 for one in other loaded data. False when
// no loaded module holds the address or the buffer has no room.
bool GetLogicalAddress(const void* address, char* moduleName, std::size_t nameSize, std::uint32_t& section,
                       std::uintptr_t& offset);
