#pragma once

#include "platform/AsciiCase.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/ImageAnimRecord.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageHandle.h"

#include "platform/Threads.h"

#include "framework/base/DecodeAhead.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{

class Image;
class ResourceManagerHost;
class SoundManager;
class XMLAttributes;
class XMLItem;
class XMLParser;

// Raised by the throwing getters; holds the manager's error text at the throw.
class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}
    const char* what() const noexcept override { return mText.c_str(); }

    std::string mText;
};

// Owns every image, sound, font, music file and particle system the resource
// manifests name: one record per resource in a map per kind, keyed by id, and
// a list of records per group. Groups load one resource at a time so callers
// can show progress; lookups by id return empty values or throw.
//
// The main thread and the group loader's worker both use the manager: every
// operation that touches the maps, the group lists, the current group or the
// error state holds mLock (a recursive critical section), so a load step on
// the worker and a lookup on the main thread never meet half-done.
class ResourceManager
{
public:
    enum ResType
    {
        kImage = 0,
        kSound = 1,
        kFont = 2,
        kMusic = 3,
        kParticle = 4,
    };

    class BaseRes
    {
    public:
        virtual ~BaseRes() = default;
        virtual void ReleaseData() {}

        int mType = kImage;
        std::string mId;
        std::string mGroupName;
        std::string mPath;
        bool mSuppliedByProgram = false;

        // The manifest element's attributes. A manifest has a record for every picture and sound
        // of the game and the map is seldom asked for: they are kept packed in one string (each
        // name and value after its length) and unpacked into the map the first time it is asked.
        void SetAttributes(const XMLAttributes& attributes);
        void SetAttributes(const BaseRes& other);
        const std::map<std::wstring, std::wstring>& GetAttributes();

    private:
        std::wstring mPackedAttributes;
        std::unique_ptr<std::map<std::wstring, std::wstring>> mAttributeMap;
    };

    class ImageRes : public BaseRes
    {
    public:
        void ReleaseData() override { mImage.Release(); }

        SharedImageHandle mImage;
        std::string mAlphaImagePath;
        std::string mAlphaGridPath;
        std::string mVariantName;
        bool mAlphaAllowed = true;
        bool mConvertToPalette = true;
        bool mFormatA4R4G4B4 = false;
        bool mFormatA8R8G8B8 = false;
        bool mWantSurface = false;
        bool mNoBits = false;
        bool mMinSubdivide = false;
        int mRows = 1;
        int mCols = 1;
        int mCell = -1;
        int mAlphaOnlyColor = 0xFFFFFF;
        ImageAnimRecord mAnimRecord;
        // The next record of the same path in the manager's path index (the first of a path is
        // the one with the lowest id; the rest follow in no order). Kept by the manager.
        ImageRes* mNextOfPath = nullptr;
    };

    class SoundRes : public BaseRes
    {
    public:
        explicit SoundRes(ResourceManager* owner) : mOwner(owner) {}
        void ReleaseData() override;

        int mSoundId = -1;
        double mVolume = -1.0;
        int mPan = 0;

    private:
        ResourceManager* mOwner;
    };

    class FontRes : public BaseRes
    {
    public:
        void ReleaseData() override;

        std::unique_ptr<Font> mFont;
        std::unique_ptr<MemoryImage> mImage;
        std::string mFontImagePath;
        std::string mTagList;
        bool mIsSystemFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    class ParticleRes : public BaseRes
    {
    public:
        boost::shared_ptr<PFX::pfxParticleSystem> mParticleSystem;
    };

    template <class Res> using ResMap = std::map<std::string, std::unique_ptr<Res>>;
    using ResList = std::list<BaseRes*>;
    using GroupMap = std::map<std::string, ResList, Platform::AsciiNoCaseLess>;

    explicit ResourceManager(ResourceManagerHost* host);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    virtual ~ResourceManager();

    // Manifest reading.
    bool ReadResourceManifest(const std::string& fileName);
    bool ReadResourceManifestRedefining(const std::string& fileName);

    bool HadError() const;
    std::string GetErrorText() const;
    // Records an error (only the first is kept; later ones are logged) and
    // returns false.
    bool Fail(const std::string& text);

    // Groups.
    virtual bool LoadGroup(const std::string& name);
    virtual void StartLoadingGroup(const std::string& name);
    virtual bool LoadNextResource();
    virtual void DeleteGroup(const std::string& name);
    int CountGroupResources(const std::string& name);
    int CountGroupImages(const std::string& name);
    int CountGroupSounds(const std::string& name);
    int CountGroupFonts(const std::string& name);
    void TouchGroupImages(const std::string& name);
    bool IsGroupLoaded(const std::string& name) const;
    // Appends the picture files a load of the group will decode, in the order it decodes
    // them: each image not loaded yet with its alpha colour, its alpha image and alpha
    // grid, and the pictures of image fonts (for decoding ahead on other threads).
    void ListGroupPictures(const std::string& name, std::vector<ImageLib::PictureRequest>& out) const;

    // Lookups that never throw.
    SharedImageHandle FindImage(const std::string& id);
    SharedImageHandle GetImage(const std::string& id);
    SharedImageHandle GetResImage(ImageRes* record);
    std::string FindIdByPath(const std::string& path);
    // Whether a picture path names a picture: an image record of a manifest has that path, or
    // the image loader finds a file for it. Unlike FindIdByPath it defines no record and sets no
    // error, so a path from outside (a saved file) can be checked before it is looked up.
    bool NamesPicture(const std::string& path);
    // The image of the first record (in id order) whose path is exactly that path, as a loaded
    // image is named; an empty handle when no record has it.
    SharedImageHandle FindImageByPath(const std::string& path);
    int FindSoundId(const std::string& id);
    int FindSoundIdByPath(const std::string& path);
    Font* FindFont(const std::string& id);
    Font* GetFont(const std::string& id);
    Font* LookupFont(const std::string& text);
    const std::map<std::wstring, std::wstring>& GetImageAttributeMap(const std::string& id);
    bool OwnsImage(const Image* image);

    // Putting a program-made resource in place of a loaded one.
    bool AssignImage(const std::string& id, Image* image);
    bool UnassignImage(const std::string& id);
    bool AssignSound(const std::string& id, int soundId);
    bool AssignFont(const std::string& id, Font* font);
    bool UnassignFont(const std::string& id);
    void SetProgramResourcesOptional(bool optional);

    // Throwing getters.
    virtual SharedImageHandle GetImageOrThrow(const std::string& id);
    virtual ImageRes* GetImageResOrThrow(const std::string& id);
    virtual int GetSoundIdOrThrow(const std::string& id);
    virtual std::string GetMusicOrThrow(const std::string& id);
    virtual Font* GetFontOrThrow(const std::string& id);
    virtual PFX::pfxParticleSystem* GetParticleOrThrow(const std::string& id);

    void ListCurrentGroup(std::string& out);

    // Read access for tests and tools (take the lock for a consistent view).
    Platform::CriticalSection& GetLock() const { return mLock; }
    const ResMap<ImageRes>& GetImageMap() const { return mImages; }
    const ResMap<SoundRes>& GetSoundMap() const { return mSounds; }
    const ResMap<FontRes>& GetFontMap() const { return mFonts; }
    const ResMap<BaseRes>& GetMusicMap() const { return mMusic; }
    const ResMap<ParticleRes>& GetParticleMap() const { return mParticles; }
    const GroupMap& GetGroups() const { return mGroups; }
    ResourceManagerHost* GetHost() const { return mHost; }

protected:
    // Manifest readers.
    virtual bool ReadCommonAttributes(XMLItem& element, BaseRes* record, int kind);
    virtual bool ReadSoundRes(XMLItem& element);
    virtual bool ReadMusicRes(XMLItem& element);
    virtual bool ReadImageRes(XMLItem& element);
    virtual bool ReadFontRes(XMLItem& element);
    virtual bool ReadParticleRes(XMLItem& element);
    virtual bool ReadSetDefaults(XMLItem& element);
    virtual bool ReadResourceElement();
    bool ReadResourceGroup();

    virtual void DeleteGroupInMap(int kind, const std::string& name);
    virtual bool LoadImageRes(ImageRes* record);
    virtual bool LoadFontRes(FontRes* record);
    virtual bool LoadSoundRes(SoundRes* record);
    virtual void OnResourceLoaded(BaseRes* /*record*/) {}

    [[noreturn]] void FailAndThrow(const std::string& text);

private:
    // Inserts a new record into the map of its kind; false (record kept by
    // the caller) when the id is taken. The existing record comes back.
    BaseRes* InsertRecord(BaseRes* record, int kind, bool& inserted);
    BaseRes* FindRecord(int kind, const std::string& id) const;
    void EraseRecord(int kind, const std::string& id);
    template <class Res>
    bool ReadKind(XMLItem& element, std::unique_ptr<Res> record, int kind,
                  bool (ResourceManager::*readOwn)(XMLItem&, Res*));
    bool ReadImageAttributes(XMLItem& element, ImageRes* record);
    bool ReadSoundAttributes(XMLItem& element, SoundRes* record);
    bool ReadFontAttributes(XMLItem& element, FontRes* record);
    bool ApplyAlphaImage(ImageRes* record, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);
    // Defines an image (or sound) record for a file path with no group and
    // default options, the reader state saved around it.
    void DefineForPath(const std::string& path, const std::string& id, bool sound);
    int CountResourcesInMap(int kind, const std::string& name);
    SoundManager* GetSoundManager() const;

    mutable Platform::CriticalSection mLock;
    std::set<std::string> mLoadedGroupSet;
    ResMap<ImageRes> mImages;
    // The image record of each path with the lowest id (FindIdByPath takes it: the one a walk of
    // mImages meets first, without the walk), keyed by a view of that record's own path; the other
    // records of the path hang off it through mNextOfPath. One flat table, nothing allocated per
    // record beyond its slot.
    std::unordered_map<std::string_view, ImageRes*> mFirstImageOfPath;
    void IndexImagePath(ImageRes& record, bool add);
    ResMap<SoundRes> mSounds;
    ResMap<FontRes> mFonts;
    ResMap<BaseRes> mMusic;
    ResMap<ParticleRes> mParticles;
    std::unique_ptr<XMLParser> mParser;
    std::string mErrorText;
    bool mHadError = false;
    ResourceManagerHost* mHost;
    std::string mCurResGroup;
    std::string mPathPrefix;
    std::string mIdPrefix;
    bool mProgramResourcesOptional = false;
    bool mRedefineAllowed = false;
    bool mAlreadyDefined = false;
    GroupMap mGroups;
    ResList* mCurResGroupResources = nullptr;
    ResList::iterator mCurResGroupItr;
    // The list mCurResGroupItr walks (a manifest read may point the current
    // group elsewhere afterwards).
    ResList* mCurResGroupItrList = nullptr;
};

} // namespace Plox
