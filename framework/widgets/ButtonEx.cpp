/*
 * Adds callbacks, a hover cursor and a hover hint to the plain button. Each mouse handler runs its
 * callback first and then the base handler, which informs the listener. Entering saves the current
 * cursor and the shown hint; leaving or destruction gives both back through the manager's host,
 * and without a host that part is skipped.
 */
#include "framework/widgets/ButtonEx.h"

#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Plox
{

namespace
{

WidgetHost* HostOf(const WidgetManager* manager)
{
    return manager != nullptr ? manager->GetHost() : nullptr;
}

} // namespace

ButtonEx::ButtonEx(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

ButtonEx::~ButtonEx()
{
    // A button deleted while hovered gives the cursor and the hint back; its
    // leave callbacks are not run from the destructor.
    RestoreHoverState();
}

void ButtonEx::RestoreHoverState()
{
    WidgetHost* host = HostOf(mManager);
    if (host == nullptr)
    {
        return;
    }
    // Each saved value is cleared once used, so the destructor finds nothing to undo after a
    // normal leave.
    if (mSavedCursor != -1)
    {
        host->SelectCursor(mSavedCursor);
        mSavedCursor = -1;
    }
    if (mHoverScreen != nullptr && mShownHint != nullptr)
    {
        host->HideCursorHint(mHoverScreen, mShownHint);
        mShownHint = nullptr;
    }
}

void ButtonEx::OnMouseDownButton(int x, int y, int button, int clicks)
{
    if (button == 0 && mLeftDownCallback)
    {
        mLeftDownCallback();
    }
    else if (button == 1 && mRightDownCallback)
    {
        mRightDownCallback();
    }
    ButtonWidget::OnMouseDownButton(x, y, button, clicks);
}

void ButtonEx::OnMouseUpButton(int x, int y, int button, int clicks)
{
    if (button == 0 && mClickCallbackEx)
    {
        // The callback must leave this button alive, because the base handler below still reads
        // its members.
        mClickCallbackEx();
    }
    ButtonWidget::OnMouseUpButton(x, y, button, clicks);
}

void ButtonEx::OnMouseEnter()
{
    if (mMouseEnterCallback)
    {
        mMouseEnterCallback();
    }
    ButtonWidget::OnMouseEnter();
    WidgetHost* host = HostOf(mManager);
    if (host == nullptr)
    {
        return;
    }
    if (mHoverCursor != -1)
    {
        // The cursor is read before the hover cursor replaces it; the other order would save the
        // hover cursor itself.
        mSavedCursor = host->GetCursorNumber();
        host->SelectCursor(mHoverCursor);
    }
    if (mHoverScreen != nullptr && !mHoverText.empty())
    {
        mShownHint = host->ShowCursorHint(mHoverScreen, mHoverText, kHoverHintSeconds);
    }
}

void ButtonEx::OnMouseLeave()
{
    if (mMouseLeaveCallback)
    {
        mMouseLeaveCallback();
    }
    ButtonWidget::OnMouseLeave();
    RestoreHoverState();
}

void ButtonEx::SetHoverCursor(int cursor)
{
    // Every negative number is stored as -1, the one value the hover code tests for, and a rule
    // still waiting for a manager is dropped.
    if (cursor < 0)
    {
        mHoverCursor = -1;
        mCursorRulePending = false;
        return;
    }
    mHoverCursor = cursor;
    if (HostOf(mManager) != nullptr)
    {
        ApplyCustomCursorRule();
    }
    else
    {
        mCursorRulePending = true;
    }
}

void ButtonEx::ApplyCustomCursorRule()
{
    mCursorRulePending = false;
    WidgetHost* host = HostOf(mManager);
    if (host != nullptr && host->UsesCustomCursors())
    {
        // The hand cursor would replace the hover cursor.
        mShowsHandCursor = false;
    }
}

void ButtonEx::AddedToManager(WidgetManager* manager)
{
    ButtonWidget::AddedToManager(manager);
    // The rule finds the host through mManager, so it waits until the base has handled the
    // attachment.
    if (mCursorRulePending && mHoverCursor != -1)
    {
        ApplyCustomCursorRule();
    }
}

} // namespace Plox
