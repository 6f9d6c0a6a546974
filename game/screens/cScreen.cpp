#include "game/screens/cScreen.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/GamesBase.h"

cScreen::cScreen() = default;

cScreen::~cScreen()
{
    RemoveButtons();
}

void cScreen::RaiseButtons()
{
    // The buttons were inserted into the game screen's widget manager: their parent is it.
    for (const ButtonPtr& button : mButtons)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->RaiseToTop(button.get());
}

void cScreen::Show()
{
    SetVisible(true);
}

void cScreen::Hide()
{
    SetVisible(false);
}

void cScreen::SetVisible(bool visible)
{
    if (visible == mbVisible)
        return;
    mbVisible = visible;
    for (const ButtonPtr& button : mButtons)
        button->SetDisabled(!visible);
    if (!visible && mOnHide)
    {
        Callback callback;
        callback.swap(mOnHide);
        callback();
    }
}

cScreen::ButtonPtr cScreen::CreateButton(const std::string& image, const std::string& overImage,
                                         const std::string& downImage)
{
    if (mOwner == nullptr || mGameScreen == nullptr)
        return {};
    ButtonPtr button = mGameScreen->AddImageButton(image, overImage, downImage, 0);
    if (button)
        mButtons.push_back(button);
    return button;
}

void cScreen::RemoveButtons()
{
    for (const ButtonPtr& button : mButtons)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->DetachChild(button.get());
    mButtons.clear();
}
