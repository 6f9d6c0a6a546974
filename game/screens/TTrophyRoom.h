#pragma once

#include "framework/widgets/SliderListener.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <optional>
#include <string>

class ActiveObject;
class MenuHost;
class Scene;

namespace Plox
{
class ButtonEx;
class Image;
class Slider;
} // namespace Plox

// The trophy room: a shelf scene with every won trophy ("properties\\SceneTrophies1.xml") and a
// list scene ("properties\\SceneTrophies2.xml") in which every trophy of the active profile draws
// its row, scrolled by a slider. The show button switches the views (starting with the list), the
// exit button or Escape closes the room. A trophy won since the room was last opened is scrolled
// into view, and the profile's record of it is cleared. Each view is a sub-game: on the shelf every
// won trophy has a hover area that lights the glow clip over it.
class TTrophyRoom : public TakeUseGamesBase, public Plox::SliderListener
{
public:
    // Hover areas are kept by trophy id; ids are below this.
    static constexpr int kAreaSlots = 64;
    static constexpr int kSliderId = 5432;
    static constexpr int kTopOffset = 135;
    static constexpr int kRowHeight = 150;
    static constexpr int kListTravel = 2430;

    TTrophyRoom(ScreenHost* host, MenuHost* menuHost);
    ~TTrophyRoom() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int virtualKey) override;
    void Reload() override;
    void Exit() override;
    const char* GetClassName() const override { return "TTrophyRoom"; }

    void OnSliderValue(int id, double value, double rangeValue) override;

    void SetupScene();
    void NextView();
    void SetView(int view);
    void ShowGlow(bool on, float x, float y);
    // The shelf clip name of a trophy id; empty for an id the shelf has no place for.
    static std::string TrophyNameOfId(int id);
    // The list offset that brings row n into view.
    static int OffsetForNewest(int row, double* sliderValue = nullptr);

    int GetView() const { return miView; }
    int GetListOffset() const { return miListOffset; }
    bool IsListView() const { return miView % 2 == 1; }
    Scene* GetShelfScene() const { return mShelfGame.mScene.get(); }
    Scene* GetListScene() const { return mListGame.mScene.get(); }
    // The shelf's hover area of a trophy id; null for an id without one.
    boost::shared_ptr<ActiveObject> GetHoverArea(int id) const;
    const boost::shared_ptr<Plox::Slider>& GetSlider() const { return mSlider; }

private:
    boost::shared_ptr<Plox::ButtonEx> MakeButton(const std::string& clipName, const Callback& onClick);

    // The hover areas of the shelf's trophies, made inactive; a won trophy's area is switched on.
    void CreateHoverAreas();

    MenuHost* mMenuHost = nullptr;
    sSubGame mShelfGame;
    sSubGame mListGame;
    std::array<boost::shared_ptr<ActiveObject>, kAreaSlots> mHoverAreas;
    int miView = 1;
    int miListOffset = kTopOffset;
    boost::shared_ptr<Plox::Slider> mSlider;
    boost::shared_ptr<Plox::ButtonEx> mExitButton;
    boost::shared_ptr<Plox::ButtonEx> mShowButton;
    Plox::Image* mLineImage = nullptr;
    // The application's cursor when the scene was set up; the arrow (0) before.
    std::optional<int> miSavedCursor = 0;
    // Exit has started its fade: a second Exit (Escape pressed again) would pop the screen below.
    bool mbLeaving = false;
};
