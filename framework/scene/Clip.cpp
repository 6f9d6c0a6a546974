/*
 * Keeps a tree of drawable nodes and pushes changes of matrix and colour down it as they happen,
 * so that drawing and updating only walk the child lists. Ownership runs downwards through shared
 * pointers, while the links to parent, self, scene and fader are weak, so a tree frees itself from
 * the top. Drawing goes through DrawAt, which also applies the fader's alpha and the modifier.
 * Updating goes through UpdateSubtree, which skips idle subtrees by the bits cached in
 * mUpdateWalk. Code that changes content, modifier, visibility or the set of children must
 * therefore call MarkUpdateWalkStale, or the walk may pass over the change.
 */
#include "framework/scene/Clip.h"

#include "framework/base/KindByType.h"
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/scene/ContentDrawKind.h"
#include "framework/scene/ContentUpdateWork.h"
#include "framework/scene/ScenePath.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransModifer.h"

using Plox::Color;
using Plox::PloxMatrix3;

Clip::ClipPtr Clip::MakeClip(const std::string& name, const boost::weak_ptr<Scene>& scene)
{
    ClipPtr clip(new Clip(name, scene));
    // Can be set only once a shared pointer owns the clip. Adopt reads it to give children their
    // parent link, so a clip without it would hand out an empty one.
    clip->mSelf = clip;
    return clip;
}

Clip::ClipPtr Clip::CreateClip(const std::string& name, const boost::shared_ptr<Scene>& scene)
{
    return MakeClip(name, scene);
}

Clip::ClipPtr Clip::CreateRootClip(const std::string& name)
{
    // The empty scene link is passed on to the children that CreateChildAfter makes below this
    // clip.
    return MakeClip(name, boost::weak_ptr<Scene>());
}

Clip::Clip(const std::string& name, const boost::weak_ptr<Scene>& scene) : mName(name), mScene(scene)
{
    // ClipBase starts with both idle bits set, which suits a plain node. A clip left so would be
    // skipped by its parent's walk before its content had been looked at.
    mUpdateWalk = kStale;
}

Clip::Clip(const Clip& other)
    : ClipBase(other), mName(other.mName), mFader(other.mFader), mInheritedColor(other.mInheritedColor),
      mOwnColor(other.mOwnColor), mScene(other.mScene), mVisible(other.mVisible),
      mDrawCentre(other.mDrawCentre), mCentreColor(other.mCentreColor)
{
    mUpdateWalk = kStale;
}

Clip::~Clip()
{
    Clear();
}

Color Clip::GetCombinedColor() const
{
    return Plox::MultiplyColors(mOwnColor, mInheritedColor);
}

void Clip::SetColor(const Color& color)
{
    mInheritedColor = color;
    // Passing the own colour again changes nothing in it but sends the new combined colour down.
    SetOwnColor(mOwnColor);
}

void Clip::SetOwnColor(const Color& color)
{
    mOwnColor = color;
    const Color combined = GetCombinedColor();
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const ClipBasePtr child = mChildren[i];
        // The child takes this as its inherited colour and multiplies its own into it, so one call
        // recolours the whole subtree.
        child->SetColor(combined);
    }
    if (mContent)
        mContent->SetColor(combined);
}

void Clip::SetOwnColorPacked(uint32_t packed)
{
    // The alpha comes from the top byte but is passed last: 0x80FF4020 gives Color(255, 64, 32,
    // 128).
    SetOwnColor(Color(int((packed >> 16) & 0xFF), int((packed >> 8) & 0xFF), int(packed & 0xFF),
                      int((packed >> 24) & 0xFF)));
}

void Clip::OnTransformChanged()
{
    const PloxMatrix3 world = GetWorldMatrix();
    if (mContent)
        mContent->SetParentMatrix(world);
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        // Held during the call: a child's listeners may edit this list.
        const ClipBasePtr child = mChildren[i];
        child->SetParentTransform(world);
    }
}

void Clip::DrawAt(Plox::Graphics* g, float x, float y)
{
    // A hidden clip returns before its fader is read, so a change of alpha reaches the subtree
    // only at the first draw after it is shown again.
    if (!mVisible)
        return;
    PloxMatrix3 matrix = GetWorldMatrix();

    if (const boost::shared_ptr<Plox::TFader> fader = mFader.lock())
    {
        const float alpha = fader->GetAlpha();
        if (float(mInheritedColor.mAlpha) * 0.003921569f != alpha)
        {
            // Pushed before anything is drawn, so children and content show the new alpha in this
            // same draw. An alpha of 0.5 is stored as 127, from 127.5 cut to a whole number.
            mInheritedColor.mAlpha = Plox::TruncateToInt(alpha * 255.0f);
            SetColor(mInheritedColor);
        }
    }

    if (mModifier)
    {
        // Content and children take the modified placement; the clip's own local
        // matrix stays as it was (without notifying).
        const PloxMatrix3 saved = mLocal;
        mModifier->Update();
        // Goes through the setter so that the modified world matrix reaches the content and the
        // children before they are drawn below.
        SetLocalMatrix(saved * mModifier->GetMatrix());
        matrix = GetWorldMatrix();
        // Without this the modifier would pile up: a matrix that doubles the size would give 2, 4,
        // 8 times over three draws instead of 2 each time. The world matrix has to be read before
        // this line.
        mLocal = saved;
    }

    // Only this clip's local copy is moved. The children get x and y unchanged and move their own
    // world matrices, so the offset counts once at every depth.
    matrix.Translate(x, y);

    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const ClipBasePtr child = mChildren[i];
        if (Clip* clip = AsClip(child))
            clip->DrawAt(g, x, y);
    }
    if (!mContent)
        return;
    Plox::PaintCovers* covers = g != nullptr ? g->GetPaintCovers() : nullptr;
    if (covers == nullptr)
    {
        mContent->Draw(g, matrix);
        return;
    }
    // The bracket covers this clip's content alone. The children have finished their own brackets
    // by now, so the pairs do not nest through this walk.
    covers->BeginContent(this, ClassifyContentDraw(*mContent) == ContentDrawKind::Picture);
    mContent->Draw(g, matrix);
    covers->EndContent();
}

const Clip* Clip::AsClip(const ClipBase* node)
{
    return Plox::CastByType<Clip>(node);
}

void Clip::UpdateSubtree(float dt, bool ancestorsShown)
{
    if ((mUpdateWalk & kStale) != 0)
        RefreshUpdateWalk();
    // Whether the clip is drawn is told by the updates, not by the paints: a demo's jump paints
    // once in a while, and its playback must move every animation as its recording did.
    const bool shown = ancestorsShown && mVisible;
    // A modifier also moves in the scene's update: a waver's finish then calls back at the update
    // it dies out in, painted or not. A hidden clip is not drawn, so its modifier stands still.
    if (mModifier)
    {
        if (shown)
            mModifier->Update();
        else
            mModifier->HoldStill();
    }
    // A content whose Update and HoldStill do nothing here is not called. The modifier's update
    // may have put another content in (a waver's finish calls back): its kind is looked at again.
    if (mContent && (mUpdateWalk & kStale) != 0)
        RefreshUpdateWalk();
    // A shown clip tests bit 1 only, a hidden one bits 1 and 2. Content that only holds still (2)
    // is thus skipped when shown (2 & 1 = 0), but when hidden (2 & 3 = 2) it gets Update and then
    // HoldStill.
    if (mContent && (mUpdateWalk & (shown ? kWalkContentUpdates : kWalkContentUpdates | kWalkContentHoldsStill)) != 0)
    {
        // Keeps the content alive through both calls, even if its Update makes this clip take
        // another one.
        const ContentPtr content = mContent;
        content->Update(dt);
        if (!shown)
            content->HoldStill();
    }
    // A child whose subtree's walk does nothing is left out (a stale one has neither idle bit).
    const uint8_t idle = shown ? kIdleWhenShown : kIdleWhenHidden;
    // Goes by index and reads the size each time, because a child's update may add or remove
    // children here, which would invalidate an iterator.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const ClipBase* node = mChildren[i].get();
        if (node == nullptr || (node->mUpdateWalk & idle) != 0)
            continue;
        // Held during the call: the child's update may take it out of this list.
        const ClipBasePtr child = mChildren[i];
        if (Clip* clip = AsClip(child))
            clip->UpdateSubtree(dt, shown);
    }
}

void Clip::RefreshUpdateWalk()
{
    // The content's work value is stored in mUpdateWalk unchanged, so both enums must give these
    // bits the same numbers.
    static_assert(int(kWalkContentUpdates) == int(kContentUpdates) &&
                  int(kWalkContentHoldsStill) == int(kContentHoldsStill));
    const uint8_t work = mContent ? ClassifyContentUpdateWork(*mContent) : uint8_t(kContentUpdateWorkNone);
    // For a visible clip without a modifier or children: no work gives 4 + 8 = 12, idle
    // everywhere. Content that only holds still gives 2 + 4 = 6, skipped while shown but walked
    // below a hidden ancestor. Content that updates gives bit 1 and no idle bit, so it is walked
    // in both cases.
    uint8_t bits = work;
    // Below a hidden ancestor the modifier holds still and the content holds still too.
    bool idleWhenHidden = !mModifier && work == kContentUpdateWorkNone;
    bool childrenIdleWhenShown = true;
    for (const ClipBasePtr& node : mChildren)
    {
        if (!node)
            continue;
        if (Clip* child = AsClip(node))
        {
            // Children come first, since a stale child has no idle bits and would make this clip
            // look busy. Nodes that are not clips keep both idle bits from their making.
            if ((child->mUpdateWalk & kStale) != 0)
                child->RefreshUpdateWalk();
        }
        idleWhenHidden = idleWhenHidden && (node->mUpdateWalk & kIdleWhenHidden) != 0;
        childrenIdleWhenShown = childrenIdleWhenShown && (node->mUpdateWalk & kIdleWhenShown) != 0;
    }
    // A hidden clip walks as if an ancestor were hidden.
    const bool idleWhenShown = mVisible ? !mModifier && (work & kContentUpdates) == 0 && childrenIdleWhenShown
                                        : idleWhenHidden;
    if (idleWhenShown)
        bits |= kIdleWhenShown;
    if (idleWhenHidden)
        bits |= kIdleWhenHidden;
    // Assigned, not or-ed in, so the stale bit goes away together with the old answers.
    mUpdateWalk = bits;
}

void Clip::MarkUpdateWalkStale()
{
    Clip* clip = this;
    // Owns the parent that the raw pointer stands on, which could otherwise be released during the
    // climb.
    ClipBasePtr hold;
    // Stopping at a stale clip is right only while no clip with valid bits has a stale one below
    // it. A new clip is stale from the start, so its own calls end here at once, and whoever puts
    // it in a list must mark the parent.
    while (clip != nullptr && (clip->mUpdateWalk & kStale) == 0)
    {
        clip->mUpdateWalk = kStale;
        hold = clip->mParent.lock();
        clip = AsClip(hold);
    }
}

int Clip::FindChildIndex(const std::string& name) const
{
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const Clip* clip = AsClip(mChildren[i]);
        if (clip != nullptr && clip->mName == name)
            return int(i);
    }
    return -1;
}

Clip::ClipBasePtr Clip::FindChild(const std::string* parts, int count) const
{
    if (count <= 0 || parts == nullptr)
        return ClipBasePtr();
    // Only the first child of that name is searched. If it lacks the next part, a later child of
    // the same name is not tried.
    const int index = FindChildIndex(parts[0]);
    if (index < 0)
        return ClipBasePtr();
    if (count == 1)
        return mChildren[size_t(index)];
    const Clip* child = AsClip(mChildren[size_t(index)]);
    return child != nullptr ? child->FindChild(parts + 1, count - 1) : ClipBasePtr();
}

Clip::ClipBasePtr Clip::FindChildByPath(const std::string& path) const
{
    if (path.empty())
        return ClipBasePtr();
    std::vector<std::string> parts;
    if (!SplitScenePath(path, parts))
        return ClipBasePtr();
    return FindChild(parts.data(), int(parts.size()));
}

boost::shared_ptr<Plox::TRenderable> Clip::GetRenderable() const
{
    return boost::dynamic_pointer_cast<Plox::TRenderable>(mContent);
}

boost::shared_ptr<Plox::TTransform> Clip::GetTransform() const
{
    if (const ClipPtr self = mSelf.lock())
        return self;
    return boost::shared_ptr<Plox::TTransform>(new Plox::TTransform());
}

Clip::ClipBasePtr Clip::GetChild(int index) const
{
    if (index < 0 || index >= int(mChildren.size()))
        return ClipBasePtr();
    return mChildren[size_t(index)];
}

std::string Clip::GetPath() const
{
    const ClipBasePtr parent = mParent.lock();
    // The top clip's own name is part of the result, whereas FindChildByPath starts at a child's
    // name. For B under A under R this gives "R.A.B", but R finds B by "A.B".
    if (const Clip* parentClip = AsClip(parent))
        return parentClip->GetPath() + "." + mName;
    return mName;
}

int Clip::IndexOfChild(const ClipBasePtr& child) const
{
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (mChildren[i] == child)
            return int(i);
    }
    return -1;
}

void Clip::MoveChildToTop(const ClipBasePtr& child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return;
    // The argument may refer to an element of mChildren itself, as GetChildren hands them out, and
    // erasing would shift another child into it. The order does not enter the update bits, so no
    // mark is needed.
    const ClipBasePtr held = child;
    mChildren.erase(mChildren.begin() + index);
    mChildren.push_back(held);
}

void Clip::MoveChildAbove(const ClipBasePtr& child, const ClipBasePtr& reference)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return;
    const ClipBasePtr held = child;
    mChildren.erase(mChildren.begin() + index);
    // The reference is looked up after the erase, so its index is already the shifted one: moving
    // A above C in [A, B, C] leaves [B, C], finds C at 1 and inserts at 2, giving [B, C, A].
    InsertAfter(reference, held);
}

void Clip::MoveChildToBottom(const ClipBasePtr& child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return;
    const ClipBasePtr held = child;
    mChildren.erase(mChildren.begin() + index);
    mChildren.insert(mChildren.begin(), held);
}

void Clip::InsertAfter(const ClipBasePtr& reference, const ClipBasePtr& child)
{
    // An empty reference is normally not found and so means append, which CreateChild and
    // AddChildCopy rely on.
    const int index = IndexOfChild(reference);
    if (index < 0)
        mChildren.push_back(child);
    else
        mChildren.insert(mChildren.begin() + index + 1, child);
    MarkUpdateWalkStale();
}

void Clip::SetContent(const ContentPtr& content)
{
    mContent = content;
    MarkUpdateWalkStale();
    if (mContent)
        mContent->SetParentMatrix(GetWorldMatrix());
}

void Clip::SetParent(const ClipBasePtr& parent)
{
    if (const Clip* parentClip = AsClip(parent))
    {
        // A parent at or below this clip would close a loop, and the walks up the parent links
        // would not end. The refusal is silent, so a caller that needs to know must test first, as
        // AttachChild does.
        if (parentClip->IsDescendantOf(*this))
            return;
    }
    else if (parent.get() == this)
    {
        return;
    }
    mParent = parent;
}

bool Clip::IsDescendantOf(const Clip& other) const
{
    // Walked as a loop, so a deep tree cannot exhaust the stack.
    const Clip* clip = this;
    ClipBasePtr hold;
    while (clip != nullptr)
    {
        if (clip == &other)
            return true;
        hold = clip->mParent.lock();
        clip = AsClip(hold);
    }
    return false;
}

void Clip::SetDrawCentre(bool draw, uint32_t packedColor)
{
    mDrawCentre = draw;
    mCentreColor = packedColor;
}

void Clip::SetFader(const boost::shared_ptr<Plox::TFader>& fader)
{
    // A weak link: someone else must keep the fader alive. Once it is gone, DrawAt leaves the last
    // alpha in place.
    mFader = fader;
}

void Clip::BakeModifier()
{
    // Unlike the passing change in DrawAt this one stays. The modifier remains attached, so the
    // next draw multiplies its matrix onto the baked one.
    if (mModifier)
        SetLocalMatrix(mLocal * mModifier->GetMatrix());
}

void Clip::Adopt(Clip& child)
{
    // Link and matrix only: the child is not yet in mChildren, and this clip's colour reaches it
    // with the next colour change.
    child.SetParent(mSelf.lock());
    child.SetParentTransform(GetWorldMatrix());
}

Clip::ClipPtr Clip::CreateChildAfter(const ClipBasePtr& reference, const ContentPtr& content,
                                     const std::string& name)
{
    // Tested before anything is made, so a refusal leaves no trace. Unnamed children may be as
    // many as wanted.
    if (!name.empty() && FindChildIndex(name) >= 0)
        return ClipPtr();
    const ClipPtr child = MakeClip(name, mScene);
    Adopt(*child);
    // Comes after Adopt so that the content is given a world matrix that already includes this
    // clip's.
    child->SetContent(content);
    InsertAfter(reference, child);
    return child;
}

Clip::ClipPtr Clip::CreateChild(const ContentPtr& content, const std::string& name)
{
    return CreateChildAfter(ClipBasePtr(), content, name);
}

Clip::ClipPtr Clip::AddChildCopyAfter(const ClipBasePtr& reference, const ClipPtr& source)
{
    if (!source)
        return ClipPtr();
    if (!source->mName.empty() && FindChildIndex(source->mName) >= 0)
        return ClipPtr();
    // The copy is complete before it is inserted, so the source may be this clip or one above it
    // without the copy containing itself. It keeps the source's scene link, not this clip's.
    const ClipPtr copy = source->CloneTree();
    Adopt(*copy);
    InsertAfter(reference, copy);
    return copy;
}

bool Clip::AttachChild(const ClipPtr& child)
{
    // The last test refuses this clip itself and its ancestors. Without it SetParent would refuse
    // the link silently and the child would still land in the list, closing an owning loop.
    if (!child || child->GetParent() || IsDescendantOf(*child))
        return false;
    Adopt(*child);
    mChildren.push_back(child);
    MarkUpdateWalkStale();
    return true;
}

Clip::ClipPtr Clip::AddChildCopy(const ClipPtr& source)
{
    return AddChildCopyAfter(ClipBasePtr(), source);
}

Clip::ClipPtr Clip::ReplaceChildWithCopy(const ClipPtr& source, const std::string& name, bool keepTransform)
{
    if (name.empty() || !source || source->mName.empty())
        return ClipPtr();
    const int index = FindChildIndex(name);
    if (index < 0)
        return ClipPtr();
    // Cloned before the old child is taken out, so the source may be the very child that is
    // replaced.
    const ClipPtr replacement = source->CloneTree();
    replacement->mName = name;
    PutInPlace(index, replacement, keepTransform);
    return replacement;
}

Clip::ClipPtr Clip::ReplaceChildWithRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable,
                                               const std::string& name, bool keepTransform)
{
    if (name.empty())
        return ClipPtr();
    const int index = FindChildIndex(name);
    if (index < 0)
        return ClipPtr();
    const ClipPtr replacement = MakeClip(name, mScene);
    PutInPlace(index, replacement, keepTransform);
    // Set last, so the content gets the final world matrix, including one taken over from the old
    // child.
    replacement->SetContent(renderable);
    return replacement;
}

void Clip::PutInPlace(int index, const ClipPtr& replacement, bool keepTransform)
{
    // The index must be valid, as the callers get it from FindChildIndex. Holding the old child
    // keeps it alive past DetachAt, until the replacement is in the list.
    const ClipBasePtr old = mChildren[size_t(index)];
    Adopt(*replacement);
    if (keepTransform)
        replacement->CopyMatrices(*old);
    // Sends the final matrices on to the replacement's content and children, which Adopt reached
    // before the old ones were copied in.
    replacement->OnTransformChanged();
    DetachAt(index);
    // The erase freed this very index, so the draw order is kept: [A, B, C] with index 1 becomes
    // [A, C], then [A, R, C].
    mChildren.insert(mChildren.begin() + index, replacement);
    MarkUpdateWalkStale();
}

void Clip::DetachAt(int index)
{
    // Puts off the child's release until this function returns, when the list and the marks are
    // already in order. The child's own bits stay valid, since they describe only its subtree.
    const ClipBasePtr child = mChildren[size_t(index)];
    if (Clip* clip = AsClip(child))
        clip->SetParent(ClipBasePtr());
    mChildren.erase(mChildren.begin() + index);
    MarkUpdateWalkStale();
}

bool Clip::RemoveChildWithRenderable(const boost::shared_ptr<Plox::TRenderable>& renderable)
{
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const Clip* clip = AsClip(mChildren[i]);
        // Removes the first match only. An empty argument matches the first child clip that has no
        // renderable content.
        if (clip != nullptr && clip->GetRenderable() == renderable)
        {
            DetachAt(int(i));
            return true;
        }
    }
    return false;
}

bool Clip::RemoveChild(const std::string& name)
{
    if (name.empty())
        return false;
    const int index = FindChildIndex(name);
    if (index < 0)
        return false;
    DetachAt(index);
    return true;
}

bool Clip::RemoveChildClip(const ClipBasePtr& child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return false;
    DetachAt(index);
    return true;
}

void Clip::Clear()
{
    // Taken out first: a child released here may run code that looks at this
    // clip.
    std::vector<ClipBasePtr> children;
    children.swap(mChildren);
    MarkUpdateWalkStale();
    for (const ClipBasePtr& child : children)
    {
        if (Clip* clip = AsClip(child))
            clip->SetParent(ClipBasePtr());
    }
    // Held so that the member is already empty when the content is released.
    const ContentPtr content = mContent;
    mContent.reset();
}

void Clip::TakeLinks(std::vector<boost::shared_ptr<Plox::TClipContent>>& into)
{
    // The children keep their parent link here, unlike in Clear.
    into.insert(into.end(), mChildren.begin(), mChildren.end());
    mChildren.clear();
    MarkUpdateWalkStale();
    if (mContent)
        into.push_back(mContent);
    mContent.reset();
}

Clip::ClipPtr Clip::CloneTree() const
{
    ClipPtr copy(new Clip(*this));
    copy->mSelf = copy;
    if (mModifier)
        copy->mModifier.reset(mModifier->Clone());
    // A content whose Clone returns null leaves the copy with no content.
    if (mContent)
        copy->SetContent(ContentPtr(mContent->Clone()));
    copy->mChildren.reserve(mChildren.size());
    for (const ClipBasePtr& child : mChildren)
    {
        const Clip* clip = AsClip(child);
        if (clip == nullptr)
            continue;
        const ClipPtr childCopy = clip->CloneTree();
        // Sets the link only. Matrices come from each source clip, and a new parent's matrix is
        // pushed through the copy when it is adopted.
        childCopy->SetParent(copy);
        // Needs no mark, because the copy has been stale since its construction.
        copy->mChildren.push_back(childCopy);
    }
    return copy;
}
