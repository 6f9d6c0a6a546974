// The resource manifest reader of ResourceManager: manifests name every
// resource with its id, group and load options.
#include "framework/base/PathHelpers.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManagerHost.h"
#include "framework/resources/ResourceManager.h"

#include "framework/graphics/ImageHost.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <type_traits>

namespace Plox
{

namespace
{

// A cel grid larger than this is refused: animations build per-cel tables.
constexpr long long kMaxCels = 65536;

// The returned pointer aims into the element's own attribute map, so it holds only while that
// element is neither changed nor read into again. Null means the attribute is absent, which
// callers keep apart from an attribute that is present but empty.
const std::wstring* FindAttribute(const XMLItem& element, const wchar_t* name)
{
    auto it = element.mAttributes.find(name);
    return it == element.mAttributes.end() ? nullptr : &it->second;
}

// Only presence counts, not the value: a flag written as nopal="false" still switches the option
// on.
bool HasAttribute(const XMLItem& element, const wchar_t* name)
{
    return FindAttribute(element, name) != nullptr;
}

// Leading blanks, a sign and digits, as the C library's atoi reads them; no
// digits give 0, and values beyond an int saturate instead of overflowing.
int WideAtoi(const wchar_t* text)
{
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r'))
    {
        ++text;
    }
    bool negative = false;
    if (*text == L'+' || *text == L'-')
    {
        negative = *text == L'-';
        ++text;
    }
    long long value = 0;
    while (*text >= L'0' && *text <= L'9')
    {
        value = value * 10 + (*text - L'0');
        // Clamping after each digit keeps the next multiplication far inside a long long, however
        // many digits follow. The limit is one above INT_MAX so that "-2147483648" still comes out
        // exactly as INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
        {
            value = static_cast<long long>(INT_MAX) + 1;
        }
        ++text;
    }
    if (negative)
    {
        value = -value;
    }
    // Only a positive value can still be one too large here: "99999999999" was held at 2147483648
    // and now becomes 2147483647.
    if (value > INT_MAX)
    {
        value = INT_MAX;
    }
    return static_cast<int>(value);
}

// A decimal int as "%d" reads one (leading blanks, a sign, digits, the rest
// ignored). False when no digit comes or the value lies outside the int range.
bool ReadCheckedInt(const std::wstring& text, int& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // The C library sets errno on a range error but does not clear it on success, so a stale
    // ERANGE would otherwise reject a good number.
    errno = 0;
    const long value = std::wcstol(start, &end, 10);
    // Both range tests are needed because the width of long differs by platform: where it is 32
    // bits only ERANGE reveals an overflow, where it is 64 bits the comparison with the int limits
    // does.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Hexadecimal as "%x" reads it (leading blanks, an optional "0x"). False when
// no digit comes or the value does not fit 32 bits.
bool ReadCheckedHex(const std::wstring& text, unsigned& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const unsigned long value = std::wcstoul(start, &end, 16);
    if (end == start || errno == ERANGE || value > UINT_MAX)
    {
        return false;
    }
    out = static_cast<unsigned>(value);
    return true;
}

// The fallback serves only an absent attribute. One that is present without digits gives 0, and
// one out of range saturates.
int IntAttribute(const XMLItem& element, const wchar_t* name, int fallback)
{
    const std::wstring* value = FindAttribute(element, name);
    return value ? WideAtoi(value->c_str()) : fallback;
}

// The integer at the start of the text, then one after each comma.
std::vector<int> IntListAttribute(const XMLItem& element, const wchar_t* name)
{
    std::vector<int> list;
    const std::wstring* value = FindAttribute(element, name);
    if (value == nullptr)
    {
        return list;
    }
    const wchar_t* cursor = value->c_str();
    for (;;)
    {
        // Each item goes through WideAtoi, so an empty item counts as 0 and trailing text is
        // ignored: "10,20,,5x" gives 10, 20, 0, 5. A present but empty attribute therefore gives a
        // list of one 0, while an absent one gives an empty list.
        list.push_back(WideAtoi(cursor));
        const wchar_t* comma = std::wcschr(cursor, L',');
        if (comma == nullptr)
        {
            break;
        }
        cursor = comma + 1;
    }
    return list;
}

std::string NarrowAttribute(const XMLItem& element, const wchar_t* name)
{
    const std::wstring* value = FindAttribute(element, name);
    return value ? WideToNarrow(*value) : std::string();
}

// Only the first text is lowered, so the second must already be in lower case or it can never
// match.
bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    return WideToLowerCopy(a) == b;
}

} // namespace

// Finds the root tag here and leaves the sections to ReadResourceGroup, which also drops the
// parser and works out the result. The error paths go through it too for that reason. The lock is
// held for the whole read, as the current group, the prefixes and the error state all change along
// the way.
bool ResourceManager::ReadResourceManifest(const std::string& fileName)
{
    Platform::AutoCrit lock(mLock);
    mParser = std::make_unique<XMLParser>();
    // Manifests are UTF-8, with or without a signature: paths and ids keep their bytes.
    mParser->SetUnsignedFilesUtf8(true);
    if (!mParser->OpenFile(fileName, false))
    {
        // There is no return here: this text is recorded first, and since Fail keeps the first
        // error, the later "Expecting ResourceManifest tag" does not replace it.
        Fail("Resource file not found: " + fileName);
    }
    XMLItem item;
    for (;;)
    {
        if (!mParser->ReadNextElement(&item))
        {
            if (mParser->Failed())
            {
                Fail(WideToNarrow(mParser->GetErrorText()));
            }
            break;
        }
        // Anything before the first start tag is skipped; that first start tag must be the root.
        if (item.mType == XMLItem::kStart)
        {
            if (item.mValue == L"ResourceManifest")
            {
                return ReadResourceGroup();
            }
            break;
        }
    }
    Fail("Expecting ResourceManifest tag");
    return ReadResourceGroup();
}

// Reads a manifest with the redefinition branch of ReadKind open, so an id that is already taken
// updates its record. The lock is recursive, so ReadResourceManifest can take it again, and
// holding it here keeps another thread from reading a manifest while the flag is raised.
bool ResourceManager::ReadResourceManifestRedefining(const std::string& fileName)
{
    Platform::AutoCrit lock(mLock);
    // The earlier value is put back rather than false, so a call made while redefinition is
    // already allowed leaves it allowed.
    const bool previous = mRedefineAllowed;
    mRedefineAllowed = true;
    const bool result = ReadResourceManifest(fileName);
    mRedefineAllowed = previous;
    return result;
}

// Walks the Resources sections up to the end of the document and lets ReadResourceElement consume
// each section's contents, end tag included. The first failure stops the walk, but the parser
// check and the parser's release below still run.
bool ResourceManager::ReadResourceGroup()
{
    XMLItem item;
    while (mParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kStart)
        {
            if (item.mValue != L"Resources")
            {
                Fail("Invalid Section '" + WideToNarrow(item.mValue) + "'");
                break;
            }
            mCurResGroup = NarrowAttribute(item, L"id");
            // Indexing creates the group's list at first mention, and a later section with the
            // same id appends to it. The pointer stays good while other groups are added, because
            // map nodes do not move.
            mCurResGroupResources = &mGroups[mCurResGroup];
            if (mCurResGroup.empty())
            {
                Fail("No id specified.");
                break;
            }
            if (!ReadResourceElement())
            {
                break;
            }
        }
        else if (item.mType == XMLItem::kText)
        {
            Fail("Element Not Expected '" + WideToNarrow(item.mValue) + "'");
            break;
        }
    }
    // ReadResourceElement returns false without a message when the parser fails, so the parser's
    // own text is recorded here.
    if (mParser->Failed())
    {
        Fail(WideToNarrow(mParser->GetErrorText()));
    }
    mParser.reset();
    // The result reflects the manager's error state, not just this read: an error still recorded
    // from before makes it false as well.
    return !mHadError;
}

// Reads the children of one Resources section until the section's end tag. Every child's own end
// tag is consumed inside the loop, so an end tag seen at the top of the loop can only be the
// section's.
bool ResourceManager::ReadResourceElement()
{
    XMLItem item;
    if (!mParser->ReadNextElement(&item))
    {
        return false;
    }
    for (;;)
    {
        if (item.mType == XMLItem::kStart)
        {
            bool ok;
            if (item.mValue == L"Image")
            {
                ok = ReadImageRes(item);
            }
            else if (item.mValue == L"Sound")
            {
                ok = ReadSoundRes(item);
            }
            else if (item.mValue == L"Font")
            {
                ok = ReadFontRes(item);
            }
            else if (item.mValue == L"SetDefaults")
            {
                ok = ReadSetDefaults(item);
            }
            else if (item.mValue == L"Music")
            {
                ok = ReadMusicRes(item);
            }
            else if (item.mValue == L"Particle")
            {
                ok = ReadParticleRes(item);
            }
            else
            {
                return Fail("Invalid Section '" + WideToNarrow(item.mValue) + "'");
            }
            if (!ok)
            {
                // The reader that refused the element has already recorded why, so nothing is
                // added here.
                return false;
            }
            XMLItem end;
            const bool read = mParser->ReadNextElement(&end);
            if (!read && mParser->Failed())
            {
                return false;
            }
            // A resource element must be empty: text or a nested element before its end tag is an
            // error.
            if (!read || end.mType != XMLItem::kEnd)
            {
                return Fail("Unexpected element found.");
            }
        }
        else if (item.mType == XMLItem::kEnd)
        {
            return true;
        }
        else if (item.mType == XMLItem::kText)
        {
            return Fail("Element Not Expected '" + WideToNarrow(item.mValue) + "'");
        }
        if (!mParser->ReadNextElement(&item))
        {
            return false;
        }
    }
}

// Fills the fields every kind shares, then puts the record into the map of its kind and into the
// current group. It returns false both for a missing path and for a taken id; mAlreadyDefined
// tells ReadKind which it was, hence the reset at the start. On false the caller still owns the
// record.
bool ResourceManager::ReadCommonAttributes(XMLItem& element, BaseRes* record, int kind)
{
    mAlreadyDefined = false;
    const std::wstring* path = FindAttribute(element, L"path");
    if (path == nullptr || path->empty())
    {
        return Fail("No path specified.");
    }
    const std::string narrowPath = WideToNarrow(*path);
    // A leading "!" marks a path that is not a plain file, so it gets no prefix. With the prefix
    // "images/", "logo" becomes "images/logo" while "!program" stays as it is.
    record->mPath = narrowPath[0] == '!' ? narrowPath : mPathPrefix + narrowPath;
    record->SetAttributes(element.mAttributes);
    record->mSuppliedByProgram = narrowPath == "!program";
    const std::wstring* id = FindAttribute(element, L"id");
    // Without an id the file name part of the path serves, and the id prefix goes in front in
    // either case.
    record->mId = mIdPrefix + (id ? WideToNarrow(*id) : GetPathFileName(record->mPath, true));
    record->mGroupName = mCurResGroup;

    bool inserted = false;
    InsertRecord(record, kind, inserted);
    if (!inserted)
    {
        mAlreadyDefined = true;
        return Fail("Resource already defined.");
    }
    // The list holds plain pointers and the map owns the records. It is null when no group is
    // current.
    if (mCurResGroupResources != nullptr)
    {
        mCurResGroupResources->push_back(record);
    }
    return true;
}

// The common path of all kinds: insert the record first, then let readOwn fill the fields of its
// kind. A null readOwn means the kind has none. Because insertion comes first, a failing readOwn
// has to be undone, and a taken id can be turned into an update of the existing record.
template <class Res>
bool ResourceManager::ReadKind(XMLItem& element, std::unique_ptr<Res> record, int kind,
                               bool (ResourceManager::*readOwn)(XMLItem&, Res*))
{
    Res* raw = record.get();
    if (ReadCommonAttributes(element, raw, kind))
    {
        // The map owns the record now.
        record.release();
        raw->mType = kind;
        if (readOwn == nullptr || (this->*readOwn)(element, raw))
        {
            return true;
        }
        // A record whose own attributes fail is in no map or group.
        if (mCurResGroupResources != nullptr && !mCurResGroupResources->empty() &&
            mCurResGroupResources->back() == raw)
        {
            // The list entry goes before the record is erased, so the group never keeps a pointer
            // to a destroyed record.
            mCurResGroupResources->pop_back();
        }
        EraseRecord(kind, raw->mId);
        return false;
    }
    // Music and particles pass no readOwn, so a repeated id remains an error for them even when
    // redefining.
    if (mAlreadyDefined && mRedefineAllowed && readOwn != nullptr)
    {
        // ReadCommonAttributes has just recorded "Resource already defined.", which is no error in
        // this mode and would make the whole read return false.
        mErrorText.clear();
        mHadError = false;
        Res* existing = static_cast<Res*>(FindRecord(kind, raw->mId));
        if constexpr (std::is_same_v<Res, ImageRes>)
        {
            // The path index is keyed by a view of the record's own path string, so the record
            // must leave the index before that string changes and re-enter it under the new path.
            IndexImagePath(*existing, false);
            existing->mPath = raw->mPath;
            IndexImagePath(*existing, true);
        }
        else
        {
            existing->mPath = raw->mPath;
        }
        existing->SetAttributes(*raw);
        // The existing record keeps its id, its group and its place in the group's list; the new
        // one is freed on return. If readOwn fails here the existing record is not removed, unlike
        // a newly inserted one.
        return (this->*readOwn)(element, existing);
    }
    return false;
}

bool ResourceManager::ReadImageRes(XMLItem& element)
{
    return ReadKind(element, std::make_unique<ImageRes>(), kImage, &ResourceManager::ReadImageAttributes);
}

bool ResourceManager::ReadSoundRes(XMLItem& element)
{
    return ReadKind(element, std::make_unique<SoundRes>(this), kSound, &ResourceManager::ReadSoundAttributes);
}

bool ResourceManager::ReadFontRes(XMLItem& element)
{
    return ReadKind(element, std::make_unique<FontRes>(), kFont, &ResourceManager::ReadFontAttributes);
}

bool ResourceManager::ReadMusicRes(XMLItem& element)
{
    return ReadKind<BaseRes>(element, std::make_unique<BaseRes>(), kMusic, nullptr);
}

bool ResourceManager::ReadParticleRes(XMLItem& element)
{
    auto record = std::make_unique<ParticleRes>();
    // Stays valid after the move below, since on success the map owns that same object.
    ParticleRes* raw = record.get();
    if (!ReadKind<ParticleRes>(element, std::move(record), kParticle, nullptr))
    {
        return false;
    }
    // The host is asked only once the record is in the map, when its final id and prefixed path
    // are known. Without a host the particle system stays empty.
    if (mHost != nullptr)
    {
        raw->mParticleSystem = mHost->CreateParticleSystem(raw->mId, raw->mPath);
    }
    return true;
}

// Takes effect on the elements that follow it in the manifest. The prefixes are not reset at a new
// section, so they carry on until another SetDefaults replaces them; an attribute left out keeps
// its earlier prefix.
bool ResourceManager::ReadSetDefaults(XMLItem& element)
{
    if (const std::wstring* path = FindAttribute(element, L"path"))
    {
        // Stripping and then adding the slash makes "images" and "images/" both give "images/".
        mPathPrefix = RemoveTrailingSlash(WideToNarrow(*path)) + "/";
    }
    if (const std::wstring* prefix = FindAttribute(element, L"idprefix"))
    {
        mIdPrefix = RemoveTrailingSlash(WideToNarrow(*prefix));
    }
    return true;
}

// Assigns each option afresh, also when its attribute is absent, so a redefined record keeps no
// option from its earlier definition.
bool ResourceManager::ReadImageAttributes(XMLItem& element, ImageRes* record)
{
    record->mConvertToPalette = !HasAttribute(element, L"nopal");
    record->mFormatA4R4G4B4 = HasAttribute(element, L"a4r4g4b4");
    record->mWantSurface = HasAttribute(element, L"ddsurface");
    // The renderer's mode is sampled while the manifest is read: "nobits3d" or "nobits2d" is
    // settled now and not looked at again at load time.
    const bool is3D = GetImageHost().Is3DActive();
    record->mNoBits =
        HasAttribute(element, L"nobits") || HasAttribute(element, is3D ? L"nobits3d" : L"nobits2d");
    record->mFormatA8R8G8B8 = HasAttribute(element, L"a8r8g8b8");
    record->mMinSubdivide = HasAttribute(element, L"minsubdivide");
    record->mAlphaAllowed = !HasAttribute(element, L"noalpha");
    const std::wstring* alphaImage = FindAttribute(element, L"alphaimage");
    record->mAlphaImagePath = alphaImage ? mPathPrefix + WideToNarrow(*alphaImage) : std::string();
    record->mAlphaOnlyColor = 0xFFFFFF;
    if (const std::wstring* color = FindAttribute(element, L"alphacolor"))
    {
        unsigned value = 0;
        // Text that is no hexadecimal number, or is too large, leaves the default 0xFFFFFF:
        // "ff8000" gives 0xFF8000, "red" changes nothing.
        if (ReadCheckedHex(*color, value))
        {
            record->mAlphaOnlyColor = static_cast<int>(value);
        }
    }
    record->mVariantName = NarrowAttribute(element, L"variant");
    const std::wstring* alphaGrid = FindAttribute(element, L"alphagrid");
    record->mAlphaGridPath = alphaGrid ? mPathPrefix + WideToNarrow(*alphaGrid) : std::string();
    record->mRows = IntAttribute(element, L"rows", 1);
    record->mCols = IntAttribute(element, L"cols", 1);
    record->mCell = IntAttribute(element, L"cell", -1);
    // Cel sizes divide by the grid, and animations build tables per cel.
    if (record->mRows < 1 || record->mCols < 1 ||
        static_cast<long long>(record->mRows) * record->mCols > kMaxCels)
    {
        // The product is taken in long long because 65536 by 65536 would overflow an int and could
        // slip under the limit. 256 by 256 is just allowed, 257 by 256 is refused.
        return Fail("Invalid cel layout.");
    }

    record->mAnimRecord = ImageAnimRecord();
    if (const std::wstring* anim = FindAttribute(element, L"anim"))
    {
        if (EqualsNoCase(*anim, L"none"))
        {
            record->mAnimRecord.mType = ImageAnimRecord::kNone;
        }
        else if (EqualsNoCase(*anim, L"once"))
        {
            record->mAnimRecord.mType = ImageAnimRecord::kOnce;
        }
        else if (EqualsNoCase(*anim, L"loop"))
        {
            record->mAnimRecord.mType = ImageAnimRecord::kLoop;
        }
        else if (EqualsNoCase(*anim, L"pingpong"))
        {
            record->mAnimRecord.mType = ImageAnimRecord::kPingPong;
        }
        else
        {
            return Fail("Invalid animation type.");
        }
    }
    if (record->mAnimRecord.mType != ImageAnimRecord::kNone)
    {
        ImageAnimRecord& anim = record->mAnimRecord;
        anim.mFrameDelay = IntAttribute(element, L"framedelay", 1);
        const int beginDelay = IntAttribute(element, L"begindelay", 0);
        const int endDelay = IntAttribute(element, L"enddelay", 0);
        const int pongDelay = IntAttribute(element, L"pongdelay", 0);
        anim.mPerFrameDelays = IntListAttribute(element, L"perframedelay");
        anim.mFrameMap = IntListAttribute(element, L"framemap");
        // The frame delay and both lists are set on the record before this call, which passes only
        // the cel count and the other three delays. Two rows of four columns give 8 cels.
        anim.Compute(record->mRows * record->mCols, beginDelay, endDelay, pongDelay);
    }
    return true;
}

bool ResourceManager::ReadSoundAttributes(XMLItem& element, SoundRes* record)
{
    record->mVolume = -1.0;
    if (const std::wstring* volume = FindAttribute(element, L"volume"))
    {
        double value = 0;
        // Accepts a leading number and ignores what follows; with no number the volume stays at
        // -1.0.
        if (std::swscanf(volume->c_str(), L"%lf", &value) == 1)
        {
            record->mVolume = value;
        }
    }
    record->mPan = 0;
    if (const std::wstring* pan = FindAttribute(element, L"pan"))
    {
        int value = 0;
        // Unlike the image options, an out-of-range pan is dropped rather than saturated, so the
        // pan stays 0.
        if (ReadCheckedInt(*pan, value))
        {
            record->mPan = value;
        }
    }
    return true;
}

bool ResourceManager::ReadFontAttributes(XMLItem& element, FontRes* record)
{
    record->mFontImagePath = NarrowAttribute(element, L"image");
    // Any length: the list is split at load time.
    record->mTagList = NarrowAttribute(element, L"tags");
    // The test at position 0 works under a path prefix too, because ReadCommonAttributes adds none
    // to a path that starts with "!". "!sys:Sans" leaves "Sans" as the path.
    if (record->mPath.compare(0, 5, "!sys:") == 0)
    {
        record->mIsSystemFont = true;
        record->mPath = record->mPath.substr(5);
        record->mSize = IntAttribute(element, L"size", 0);
        // A missing size reads as 0 and is refused here too. The size and the style flags are read
        // for system fonts only.
        if (record->mSize < 1)
        {
            return Fail("SysFont needs point size");
        }
        record->mBold = HasAttribute(element, L"bold");
        record->mItalic = HasAttribute(element, L"italic");
        record->mShadow = HasAttribute(element, L"shadow");
        record->mUnderline = HasAttribute(element, L"underline");
    }
    return true;
}

} // namespace Plox
