/*
 * Keeps a tree of widgets whose child lists run from bottom to top, and sends ticks, painting,
 * repaint marks and manager changes through it. Lists stay sorted by mZOrder because insertions go
 * through InsertByZOrder. Repaint marks climb to the root, which spreads them to overlapping
 * siblings; the tick and paint walks come down, carrying one shared flags record that a node
 * changes for its subtree and then puts back. Callbacks may alter a list during a walk, so a
 * single node is taken out only after StepCursorsOff has moved the running cursors off it.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Plox
{

WidgetContainer::~WidgetContainer()
{
    // Widgets leave their parent in their own destructor, while they are
    // still whole; only the children remain to be forgotten here.
    ForgetChildren();
}

void WidgetContainer::DetachFromParent()
{
    if (mParent != nullptr)
    {
        mParent->DetachChild(static_cast<Widget*>(this));
        // A parent that refused (or a widget moved elsewhere meanwhile) must
        // not keep a pointer to this node.
        if (mParent != nullptr)
        {
            auto& siblings = mParent->mChildren;
            const auto it = std::find(siblings.begin(), siblings.end(), static_cast<Widget*>(this));
            if (it != siblings.end())
            {
                mParent->StepCursorsOff(it);
                siblings.erase(it);
            }
            mParent = nullptr;
        }
    }
    if (mAdopter != nullptr)
    {
        auto& adopted = mAdopter->mAdoptedWidgets;
        adopted.erase(std::remove(adopted.begin(), adopted.end(), static_cast<Widget*>(this)), adopted.end());
        mAdopter = nullptr;
    }
}

// Cuts the links in both directions without deleting a child or running removal callbacks, so it
// can be used from the destructor.
void WidgetContainer::ForgetChildren()
{
    for (Widget* child : mChildren)
    {
        child->mParent = nullptr;
        child->mManager = nullptr;
    }
    mChildren.clear();
    for (ChildCursor* cursor : mCursors)
    {
        cursor->mPos = mChildren.end();
        cursor->mModified = true;
    }
    for (Widget* adopted : mAdoptedWidgets)
    {
        adopted->mAdopter = nullptr;
    }
    mAdoptedWidgets.clear();
}

TRect<int> WidgetContainer::GetBounds() const
{
    return TRect<int>(TruncateToInt(mX), TruncateToInt(mY), mWidth, mHeight);
}

bool WidgetContainer::OverlapsWidget(const WidgetContainer* other) const
{
    const TRect<int> overlap = GetBounds().Intersection(other->GetBounds());
    return overlap.mWidth > 0 && overlap.mHeight > 0;
}

// Needs a list sorted by mZOrder and keeps it so; start only decides the place among equals.
// Inserting 0 into 0, 0, 5, 5 from end() walks back over both fives and lands above the zeros;
// from begin() it stops at once and lands below them. A start in the wrong layer is corrected, as
// one loop moves up and the other down.
void WidgetContainer::InsertByZOrder(ChildList::iterator start, Widget* widget)
{
    auto it = start;
    while (it != mChildren.end() && (*it)->mZOrder < widget->mZOrder)
    {
        ++it;
    }
    if (it != mChildren.end() && (it == mChildren.begin() || (*it)->mZOrder == widget->mZOrder))
    {
        mChildren.insert(it, widget);
        return;
    }
    while (it != mChildren.begin() && (*std::prev(it))->mZOrder > widget->mZOrder)
    {
        --it;
    }
    mChildren.insert(it, widget);
}

void WidgetContainer::StepCursorsOff(ChildList::iterator node)
{
    // The cursor moves to the next node, so erasing this one cannot leave it on a dead node. The
    // flag tells the walk that its place was changed from outside.
    for (ChildCursor* cursor : mCursors)
    {
        if (cursor->mPos == node)
        {
            ++cursor->mPos;
            cursor->mModified = true;
        }
    }
}

void WidgetContainer::InsertChild(Widget* widget)
{
    if (widget == nullptr || ContainsChild(widget))
    {
        return;
    }
    // A widget lives in one list only: leave the old parent first.
    if (widget->mParent != nullptr)
    {
        widget->mParent->DetachChild(widget);
        // Still having a parent means the old one kept the widget or a callback placed it
        // elsewhere; going on would put it in two lists.
        if (widget->mParent != nullptr)
        {
            return;
        }
    }
    InsertByZOrder(mChildren.end(), widget);
    widget->mManager = mManager;
    widget->mParent = this;
    if (mManager != nullptr)
    {
        // Kept in a local because the callback below may detach this container and clear mManager.
        WidgetManager* manager = mManager;
        widget->AddedToManager(manager);
        widget->InvalidateFull();
        manager->RefreshHover();
    }
    Invalidate();
}

void WidgetContainer::DetachChild(Widget* widget)
{
    if (!ContainsChild(widget))
    {
        return;
    }
    // Runs while the widget is still in the list with its parent set, because the repaint of what
    // it covered climbs through the parent and looks the widget up there.
    RemoveFromManager(widget);
    // The callbacks of the removal may have moved or detached the widget.
    const auto it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
    {
        return;
    }
    widget->mParent = nullptr;
    StepCursorsOff(it);
    mChildren.erase(it);
}

void WidgetContainer::RemoveFromManager(Widget* widget)
{
    WidgetManager* manager = widget->mManager;
    if (manager == nullptr)
    {
        return;
    }
    widget->ForEachChildSafely([widget](Widget* child, const ChildCursor&)
                               { widget->RemoveFromManager(child); });
    manager->ForgetWidget(widget);
    manager->ForgetInModalRecords(widget);
    widget->RemovedFromManager(manager);
    // Called on the widget with itself as argument, this starts the full repaint at its parent and
    // marks it dirty. It needs the parent link, which DetachChild clears later.
    widget->InvalidateChildFull(widget);
    widget->mManager = nullptr;
}

bool WidgetContainer::ContainsChild(const Widget* widget) const
{
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

void WidgetContainer::ForgetWidget(Widget* /*widget*/) {}

void WidgetContainer::ClearChildren(bool deleteChildren, bool recursive)
{
    // The front is read anew on each turn, since removal callbacks may change the list. A child
    // that stays is dropped by force below, or the loop would not end.
    while (!mChildren.empty())
    {
        Widget* child = mChildren.front();
        DetachChild(child);
        if (!mChildren.empty() && mChildren.front() == child)
        {
            // The child refused to leave; drop it from the list anyway.
            child->mParent = nullptr;
            StepCursorsOff(mChildren.begin());
            mChildren.pop_front();
        }
        if (recursive)
        {
            child->ClearChildren(deleteChildren, recursive);
        }
        if (deleteChildren)
        {
            delete child;
        }
    }
}

void WidgetContainer::SetFocus(Widget* /*widget*/) {}

// Walks depth first, a node before its children and lower siblings before higher ones, which is
// the painting order. The result is 1 when a comes first, 2 when b does and 0 when neither is in
// this subtree.
int WidgetContainer::FindFirstOf(const WidgetContainer* a, const WidgetContainer* b) const
{
    if (this == a)
    {
        return 1;
    }
    if (this == b)
    {
        return 2;
    }
    for (const Widget* child : mChildren)
    {
        const int found = child->FindFirstOf(a, b);
        if (found != 0)
        {
            return found;
        }
    }
    return 0;
}

bool WidgetContainer::IsLayeredBelow(const WidgetContainer* a, const WidgetContainer* b) const
{
    return FindFirstOf(a, b) == 1;
}

void WidgetContainer::InvalidateTree()
{
    Invalidate();
    ForEachChildSafely(
        [](Widget* child, const ChildCursor&)
        {
            // The upward climb was done once for this node. Marking the child first makes its own
            // Invalidate stop at the parent instead of climbing again for every descendant.
            child->mDirty = true;
            child->InvalidateTree();
        });
}

// Takes the child out of the list but leaves its parent and manager set, so the caller must insert
// it again at once. No removal callbacks run.
bool WidgetContainer::TakeOutForMove(Widget* child)
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
    {
        return false;
    }
    StepCursorsOff(it);
    mChildren.erase(it);
    return true;
}

void WidgetContainer::RaiseToTop(Widget* child)
{
    if (TakeOutForMove(child))
    {
        InsertByZOrder(mChildren.end(), child);
        child->OnZOrderChanged();
    }
}

void WidgetContainer::LowerToBottom(Widget* child)
{
    if (TakeOutForMove(child))
    {
        InsertByZOrder(mChildren.begin(), child);
        child->OnZOrderChanged();
    }
}

void WidgetContainer::PlaceBehind(Widget* child, Widget* other)
{
    if (child != other && TakeOutForMove(child))
    {
        // When other is not in the list the search gives end(), and the child lands on top of its
        // equals.
        InsertByZOrder(std::find(mChildren.begin(), mChildren.end(), other), child);
        child->OnZOrderChanged();
    }
}

void WidgetContainer::PlaceInFrontOf(Widget* child, Widget* other)
{
    if (child != other && TakeOutForMove(child))
    {
        auto start = std::find(mChildren.begin(), mChildren.end(), other);
        if (start != mChildren.end())
        {
            ++start;
        }
        InsertByZOrder(start, child);
        child->OnZOrderChanged();
    }
}

TPoint<int> WidgetContainer::GetScreenPos() const
{
    // Each level drops its fraction before adding, as PaintTree does when it translates: 1.6
    // inside 1.6 gives 2, not 3.
    TPoint<int> pos(TruncateToInt(mX), TruncateToInt(mY));
    if (mParent != nullptr)
    {
        const TPoint<int> parent = mParent->GetScreenPos();
        pos.mX += parent.mX;
        pos.mY += parent.mY;
    }
    return pos;
}

void WidgetContainer::Invalidate()
{
    if (mParent != nullptr)
    {
        mParent->InvalidateChild(this);
    }
    else
    {
        mDirty = true;
    }
}

void WidgetContainer::InvalidateFull()
{
    if (mParent != nullptr)
    {
        mParent->InvalidateChildFull(this);
    }
    else
    {
        mDirty = true;
    }
}

void WidgetContainer::InvalidateChild(WidgetContainer* child)
{
    // A dirty child counts as marked already. The test also ends the recursion among overlapping
    // siblings.
    if (child->mDirty)
    {
        return;
    }
    Invalidate();
    child->mDirty = true;
    // Sibling overlap is worked out only by the root among its direct children; deeper containers
    // just pass the mark up.
    if (!IsRoot())
    {
        return;
    }
    if (child->mSeeThrough)
    {
        InvalidateChildFull(child);
        return;
    }
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
    {
        return;
    }
    // Siblings later in the list are painted on top, so those overlapping the child must be
    // redrawn over it. Each may in turn reach others above it.
    for (++it; it != mChildren.end(); ++it)
    {
        if ((*it)->mVisible && (*it)->OverlapsWidget(child))
        {
            InvalidateChild(*it);
        }
    }
}

void WidgetContainer::InvalidateChildFull(WidgetContainer* child)
{
    // Unlike InvalidateChild, there is no early return for a dirty child: it may have been marked
    // without the widgets below it, and those still need marking.
    InvalidateFull();
    child->mDirty = true;
    if (!IsRoot())
    {
        return;
    }
    const auto at = std::find(mChildren.begin(), mChildren.end(), child);
    if (at == mChildren.end())
    {
        return;
    }
    if (at != mChildren.begin())
    {
        const TRect<int> area = child->GetBounds().Intersection(TRect<int>(0, 0, mWidth, mHeight));
        const int left = area.mX;
        const int top = area.mY;
        // The last pixel inside, since ContainsPoint leaves out the far edges: left 10 and width 5
        // give 14. Two opposite corners then suffice to show that a rectangle covers the area.
        const int right = area.mX + area.mWidth - 1;
        const int bottom = area.mY + area.mHeight - 1;
        auto it = at;
        do
        {
            --it;
            Widget* below = *it;
            if (!below->mVisible)
            {
                continue;
            }
            if (!below->mHasTransparencies && !below->mSeeThrough && below->ContainsPoint(left, top) &&
                below->ContainsPoint(right, bottom))
            {
                // An opaque widget covering the area hides everything below it.
                below->Invalidate();
                break;
            }
            if (below->OverlapsWidget(child))
            {
                InvalidateChild(below);
            }
        } while (it != mChildren.begin());
    }
    for (auto it = at; it != mChildren.end(); ++it)
    {
        if ((*it)->mVisible && (*it)->OverlapsWidget(child))
        {
            InvalidateChild(*it);
        }
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    ForEachChildSafely(
        [this, manager](Widget* child, const ChildCursor&)
        {
            child->mManager = manager;
            child->AddedToManager(manager);
            Invalidate();
        });
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    ForEachChildSafely(
        [manager](Widget* child, const ChildCursor&)
        {
            // Children removed one by one before this node are not told twice.
            if (child->mManager == nullptr)
            {
                return;
            }
            manager->ForgetWidget(child);
            child->RemovedFromManager(manager);
            child->mManager = nullptr;
        });
    const std::vector<Widget*> adopted = mAdoptedWidgets;
    for (Widget* widget : adopted)
    {
        // An adopted widget deleted meanwhile has left the list.
        if (std::find(mAdoptedWidgets.begin(), mAdoptedWidgets.end(), widget) != mAdoptedWidgets.end())
        {
            manager->DetachChild(widget);
        }
    }
}

void WidgetContainer::Tick()
{
    ++mUpdateCount;
}

// Applies this node's flag changes for its subtree and restores both sets at the end, so siblings
// start from the parent's flags. mAtOrAboveModal is not restored: once the walk has met the base
// modal widget, it holds for everything visited afterwards.
void WidgetContainer::TickTree(WidgetFlagsRecord& record)
{
    const int savedFlags = record.mFlags;
    const int savedBelow = record.mBelowModalFlags;
    record.mFlags = mFlagModifier.Apply(record.mFlags);
    record.mBelowModalFlags = mFlagModifier.Apply(record.mBelowModalFlags);
    const int effective = record.Effective();
    if ((effective & kWidgetFlagInvalidateEvery) != 0)
    {
        Invalidate();
    }
    WidgetManager* manager = mManager;
    if (manager != nullptr)
    {
        // Lets a node tick once per manager update even when a change of the list makes the walk
        // meet it twice. The count is stored before Tick, so a walk started from inside Tick does
        // not repeat it.
        if ((effective & kWidgetFlagUpdate) != 0 && mLastTickCount != manager->mUpdateCount)
        {
            mLastTickCount = manager->mUpdateCount;
            Tick();
        }
        // Most widgets are leaves: no walk (and no cursor on the list) for them.
        if (!mChildren.empty())
        {
            ForEachChildSafely(
                [manager, &record](Widget* child, const ChildCursor&)
                {
                    if (child->mDisabled)
                    {
                        return;
                    }
                    if (child == manager->mBaseModalWidget)
                    {
                        record.mAtOrAboveModal = true;
                    }
                    child->TickTree(record);
                });
        }
    }
    record.mFlags = savedFlags;
    record.mBelowModalFlags = savedBelow;
}

void WidgetContainer::TickDelta(float /*fraction*/) {}

void WidgetContainer::TickTreeDelta(WidgetFlagsRecord& record, float fraction)
{
    const int savedFlags = record.mFlags;
    const int savedBelow = record.mBelowModalFlags;
    record.mFlags = mFlagModifier.Apply(record.mFlags);
    record.mBelowModalFlags = mFlagModifier.Apply(record.mBelowModalFlags);
    // No update count is compared here, so TickDelta runs on every pass that has the update flag,
    // and also for a tree with no manager.
    if ((record.Effective() & kWidgetFlagUpdate) != 0)
    {
        TickDelta(fraction);
    }
    WidgetManager* manager = mManager;
    if (!mChildren.empty())
    {
        ForEachChildSafely(
            [manager, &record, fraction](Widget* child, const ChildCursor&)
            {
                if (child->mDisabled)
                {
                    return;
                }
                if (manager != nullptr && child == manager->mBaseModalWidget)
                {
                    record.mAtOrAboveModal = true;
                }
                child->TickTreeDelta(record, fraction);
            });
    }
    record.mFlags = savedFlags;
    record.mBelowModalFlags = savedBelow;
}

void WidgetContainer::Paint(Graphics* /*g*/) {}

void WidgetContainer::PaintTree(WidgetFlagsRecord& record, Graphics* g)
{
    WidgetManager* manager = mManager;
    // Overlays asked for with a lower priority than this node are painted before it, so that it
    // covers them.
    if (manager != nullptr && mDrawPriority > manager->mLowestPendingOverlay)
    {
        manager->PaintRequestedOverlays(mDrawPriority);
    }
    const int savedFlags = record.mFlags;
    const int savedBelow = record.mBelowModalFlags;
    record.mFlags = mFlagModifier.Apply(record.mFlags);
    record.mBelowModalFlags = mFlagModifier.Apply(record.mBelowModalFlags);
    const int effective = record.Effective();
    if (mClips && (effective & kWidgetFlagClip) != 0)
    {
        g->IntersectClipArea(0, 0, mWidth, mHeight);
    }
    if (mChildren.empty())
    {
        if ((effective & kWidgetFlagDraw) != 0)
        {
            Paint(g);
        }
    }
    else
    {
        if ((effective & kWidgetFlagDraw) != 0)
        {
            // Paint may change the context's state, and the children copy this context afterwards.
            // A leaf skips the saving because it has no children to protect.
            g->SaveState();
            Paint(g);
            g->RestoreState();
        }
        ForEachChildSafely(
            [manager, &record, g](Widget* child, const ChildCursor& cursor)
            {
                if (!child->mVisible)
                {
                    return;
                }
                if (manager != nullptr && child == manager->mBaseModalWidget)
                {
                    record.mAtOrAboveModal = true;
                }
                Graphics childGraphics(*g);
                childGraphics.Translate(TruncateToInt(child->mX), TruncateToInt(child->mY));
                child->PaintTree(record, &childGraphics);
                // A changed cursor means the list was altered during the painting and the child
                // may be deleted, so it is not touched.
                if (!cursor.mModified)
                {
                    child->mDirty = false;
                }
            });
    }
    record.mFlags = savedFlags;
    record.mBelowModalFlags = savedBelow;
}

void WidgetContainer::ColorsChangedTree()
{
    ColorsChanged();
    ForEachChildSafely([](Widget* child, const ChildCursor&) { child->ColorsChangedTree(); });
}

void WidgetContainer::ColorsChanged() {}

void WidgetContainer::SetTransform(const PloxMatrix3& transform)
{
    mTransform = transform;
}

void WidgetContainer::AdoptWidget(Widget* widget, WidgetContainer* container)
{
    if (widget == nullptr)
    {
        return;
    }
    // Adopting twice adds no second entry, and a widget has one adopter at a time. The adopter has
    // it detached when it leaves the manager itself.
    if (widget->mAdopter != this)
    {
        if (widget->mAdopter != nullptr)
        {
            auto& old = widget->mAdopter->mAdoptedWidgets;
            old.erase(std::remove(old.begin(), old.end(), widget), old.end());
        }
        mAdoptedWidgets.push_back(widget);
        widget->mAdopter = this;
    }
    if (container != nullptr)
    {
        container->InsertChild(widget);
    }
}

} // namespace Plox
