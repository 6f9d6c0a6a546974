// The scene file reader: sections, clip content, the sixteen element kinds,
// includes and imports.
#include "framework/scene/Scene.h"

#include "framework/base/Log.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLParser.h"
#include "framework/graphics/Image.h"
#include "framework/scene/SceneAttributes.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/ShownTextIds.h"
#include "framework/scene/TClipVar.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/TextLimits.h"
#include "framework/scene/cBezierPath.h"

#include <algorithm>
#include <exception>

using namespace SceneAttributes;

namespace
{
// Clips nested deeper than this are refused, so a hostile file cannot exhaust
// the stack of the recursive reader (or of the copies and destructors of the
// tree it would build).
constexpr int kMaxClipDepth = 200;
// Library files included inside each other deeper than this are refused.
constexpr size_t kMaxIncludeDepth = 16;
// The clips one scene file may build: real scenes hold a few thousand. Of them, imports may copy
// a tenth: imports of imports could otherwise double the tree with every line of a small file.
constexpr size_t kMaxSceneClips = 250000;
constexpr size_t kMaxImportedClips = 25000;

// Both %s are filled by AddToParent in a fixed order: the new clip's name, then its parent's.
const char* const kClipMessage = "Nie mogę dodać klipu %s do %s";
const char* const kImageMessage = "Nie mogę dodać obrazka %s do %s";

std::string NameOf(const Plox::XMLItem& item)
{
    return Plox::WideToNarrow(item.mValue);
}

// Splits a packed colour into its low 24 bits and its alpha: 0x80FF0000 becomes 0xFF0000 with
// alpha 128.
Plox::Color ColorComponents(uint32_t packed)
{
    return Plox::Color(int(packed & 0xFFFFFFu), int(packed >> 24));
}

SceneServices* Services()
{
    return GetSceneServices();
}

// An empty path, absent services and an unknown picture are meant to look alike to the callers,
// which test for null once and leave the element out.
Plox::Image* FindImage(const std::string& path)
{
    if (path.empty() || Services() == nullptr)
        return nullptr;
    return Services()->FindImage(path);
}

// 0 for code 1, half the screen extent for code 0, all of it for code 2.
float ScreenAlignAnchor(int code, bool vertical)
{
    if (code == 1)
        return 0.0f;
    // Without services the screen counts as 1024 by 768, so a centred element gets 512 across and
    // 384 down. A code other than 0 or 1 gives the full extent.
    const int extent = Services() == nullptr
                           ? (vertical ? 768 : 1024)
                           : (vertical ? Services()->GetScreenHeight() : Services()->GetScreenWidth());
    return code == 0 ? float(extent) * 0.5f : float(extent);
}

void ApplyTransformDesc(Plox::TTransform& transform, const TransformDesc& desc)
{
    // Scale and flips come first, then the rotation, then the shift. A flip is one more scale, by
    // -1 on a single axis, so it combines with the element's own scale instead of replacing it.
    transform.ScaleByVector(Plox::PloxVector2(desc.scaleX, desc.scaleY));
    transform.ScaleByVector(Plox::PloxVector2(desc.flipH ? -1.0f : 1.0f, 1.0f));
    transform.ScaleByVector(Plox::PloxVector2(1.0f, desc.flipV ? -1.0f : 1.0f));
    transform.RotateDegrees(desc.rotate);
    transform.Translate(ScreenAlignAnchor(desc.screenAlign, false) + desc.transX,
                        ScreenAlignAnchor(desc.screenVAlign, true) + desc.transY);
}

// Moves an aligned image by half its cell so that its edge, not its centre,
// sits on the clip's position.
void ImageAlignOffset(Plox::TTransform& transform, const ImageDesc& desc, const Plox::Image& image)
{
    const float cellWidth = float(image.GetCelWidth());
    const float cellHeight = float(image.GetCelHeight());
    // Pictures are placed by their centre, so a left-aligned one moves right by half its scaled
    // width: a cell 200 wide at scale 0.5 moves by 50, and by -50 when right-aligned.
    const float w = desc.align == 1 ? cellWidth : desc.align == 2 ? -cellWidth : 0.0f;
    const float h = desc.valign == 1 ? cellHeight : desc.valign == 2 ? -cellHeight : 0.0f;
    transform.Translate(desc.scaleX * 0.5f * w, desc.scaleY * 0.5f * h);
}

// The clips of a tree, the root included, counted up to `limit`.
std::size_t CountTree(const Clip& root, std::size_t limit)
{
    // Walks with its own list instead of recursion, so a deep tree costs no call stack. Stopping
    // at the limit bounds the work too: the caller needs to know that the limit was reached, not
    // the full size. Children that are not clips are left out of the count.
    std::size_t count = 0;
    std::vector<const Clip*> open{&root};
    while (!open.empty() && count < limit)
    {
        const Clip* clip = open.back();
        open.pop_back();
        ++count;
        for (int i = 0; i < clip->GetChildCount(); ++i)
            if (const auto* child = dynamic_cast<const Clip*>(clip->GetChild(i).get()))
                open.push_back(child);
    }
    return count;
}

void SetCentre(Clip& clip, const TransformDesc& desc)
{
    clip.SetDrawCentre(desc.drawCenter, desc.centerColor);
}
} // namespace

bool Scene::ReadItem(Plox::XMLItem& item)
{
    // The reader clears the item itself and keeps its strings' storage for the next one.
    return mpParser->ReadNextElement(&item);
}

// Imported clips go into both totals. Reaching a limit exactly is still accepted; one clip more
// throws. The totals run for the whole load, included libraries among them, so an excess that ends
// an included file makes the next clip added to the scene throw again.
void Scene::CountBuiltClips(std::size_t count, bool imported)
{
    mClipsBuilt += count;
    if (imported)
        mClipsImported += count;
    if (mClipsBuilt > kMaxSceneClips)
        ThrowError("Scena buduje ponad %zu klipów - odrzucam plik", kMaxSceneClips);
    if (mClipsImported > kMaxImportedClips)
        ThrowError("Importy sceny kopiują ponad %zu klipów - odrzucam plik", kMaxImportedClips);
}

// Gives the set of names already used under a clip whose content is being read, or null for
// another clip. It spares AddToParent a search through the siblings for each new child. The
// pointer leads into mChildNames, so it must not be kept after that clip's reading ends.
Scene::ChildNames* Scene::ChildNamesOf(const Clip& parent)
{
    const auto found = mChildNames.find(&parent);
    if (found == mChildNames.end())
        return nullptr;
    ChildNames& entry = found->second;
    // Children added or removed by someone else since (a scene object made for an item): the
    // names are taken again.
    if (entry.known != parent.GetChildCount())
    {
        entry.names.clear();
        for (int i = 0; i < parent.GetChildCount(); ++i)
            if (const auto* child = dynamic_cast<const Clip*>(parent.GetChild(i).get()))
                entry.names.insert(child->GetName());
        entry.known = parent.GetChildCount();
    }
    return &entry;
}

// Builds both trees from one file and returns true only when it was read to the end of its root
// element without an error. The old trees and counters are dropped before the file is opened, so a
// failed load does not bring the earlier scene back. mpParser exists only while this call runs,
// and the methods below all read through it.
bool Scene::LoadScene(const std::string& fileName)
{
    mpRoot = NewClip("_root");
    mpLibrary = NewClip("_libray");
    mbLoaded = false;
    mpParser.reset(new Plox::XMLParser());
    // Scene files are UTF-8, most of them without a signature.
    mpParser->SetUnsignedFilesUtf8(true);
    mIncludes.clear();
    mDepth = 0;
    mClipsBuilt = 0;
    mClipsImported = 0;
    mTextPixels = 0;
    mChildNames.clear();
    try
    {
        if (!mpParser->OpenFile(Plox::NormalizePath(fileName), false))
            ThrowError("Nie mogę otworzyć pliku %s", fileName.c_str());
        if (mpParser->Failed())
        {
            mpParser.reset();
            return false;
        }
        Plox::XMLItem item;
        // Skips instructions, such as the XML declaration, until the first element starts. Input
        // that ends before that is a plain failure with no exception and no log line.
        for (;;)
        {
            if (!ReadItem(item))
            {
                mpParser.reset();
                return false;
            }
            if (item.mType == Plox::XMLItem::kStart)
                break;
            if (item.mType != Plox::XMLItem::kInstruction)
                ThrowError("Nieoczekiwana sekcja '%s'", NameOf(item).c_str());
        }
        if (item.mValue != L"scene")
            ThrowError("Oczekiwałem sekcji 'scene'a dostałem '%s'", NameOf(item).c_str());
        // A scene without a name attribute is accepted and gets an empty name, so the name of an
        // earlier scene does not linger.
        auto name = item.mAttributes.find(L"name");
        msName = name == item.mAttributes.end() ? std::wstring() : name->second;
        ReadSceneSections();
        // A file cut short or broken after the root section is not a
        // complete scene.
        if (mpParser->Failed())
            ThrowError("%s", Plox::WideToNarrow(mpParser->GetErrorText()).c_str());
    }
    catch (const xSceneException& e)
    {
        // The message needs the parser for its file name and line, so the parser is released after
        // it. An error inside an include never arrives here with the library's parser:
        // ReadLibraryFile has put this file's parser back by then.
        WriteLog("Błąd parsowania sceny '%s' w linii %03d : '%s'", mpParser->GetFileName().c_str(),
                 mpParser->GetLineNumber(), e.GetText());
        mpRoot = NewClip("_root");
        miSection = 3;
        mpParser.reset();
        return false;
    }
    catch (const std::exception&)
    {
        WriteLog("Nieznany błąd parsowania sceny '%s' w linii %03d", mpParser->GetFileName().c_str(),
                 mpParser->GetLineNumber());
        mpLibrary = NewClip("_libray");
        miSection = 3;
        mpParser.reset();
        return false;
    }
    mpParser.reset();
    mbLoaded = true;
    return true;
}

// Dispatches the children of the root element and keeps miSection in step: 0 while reading root, 1
// library, 2 variables, 3 outside them. ReadInclude relies on it. Root is required; library and
// root may each appear once, since a second one falls through to the last branch and throws, while
// variables and properties may repeat. Imports copy what the library holds at that moment, so it
// has to come before root to be of use there.
void Scene::ReadSceneSections()
{
    if (mpParser->Failed())
        return;
    bool rootRead = false;
    bool libraryRead = false;
    Plox::XMLItem item;
    while (ReadItem(item))
    {
        if (item.mType == Plox::XMLItem::kEnd)
            break;
        if (item.mType != Plox::XMLItem::kStart)
            ThrowError("Nieoczekiwana sekcja '%s' ", NameOf(item).c_str());
        if (item.mValue == L"library" && !libraryRead)
        {
            libraryRead = true;
            miSection = 1;
            mpLibrary = NewClip("_library");
            ReadClipContent(mpLibrary);
        }
        else if (item.mValue == L"root" && !rootRead)
        {
            rootRead = true;
            miSection = 0;
            mpRoot = NewClip("_root");
            ReadClipContent(mpRoot);
        }
        else if (item.mValue == L"variables")
        {
            miSection = 2;
            ReadVariables();
        }
        else if (item.mValue == L"properties")
        {
            // False means the input ended inside the skipped section. The loop is left, and the
            // check for root below still applies.
            if (!SkipCurrentElement())
                break;
        }
        else
        {
            ThrowError("Nieoczekiwana sekcja '%s' ", NameOf(item).c_str());
        }
    }
    if (!rootRead)
        ThrowError("Brak sekcji 'root' w scenie !");
    miSection = 3;
}

// Call it when the element's start has just been read; it consumes everything up to and including
// the matching end. For an element with one child the depth goes 1, 2, 1, 0. False means the input
// ran out first.
bool Scene::SkipCurrentElement()
{
    int depth = 1;
    Plox::XMLItem item;
    while (ReadItem(item))
    {
        // The depth is lowered only on an end item, because the second test is not evaluated for
        // other kinds.
        if (item.mType == Plox::XMLItem::kStart)
            ++depth;
        else if (item.mType == Plox::XMLItem::kEnd && --depth == 0)
            return true;
    }
    return false;
}

// Elements without clip content must close at once. Anything found before the end throws, which
// gives up the whole file being read, not just this element.
void Scene::ExpectEndElement()
{
    Plox::XMLItem item;
    if (!ReadItem(item) || item.mType != Plox::XMLItem::kEnd)
        ThrowError("Brak zamkniecia elementu");
}

// Reads children into the parent until the parent's own end item, which it consumes, so a caller
// must not expect that end again. Items that are neither a start nor an end are passed over. It
// also returns quietly when the input stops; LoadScene asks the parser afterwards whether it
// failed.
void Scene::ReadClipContent(const ClipPtr& parent)
{
    if (mpParser->Failed())
        return;
    // The names of the children this clip gets, for as long as they are read (a library file
    // included inside the library section fills the same clip from a nested call).
    struct NamesInUse
    {
        Scene& scene;
        const Clip* clip;
        bool added;
        ~NamesInUse()
        {
            // Only the call that created the entry removes it. A nested call on the library clip
            // finds the entry present, and erasing it there would take the names away from the
            // outer call still using them. Being a destructor, it also runs when an exception
            // leaves the loop.
            if (added)
                scene.mChildNames.erase(clip);
        }
    } namesInUse{*this, parent.get(), mChildNames.try_emplace(parent.get()).second};
    // No child count equals -1, so the first ChildNamesOf call is sure to collect the names of
    // children the clip already has.
    if (namesInUse.added)
        mChildNames[parent.get()].known = -1;
    Plox::XMLItem item;
    while (ReadItem(item))
    {
        if (item.mType == Plox::XMLItem::kStart)
            ReadElement(parent, item);
        else if (item.mType == Plox::XMLItem::kEnd)
            return;
    }
}

// The single way a built clip enters the tree. Among siblings with the same name the first one
// stays and the later one is logged and dropped, with everything read inside it. Clips with empty
// names may repeat. The name argument serves the log message; the duplicate test uses the clip's
// own name.
void Scene::AddToParent(const ClipPtr& parent, const ClipPtr& clip, const char* message,
                        const std::string& name, std::size_t built)
{
    // Counted before the attempt to attach, so clips refused for their names use up the limit as
    // well.
    CountBuiltClips(built);
    const std::string& childName = clip->GetName();
    ChildNames* names = ChildNamesOf(*parent);
    const bool taken = !childName.empty() && (names != nullptr ? names->names.count(childName) != 0
                                                                : parent->FindChildIndex(childName) >= 0);
    if (taken || !parent->AttachChild(clip))
    {
        WriteLog(message, name.c_str(), parent->GetName().c_str());
        return;
    }
    if (names != nullptr)
    {
        // Keeps the set and the count in step with the child just attached. Without this, the next
        // ChildNamesOf call would see a different count and collect all the names again, for each
        // child added.
        names->names.insert(childName);
        names->known = parent->GetChildCount();
    }
}

// Picks the reader by the element's name, with case significant: "Image" is known, "image" is not.
// Readers reached from here can leave an element out by logging and returning, since its end item
// is still consumed below.
void Scene::ReadElement(const ClipPtr& parent, const Plox::XMLItem& item)
{
    const std::wstring& kind = item.mValue;
    if (kind == L"clip" || kind == L"waver" || kind == L"rotator" || kind == L"scaler")
    {
        // Containers return early because ReadClipContent has already consumed their end item;
        // falling through would take the next sibling for it.
        ReadContainer(parent, item);
        return;
    }
    if (kind == L"include")
        ReadInclude(item);
    else if (kind == L"text")
        ReadText(parent, item);
    else if (kind == L"Image")
        ReadImage(parent, item, false);
    else if (kind == L"ImageEx")
        ReadImage(parent, item, true);
    else if (kind == L"HoItem")
        ReadHoItem(parent, item);
    else if (kind == L"item")
        ReadSceneItem(parent, item);
    else if (kind == L"InfFader")
        ReadFader(parent, item, true);
    else if (kind == L"Fader")
        ReadFader(parent, item, false);
    else if (kind == L"BezierPath")
        ReadBezier(parent, item);
    else if (kind == L"int" || kind == L"float" || kind == L"bool" || kind == L"string")
        ReadClipVar(parent, item);
    else if (kind == L"particle")
        ReadParticle(parent, item);
    else if (kind == L"import")
        ReadImport(parent, item);
    else
    {
        // An element this reader does not know is left out with everything
        // inside it; its siblings are still read.
        WriteLog("Nieznany element '%s' w %s - pomijam", NameOf(item).c_str(), parent->GetName().c_str());
        // Consumes the unknown element's end as well, hence the return before the check for an
        // end.
        SkipCurrentElement();
        return;
    }
    ExpectEndElement();
}

// Reads the four kinds that hold children. A clip is attached after its content is complete, so
// one refused for its name takes its whole subtree with it.
void Scene::ReadContainer(const ClipPtr& parent, const Plox::XMLItem& item)
{
    // Tested before the guard raises the depth: 200 nested containers are read, the next one
    // throws.
    if (mDepth >= kMaxClipDepth)
        ThrowError("Zbyt głębokie zagnieżdżenie klipów w %s", parent->GetName().c_str());
    // Lowers the depth on exceptions too. That matters inside an include, where ReadLibraryFile
    // catches the error and the scene goes on being read: a depth left raised would refuse later
    // clips too early.
    struct DepthGuard
    {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(mDepth);

    const std::wstring& kind = item.mValue;
    if (kind == L"clip")
    {
        TransformDesc desc;
        ReadTransformDesc(item, desc);
        ClipPtr clip = NewClip(desc.name);
        ApplyTransformDesc(*clip, desc);
        SetCentre(*clip, desc);
        clip->SetVisible(desc.visible);
        ReadClipContent(clip);
        clip->SetOwnColorPacked(desc.color);
        AddToParent(parent, clip, kClipMessage, desc.name);
    }
    else if (kind == L"waver")
    {
        WaverDesc desc;
        ReadWaverDesc(item, desc);
        boost::shared_ptr<TWaver> waver(new TWaver());
        waver->fWaveScaleX = desc.fWaveScaleX;
        waver->fWaveSpeedX = desc.fWaveSpeedX;
        waver->fWaveScaleY = desc.fWaveScaleY;
        waver->fWaveSpeedY = desc.fWaveSpeedY;
        waver->fRotateScale = desc.fRotateScale;
        waver->fRotateSpeed = desc.fRotateSpeed;
        // The file may hold any number, so the damping factors are brought into 0 to 1 here: 1.7
        // becomes 1 and -0.2 becomes 0. Speeds and scales are taken as written.
        waver->fYDampingScaleFact = std::clamp(desc.fYDampingScaleFact, 0.0f, 1.0f);
        waver->fXDampingScaleFact = std::clamp(desc.fXDampingScaleFact, 0.0f, 1.0f);
        waver->fRotDampingScaleFact = std::clamp(desc.fRotDampingScaleFact, 0.0f, 1.0f);
        waver->bEnabled = desc.bEnabled;
        ReadModifiedClip(parent, desc, waver, "Nie mogę dodać wavera %s do %s");
    }
    else if (kind == L"rotator")
    {
        RotatorDesc desc;
        ReadRotatorDesc(item, desc);
        boost::shared_ptr<TRotator> rotator(new TRotator());
        // Differs from the waver and scaler: negative factors are kept, down to -1000, and only
        // the upper bound of 1 is shared.
        rotator->fRotationDampingFact = std::clamp(desc.fRotationDampingFact, -1000.0f, 1.0f);
        rotator->fRotationSpeed = desc.fRotationSpeed;
        rotator->fRotationMinSpeed = desc.fRotationMinSpeed;
        rotator->bEnabled = desc.bEnabled;
        ReadModifiedClip(parent, desc, rotator, "Nie mogę dodać rotatora %s do %s");
    }
    else
    {
        ScalerDesc desc;
        ReadScalerDesc(item, desc);
        boost::shared_ptr<TScaler> scaler(new TScaler());
        scaler->fScaleX = desc.fScaleX;
        scaler->fScaleY = desc.fScaleY;
        scaler->fScaleSpeedX = desc.fScaleSpeedX;
        scaler->fScaleSpeedY = desc.fScaleSpeedY;
        scaler->bEnabled = desc.bEnabled;
        scaler->fXDampingScaleFact = std::clamp(desc.fXDampingScaleFact, 0.0f, 1.0f);
        scaler->fYDampingScaleFact = std::clamp(desc.fYDampingScaleFact, 0.0f, 1.0f);
        ReadModifiedClip(parent, desc, scaler, "Nie mogę dodać scalera %s do %s");
    }
}

// The common tail of waver, rotator and scaler: an ordinary clip with its children, plus the
// modifier the caller has filled in. The caller supplies the message so that the log names the
// right kind.
void Scene::ReadModifiedClip(const ClipPtr& parent, const TransformDesc& desc,
                             const boost::shared_ptr<TTransModifer>& modifier, const char* message)
{
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    ReadClipContent(clip);
    clip->SetOwnColorPacked(desc.color);
    clip->SetModifier(modifier);
    SetCentre(*clip, desc);
    clip->SetVisible(desc.visible);
    AddToParent(parent, clip, message, desc.name);
}

// Checks the cheap reasons to leave the text out before making anything: its limits, the font, an
// empty text. Each leaves the element out and lets the scene go on, whereas exceeding the pixel
// total for the file throws.
void Scene::ReadText(const ClipPtr& parent, const Plox::XMLItem& item)
{
    TextDesc desc;
    ReadTextDesc(item, desc);
    const std::wstring shown = LocalizeSceneText(desc.text);
    CheckShownText(shown);
    // An empty result means within the limits; otherwise it holds the reason, which goes into the
    // log. The localised text is measured, as that is the one drawn.
    const std::string tooLarge = Plox::CheckTextLimits(shown, desc.wordWrap);
    if (!tooLarge.empty())
    {
        WriteLog("Tekst %s za duży (%s) - pomijam", desc.name.c_str(), tooLarge.c_str());
        return;
    }
    Plox::Font* font = Services() == nullptr ? nullptr : Services()->FindFont(desc.font);
    if (font == nullptr)
    {
        WriteLog("Nie mogę załadować czcionki '%s' dla %s", desc.font.c_str(), desc.name.c_str());
        return;
    }
    if (desc.text.empty())
        return;
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    boost::shared_ptr<Plox::TRenderableString> text(new Plox::TRenderableString(shown, font, false));
    // Unpacks the colour into red, green, blue and alpha: 0x80FF4020 gives 255, 64, 32 and 128.
    // The false passed here and in the setters below puts off making the picture until Rebuild,
    // after the size check.
    text->SetColorAndRebuild(int((desc.color >> 16) & 0xFF), int((desc.color >> 8) & 0xFF),
                             int(desc.color & 0xFF), int(desc.color >> 24), false);
    if (desc.wordWrap > 0)
        text->SetWidth(desc.wordWrap, false);
    // Translates the align codes: left becomes -1, right 1, and both centre and none 0.
    text->SetJustificationAndRebuild(desc.align == 1 ? -1 : desc.align == 2 ? 1 : 0, false);
    // Taken from the attribute itself because desc.valign has 0 for none, while "center" needs a
    // call of its own here. A missing or unknown value leaves the offset as it is.
    auto valign = item.mAttributes.find(L"valign");
    if (valign != item.mAttributes.end())
    {
        if (valign->second == L"top")
            text->ComputeAlignOffset(1);
        else if (valign->second == L"bottom")
            text->ComputeAlignOffset(2);
        else if (valign->second == L"center")
            text->ComputeAlignOffset(0);
    }
    // The picture's size is known before it is made (one too large for a single text is not made
    // at all): the file's texts stay within their bound together before any picture beyond it
    // is rendered.
    const int width = std::max(text->GetWidth(), 0);
    // Both sizes are held at zero or more, so a negative one cannot lower the total for the file.
    const int height = std::max(text->GetHeight(), 0);
    if (Plox::TextPictureFits(width, height))
        mTextPixels += static_cast<long long>(width) * height;
    if (mTextPixels > Plox::kMaxFileTextPixels)
        ThrowError("Teksty sceny zajmują ponad %lld pikseli - odrzucam plik", Plox::kMaxFileTextPixels);
    text->Rebuild();
    clip->SetRenderable(text);
    SetCentre(*clip, desc);
    clip->SetVisible(desc.visible);
    AddToParent(parent, clip, "Nie mogę dodać tekstu %s do %s", desc.name);
}

// Builds one of three renderables: an animated, scrollable one for ImageEx, a cell one when cell
// or row is set, otherwise a plain picture. The image is looked up first, and a missing one leaves
// no clip behind.
void Scene::ReadImage(const ClipPtr& parent, const Plox::XMLItem& item, bool extended)
{
    ImageDesc desc;
    ReadImageDesc(item, desc);
    Plox::Image* image = FindImage(desc.path);
    if (image == nullptr)
    {
        WriteLog("nie mogę pobrać zasobu '%s'", desc.path.c_str());
        return;
    }
    boost::shared_ptr<Plox::TRenderable> renderable;
    if (extended)
    {
        boost::shared_ptr<Plox::TImageExRenderable> ex(new Plox::TImageExRenderable(image));
        ex->mSetVisible(desc.visible);
        // The tint colour is set below in any case; this flag follows whether the file gave one.
        ex->mUseTint = desc.colorGiven;
        ex->mReverse = desc.reversedAnim;
        if (desc.additive)
            ex->SetDrawMode(1);
        ex->SetTintColor(ColorComponents(desc.color));
        // Clamped before the cast because 40000 would wrap to -25536 in 16 bits; it becomes 32767
        // instead.
        ex->PlayFrom(int16_t(std::clamp(desc.startFrame, -32768, 32767)));
        ex->mScrollSpeedX = desc.uPan;
        ex->mScrollSpeedY = desc.vPan;
        ex->mSmooth = desc.filtering;
        if (desc.paused)
            ex->PauseAnimation();
        renderable = ex;
    }
    else if (desc.cell || desc.row)
    {
        // Cell wins when both are set; an element with row alone passes false here.
        renderable.reset(new Plox::TImageCellRenderable(image, desc.cell, false));
    }
    else
    {
        boost::shared_ptr<Plox::TImageRenderable> plain(new Plox::TImageRenderable(image, true));
        plain->SetVisible(true);
        renderable = plain;
    }
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    // Comes after the lookup because it needs the picture's cell size, and adds its shift to the
    // position ApplyTransformDesc has set.
    ImageAlignOffset(*clip, desc, *image);
    clip->SetRenderable(renderable);
    SetCentre(*clip, desc);
    AddToParent(parent, clip, kImageMessage, desc.name);
}

// The infinite kind takes the full description with times, waits, cycles and looping. The plain
// one uses just the alpha bounds, visibility and colour, so the other attributes have no effect on
// it.
void Scene::ReadFader(const ClipPtr& parent, const Plox::XMLItem& item, bool infinite)
{
    FaderDesc desc;
    ReadFaderDesc(item, desc);
    Plox::Image* image = FindImage(desc.path);
    if (image == nullptr)
    {
        WriteLog("nie mogę pobrać zasobu '%s'", desc.path.c_str());
        return;
    }
    boost::shared_ptr<Plox::TFader> fader;
    if (infinite)
    {
        boost::shared_ptr<Plox::TFaderInf> inf(new Plox::TFaderInf(image));
        inf->SetFadeInTime(desc.fadeInTime);
        inf->SetFadeOutTime(desc.fadeOutTime);
        inf->mLowWait = desc.waitTimeLow;
        inf->mHighWait = desc.waitTimeHigh;
        inf->SetMinAlpha(desc.minFade);
        inf->SetMaxAlpha(desc.maxFade);
        inf->SetFadeInDirection(desc.fadeInFirst);
        inf->SetLoopForever(desc.looping);
        inf->SetAdditive(desc.faderAdditive);
        inf->SetRepeatCount(desc.cycles);
        inf->SetOwnColor(ColorComponents(desc.faderColor));
        inf->SetTime(desc.beginTime);
        inf->SetEnabled(desc.visible);
        inf->SetFinished(desc.paused);
        inf->mSmooth = desc.filtering;
        if (desc.colorGiven)
            inf->SetOwnColor(ColorComponents(desc.faderColor));
        fader = inf;
    }
    else
    {
        fader.reset(new Plox::TFader(image));
        fader->SetMinAlpha(desc.minFade);
        fader->SetMaxAlpha(desc.maxFade);
        // An invisible plain fader starts at alpha 0, and its clip is hidden below as well.
        fader->SetAlpha(desc.visible ? 1.0f : 0.0f);
        if (desc.colorGiven)
            fader->SetOwnColor(ColorComponents(desc.faderColor));
    }
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    ImageAlignOffset(*clip, desc, *image);
    clip->SetRenderable(fader);
    SetCentre(*clip, desc);
    // The infinite kind got its visibility through SetEnabled above, so its clip is left alone.
    if (!infinite)
        clip->SetVisible(desc.visible);
    AddToParent(parent, clip, kImageMessage, desc.name);
}

void Scene::ReadBezier(const ClipPtr& parent, const Plox::XMLItem& item)
{
    BezierDesc desc;
    ReadBezierDesc(item, desc);
    boost::shared_ptr<cBezierPath> path(new cBezierPath());
    // Points go in as listed, and that order is the order of the path.
    for (const auto& [x, y] : desc.points)
        path->AddPoint(x, y);
    path->mDuration = desc.time;
    path->SetPackedColor(int(desc.color));
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    clip->SetRenderable(path);
    clip->SetVisible(desc.visible);
    AddToParent(parent, clip, "Nie mogę dodać krzywej %s do %s", desc.name);
}

// Stores a named value in the tree as the content of a clip, so scene code can find it by path
// like any other child. Of the common attributes just the name is used.
void Scene::ReadClipVar(const ClipPtr& parent, const Plox::XMLItem& item)
{
    TransformDesc desc;
    ReadTransformDesc(item, desc);
    boost::shared_ptr<TClipVar> value;
    if (item.mValue == L"int")
    {
        // The locals in these branches start at zero, false or empty, so the variable has a
        // defined value before the attribute is read.
        int number = 0;
        ReadInt(item, L"value", number);
        value.reset(new TClipVar(int32_t(number)));
    }
    else if (item.mValue == L"float")
    {
        float number = 0.0f;
        ReadFloat(item, L"value", number);
        value.reset(new TClipVar(number));
    }
    else if (item.mValue == L"bool")
    {
        bool flag = false;
        ReadBool(item, L"value", flag);
        value.reset(new TClipVar(flag));
    }
    else
    {
        // ReadElement sends four kinds here, so what remains is "string".
        std::wstring text;
        ReadWide(item, L"value", text);
        value.reset(new TClipVar(text));
    }
    ClipPtr clip = NewClip(desc.name);
    // The clip carries data and has nothing to draw.
    clip->SetVisible(false);
    clip->SetContent(value);
    AddToParent(parent, clip, "Nie mogę dodać zmiennej %s do %s", desc.name);
}

void Scene::ReadParticle(const ClipPtr& parent, const Plox::XMLItem& item)
{
    ParticleDesc desc;
    ReadParticleDesc(item, desc);
    if (mpGameBase == nullptr)
    {
        WriteLog("nie mogę stworzyć cząsteczki - brak wskaxnika na GameBase");
        return;
    }
    // The node is made before the clip, so an effect that cannot be made leaves no empty clip in
    // the scene.
    ContentPtr controller = mpGameBase->CreateParticleContent(desc);
    if (!controller)
    {
        WriteLog("nie mogę stworzyć cząsteczki '%s'", desc.path.c_str());
        return;
    }
    ClipPtr clip = NewClip(desc.name);
    clip->SetContent(controller);
    SetCentre(*clip, desc);
    clip->SetVisible(desc.visible);
    ApplyTransformDesc(*clip, desc);
    AddToParent(parent, clip, kImageMessage, desc.name);
}

// Adds a clip for the element first, then asks the game screen to create the item under the
// parent's path. A screen that holds no items still gets the clip, and a failure to create the
// item is logged without stopping the load.
void Scene::ReadHoItem(const ClipPtr& parent, const Plox::XMLItem& item)
{
    HoItemElementDesc desc;
    ReadHoItemElementDesc(item, desc);
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    SetCentre(*clip, desc);
    clip->SetVisible(desc.visible);
    AddToParent(parent, clip, kClipMessage, desc.name);
    if (mpGameBase == nullptr || !mpGameBase->HoldsItems())
    {
        WriteLog("nie mogę stworzyć itema - brak wskaznika na GameBase");
        return;
    }
    std::wstring displayName;
    // An id with no text is shown as the id itself.
    if (!LookupSceneText(desc.inventoryNameId, displayName))
        displayName = Plox::ToWide(desc.inventoryNameId);
    // Kept in a named local so that the pointer taken from it below stays valid until CreateHoItem
    // returns.
    const std::string narrowName = Plox::WideToNarrow(displayName);
    HoItemDesc itemDesc;
    itemDesc.name = desc.name.c_str();
    itemDesc.typeName = narrowName.c_str();
    itemDesc.layerImage = desc.path;
    // Without a picture of its own for the unhidden state, the item uses the scene picture as icon
    // and texture.
    itemDesc.icon = desc.unhiddenImage.empty() ? desc.path : desc.unhiddenImage;
    itemDesc.texture = itemDesc.icon;
    itemDesc.gatherSound = desc.pickUpSound;
    if (!LookupSceneText(desc.hintId, itemDesc.hint))
        itemDesc.hint.clear();
    itemDesc.glimmering = desc.enabled;
    const std::string parentPath = parent->GetPath();
    if (!mpGameBase->CreateHoItem(itemDesc, parentPath, desc.listName, displayName))
        WriteLog("Nie mogę stworzyć itema %s o scieżce %s", desc.name.c_str(), parentPath.c_str());
}

// Works like ReadHoItem, but hands the description over unchanged: the game screen finds the
// item's settings through desc.def.
void Scene::ReadSceneItem(const ClipPtr& parent, const Plox::XMLItem& item)
{
    ItemElementDesc desc;
    ReadItemElementDesc(item, desc);
    ClipPtr clip = NewClip(desc.name);
    ApplyTransformDesc(*clip, desc);
    SetCentre(*clip, desc);
    clip->SetVisible(desc.visible);
    AddToParent(parent, clip, kClipMessage, desc.name);
    if (mpGameBase == nullptr || !mpGameBase->HoldsItems())
    {
        WriteLog("nie mogę stworzyć itema - brak wskaznika na GameBase");
        return;
    }
    const std::string parentPath = parent->GetPath();
    if (!mpGameBase->CreateSceneItem(desc, parentPath))
        WriteLog("Nie mogę stworzyć itema %s o scieżce %s", desc.name.c_str(), parentPath.c_str());
}

// Places a copy of a library clip, found by id, under the parent. An empty or unknown id adds
// nothing and logs nothing. A library clip still being read is not attached yet, so an import
// inside it cannot find it and copy a half-built tree.
void Scene::ReadImport(const ClipPtr& parent, const Plox::XMLItem& item)
{
    TransformDesc desc;
    ReadTransformDesc(item, desc);
    if (desc.id.empty())
        return;
    ClipPtr source = GetClipAs("_libray." + desc.id);
    if (!source)
        return;
    // Counted before the copy is made, so a file whose imports multiply is refused before it
    // takes the memory.
    const std::size_t size = CountTree(*source, kMaxImportedClips + 1);
    // The count stops at 25001, one above the limit, which is enough to make this throw however
    // large the source is.
    CountBuiltClips(size, true);
    ClipPtr copy = source->CloneTree();
    if (!copy)
        return;
    // Name, centre mark and visibility come from the import element and replace those of the
    // source, so a hidden library clip appears unless the import hides it.
    copy->SetName(desc.name);
    SetCentre(*copy, desc);
    copy->SetVisible(desc.visible);
    ApplyTransformDesc(*copy, desc);
    // Zero, because the copy's clips were counted above; counting again would charge its root
    // twice.
    AddToParent(parent, copy, kClipMessage, desc.name, 0);
}

void Scene::ReadInclude(const Plox::XMLItem& item)
{
    TransformDesc desc;
    ReadTransformDesc(item, desc);
    // Included content goes to the top of the library even when the include stands inside a nested
    // clip. A file that cannot be read is logged, and the scene continues without it.
    if (miSection != 1)
    {
        WriteLog("'include' poza sekcją 'library' - ignoruję");
        return;
    }
    if (!ReadLibraryFile(Plox::NormalizePath(desc.name)))
        WriteLog("Bład przy includowaniu %s ", desc.name.c_str());
}

// Reads another file's library section into mpLibrary by swapping mpParser, so the same reading
// methods serve both files. False tells ReadInclude to log the failure. Clips attached before an
// error stay in the library.
bool Scene::ReadLibraryFile(const std::string& path)
{
    // A file that includes itself, directly or through others, is refused
    // instead of being read until the stack runs out.
    if (mIncludes.size() >= kMaxIncludeDepth ||
        std::find(mIncludes.begin(), mIncludes.end(), path) != mIncludes.end())
        return false;
    // Puts the outer parser back on every way out, so reading resumes just after the include. It
    // is declared outside the try block, so the handlers below run before it and still report the
    // library's own file and line.
    struct Restore
    {
        Scene& scene;
        boost::shared_ptr<Plox::XMLParser> previous;
        ~Restore()
        {
            scene.mpParser = previous;
            scene.mIncludes.pop_back();
        }
    } restore{*this, mpParser};
    // Holds the files open at the moment, not those read before: including a file twice in a row
    // is allowed, including it from within itself is not.
    mIncludes.push_back(path);
    mpParser.reset(new Plox::XMLParser());
    // Scene files are UTF-8, most of them without a signature.
    mpParser->SetUnsignedFilesUtf8(true);
    try
    {
        if (!mpParser->OpenFile(path, false))
            ThrowError("Nie mogę otworzyć pliku %s", path.c_str());
        if (mpParser->Failed())
            return false;
        Plox::XMLItem item;
        while (ReadItem(item))
        {
            // Instructions before the section are skipped; the first element must be a library,
            // and reading stops after it.
            if (item.mType == Plox::XMLItem::kInstruction)
                continue;
            if (item.mType != Plox::XMLItem::kStart)
                ThrowError("Nieoczekiwana sekcja '%s'", NameOf(item).c_str());
            if (item.mValue != L"library")
                ThrowError("Oczekiwałem sekcji 'library'a dostałem '%s'", NameOf(item).c_str());
            ReadClipContent(mpLibrary);
            return true;
        }
        return false;
    }
    catch (const xSceneException& e)
    {
        WriteLog("Błąd parsowania biblioteki '%s' w linii %03d : '%s'", mpParser->GetFileName().c_str(),
                 mpParser->GetLineNumber(), e.GetText());
    }
    catch (const std::exception&)
    {
        WriteLog("Nieznany błąd parsowania biblioteki '%s' w linii %03d", mpParser->GetFileName().c_str(),
                 mpParser->GetLineNumber());
    }
    return false;
}
