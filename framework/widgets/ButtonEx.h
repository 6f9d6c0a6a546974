#pragma once

#include "framework/widgets/ButtonWidget.h"

#include <boost/function.hpp>

#include <string>

namespace Plox
{

// A button with plain callbacks for each mouse event, a cursor shown while it
// is hovered and a hover text shown in the cursor hint of a game screen. Every
// clickable scene object owns one, hidden but hit-testable.
//
// The click callback runs on every left-button release delivered to the
// button, whether or not the mouse is still over it; the listener's
// OnButtonPress is sent only when it is.
class ButtonEx : public ButtonWidget
{
public:
    using Callback = boost::function<void()>;

    // How long the hover text stays up, in seconds.
    static constexpr float kHoverHintSeconds = 5.0f;

    ButtonEx(int id, ButtonListener* listener);
    ~ButtonEx() override;

    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseUpButton(int x, int y, int button, int clicks) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void AddedToManager(WidgetManager* manager) override;

    void SetLeftDownCallback(const Callback& callback) { mLeftDownCallback = callback; }
    void SetRightDownCallback(const Callback& callback) { mRightDownCallback = callback; }
    void SetClickCallback(const Callback& callback) { mClickCallbackEx = callback; }
    void SetMouseEnterCallback(const Callback& callback) { mMouseEnterCallback = callback; }
    void SetMouseLeaveCallback(const Callback& callback) { mMouseLeaveCallback = callback; }
    // The cursor selected while hovered; a negative number means none. With
    // the application's custom cursors the button stops showing the hand
    // cursor (decided when it is attached to a manager, if it is not yet).
    void SetHoverCursor(int cursor);
    // The game screen whose cursor hint shows the hover text (not owned).
    void SetHoverScreen(Widget* screen) { mHoverScreen = screen; }
    void SetHoverText(const std::wstring& text) { mHoverText = text; }

    int GetHoverCursor() const { return mHoverCursor; }
    int GetSavedCursor() const { return mSavedCursor; }
    Widget* GetHoverScreen() const { return mHoverScreen; }
    const std::wstring& GetHoverText() const { return mHoverText; }

private:
    void ApplyCustomCursorRule();
    // Selects the saved cursor again and hides the shown hint.
    void RestoreHoverState();

    Callback mLeftDownCallback;
    Callback mRightDownCallback;
    Callback mClickCallbackEx;
    Callback mMouseEnterCallback;
    Callback mMouseLeaveCallback;
    int mHoverCursor = -1;
    int mSavedCursor = -1;
    Widget* mHoverScreen = nullptr;
    std::wstring mHoverText;
    const void* mShownHint = nullptr;
    bool mCursorRulePending = false;
};

} // namespace Plox
