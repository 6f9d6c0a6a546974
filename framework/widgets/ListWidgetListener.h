#pragma once

namespace Plox
{

// What a list widget reports to its owner.
class ListWidgetListener
{
public:
    virtual ~ListWidgetListener() = default;

    // A mouse button went down on the hilited line.
    virtual void OnListLineClicked(int /*listId*/, int /*lineIndex*/, int /*clickCount*/) {}
    // The list left the widget manager.
    virtual void OnListClosed(int /*listId*/) {}
    // The line under the mouse changed (-1: none).
    virtual void OnListHighlightChanged(int /*listId*/, int /*oldIndex*/, int /*newIndex*/) {}
};

} // namespace Plox
