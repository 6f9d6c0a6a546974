#pragma once

#include <boost/serialization/access.hpp>

#include "framework/base/PloxVector.h"
#include "framework/scene/Clip.h"
#include "framework/scene/HoDescs.h"
#include "framework/scene/SceneElementDescs.h"
#include "framework/scene/SceneVar.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SceneOwner;

namespace Plox
{
class Graphics;
class TClipContent;
class TTransform;
class XMLItem;
class XMLParser;
} // namespace Plox

// The clip tree of one screen with its library of template clips and its named
// variables, read from an XML scene file. Paths are "."-separated clip names
// starting at "_root" (the root) or "_libray" (the library, whatever the
// library clip is called). Always held by a shared pointer (Create).
class Scene
{
public:
    // The error that ends a load; its text is at most 254 bytes.
    class xSceneException
    {
    public:
        explicit xSceneException(const char* text);
        const char* GetText() const { return mText; }

    private:
        char mText[255];
    };

    using ClipPtr = boost::shared_ptr<Clip>;
    using ClipBasePtr = boost::shared_ptr<ClipBase>;
    using ContentPtr = boost::shared_ptr<Plox::TClipContent>;

    static boost::shared_ptr<Scene> Create();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Reads a scene file; true when it was read completely. The trees of an
    // earlier load are replaced, the variables kept.
    bool LoadScene(const std::string& fileName);
    // Drops both trees and the variables; name, owner and section stay.
    void Clear();
    void Update(float dt);
    // Brings the animations of the clips under the root (frame clocks, scrolls, glows, modifiers) up to the
    // game's update, as a draw now would: a save then holds what the updates made, however many
    // frames were drawn. The library's pictures, never drawn, keep what they hold.
    void CatchUpAnimations();
    // Draws the clip tree; a picture is not copied where opaque pictures drawn later in the same
    // draw overwrite it (SceneCovers.h). The screen shows the same either way.
    void DrawAt(Plox::Graphics* g, float x, float y);
    // On by default; off draws every picture whole (tests compare the two).
    static void SetCoverCulling(bool on);
    void Draw(Plox::Graphics* g) { DrawAt(g, 0.0f, 0.0f); }

    ClipBasePtr GetClip(const std::string& path) { return FindByPath(path, 0); }
    // Resolves all parts of the path but the last n.
    ClipBasePtr FindByPath(const std::string& path, int n);
    // The clip of the path as a Clip, or empty.
    ClipPtr GetClipAs(const std::string& path);
    // The clip's transform; a detached transform when the path does not resolve.
    boost::shared_ptr<Plox::TTransform> GetTransform(const std::string& path);
    bool RemoveClip(const std::string& path);
    ClipPtr CallOnClip(const std::string& path, const ContentPtr& content, const std::string& childName,
                       bool keepTransform);
    ClipPtr CallOnClip2(const std::string& path, const ClipBasePtr& clip, const std::string& childName,
                        bool keepTransform);
    ClipPtr CallOnClip3(const std::string& path, const ClipBasePtr& clip);
    bool SetContentAtPath(const std::string& path, const ContentPtr& content);
    template <class T>
    bool SetContentAtPathShared(const std::string& path, const boost::shared_ptr<T>& content)
    {
        return SetContentAtPath(path, ContentPtr(content));
    }
    ClipPtr AddContentClip(const std::string& path, const ContentPtr& content, const std::string& childName);
    // The content of the clip at the path as T, or empty.
    template <class T> boost::shared_ptr<T> FindContentAs(const std::string& path);

    // Variables (all leave the output at the default when they return false).
    bool GetBoolVar(const std::string& name, bool& out, bool fallback) const;
    bool GetIntVar(const std::string& name, int& out, int fallback) const;
    bool GetFloatVar(const std::string& name, float& out, float fallback) const;
    bool GetVectorVar(const std::string& name, Plox::PloxVector2& out,
                      const Plox::PloxVector2& fallback) const;
    bool GetWideStringVar(const std::string& name, std::wstring& out, const std::wstring& fallback) const;
    std::wstring GetWideString(const std::string& name, const std::wstring& fallback) const;
    bool GetStringVar(const std::string& name, std::string& out, const std::string& fallback) const;
    bool GetHintAreaVar(const std::string& name, HintAreaDesc& out, const HintAreaDesc& fallback) const;
    bool GetItemSlotDescVar(const std::string& name, ItemSlotDesc& out, const ItemSlotDesc& fallback) const;
    bool GetButtonDescVar(const std::string& name, ButtonDesc& out, const ButtonDesc& fallback) const;
    bool GetItemDescVar(const std::string& name, HoItemDesc& out, const HoItemDesc& fallback) const;
    const std::map<std::string, sVar>& GetVariables() const { return mVariables; }

    const ClipPtr& GetRoot() const { return mpRoot; }
    const ClipPtr& GetLibrary() const { return mpLibrary; }
    const std::wstring& GetName() const { return msName; }
    bool IsLoaded() const { return mbLoaded; }
    int GetSection() const { return miSection; }

    // The screen that owns the scene; set by the screen after Create.
    SceneOwner* mpGameBase = nullptr;

    // Formats the text (cut to fit the exception) and throws it.
    [[noreturn]] static void ThrowError(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    Scene() = default;

    ClipPtr NewClip(const std::string& name);
    // Counts clips the reader builds (copies of library clips made by imports apart too);
    // refuses the file (throws) beyond either limit.
    void CountBuiltClips(std::size_t count, bool imported = false);
    // The clip the first n parts lead to, or empty.
    ClipBasePtr ResolvePath(const std::vector<std::string>& parts, int n) const;

    // The reader (SceneReader.cpp).
    void ReadSceneSections();
    bool ReadLibraryFile(const std::string& path);
    void ReadClipContent(const ClipPtr& parent);
    void ReadVariables();
    void ExpectEndElement();
    // Reads up to the end of the element just started, counting nesting; false
    // when the input ends first.
    bool SkipCurrentElement();
    bool ReadItem(Plox::XMLItem& item);
    void ReadElement(const ClipPtr& parent, const Plox::XMLItem& item);
    // Attaches the clip (not a copy) unless a sibling has its name; counts `built` clips.
    void AddToParent(const ClipPtr& parent, const ClipPtr& clip, const char* message,
                     const std::string& name, std::size_t built = 1);
    void ReadContainer(const ClipPtr& parent, const Plox::XMLItem& item);
    // A container clip driven by the modifier: transform, content, colour,
    // modifier, centre, visibility, then added to the parent.
    void ReadModifiedClip(const ClipPtr& parent, const TransformDesc& desc,
                          const boost::shared_ptr<TTransModifer>& modifier, const char* message);
    void ReadText(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadImage(const ClipPtr& parent, const Plox::XMLItem& item, bool extended);
    void ReadFader(const ClipPtr& parent, const Plox::XMLItem& item, bool infinite);
    void ReadBezier(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadClipVar(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadParticle(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadHoItem(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadSceneItem(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadImport(const ClipPtr& parent, const Plox::XMLItem& item);
    void ReadInclude(const Plox::XMLItem& item);
    void ReadVariable(const Plox::XMLItem& item, bool structure);
    const sVar* FindVar(const std::string& name) const;

    ClipPtr mpRoot;
    ClipPtr mpLibrary;
    std::wstring msName;
    boost::weak_ptr<Scene> mpSelf;
    std::map<std::string, sVar> mVariables;
    boost::shared_ptr<Plox::XMLParser> mpParser;
    int miSection = 3;
    bool mbLoaded = false;
    // Library files being read, outermost first.
    std::vector<std::string> mIncludes;
    // Containers being read, one inside the other.
    int mDepth = 0;
    // Clips built by the file being read, imports included, and those made by imports.
    std::size_t mClipsBuilt = 0;
    std::size_t mClipsImported = 0;
    // The pixels of the text pictures the file has made so far (Plox::kMaxFileTextPixels).
    long long mTextPixels = 0;
    // The children's names of each clip the reader is filling, so that a taken name is found
    // without a scan of every sibling; `known` is the child count the names were taken at.
    struct ChildNames
    {
        std::unordered_set<std::string> names;
        int known = 0;
    };
    std::unordered_map<const Clip*, ChildNames> mChildNames;
    ChildNames* ChildNamesOf(const Clip& parent);

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

template <class T> boost::shared_ptr<T> Scene::FindContentAs(const std::string& path)
{
    ClipPtr clip = GetClipAs(path);
    if (!clip)
        return {};
    return boost::dynamic_pointer_cast<T>(clip->GetContent());
}
