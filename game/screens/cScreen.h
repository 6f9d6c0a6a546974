#pragma once

#include "game/core/OverlayScreens.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Plox
{
class ButtonEx;
}

class cScreensManager;

// A layer drawn above a game screen's scene inside the screen's own widget, with buttons of its
// own that it adds to the screen's widget manager. A hidden screen's buttons take no clicks.
class cScreen : public virtual OverlayScreen
{
public:
    using ButtonPtr = boost::shared_ptr<Plox::ButtonEx>;
    using Callback = boost::function<void()>;

    cScreen();
    ~cScreen() override;
    cScreen(const cScreen&) = delete;
    cScreen& operator=(const cScreen&) = delete;

    // Raises the buttons above every other widget of the game screen.
    void RaiseButtons() override;
    void Show() override;
    void Hide() override;
    void CreateButtons() override {}
    void Draw(Plox::Graphics*) override {}
    void Update(float) override {}
    bool IsVisible() const override { return mbVisible; }

    // Stores the flag and enables the buttons with it; turning invisible runs the on-hide
    // callback once. The current value changes nothing.
    void SetVisible(bool visible);
    // Runs once, the next time the screen turns invisible.
    void SetOnHide(const Callback& callback) { mOnHide = callback; }

    // The manager that holds the screen and the game screen it belongs to; both null when the
    // manager lets the screen go.
    void SetOwner(cScreensManager* owner, GamesBase* gameScreen)
    {
        mOwner = owner;
        mGameScreen = owner != nullptr ? gameScreen : nullptr;
    }
    cScreensManager* GetOwner() const { return mOwner; }
    const std::vector<ButtonPtr>& GetButtons() const { return mButtons; }

protected:
    // An image button of the owner's game screen, kept in the button list; empty without an
    // owner. An empty id means no image.
    ButtonPtr CreateButton(const std::string& image, const std::string& overImage,
                           const std::string& downImage);
    // Takes every button off the widget manager and forgets it.
    void RemoveButtons();

    std::vector<ButtonPtr> mButtons;
    cScreensManager* mOwner = nullptr;
    GamesBase* mGameScreen = nullptr;
    Callback mOnHide;
    bool mbVisible = true;
};
