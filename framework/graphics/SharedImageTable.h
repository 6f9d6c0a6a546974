#pragma once

#include "framework/graphics/SharedImageHandle.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Plox
{

class Image;

// The shared images by path and variant, with the purge flag.
class SharedImageTable
{
public:
    // Makes the image of a new entry from its path (null when nothing decodes).
    using ImageFactory = std::function<std::unique_ptr<Image>(const std::string& path)>;

    // Finds or creates the entry for path and variant (compared in upper
    // case); isNew tells whether this call created it. The caller holds the
    // display lock.
    SharedImageHandle Get(const std::string& path, const std::string& variant, bool* isNew,
                          const ImageFactory& makeImage);
    void SetPurgeFlag() { mPurgeFlag.store(true); }
    bool GetPurgeFlag() const { return mPurgeFlag.load(); }
    // When the purge flag is set, deletes the unused entries and clears it.
    // The caller holds the display lock.
    void Purge();
    std::size_t Size() const { return mEntries.size(); }
    // Drops every entry (handles still held must be released first).
    void Clear();

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<SharedImageEntry>> mEntries;
    std::atomic<bool> mPurgeFlag{false};
};

} // namespace Plox
