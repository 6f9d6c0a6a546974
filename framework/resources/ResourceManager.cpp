// The resource manager: records, groups, loading and freeing.
#include "framework/resources/ResourceManager.h"
#include "platform/AsciiCase.h"

#include "framework/base/ImageLib.h"
#include "framework/base/Log.h"
#include "framework/base/SoundManager.h"
#include "framework/base/WindowsVersion.h"
#include "framework/base/XMLParser.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/PalettisedLoad.h"
#include "framework/resources/ResourceManagerHost.h"
#include "framework/graphics/SysFont.h"

#include <cctype>

namespace Plox
{

namespace
{

// Group names are not case-sensitive; an empty name stands for every group.
bool InGroup(const ResourceManager::BaseRes& record, const std::string& name)
{
    return name.empty() || Platform::AsciiEqualNoCase(record.mGroupName, name);
}

// Each record gives up its data before the map destroys it; a sound, for one, returns its id to
// the sound manager here.
template <class Res> void DeleteAllResources(ResourceManager::ResMap<Res>& map)
{
    for (auto& entry : map)
    {
        entry.second->ReleaseData();
    }
    map.clear();
}

} // namespace

// Gives the sound id back when there is a sound manager and then sets -1, the value
// LoadNextResource takes as not loaded. A second call finds -1 and releases nothing.
void ResourceManager::SoundRes::ReleaseData()
{
    if (mSoundId >= 0)
    {
        if (SoundManager* sounds = mOwner->GetSoundManager())
        {
            sounds->ReleaseSound(static_cast<unsigned>(mSoundId));
        }
    }
    mSoundId = -1;
}

// The font goes before the picture, because a font made from a picture was built on the raw
// pointer that mImage owns.
void ResourceManager::FontRes::ReleaseData()
{
    mFont.reset();
    mImage.reset();
}

ResourceManager::ResourceManager(ResourceManagerHost* host) : mHost(host) {}

// Releasing a loaded sound asks the host for its sound manager, so a non-null host must still
// exist when the manager is destroyed.
ResourceManager::~ResourceManager()
{
    Platform::AutoCrit lock(mLock);
    DeleteAllResources(mImages);
    DeleteAllResources(mSounds);
    DeleteAllResources(mFonts);
    DeleteAllResources(mMusic);
    DeleteAllResources(mParticles);
}

SoundManager* ResourceManager::GetSoundManager() const
{
    return mHost != nullptr ? mHost->GetSoundManager() : nullptr;
}

bool ResourceManager::HadError() const
{
    Platform::AutoCrit lock(mLock);
    return mHadError;
}

// Returned by value, so the caller's text does not change when another thread records or clears an
// error.
std::string ResourceManager::GetErrorText() const
{
    Platform::AutoCrit lock(mLock);
    return mErrorText;
}

// Records the first error and returns false in every case, so a loader can end with "return
// Fail(...)". Loaders call this while they hold mLock, so the lock must allow the same thread to
// enter again.
bool ResourceManager::Fail(const std::string& text)
{
    Platform::AutoCrit lock(mLock);
    // The first error's text is kept, since later ones often follow from it; those go to the log
    // only. StartLoadingGroup and LoadGroup clear the flag.
    if (mHadError)
    {
        WriteLog("%s", text.c_str());
        return false;
    }
    mHadError = true;
    mErrorText = text;
    if (!mParser)
    {
        return false;
    }
    if (mParser->GetLineNumber() > 0)
    {
        mErrorText += " on Line " + std::to_string(mParser->GetLineNumber());
    }
    if (!mParser->GetFileName().empty())
    {
        mErrorText += " in File '" + mParser->GetFileName() + "'";
    }
    WriteLog("%s", mErrorText.c_str());
    return false;
}

// The exception carries the held error text, which includes the parser's position and is the
// earlier message when an error was recorded before this one.
void ResourceManager::FailAndThrow(const std::string& text)
{
    Platform::AutoCrit lock(mLock);
    Fail(text);
    throw ResourceManagerException(mErrorText);
}

// Packs the attributes into one string, each text preceded by its length as one character. The
// pair "id" and "A" becomes 2, i, d, 1, A: five characters, which is the 2 + 2 + 1 reserved for
// it. The map is built from this only when GetAttributes is called.
void ResourceManager::BaseRes::SetAttributes(const XMLAttributes& attributes)
{
    std::size_t length = 0;
    for (const auto& [name, value] : attributes)
        length += 2 + name.size() + value.size();
    mPackedAttributes.clear();
    mPackedAttributes.reserve(length);
    for (const auto& [name, value] : attributes)
    {
        for (const std::wstring* text : {&name, &value})
        {
            mPackedAttributes.push_back(static_cast<wchar_t>(text->size()));
            mPackedAttributes += *text;
        }
    }
    if (mAttributeMap)
        mAttributeMap->clear();
    mAttributeMap.reset();
}

void ResourceManager::BaseRes::SetAttributes(const BaseRes& other)
{
    mPackedAttributes = other.mPackedAttributes;
    // A map handed out before stays the record's map, with the new attributes.
    if (mAttributeMap)
    {
        // With the member moved away, GetAttributes has to build a fresh map from the new packed
        // text. Its content is copied into the old map object, which then goes back in place, so
        // references to that object stay valid.
        auto kept = std::move(mAttributeMap);
        *kept = GetAttributes();
        mAttributeMap = std::move(kept);
    }
}

// Builds the map on the first call and keeps it, so later calls return the same object. The
// reference is good until the attributes are set from an XML list, which destroys the map.
const std::map<std::wstring, std::wstring>& ResourceManager::BaseRes::GetAttributes()
{
    if (!mAttributeMap)
    {
        // As a map made from the attribute list: the first of a repeated name is kept.
        auto map = std::make_unique<std::map<std::wstring, std::wstring>>();
        std::size_t at = 0;
        // Reads one length-prefixed text and moves past it. For 2, i, d, 1, A the first call
        // returns "id" and leaves at on 3, the second returns "A" and leaves it on 5, the end.
        // Names and values must therefore be read strictly in turn.
        auto next = [&]
        {
            const auto length = static_cast<std::size_t>(mPackedAttributes[at]);
            std::wstring text = mPackedAttributes.substr(at + 1, length);
            at += 1 + length;
            return text;
        };
        while (at < mPackedAttributes.size())
        {
            std::wstring name = next();
            std::wstring value = next();
            map->emplace(std::move(name), std::move(value));
        }
        mAttributeMap = std::move(map);
    }
    return *mAttributeMap;
}

// Keeps the images that share a path in a linked list whose head, found through mFirstImageOfPath,
// has the lowest id; the rest are in no set order. Adding "b", "a" and "c" gives b, then a-b, then
// a-c-b. A record's path and id must not change while it is indexed, because both its lookup and
// its place depend on them.
void ResourceManager::IndexImagePath(ImageRes& record, bool add)
{
    const auto found = mFirstImageOfPath.find(record.mPath);
    // The table's key is a view of its record's path: a new first record brings its own.
    auto makeFirst = [&](ImageRes* first)
    {
        // The old entry has to be erased first: emplace would keep an equal key, and that key
        // still views the path of the record that no longer leads.
        if (found != mFirstImageOfPath.end())
            mFirstImageOfPath.erase(found);
        if (first != nullptr)
            mFirstImageOfPath.emplace(first->mPath, first);
    };
    if (add)
    {
        ImageRes* first = found == mFirstImageOfPath.end() ? nullptr : found->second;
        if (first == nullptr || record.mId < first->mId)
        {
            record.mNextOfPath = first;
            makeFirst(&record);
        }
        else
        {
            // A record that does not lead goes right behind the head, which saves a walk and
            // leaves the table entry alone.
            record.mNextOfPath = first->mNextOfPath;
            first->mNextOfPath = &record;
        }
        return;
    }
    if (found == mFirstImageOfPath.end())
        return;
    ImageRes* first = found->second;
    if (first == &record)
    {
        // The lowest id of the rest leads them.
        ImageRes* rest = record.mNextOfPath;
        // Only the head is ordered, so the whole rest has to be searched. Removing "a" from a-c-b
        // finds "b", takes it out from behind "c" and puts it in front, giving b-c. An empty rest
        // leaves lowest null, and makeFirst then just erases the entry.
        ImageRes* lowest = rest;
        for (ImageRes* r = rest; r != nullptr; r = r->mNextOfPath)
            if (r->mId < lowest->mId)
                lowest = r;
        if (lowest != nullptr && lowest != rest)
        {
            ImageRes* before = rest;
            while (before->mNextOfPath != lowest)
                before = before->mNextOfPath;
            before->mNextOfPath = lowest->mNextOfPath;
            lowest->mNextOfPath = rest;
        }
        record.mNextOfPath = nullptr;
        makeFirst(lowest);
        return;
    }
    // A record behind the head is unlinked from its predecessor; the head and the table entry stay
    // as they are. A record that is not in the list changes nothing.
    for (ImageRes* before = first; before->mNextOfPath != nullptr; before = before->mNextOfPath)
    {
        if (before->mNextOfPath == &record)
        {
            before->mNextOfPath = record.mNextOfPath;
            record.mNextOfPath = nullptr;
            return;
        }
    }
}

// Puts the record into the map of its kind under its id. When inserted comes back true the map
// owns the record; when the id is taken already, the held record is returned and the new one still
// belongs to the caller. The kind must match the record's real type, since the casts below are
// unchecked.
ResourceManager::BaseRes* ResourceManager::InsertRecord(BaseRes* record, int kind, bool& inserted)
{
    auto insert = [&](auto& map, auto* typed) -> BaseRes*
    {
        using Res = std::remove_pointer_t<decltype(typed)>;
        auto found = map.find(record->mId);
        if (found != map.end())
        {
            inserted = false;
            return found->second.get();
        }
        inserted = true;
        map.emplace(record->mId, std::unique_ptr<Res>(typed));
        return record;
    };
    switch (kind)
    {
    case kImage:
    {
        BaseRes* held = insert(mImages, static_cast<ImageRes*>(record));
        // Only a record that went into the map may enter the path index; a rejected one can be
        // deleted by its owner, which would leave a dangling pointer in the list.
        if (inserted)
            IndexImagePath(*static_cast<ImageRes*>(record), true);
        return held;
    }
    case kSound:
        return insert(mSounds, static_cast<SoundRes*>(record));
    case kFont:
        return insert(mFonts, static_cast<FontRes*>(record));
    case kParticle:
        return insert(mParticles, static_cast<ParticleRes*>(record));
    default:
        return insert(mMusic, record);
    }
}

// Returns null for an unknown id. The map keeps ownership, so the pointer is good only while the
// record stays in its map.
ResourceManager::BaseRes* ResourceManager::FindRecord(int kind, const std::string& id) const
{
    auto find = [&](const auto& map) -> BaseRes*
    {
        auto found = map.find(id);
        return found == map.end() ? nullptr : found->second.get();
    };
    switch (kind)
    {
    case kImage:
        return find(mImages);
    case kSound:
        return find(mSounds);
    case kFont:
        return find(mFonts);
    case kParticle:
        return find(mParticles);
    default:
        return find(mMusic);
    }
}

void ResourceManager::EraseRecord(int kind, const std::string& id)
{
    switch (kind)
    {
    case kImage:
    {
        const auto found = mImages.find(id);
        if (found != mImages.end())
        {
            // Unlinking comes before the erase, because the path list points at the record and the
            // table's key may view its path.
            IndexImagePath(*found->second, false);
            mImages.erase(found);
        }
        break;
    }
    case kSound:
        mSounds.erase(id);
        break;
    case kFont:
        mFonts.erase(id);
        break;
    case kParticle:
        mParticles.erase(id);
        break;
    default:
        mMusic.erase(id);
        break;
    }
}

// Loads the whole group in one call and holds the lock throughout, so other threads wait for the
// manager until it is done. False means that an error was recorded; resources loaded before the
// error stay loaded.
bool ResourceManager::LoadGroup(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    mErrorText.clear();
    mHadError = false;
    StartLoadingGroup(name);
    while (LoadNextResource())
    {
    }
    if (mHadError)
    {
        return false;
    }
    // The name is noted only after a full run without an error. StartLoadingGroup and
    // LoadNextResource do not note it themselves, so a load stepped from outside leaves
    // IsGroupLoaded unchanged.
    mLoadedGroupSet.insert(name);
    return true;
}

// Clears the last error and sets the position to the group's first record; LoadNextResource then
// does the work. There is one position for the whole manager, so starting another group abandons
// the one in progress.
void ResourceManager::StartLoadingGroup(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    mErrorText.clear();
    mHadError = false;
    mCurResGroup = name;
    // An unknown name gets an empty list here, so loading it ends at once without an error.
    mCurResGroupResources = &mGroups[name];
    mCurResGroupItr = mCurResGroupResources->begin();
    // Remembers which list the iterator belongs to; LoadNextResource does not use the iterator
    // when the two pointers differ.
    mCurResGroupItrList = mCurResGroupResources;
}

// Loads at most one resource per call and returns true when it did. False means either the end of
// the group or a failure, which HadError tells apart. For a group of a loaded image, an unloaded
// sound and a music record, the first call passes the image and loads the sound, and the second
// passes the music and returns false.
bool ResourceManager::LoadNextResource()
{
    Platform::AutoCrit lock(mLock);
    if (mHadError || mCurResGroupResources == nullptr || mCurResGroupItrList != mCurResGroupResources)
    {
        return false;
    }
    while (mCurResGroupItr != mCurResGroupResources->end())
    {
        BaseRes* record = *mCurResGroupItr;
        // The position moves on before the load, because the cases below return straight out of
        // the loop.
        ++mCurResGroupItr;
        if (record->mSuppliedByProgram)
        {
            continue;
        }
        switch (record->mType)
        {
        case kImage:
        {
            auto* image = static_cast<ImageRes*>(record);
            if (image->mImage.GetImage() == nullptr)
            {
                return LoadImageRes(image);
            }
            break;
        }
        case kSound:
        {
            auto* sound = static_cast<SoundRes*>(record);
            if (sound->mSoundId == -1)
            {
                return LoadSoundRes(sound);
            }
            break;
        }
        case kFont:
        {
            auto* font = static_cast<FontRes*>(record);
            if (!font->mFont)
            {
                return LoadFontRes(font);
            }
            break;
        }
        // Music and particle records have nothing to load here and are passed over without being
        // counted as a step.
        default:
            break;
        }
    }
    return false;
}

// Frees the data but keeps the records, so the group can be loaded again later.
void ResourceManager::DeleteGroup(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    DeleteGroupInMap(kImage, name);
    DeleteGroupInMap(kSound, name);
    DeleteGroupInMap(kFont, name);
    DeleteGroupInMap(kMusic, name);
    DeleteGroupInMap(kParticle, name);
    mLoadedGroupSet.erase(name);
}

// Walks the whole map of the kind and compares group names without regard to case; an empty name
// matches every record.
void ResourceManager::DeleteGroupInMap(int kind, const std::string& name)
{
    auto release = [&](auto& map)
    {
        for (auto& entry : map)
        {
            if (InGroup(*entry.second, name))
            {
                entry.second->ReleaseData();
            }
        }
    };
    switch (kind)
    {
    case kImage:
        release(mImages);
        break;
    case kSound:
        release(mSounds);
        break;
    case kFont:
        release(mFonts);
        break;
    case kParticle:
        release(mParticles);
        break;
    default:
        release(mMusic);
        break;
    }
}

// Counts records whether or not their data is loaded, while LoadNextResource passes over loaded
// ones, so a load can take fewer steps than this number. Kinds without a loading step count as 0.
int ResourceManager::CountResourcesInMap(int kind, const std::string& name)
{
    auto count = [&](const auto& map)
    {
        int result = 0;
        for (const auto& entry : map)
        {
            // For a named group, records supplied by the program are left out, as loading skips
            // them; an empty name counts them as well.
            if (name.empty() || (!entry.second->mSuppliedByProgram && InGroup(*entry.second, name)))
            {
                ++result;
            }
        }
        return result;
    };
    switch (kind)
    {
    case kImage:
        return count(mImages);
    case kSound:
        return count(mSounds);
    case kFont:
        return count(mFonts);
    default:
        return 0;
    }
}

int ResourceManager::CountGroupImages(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    return CountResourcesInMap(kImage, name);
}

int ResourceManager::CountGroupSounds(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    return CountResourcesInMap(kSound, name);
}

int ResourceManager::CountGroupFonts(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    return CountResourcesInMap(kFont, name);
}

int ResourceManager::CountGroupResources(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    return CountGroupImages(name) + CountGroupSounds(name) + CountGroupFonts(name);
}

void ResourceManager::TouchGroupImages(const std::string& name)
{
    Platform::AutoCrit lock(mLock);
    const auto touch = [](ImageRes& record)
    {
        // The cast gives null for a record without a loaded image as well as for another kind of
        // image, so both are passed over.
        if (auto* image = dynamic_cast<MemoryImage*>(record.mImage.GetImage()))
        {
            image->FreeExtraBuffers();
        }
    };
    if (name.empty())
    {
        for (auto& entry : mImages)
        {
            touch(*entry.second);
        }
        return;
    }
    // A group's own list holds its records (the screens touch every group in turn: a walk
    // over every image per group would grow with groups x images).
    const auto group = mGroups.find(name);
    if (group == mGroups.end())
    {
        return;
    }
    for (BaseRes* record : group->second)
    {
        if (record->mType == kImage)
        {
            touch(*static_cast<ImageRes*>(record));
        }
    }
}

bool ResourceManager::IsGroupLoaded(const std::string& name) const
{
    Platform::AutoCrit lock(mLock);
    return mLoadedGroupSet.count(name) != 0;
}

// Lists the picture files that loading the group would still need, without loading them; requests
// are added to what out already holds. The conditions and colours mirror LoadImageRes and
// LoadFontRes, so a change there has to be made here too.
void ResourceManager::ListGroupPictures(const std::string& name,
                                        std::vector<ImageLib::PictureRequest>& out) const
{
    Platform::AutoCrit lock(mLock);
    const auto group = mGroups.find(name);
    if (group == mGroups.end())
    {
        return;
    }
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    for (const BaseRes* record : group->second)
    {
        if (record->mSuppliedByProgram)
        {
            continue;
        }
        if (record->mType == kImage)
        {
            const auto* image = static_cast<const ImageRes*>(record);
            // Loaded images need no request. The test for an empty path has to precede the look at
            // its first character.
            if (image->mImage.GetImage() != nullptr || image->mPath.empty() || image->mPath[0] == '!')
            {
                continue;
            }
            // The picture is requested with the record's own colour, which LoadImageRes sets
            // around that one load; the alpha pictures are loaded after it has gone back to white.
            out.push_back({image->mPath, static_cast<std::uint32_t>(image->mAlphaOnlyColor)});
            if (!image->mAlphaImagePath.empty())
            {
                out.push_back({image->mAlphaImagePath, kWhite});
            }
            if (!image->mAlphaGridPath.empty())
            {
                out.push_back({image->mAlphaGridPath, kWhite});
            }
        }
        else if (record->mType == kFont)
        {
            const auto* font = static_cast<const FontRes*>(record);
            if (!font->mFont && !font->mFontImagePath.empty())
            {
                out.push_back({font->mFontImagePath, kWhite});
            }
        }
    }
}

// Replaces the image's alpha with the lowest byte of the matching pixel in the alpha picture. The
// sizes must be equal, because one index runs through both pixel arrays.
bool ResourceManager::ApplyAlphaImage(ImageRes* record, MemoryImage* image)
{
    ImageLib::ImagePtr alpha = ImageLib::GetImage(record->mAlphaImagePath, true);
    if (!alpha)
    {
        return Fail("Failed to load image: " + record->mAlphaImagePath);
    }
    if (alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
    {
        return Fail("AlphaImage size mismatch between " + record->mPath + " and " + record->mAlphaImagePath);
    }
    std::uint32_t* bits = image->GetBits();
    const std::uint32_t* alphaBits = alpha->GetBits();
    const std::size_t count = std::size_t(image->GetWidth()) * std::size_t(image->GetHeight());
    for (std::size_t i = 0; i < count; ++i)
    {
        // The colour bits stay: pixel 0xFF336699 with mask 0xFF808080 becomes 0x80336699.
        bits[i] = (bits[i] & 0x00FFFFFF) | ((alphaBits[i] & 0xFF) << 24);
    }
    image->MarkPixelsChanged();
    return true;
}

// Applies one cel-sized alpha picture to every cel of the image. The record's mRows and mCols must
// not be 0, as both are divisors here.
bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image)
{
    ImageLib::ImagePtr grid = ImageLib::GetImage(record->mAlphaGridPath, true);
    if (!grid)
    {
        return Fail("Failed to load image: " + record->mAlphaGridPath);
    }
    // The division drops a remainder: an image 100 wide with 3 columns has cels 33 wide, and its
    // last pixel column keeps the alpha it had.
    const int celWidth = image->GetWidth() / record->mCols;
    const int celHeight = image->GetHeight() / record->mRows;
    if (grid->GetWidth() != celWidth || grid->GetHeight() != celHeight)
    {
        return Fail("GridAlphaImage size mismatch between " + record->mPath + " and " +
                    record->mAlphaGridPath);
    }
    std::uint32_t* bits = image->GetBits();
    const std::uint32_t* gridBits = grid->GetBits();
    const std::size_t width = std::size_t(image->GetWidth());
    for (int row = 0; row < record->mRows; ++row)
    {
        for (int col = 0; col < record->mCols; ++col)
        {
            for (int y = 0; y < celHeight; ++y)
            {
                for (int x = 0; x < celWidth; ++x)
                {
                    // For a 200 x 100 image of 4 columns and 2 rows the cels are 50 x 50. Pixel x
                    // 3, y 2 of the cel in row 1, column 1 is at (50 + 2) * 200 + 50 + 3 = 10453,
                    // and its alpha comes from grid index 2 * 50 + 3 = 103.
                    std::uint32_t& pixel =
                        bits[std::size_t(row * celHeight + y) * width + std::size_t(col * celWidth + x)];
                    const std::uint32_t alpha =
                        gridBits[std::size_t(y) * std::size_t(celWidth) + std::size_t(x)];
                    pixel = (pixel & 0x00FFFFFF) | ((alpha & 0xFF) << 24);
                }
            }
        }
    }
    image->MarkPixelsChanged();
    return true;
}

// Fetches the picture through the image host, applies the alpha pictures to a new one, and then
// sets the record's options on the image. The image may be shared with other records, so what is
// set here affects them too. A failure before the record takes the handle leaves it without this
// image.
bool ResourceManager::LoadImageRes(ImageRes* record)
{
    Platform::AutoCrit lock(mLock);
    bool isNew = false;
    // This colour is a global that the image library reads, so it is set for the one load and put
    // back to white before the alpha pictures are read.
    ImageLib::gAlphaColor = static_cast<std::uint32_t>(record->mAlphaOnlyColor);
    SharedImageHandle handle;
    {
        // A picture palettised below with nothing applied to its pixels first may come as
        // the palette its file holds.
        const bool palettisedAsRead =
            record->mConvertToPalette && record->mAlphaImagePath.empty() && record->mAlphaGridPath.empty();
        // The scope ends with this block, so the alpha pictures loaded further down are not
        // covered by it.
        PalettisedLoadScope palettised(palettisedAsRead);
        handle = GetImageHost().GetSharedImage(record->mPath, record->mVariantName, &isNew);
    }
    ImageLib::gAlphaColor = 0xFFFFFF;
    auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
    if (image == nullptr)
    {
        return Fail("Failed to load image: " + record->mPath);
    }
    // A shared image that existed already has had its alpha applied by the load that made it, so
    // its pixels are left alone.
    if (isNew)
    {
        if (!record->mAlphaImagePath.empty() && !ApplyAlphaImage(record, image))
        {
            return false;
        }
        if (!record->mAlphaGridPath.empty() && !ApplyAlphaGrid(record, image))
        {
            return false;
        }
    }
    image->AnalysePixels();
    record->mImage = handle;
    record->mImage.mOwnsDirectImage = false;
    image->SetPurged(record->mNoBits);
    auto* displayImage = dynamic_cast<DDImage*>(image);
    if (record->mWantSurface)
    {
        // An opaque image lives on a display surface and drops its memory
        // pixels (an image of another kind only drops them).
        image->AnalysePixels();
        // Depends on the pixel analysis just above. An image with alpha keeps its memory pixels
        // here, unless the record asked for no bits.
        if (!image->HasAlpha())
        {
            if (displayImage != nullptr)
            {
                displayImage->mbSurfaceWanted = true;
            }
            image->SetPurged(true);
        }
    }
    if (record->mConvertToPalette)
    {
        // An image that has a surface only notes the wish for a palette; the others are converted
        // now, while their pixels are still in memory.
        if (displayImage != nullptr && displayImage->HasSurface())
        {
            image->SetWantPalette(true);
        }
        else
        {
            image->ConvertToPalette();
        }
    }
    // The flags are added to those the image has, so the wishes of several records sharing it
    // combine. A record with mFormatA8R8G8B8 and mMinSubdivide adds 8 + 1 = 9.
    image->mTextureFlags |= (record->mFormatA4R4G4B4 ? 4 : 0) | (record->mFormatA8R8G8B8 ? 8 : 0) |
                            (record->mMinSubdivide ? 1 : 0);
    if (record->mAnimRecord.mType != ImageAnimRecord::kNone)
    {
        // The image gets its own copy, so the record keeps its animation data for a later load.
        image->SetAnimRecord(std::make_unique<ImageAnimRecord>(record->mAnimRecord));
    }
    image->mNumRows = record->mRows;
    image->mNumCols = record->mCols;
    // A palette form the decoder offered is for this load alone.
    image->DropPaletteForm();
    // Memory pixels are dropped last, because the alpha, analysis and palette steps above work on
    // them.
    if (image->IsPurged())
    {
        image->DropPixelData();
    }
    OnResourceLoaded(record);
    return true;
}

// Makes the font from the first source that applies: a system font, a picture with the descriptor
// in mPath, a copy of another font, or a descriptor alone. Image fonts are then checked and given
// their tags. The record takes the font only at the end, so a failure leaves mFont unset.
bool ResourceManager::LoadFontRes(FontRes* record)
{
    Platform::AutoCrit lock(mLock);
    std::unique_ptr<Font> font;
    if (record->mIsSystemFont)
    {
        // On Windows 9x a bold font is created as a regular one and its weight is simulated;
        // elsewhere the system's bold face is used. The two are never asked for together.
        const bool simulated = IsWindows9x() && record->mBold;
        auto sysFont = std::make_unique<SysFont>(record->mPath, record->mSize, record->mBold && !simulated,
                                                 record->mItalic, record->mUnderline);
        sysFont->SetShadow(record->mShadow);
        sysFont->SetSimulateBold(simulated);
        font = std::move(sysFont);
    }
    else if (!record->mFontImagePath.empty())
    {
        std::unique_ptr<MemoryImage> picture = GetImageHost().LoadImage(record->mFontImagePath, true);
        if (!picture)
        {
            return Fail("Failed to load image: " + record->mFontImagePath);
        }
        // The record must own the picture before the font is made, since the font is given only a
        // raw pointer to it.
        record->mImage = std::move(picture);
        font = std::make_unique<ImageFont>(record->mImage.get(), record->mPath);
    }
    else if (record->mPath.compare(0, 5, "!ref:") == 0)
    {
        // Drops the five characters of the prefix: "!ref:Small" looks for the font "Small", which
        // has to be found at this moment.
        const std::string refId = record->mPath.substr(5);
        Font* ref = FindFont(refId);
        if (ref == nullptr)
        {
            return Fail("Ref font not found: " + refId);
        }
        // The record gets a duplicate of its own, so tags added below go to this font object and
        // not to the one referred to.
        font.reset(ref->Duplicate());
    }
    else
    {
        // The descriptor's errors are shown through the application.
        font = std::make_unique<ImageFont>(mHost, record->mPath);
    }

    // System fonts give null here and skip the descriptor check and the tags.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get()))
    {
        FontData* descriptor = imageFont->GetFontData();
        if (descriptor == nullptr || !descriptor->IsInitialized())
        {
            record->mImage.reset();
            return Fail("Failed to load font: " + record->mPath);
        }
        const std::string& list = record->mTagList;
        if (!list.empty())
        {
            std::size_t start = 0;
            while (start < list.size())
            {
                // Every separator ends a piece, and empty pieces are skipped. In "Red, Small" the
                // first piece ends at 3, the piece starting at 4 is empty because of the space,
                // and the one from 5 runs to the end of the list.
                const std::size_t end = list.find_first_of(", \r\n\t", start);
                const std::size_t stop = end == std::string::npos ? list.size() : end;
                if (stop > start)
                {
                    imageFont->AddTag(list.substr(start, stop - start));
                }
                start = stop + 1;
            }
            // Runs once after all tags are in, and not at all for a record without a tag list.
            imageFont->Prepare();
        }
    }
    font->SetName(record->mPath);
    record->mFont = std::move(font);
    OnResourceLoaded(record);
    return true;
}

// Takes a free sound id, loads the file into it and sets the base volume and pan. Without a sound
// manager the load fails like a missing file, with the same message.
bool ResourceManager::LoadSoundRes(SoundRes* record)
{
    Platform::AutoCrit lock(mLock);
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
    {
        return Fail("Failed to load sound: " + record->mPath);
    }
    const int id = sounds->GetFreeSoundId();
    if (id < 0)
    {
        return Fail("Out of free sound ids");
    }
    if (!sounds->LoadSound(static_cast<unsigned>(id), record->mPath))
    {
        return Fail("Failed to load sound: " + record->mPath);
    }
    // A negative volume means none was given, so 0 is a real setting; a pan of 0 is simply not
    // passed on.
    if (record->mVolume >= 0)
    {
        sounds->SetBaseVolume(static_cast<unsigned>(id), record->mVolume);
    }
    if (record->mPan != 0)
    {
        sounds->SetBasePan(static_cast<unsigned>(id), record->mPan);
    }
    // The id is stored only after the load succeeded, so a failed record stays at -1 and counts as
    // not loaded.
    record->mSoundId = id;
    OnResourceLoaded(record);
    return true;
}

} // namespace Plox
