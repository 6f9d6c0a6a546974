#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TTransform.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Scene;
class TTransModifer;

namespace Plox
{
class TFader;
}

// The base that clip trees hold their children by: a transform with nothing of
// its own.
class ClipBase : public Plox::TTransform
{
public:
    ClipBase() = default;
    // A copy is a node of its own: what the update walk knows of the source's subtree is not its.
    ClipBase(const ClipBase& other) : Plox::TTransform(other) {}
    ClipBase& operator=(const ClipBase&) = delete;

private:
    friend class Clip;

    // What the scene's update walk knows of the node's subtree.
    enum UpdateWalkBits : uint8_t
    {
        // The content's Update does something; its HoldStill does something (the bits of
        // ContentUpdateWork).
        kWalkContentUpdates = 1,
        kWalkContentHoldsStill = 2,
        // The walk of the subtree does nothing while every ancestor is shown.
        kIdleWhenShown = 4,
        // The walk of the subtree does nothing below a hidden ancestor.
        kIdleWhenHidden = 8,
        // The bits above are to be worked out again: something in the subtree changed.
        kStale = 16,
    };
    // A node that is not a clip has nothing to update.
    uint8_t mUpdateWalk = kIdleWhenShown | kIdleWhenHidden;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// A node of a scene's clip tree: a named transform with one content node, an
// optional transform modifier, an optional fader link driving its opacity, a
// colour pair, a visibility flag and an ordered list of child clips (index order
// is draw order). Matrices and colours are pushed down eagerly; a clip draws its
// children first and its content last, above them.
class Clip : public ClipBase
{
public:
    using ClipPtr = boost::shared_ptr<Clip>;
    using ClipBasePtr = boost::shared_ptr<ClipBase>;
    using ContentPtr = boost::shared_ptr<Plox::TClipContent>;

    // The node as a clip, or null (a node of another kind). Asked of every child at every update
    // and draw, so the answer is worked out once per type of node.
    static const Clip* AsClip(const ClipBase* node);
    static Clip* AsClip(ClipBase* node) { return const_cast<Clip*>(AsClip(static_cast<const ClipBase*>(node))); }
    static Clip* AsClip(const ClipBasePtr& node) { return AsClip(node.get()); }

    // A clip held by a shared pointer that knows itself (GetTransform, children
    // made here).
    static ClipPtr CreateClip(const std::string& name, const boost::shared_ptr<Scene>& scene);
    static ClipPtr CreateRootClip(const std::string& name);

    Clip(const std::string& name, const boost::weak_ptr<Scene>& scene);
    // Copies the clip's own settings (name, matrices, colours, visibility, the
    // draw-centre setting, the scene and fader links) but none of its nodes: no
    // content, modifier, children, parent or self pointer, so the copy never
    // shares or detaches what the source owns. CloneTree makes deep copies.
    Clip(const Clip& other);
    Clip& operator=(const Clip&) = delete;
    ~Clip() override;

    // Clips are copied with CloneTree.
    Plox::TClipContent* Clone() const override { return nullptr; }
    // Clips are drawn by DrawAt.
    void Draw(Plox::Graphics*, const Plox::PloxMatrix3&) override {}
    // Inherited colour := colour, then the combined colour goes down.
    void SetColor(const Plox::Color& color) override;
    // Clips are updated by UpdateTree.
    void Update(float) override {}
    // Pushes the world matrix to the content, then to every child.
    void OnTransformChanged() override;

    // Draws the subtree with every matrix moved by (x, y) in screen space.
    void DrawAt(Plox::Graphics* g, float x, float y);
    void DrawAtOrigin(Plox::Graphics* g) { DrawAt(g, 0.0f, 0.0f); }
    // The content's Update, then each child's UpdateTree. What a hidden clip's subtree animates as
    // it is drawn (modifiers, frames, glows) stands still while the subtree is hidden.
    void UpdateTree(float dt) { UpdateSubtree(dt, true); }

    void SetVisible(bool visible)
    {
        if (visible != mVisible)
        {
            mVisible = visible;
            MarkUpdateWalkStale();
        }
    }
    void Show(bool visible) { SetVisible(visible); }
    bool IsVisible() const { return mVisible; }

    // The child named by the first part, then down through the rest; empty when
    // any part is missing.
    ClipBasePtr FindChild(const std::string* parts, int count) const;
    // "A.B" finds grandchild B under child A; empty for an empty path.
    ClipBasePtr FindChildByPath(const std::string& path) const;
    // Index of the first child named exactly so, or -1.
    int FindChildIndex(const std::string& name) const;

    // The content when it is a renderable, else empty.
    boost::shared_ptr<Plox::TRenderable> GetRenderable() const;
    const ContentPtr& GetContent() const { return mContent; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    // This clip; for a clip without a self pointer a new transform that belongs
    // to nothing.
    boost::shared_ptr<Plox::TTransform> GetTransform() const;
    boost::shared_ptr<Scene> GetScene() const { return mScene.lock(); }
    int GetChildCount() const { return int(mChildren.size()); }
    // Empty for an index outside [0, count).
    ClipBasePtr GetChild(int index) const;
    const std::vector<ClipBasePtr>& GetChildren() const { return mChildren; }
    const boost::shared_ptr<TTransModifer>& GetModifier() const { return mModifier; }
    // The parent's path + "." + name, or the name alone at the top.
    std::string GetPath() const;

    void MoveChildToTop(const ClipBasePtr& child);
    // Just after the reference child; last when the reference is not a child.
    void MoveChildAbove(const ClipBasePtr& child, const ClipBasePtr& reference);
    void MoveChildToBottom(const ClipBasePtr& child);

    // The content gets the world matrix at once, the colour at the next change.
    void SetContent(const ContentPtr& content);
    void SetRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable) { SetContent(renderable); }
    // Only the link; refused when the parent is this clip or below it.
    void SetParent(const ClipBasePtr& parent);
    ClipBasePtr GetParent() const { return mParent.lock(); }
    void SetModifier(const boost::shared_ptr<TTransModifer>& modifier)
    {
        mModifier = modifier;
        MarkUpdateWalkStale();
    }
    void SetDrawCentre(bool draw, uint32_t packedColor);
    bool GetDrawCentre() const { return mDrawCentre; }
    uint32_t GetCentreColor() const { return mCentreColor; }
    void SetFader(const boost::shared_ptr<Plox::TFader>& fader);
    boost::shared_ptr<Plox::TFader> GetFader() const { return mFader.lock(); }
    // Local := local x the modifier's current matrix.
    void BakeModifier();

    // A new child holding the content; empty (nothing changed) when a non-empty
    // name is taken.
    ClipPtr CreateChild(const ContentPtr& content, const std::string& name);
    ClipPtr CreateChildWithRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable,
                                      const std::string& name)
    {
        return CreateChild(renderable, name);
    }
    ClipPtr CreateChildAfter(const ClipBasePtr& reference, const ContentPtr& content,
                             const std::string& name);
    // A deep copy of the source as a new child; empty for an empty source or a
    // taken non-empty name.
    ClipPtr AddChildCopy(const ClipPtr& source);
    ClipPtr AddChildCopyAfter(const ClipBasePtr& reference, const ClipPtr& source);
    // Places a clip that has no parent as the last child, itself and not a copy, without the
    // name check (a caller adding many children keeps its own index of their names); false for
    // an empty clip, one with a parent, or this clip or one above it.
    bool AttachChild(const ClipPtr& child);
    // Replaces the child of that name, in its place, by a copy of the source
    // (renamed) or by a new clip holding the renderable; with keepTransform the
    // new clip takes the old one's matrices.
    ClipPtr ReplaceChildWithCopy(const ClipPtr& source, const std::string& name, bool keepTransform);
    ClipPtr ReplaceChildWithRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable,
                                       const std::string& name, bool keepTransform);
    bool RemoveChildWithRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable);
    bool RemoveChild(const std::string& name);
    bool RemoveChildClip(const ClipBasePtr& child);
    // Drops every child (each loses its parent) and the content; the modifier and
    // the fader link stay.
    void Clear();
    // Hands the content and the children over to the caller, who decides when
    // they are released (the archive reader cuts loops of a forged file so).
    void TakeLinks(std::vector<boost::shared_ptr<Plox::TClipContent>>& into);

    void TranslateBy(const Plox::PloxVector2& v) { TranslateByVector(v); }
    void SetPosition(float x, float y) { SetTranslation(x, y); }
    void SetAbsolutePosition(float x, float y) { mTTransformSetTranslationAbsolute(x, y); }

    // 0xAARRGGBB; an alpha of 0 stays 0.
    void SetOwnColorPacked(uint32_t packed);
    // Own colour := colour; the combined colour goes to each child, then to the
    // content.
    void SetOwnColor(const Plox::Color& color);
    const Plox::Color& GetOwnColor() const { return mOwnColor; }
    const Plox::Color& GetInheritedColor() const { return mInheritedColor; }
    Plox::Color GetCombinedColor() const;

    // A deep copy: no node of this tree is shared; images, fonts and the scene
    // are. Contents that cannot be copied are left out.
    ClipPtr CloneTree() const;
    // True for this clip itself and for every clip below it.
    bool IsDescendantOf(const Clip& other) const;

private:
    // UpdateTree with whether every ancestor of this clip is visible.
    void UpdateSubtree(float dt, bool ancestorsShown);
    // The update walk's bits of this clip worked out again, and first those of every stale clip
    // below it.
    void RefreshUpdateWalk();
    // This clip's content, modifier, children or visibility changed: its update walk's bits and
    // those of every clip above it are worked out again at the next walk that meets them. A
    // stale clip's ancestors are all stale, so the climb ends at the first stale one.
    void MarkUpdateWalkStale();

    static ClipPtr MakeClip(const std::string& name, const boost::weak_ptr<Scene>& scene);
    // Index of the child, or -1.
    int IndexOfChild(const ClipBasePtr& child) const;
    // Gives a new child its parent link and this clip's world matrix.
    void Adopt(Clip& child);
    // Inserts just after the reference child, or appends.
    void InsertAfter(const ClipBasePtr& reference, const ClipBasePtr& child);
    // The replacement takes the place of the child at the index, placed under
    // this clip (and where the old child was, with keepTransform).
    void PutInPlace(int index, const ClipPtr& replacement, bool keepTransform);
    // Removes the child at the index after clearing its parent link.
    void DetachAt(int index);

    std::string mName;
    ContentPtr mContent;
    boost::shared_ptr<TTransModifer> mModifier;
    boost::weak_ptr<Plox::TFader> mFader;
    Plox::Color mInheritedColor = Plox::Color::White;
    Plox::Color mOwnColor = Plox::Color::White;
    boost::weak_ptr<ClipBase> mParent;
    boost::weak_ptr<Scene> mScene;
    boost::weak_ptr<Clip> mSelf;
    std::vector<ClipBasePtr> mChildren;
    bool mVisible = true;
    bool mDrawCentre = false;
    uint32_t mCentreColor = 0xFF000000u;

    // Archive loading.
    Clip() { mUpdateWalk = kStale; }
    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Clip, "Clip")
