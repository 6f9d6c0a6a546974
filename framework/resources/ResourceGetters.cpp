// The resource manager's lookups by id and path, the throwing getters, the
// replacement of resources by program-made ones and the group listing.
#include "framework/base/ImageLib.h"
#include "framework/base/Log.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"

#include <algorithm>

namespace Plox
{

namespace
{

// A miss gives null and adds no entry, which operator[] would do. The pointer is borrowed: the
// map's record still owns the object.
template <class Res> Res* Lookup(const ResourceManager::ResMap<Res>& map, const std::string& id)
{
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

// A picture path as the image records are indexed by it: without its extension, with slashes.
std::string ImagePathKey(const std::string& path)
{
    // For example, "pics\a.png" becomes "pics/a", so both slash styles and all extensions of one
    // picture share a key.
    std::string key = RemoveExtension(path);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

} // namespace

// Builds the element a resource list would hold for this file and passes it to the ordinary
// reader. Nothing is returned, so callers look the id up again to learn whether a record was made.
void ResourceManager::DefineForPath(const std::string& path, const std::string& id, bool sound)
{
    XMLItem element;
    element.mType = XMLItem::kStart;
    element.mValue = sound ? L"Sound" : L"Image";
    element.mAttributes[L"path"] = ToWide(path);
    element.mAttributes[L"id"] = ToWide(id);
    // The reader works from these members. They are blanked so that the id and path are taken as
    // given, outside any group being read, and put back afterwards so that a read in progress
    // carries on unchanged.
    const std::string group = mCurResGroup;
    const std::string pathPrefix = mPathPrefix;
    const std::string idPrefix = mIdPrefix;
    mCurResGroup.clear();
    mPathPrefix.clear();
    mIdPrefix.clear();
    if (sound)
    {
        ReadSoundRes(element);
    }
    else
    {
        ReadImageRes(element);
    }
    mCurResGroup = group;
    mPathPrefix = pathPrefix;
    mIdPrefix = idPrefix;
}

// A plain id is only looked up, so the handle is empty while its picture is not loaded. An id
// starting with '.' is a path, and that route may define and load a record.
SharedImageHandle ResourceManager::FindImage(const std::string& id)
{
    // Taken again inside FindIdByPath and GetResImage, so the lock must let the thread that holds
    // it enter once more.
    Platform::AutoCrit lock(mLock);
    const std::string key = !id.empty() && id[0] == '.' ? FindIdByPath(id) : id;
    ImageRes* record = Lookup(mImages, key);
    return record ? record->mImage : SharedImageHandle();
}

SharedImageHandle ResourceManager::GetImage(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    ImageRes* record = Lookup(mImages, id);
    return record ? GetResImage(record) : SharedImageHandle();
}

// Loads the picture on first use. A record supplied by the program is never loaded here; its
// handle stays empty until AssignImage fills it. The record must not be null.
SharedImageHandle ResourceManager::GetResImage(ImageRes* record)
{
    Platform::AutoCrit lock(mLock);
    if (record->mImage.GetImage() == nullptr && !record->mSuppliedByProgram)
    {
        if (!LoadImageRes(record))
        {
            return SharedImageHandle();
        }
    }
    return record->mImage;
}

// Answers without loading or defining anything: first from the path index, then by looking for a
// picture file.
bool ResourceManager::NamesPicture(const std::string& path)
{
    Platform::AutoCrit lock(mLock);
    const std::string key = ImagePathKey(path);
    const auto indexed = mFirstImageOfPath.find(key);
    if (indexed != mFirstImageOfPath.end() && indexed->second != nullptr)
        return true;
    return ImageLib::PictureFileExists(key);
}

// The path is matched as it stands, so it must already be in the form ImagePathKey gives. Nothing
// is loaded; a known but unloaded picture gives an empty handle.
SharedImageHandle ResourceManager::FindImageByPath(const std::string& path)
{
    Platform::AutoCrit lock(mLock);
    const auto indexed = mFirstImageOfPath.find(std::string_view(path));
    return indexed != mFirstImageOfPath.end() && indexed->second != nullptr ? indexed->second->mImage
                                                                            : SharedImageHandle();
}

// Turns a path into the id of a loaded picture, defining a record when no image has that path yet.
// An empty string means that no record could be made or that the picture did not load.
std::string ResourceManager::FindIdByPath(const std::string& path)
{
    Platform::AutoCrit lock(mLock);
    const std::string key = ImagePathKey(path);
    ImageRes* record = nullptr;
    const auto indexed = mFirstImageOfPath.find(key);
    if (indexed != mFirstImageOfPath.end())
        record = indexed->second;
    if (record == nullptr)
    {
        // The key serves as both path and id, which is why the new record is then looked up by key
        // in mImages.
        DefineForPath(key, key, false);
        record = Lookup(mImages, key);
        if (record == nullptr)
        {
            return "";
        }
    }
    return GetResImage(record).GetImage() != nullptr ? record->mId : std::string();
}

// The id is tried before the path. A record found by id returns its number as it is, so a sound
// not loaded yet gives -1 with no log line.
int ResourceManager::FindSoundId(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (SoundRes* record = Lookup(mSounds, id))
    {
        return record->mSoundId;
    }
    if (!id.empty() && id[0] == '.')
    {
        const int soundId = FindSoundIdByPath(id);
        if (soundId != -1)
        {
            return soundId;
        }
    }
    TraceString(("Nie można odnaleźć dźwięku: " + id).c_str());
    return -1;
}

// The path itself is the id here; unlike picture paths it keeps its extension and slashes. While a
// record's number is -1, each call tries to load it again.
int ResourceManager::FindSoundIdByPath(const std::string& path)
{
    Platform::AutoCrit lock(mLock);
    SoundRes* record = Lookup(mSounds, path);
    if (record == nullptr)
    {
        DefineForPath(path, path, true);
        record = Lookup(mSounds, path);
        if (record == nullptr)
        {
            return -1;
        }
    }
    if (record->mSoundId != -1)
    {
        return record->mSoundId;
    }
    LoadSoundRes(record);
    return record->mSoundId;
}

Font* ResourceManager::FindFont(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    FontRes* record = Lookup(mFonts, id);
    return record ? record->mFont.get() : nullptr;
}

// Loads the font on first use, where FindFont only reports what is there. Null means an unknown
// id, a failed load or a program font not assigned yet.
Font* ResourceManager::GetFont(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    FontRes* record = Lookup(mFonts, id);
    if (record == nullptr)
    {
        return nullptr;
    }
    if (!record->mFont && !record->mSuppliedByProgram)
    {
        LoadFontRes(record);
    }
    return record->mFont.get();
}

// Compares the text with each record's path, not its id. The first match ends the search, even if
// its font is not loaded and the result is null.
Font* ResourceManager::LookupFont(const std::string& text)
{
    Platform::AutoCrit lock(mLock);
    for (auto& entry : mFonts)
    {
        if (entry.second->mPath == text)
        {
            return entry.second->mFont.get();
        }
    }
    return nullptr;
}

const std::map<std::wstring, std::wstring>& ResourceManager::GetImageAttributeMap(const std::string& id)
{
    // Static because the function returns a reference, which must outlive the call for an unknown
    // id too.
    static const std::map<std::wstring, std::wstring> kEmpty;
    Platform::AutoCrit lock(mLock);
    ImageRes* record = Lookup(mImages, id);
    return record ? record->GetAttributes() : kEmpty;
}

// Compares addresses over all records, so a null argument matches any record without a loaded
// picture.
bool ResourceManager::OwnsImage(const Image* image)
{
    Platform::AutoCrit lock(mLock);
    return std::any_of(mImages.begin(), mImages.end(),
                       [image](const auto& entry) { return entry.second->mImage.GetImage() == image; });
}

// On success the record's handle becomes the owner of the image. On false the id is unknown and
// the caller still holds it.
bool ResourceManager::AssignImage(const std::string& id, Image* image)
{
    Platform::AutoCrit lock(mLock);
    ImageRes* record = Lookup(mImages, id);
    if (record == nullptr)
    {
        return false;
    }
    record->ReleaseData();
    record->mImage = image;
    record->mImage.mOwnsDirectImage = image != nullptr;
    return true;
}

bool ResourceManager::UnassignImage(const std::string& id)
{
    // Leaves the record in place but empty; unless the program supplies it, the next GetImage
    // loads it from its path again.
    return AssignImage(id, nullptr);
}

bool ResourceManager::AssignSound(const std::string& id, int soundId)
{
    Platform::AutoCrit lock(mLock);
    SoundRes* record = Lookup(mSounds, id);
    if (record == nullptr)
    {
        return false;
    }
    record->ReleaseData();
    record->mSoundId = soundId;
    return true;
}

// The record takes ownership of the font and drops its earlier data first. With false, ownership
// stays with the caller.
bool ResourceManager::AssignFont(const std::string& id, Font* font)
{
    Platform::AutoCrit lock(mLock);
    FontRes* record = Lookup(mFonts, id);
    if (record == nullptr)
    {
        return false;
    }
    record->ReleaseData();
    record->mFont.reset(font);
    return true;
}

bool ResourceManager::UnassignFont(const std::string& id)
{
    return AssignFont(id, nullptr);
}

// Affects only the throwing getters: a program-supplied record still empty then yields an empty
// handle, -1 or null instead of an exception. Unknown ids throw either way.
void ResourceManager::SetProgramResourcesOptional(bool optional)
{
    Platform::AutoCrit lock(mLock);
    mProgramResourcesOptional = optional;
}

// Does not load a plain id, so its picture must have been loaded or assigned before.
SharedImageHandle ResourceManager::GetImageOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    const std::string key = !id.empty() && id[0] == '.' ? FindIdByPath(id) : id;
    if (ImageRes* record = Lookup(mImages, key))
    {
        if (record->mImage.GetImage() != nullptr)
        {
            return record->mImage;
        }
        if (mProgramResourcesOptional && record->mSuppliedByProgram)
        {
            return SharedImageHandle();
        }
    }
    FailAndThrow("Image resource not found: " + id);
}

// Returns the record whether or not its picture is loaded.
ResourceManager::ImageRes* ResourceManager::GetImageResOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (ImageRes* record = Lookup(mImages, id))
    {
        return record;
    }
    FailAndThrow("Image resource not found: " + id);
}

int ResourceManager::GetSoundIdOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (SoundRes* record = Lookup(mSounds, id))
    {
        if (record->mSoundId != -1)
        {
            return record->mSoundId;
        }
        if (mProgramResourcesOptional && record->mSuppliedByProgram)
        {
            return -1;
        }
    }
    FailAndThrow("Sound resource not found: " + id);
}

std::string ResourceManager::GetMusicOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (BaseRes* record = Lookup(mMusic, id))
    {
        return record->mPath;
    }
    FailAndThrow("Music resource not found: " + id);
}

Font* ResourceManager::GetFontOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (FontRes* record = Lookup(mFonts, id))
    {
        if (record->mFont)
        {
            return record->mFont.get();
        }
        if (mProgramResourcesOptional && record->mSuppliedByProgram)
        {
            return nullptr;
        }
    }
    FailAndThrow("Font resource not found: " + id);
}

// Only an unknown id throws; a record without a particle system returns null.
PFX::pfxParticleSystem* ResourceManager::GetParticleOrThrow(const std::string& id)
{
    Platform::AutoCrit lock(mLock);
    if (ParticleRes* record = Lookup(mParticles, id))
    {
        return record->mParticleSystem.get();
    }
    FailAndThrow("Particle resource not found: " + id);
}

void ResourceManager::ListCurrentGroup(std::string& out)
{
    Platform::AutoCrit lock(mLock);
    const std::size_t count = mCurResGroupResources ? mCurResGroupResources->size() : 0;
    out = "About to dump " + std::to_string(count) + " elements from current res group name " + mCurResGroup +
          "\r\n";
    if (mCurResGroupResources != nullptr)
    {
        for (auto it = mCurResGroupResources->begin(); it != mCurResGroupResources->end(); ++it)
        {
            const BaseRes* record = *it;
            out += record->mId + ": " + record->mPath + "\r\n";
            // Tested before the type, so a program-supplied image is listed as the program's and
            // not as an image.
            if (record->mSuppliedByProgram)
            {
                out += "     res is from program\r\n";
            }
            else if (record->mType == kImage)
            {
                out += "     res is an image\r\n";
            }
            else if (record->mType == kSound)
            {
                out += "     res is a sound\r\n";
            }
            else if (record->mType == kFont)
            {
                out += "     res is a font\r\n";
            }
            // The lists are compared first because iterators of different lists must not be. The
            // note follows the last record before the iterator: with the iterator on the second
            // record, it comes after the first.
            if (mCurResGroupItrList == mCurResGroupResources && std::next(it) == mCurResGroupItr)
            {
                out += "iterator has reached mCurResGroupItr\r\n";
            }
        }
    }
    out += "Done dumping resources\r\n";
}

} // namespace Plox
