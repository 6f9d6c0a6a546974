#pragma once

#include "framework/base/PakFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform
{
class MappedFile;
}

namespace Plox
{

// A pack read on its own, outside the file layer: lists its entries and
// unpacks them. Used by the pack builder tool.
class PakArchive
{
public:
    PakArchive();
    ~PakArchive();

    // Maps and checks a pack; false with a reason when it is missing or damaged.
    bool Open(const std::string& path, std::string& error);

    const std::vector<PakFormat::TableEntry>& Entries() const { return mEntries; }
    // The unscrambled data of one entry.
    std::string ReadEntry(const PakFormat::TableEntry& entry) const;

    // Writes every entry below a folder (backslashes become folder separators),
    // giving each file its stored time. A name that would leave the folder (an
    // absolute path or a ".." component) is refused before anything is written.
    bool ExtractTo(const std::string& folder, std::string& error) const;

private:
    std::unique_ptr<Platform::MappedFile> mFile;
    std::vector<PakFormat::TableEntry> mEntries;
};

} // namespace Plox
