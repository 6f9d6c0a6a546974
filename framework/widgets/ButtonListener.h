#pragma once

namespace Plox
{

// What a button reports to its owner. Ids are the ids given to the buttons at
// construction; button numbers are 0 left, 1 right, 2 middle; x and y are the
// button's local coordinates. Only OnButtonPress must be implemented.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    // A button went down on the button; forwards to OnButtonDownCount.
    virtual void OnButtonDown(int id, int /*button*/, int clickCount) { OnButtonDownCount(id, clickCount); }
    // Forwards to OnButtonDownId.
    virtual void OnButtonDownCount(int id, int /*clickCount*/) { OnButtonDownId(id); }
    virtual void OnButtonDownId(int /*id*/) {}
    // The button was released over the button while the application had focus.
    virtual void OnButtonPress(int id, int button) = 0;
    // Every update while the button is held down with the mouse over it.
    virtual void OnButtonHeld(int /*id*/) {}
    virtual void OnButtonMouseEnter(int /*id*/) {}
    virtual void OnButtonMouseLeave(int /*id*/) {}
    // The mouse moved over the button with no button held.
    virtual void OnButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}
    // The mouse moved with a button held on the button, over it.
    virtual void OnButtonMouseDrag(int /*id*/, int /*x*/, int /*y*/) {}
};

} // namespace Plox
