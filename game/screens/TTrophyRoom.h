#pragma once

#include "framework/widgets/SliderListener.h"
#include "game/core/GamesBase.h"

#include <boost/shared_ptr.hpp>

#include <string>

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
// into view, and the profile's record of it is cleared.
class TTrophyRoom : public GamesBase, public Plox::SliderListener
{
public:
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
    Scene* GetShelfScene() const { return mShelf.get(); }
    Scene* GetListScene() const { return mList.get(); }
    const boost::shared_ptr<Plox::Slider>& GetSlider() const { return mSlider; }

private:
    boost::shared_ptr<Plox::ButtonEx> MakeButton(const std::string& clipName, const Callback& onClick);

    MenuHost* mMenuHost = nullptr;
    boost::shared_ptr<Scene> mShelf;
    boost::shared_ptr<Scene> mList;
    int miView = 1;
    int miListOffset = kTopOffset;
    boost::shared_ptr<Plox::Slider> mSlider;
    boost::shared_ptr<Plox::ButtonEx> mExitButton;
    boost::shared_ptr<Plox::ButtonEx> mShowButton;
    Plox::Image* mLineImage = nullptr;
    int miSavedCursor = 0;
};
