#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/WidgetFlags.h"

#include <list>
#include <vector>

namespace Plox
{

class Graphics;
class Widget;
class WidgetManager;

// The tree node shared by every widget and by the widget manager: position and
// size, an ordered child list, invalidation and the tick and paint passes over
// the subtree.
//
// Children are kept back to front: the first child is drawn first (bottom), the
// last on top, sorted by z-order. A container never owns its children: owners
// keep widgets alive and detach them before deleting them (deleting a widget
// that is still attached detaches it first). Every walk over the children that
// runs widget code stands on a cursor that removals and moves keep valid, so a
// widget may detach itself or its siblings from any callback.
class WidgetContainer
{
public:
    using ChildList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Forgets the children and adopted widgets without deleting them (a widget
    // detaches itself from its parent first, see ~Widget).
    virtual ~WidgetContainer();

    // (trunc(x), trunc(y), width, height) in the parent's coordinates.
    virtual TRect<int> GetBounds() const;
    // True when the two bounds overlap with a positive area.
    virtual bool OverlapsWidget(const WidgetContainer* other) const;
    // Inserts by z-order, above every child of equal or lower z-order; nothing
    // when the widget is already a child. Attaches it to this node's manager.
    virtual void InsertChild(Widget* widget);
    // Takes a direct child out of the list (and out of the manager); the widget
    // is not deleted. Nothing for a widget that is not a child.
    virtual void DetachChild(Widget* widget);
    virtual bool ContainsChild(const Widget* widget) const;
    // Drops every reference to the widget; only the manager keeps any.
    virtual void ForgetWidget(Widget* widget);
    // Detaches every child; with recursive, clears each child's children too;
    // with deleteChildren, deletes each detached child.
    virtual void ClearChildren(bool deleteChildren, bool recursive);
    // Only the manager implements focus.
    virtual void SetFocus(Widget* widget);
    // Walks the subtree in drawing order (a parent before its children); true
    // when a is met before b.
    virtual bool IsLayeredBelow(const WidgetContainer* a, const WidgetContainer* b) const;
    // Invalidates this node and marks the whole subtree dirty.
    virtual void InvalidateTree();
    virtual void RaiseToTop(Widget* child);
    virtual void LowerToBottom(Widget* child);
    // Puts the child directly behind (below) the other child, as far as the
    // z-orders allow.
    virtual void PlaceBehind(Widget* child, Widget* other);
    virtual void PlaceInFrontOf(Widget* child, Widget* other);
    // The position in the root's coordinates; each level is truncated first.
    virtual TPoint<int> GetScreenPos() const;
    virtual void InvalidateChild(WidgetContainer* child);
    // Marks this node for repainting through its parent chain.
    virtual void Invalidate();
    virtual void InvalidateChildFull(WidgetContainer* child);
    // Invalidates this node and the area it covers (what lies under it too).
    virtual void InvalidateFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    // Adds 1 to the update count.
    virtual void Tick();
    virtual void TickTree(WidgetFlagsRecord& record);
    virtual void TickDelta(float fraction);
    virtual void TickTreeDelta(WidgetFlagsRecord& record, float fraction);
    virtual void Paint(Graphics* g);
    virtual void PaintTree(WidgetFlagsRecord& record, Graphics* g);
    virtual void ColorsChangedTree();
    virtual void ColorsChanged();
    virtual void SetTransform(const PloxMatrix3& transform);

    // Appends the widget to this node's adopted widgets and inserts it into the
    // container; when this node leaves the manager, its adopted widgets are
    // detached from the manager.
    void AdoptWidget(Widget* widget, WidgetContainer* container);

    WidgetManager* GetManager() const { return mManager; }
    WidgetContainer* GetParent() const { return mParent; }
    const ChildList& GetChildren() const { return mChildren; }
    const std::vector<Widget*>& GetAdoptedWidgets() const { return mAdoptedWidgets; }
    const PloxMatrix3& GetTransform() const { return mTransform; }
    bool IsDirty() const { return mDirty; }
    void SetDirty(bool dirty) { mDirty = dirty; }
    int GetUpdateCount() const { return mUpdateCount; }
    int GetLastTickCount() const { return mLastTickCount; }

    // Position in the parent, size, and the node's own settings; owners set
    // them directly where no repaint is wanted (SetBounds otherwise).
    float mX = 0.0f;
    float mY = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    // Invalidating this node also invalidates what lies under it.
    bool mSeeThrough = false;
    // Painting is clipped to the node's bounds while the clip flag is on.
    bool mClips = true;
    // Only children with the exclusive-allowed flag can be hit.
    bool mExclusiveMouse = false;
    // Applied to the widget flags for this node and its subtree.
    FlagModifier mFlagModifier;
    // Priority against deferred overlays.
    int mDrawPriority = 0;
    // Children are kept sorted by it, ascending.
    int mZOrder = 0;

protected:
    // A walk over the children that survives removals and moves of any child.
    struct ChildCursor
    {
        ChildList::iterator mPos;
        bool mModified = false;
    };
    class CursorScope;

    // Calls fn (child, cursor) for every child, first to last, standing on a
    // cursor; the cursor's modified flag tells fn that the child it was given
    // has left its place (it may be gone).
    template <class Fn> void ForEachChildSafely(Fn fn);

    void InsertByZOrder(ChildList::iterator start, Widget* widget);
    // Takes a child out of the list for a move (stepping cursors off it);
    // false when it is not a child.
    bool TakeOutForMove(Widget* child);
    // Moves every cursor standing on the node to the next child.
    void StepCursorsOff(ChildList::iterator node);
    void RemoveFromManager(Widget* widget);
    // Forgets the children and adopted widgets without detaching them (used by
    // destructors).
    void ForgetChildren();
    bool IsRoot() const { return mParent == nullptr; }
    // The walk of IsLayeredBelow: 1 a found first, 2 b found first, 0 neither.
    int FindFirstOf(const WidgetContainer* a, const WidgetContainer* b) const;
    // Detaches this widget from its parent and its adopter (destructor of a
    // widget only).
    void DetachFromParent();

    std::vector<Widget*> mAdoptedWidgets;
    ChildList mChildren;
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    std::vector<ChildCursor*> mCursors;
    // The node whose adopted widgets list this one (a widget only).
    WidgetContainer* mAdopter = nullptr;
    int mLastTickCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    PloxMatrix3 mTransform;

    friend class WidgetManager;
};

class WidgetContainer::CursorScope
{
public:
    CursorScope(WidgetContainer& owner, ChildCursor& cursor) : mOwner(owner), mCursor(cursor)
    {
        mOwner.mCursors.push_back(&mCursor);
    }
    ~CursorScope()
    {
        for (auto it = mOwner.mCursors.begin(); it != mOwner.mCursors.end(); ++it)
        {
            if (*it == &mCursor)
            {
                mOwner.mCursors.erase(it);
                break;
            }
        }
    }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

private:
    WidgetContainer& mOwner;
    ChildCursor& mCursor;
};

template <class Fn> void WidgetContainer::ForEachChildSafely(Fn fn)
{
    ChildCursor cursor{mChildren.begin(), false};
    CursorScope scope(*this, cursor);
    while (cursor.mPos != mChildren.end())
    {
        cursor.mModified = false;
        fn(*cursor.mPos, static_cast<const ChildCursor&>(cursor));
        if (!cursor.mModified)
        {
            ++cursor.mPos;
        }
    }
}

} // namespace Plox
