/*
 * Keeps one entry for each upper-cased path and variant and hands out counted handles to it. A
 * handle raises the purge flag when a count falls to 0, and Purge then erases the unused entries.
 * An image asked for again before that is reused.
 */
#include "framework/graphics/SharedImageTable.h"

#include "framework/base/StringHelpers.h"
#include "framework/graphics/Image.h"

namespace Plox
{
SharedImageHandle SharedImageTable::Get(const std::string& path, const std::string& variant, bool* isNew,
                                        const ImageFactory& makeImage)
{
    auto key = std::make_pair(StringToUpper(path), StringToUpper(variant));
    auto found = mEntries.find(key);
    const bool created = found == mEntries.end();
    if (created)
    {
        auto entry = std::make_unique<SharedImageEntry>();
        // A null image is stored too: until the entry is erased, later calls with this key get it
        // back without another try.
        entry->mImage = makeImage(path);
        entry->mPurgeFlag = &mPurgeFlag;
        found = mEntries.emplace(std::move(key), std::move(entry)).first;
    }
    if (isNew != nullptr)
    {
        *isNew = created;
    }
    return SharedImageHandle(found->second.get());
}

void SharedImageTable::Purge()
{
    if (!mPurgeFlag.load())
    {
        return;
    }
    for (auto it = mEntries.begin(); it != mEntries.end();)
    {
        it = it->second->mUseCount.load() == 0 ? mEntries.erase(it) : std::next(it);
    }
    mPurgeFlag.store(false);
}

void SharedImageTable::Clear()
{
    mEntries.clear();
    mPurgeFlag.store(false);
}

} // namespace Plox
