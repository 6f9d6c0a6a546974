#include "framework/graphics/SharedImageTable.h"

#include "framework/graphics/Image.h"

namespace Plox
{
namespace
{

std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

SharedImageHandle SharedImageTable::Get(const std::string& path, const std::string& variant, bool* isNew,
                                        const ImageFactory& makeImage)
{
    auto key = std::make_pair(ToUpperAscii(path), ToUpperAscii(variant));
    auto found = mEntries.find(key);
    const bool created = found == mEntries.end();
    if (created)
    {
        auto entry = std::make_unique<SharedImageEntry>();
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
