#pragma once

namespace Plox
{

// Bits of the widget flags that the tick, paint and hit-test passes carry down
// the tree. Every node may add and remove bits for itself and its subtree.
enum WidgetFlag : int
{
    kWidgetFlagUpdate = 1,          // the widget's Tick runs
    kWidgetFlagInvalidateEvery = 2, // the widget sets itself dirty on every TickTree
    kWidgetFlagDraw = 4,            // the widget's Paint runs
    kWidgetFlagClip = 8,            // painting is clipped to the widget's bounds
    kWidgetFlagMouse = 16,          // the widget can be hit by the mouse
    kWidgetFlagFocus = 32,          // the widget may keep the focus below a modal widget
};

// The manager's own flags: update, draw, clip, mouse and focus.
inline constexpr int kDefaultWidgetFlags = 61;

// A change to a flag word: (flags | add) & ~remove.
struct FlagModifier
{
    int mAdd = 0;
    int mRemove = 0;

    constexpr int Apply(int flags) const { return (flags | mAdd) & ~mRemove; }
    constexpr bool operator==(const FlagModifier&) const = default;
};

// What a tick or paint pass carries down the tree: the flags for widgets at or
// above the base modal widget, the flags for the widgets below it, and whether
// the pass has reached the base modal widget yet.
struct WidgetFlagsRecord
{
    int mFlags = kDefaultWidgetFlags;
    int mBelowModalFlags = kDefaultWidgetFlags;
    bool mAtOrAboveModal = true;

    // The word that applies at the pass's current place.
    int Effective() const { return mAtOrAboveModal ? mFlags : mBelowModalFlags; }
};

} // namespace Plox
