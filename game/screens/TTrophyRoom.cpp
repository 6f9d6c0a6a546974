/*
 * Shows the profile's trophies in two views, each a sub-game with its own scene: a shelf where
 * finished trophies appear and glow under the mouse, and a scrolling list of progress rows. Reload
 * fades out and then runs SetupScene, which loads both scenes, switches the shelf clips and hover
 * areas by the profile, and scrolls the list to a newly won trophy. The slider and the set-up both
 * write miListOffset, which Paint uses to place the rows. Exit fades out and hands back the cursor
 * that the set-up saved.
 */
#include "game/screens/TTrophyRoom.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TrophyBase.h"
#include "game/core/TrophyRowArt.h"
#include "game/screens/FadeOutThen.h"
#include "game/screens/MenuHost.h"
#include "game/screens/SceneWidgets.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";

// Ties a trophy id to the base name of its clips: the name alone is the shelf picture, and with C
// and D added it gives the names for the hover area. CreateHoverAreas uses the id as an unchecked
// index, so ids must be unique and below kAreaSlots.
struct TrophyName
{
    int id;
    const char* name;
};

// The shelf places of the trophies, in the order they are set up.
constexpr TrophyName kTrophyNames[] = {{9, "Crys"},      {16, "Eagle"},  {1, "Arch2"},     {0, "Arch1"},
                                       {2, "Arch3"},     {10, "Fish"},   {12, "Hunter1"},  {13, "Hunter2"},
                                       {5, "Labirynth"}, {8, "Sounds"},  {14, "Maya1"},    {15, "Maya2"},
                                       {7, "Riddle"},    {17, "Runner"}, {18, "Sprinter"}, {4, "Sliders"},
                                       {3, "Trap"},      {6, "Tube"},    {11, "Wheel"}};
} // namespace

TTrophyRoom::TTrophyRoom(ScreenHost* host, MenuHost* menuHost) : TakeUseGamesBase(host), mMenuHost(menuHost)
{
    SetSubGames(&mShelfGame, &mListGame, nullptr, nullptr, nullptr);
    // A screen of the main menu, as the menu itself: no HUD, whose buttons nobody would see.
    mHud.reset();
    if (mMenuHost != nullptr)
        mButtonFont = mMenuHost->FindFont("FONT_DEFAULT");
    if (mHost != nullptr)
        mLineImage = mHost->FindImage("IMAGE_TROP_LIST_LINE");
    LoadTrophyListFont();
    SetActiveSubGame(&mShelfGame);
}

// The sub-games go with the members, before the bases their objects report to.
TTrophyRoom::~TTrophyRoom() = default;

// An id missing from the table gives an empty name, which SetupScene takes as having no place on
// the shelf.
std::string TTrophyRoom::TrophyNameOfId(int id)
{
    for (const TrophyName& entry : kTrophyNames)
        if (entry.id == id)
            return entry.name;
    return {};
}

// Scrolls so that one row stays visible above the newest. Rows 0 and 1 both give the value 0 and
// the top offset; row 3 moves the list up by two row heights, unless that passes the full travel,
// where the value stops at 1. The slider value returned is the same fraction, so thumb and list
// agree.
int TTrophyRoom::OffsetForNewest(int row, double* sliderValue)
{
    const double value =
        std::clamp(static_cast<double>(kRowHeight * row - kRowHeight) / kListTravel, 0.0, 1.0);
    if (sliderValue != nullptr)
        *sliderValue = value;
    return kTopOffset - static_cast<int>(kListTravel * value);
}

boost::shared_ptr<ActiveObject> TTrophyRoom::GetHoverArea(int id) const
{
    if (id < 0 || id >= kAreaSlots)
        return {};
    return mHoverAreas[static_cast<std::size_t>(id)];
}

void TTrophyRoom::AddedToManager(Plox::WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    ShowFaderWidget();
    Reload();
}

// The fade's duration is the delay of the set-up, so the new scenes are built once the old picture
// has faded.
void TTrophyRoom::Reload()
{
    mbLeaving = false;
    const float time = FadeOut();
    Unload();
    AddCommand([this] { SetupScene(); }, time);
}

boost::shared_ptr<Plox::ButtonEx> TTrophyRoom::MakeButton(const std::string& clipName,
                                                          const Callback& onClick)
{
    boost::shared_ptr<Plox::ButtonEx> button =
        AddImageButton("IMAGE_TROP_CVBUTT", "IMAGE_TROP_CVBUTT_H", "IMAGE_TROP_CVBUTT_O", 0);
    button->SetClickCallback(onClick);
    button->SetMouseEnterCallback([this]
                                  { PlaySoundNamed("SND_COMMON_GUI_OVER", 0, 1.0, false, -1.0f, false); });
    // The one button is attached to the clip of that name in both scenes, so it serves either
    // view.
    for (Scene* scene : {GetShelfScene(), GetListScene()})
        AttachWidgetToClip(scene, clipName, button);
    button->SetShown(false);
    button->SetHitWhenHidden(true);
    return button;
}

void TTrophyRoom::CreateHoverAreas()
{
    mHoverAreas.fill({});
    for (const TrophyName& entry : kTrophyNames)
    {
        const std::string name = entry.name;
        boost::shared_ptr<ActiveObject> area = CreateActiveObject("_root", name + "C", name + "D");
        mHoverAreas[static_cast<std::size_t>(entry.id)] = area;
        if (!area)
            continue;
        // Areas start inactive; SetupScene turns on those of finished trophies.
        area->mSetActive(false);
        // The position is read once and copied into both handlers, so the glow goes to where the
        // area stood at set-up.
        const Plox::PloxVector2 at = area->GetTransform()->GetAbsolutePosition();
        area->mOnMouseLeave = [this, at] { ShowGlow(false, at.x, at.y); };
        area->mOnMouseEnter = [this, at] { ShowGlow(true, at.x, at.y); };
    }
}

void TTrophyRoom::SetupScene()
{
    // A set-up after an earlier one starts from empty sub-games, so the areas of the earlier one
    // give their places in the object table back.
    mHoverAreas.fill({});
    mShelfGame.Reset();
    mListGame.Reset();
    GetShelfScene()->LoadScene("properties\\SceneTrophies1.xml");
    GetListScene()->LoadScene("properties\\SceneTrophies2.xml");
    // The shelf has to be the active sub-game here, as CreateHoverAreas names no scene when it
    // creates its objects.
    SetActiveSubGame(&mShelfGame);
    CreateHoverAreas();

    // Holds a row in the profile's list, not a trophy id. If the newest trophy has id 7 and is at
    // index 3, this becomes 3, the same index Paint uses for its row.
    int newest = -1;
    if (const auto profile = GetCurrentProfile())
    {
        const std::vector<boost::shared_ptr<Trophy>> trophies = profile->GetTrophies();
        for (std::size_t i = 0; i < trophies.size(); ++i)
        {
            const auto trophy = boost::dynamic_pointer_cast<TrophyBase>(trophies[i]);
            if (!trophy)
                continue;
            const std::string name = TrophyNameOfId(trophy->GetID());
            if (!name.empty())
            {
                SetClipEnabledIn("_root." + name, GetShelfScene(), trophy->IsFinished());
                const boost::shared_ptr<ActiveObject> area = GetHoverArea(trophy->GetID());
                if (area && trophy->IsFinished())
                    area->mSetActive(true);
            }
            if (profile->GetNewestTrophy() == trophy->GetID())
            {
                newest = static_cast<int>(i);
                // Clearing the mark makes the list jump to this trophy once; later visits do not
                // scroll to it again.
                profile->SetNewestTrophy(-1);
            }
        }
    }

    EnterSubGame(&mListGame);
    Plox::Image* thumb = mHost != nullptr ? mHost->FindImage("IMAGE_TROP_LIST_SLID") : nullptr;
    mSlider.reset(new Plox::Slider(nullptr, thumb, kSliderId, this));
    mSlider->mSelf = mSlider;
    mSlider->SetRange(0.0, 100.0);
    mSlider->SetHorizontal(false);
    mSlider->SetBounds(897, 190, 24, 425);
    if (newest >= 0)
    {
        double value = 0.0;
        miListOffset = OffsetForNewest(newest, &value);
        mSlider->SetValue(value);
    }
    AdoptWidget(mSlider.get(), this);

    mExitButton = MakeButton("_root.ExitButton", [this] { Exit(); });
    mShowButton = MakeButton("_root.ShowButton", [this] { NextView(); });
    if (mMenuHost != nullptr)
    {
        // The number is read before cursor 0 is selected, or Exit would have nothing but 0 to
        // restore.
        miSavedCursor = mMenuHost->GetCursorNumber();
        mMenuHost->SelectCursor(0);
    }
}

// All areas share a single glow clip, which is moved to the area concerned before it is seen.
void TTrophyRoom::ShowGlow(bool on, float x, float y)
{
    if (const auto glow = GetShelfScene()->GetClipAs("_root.glow"))
    {
        glow->SetVisible(on);
        glow->SetPosition(x, y);
    }
}

void TTrophyRoom::NextView()
{
    SetView(miView + 1);
}

void TTrophyRoom::SetView(int view)
{
    PlaySoundNamed("SND_COMMON_CHANGE_VIEW", 0, 1.0, false, -1.0f, false);
    // Even numbers are the shelf and odd ones the list: from view 1, NextView asks for 2, which
    // wraps to 0. The slider is shown with the list alone.
    miView = view % 2;
    const bool list = miView != 0;
    if (mSlider)
        mSlider->SetShown(list);
    EnterSubGame(list ? &mListGame : &mShelfGame);
}

// The same formula as in OffsetForNewest, and the two must stay alike: 0 puts the list at
// kTopOffset, 1 moves it up by the whole kListTravel.
void TTrophyRoom::OnSliderValue(int /*id*/, double value, double /*rangeValue*/)
{
    miListOffset = kTopOffset - static_cast<int>(value * kListTravel);
}

void TTrophyRoom::Paint(Plox::Graphics* g)
{
    g->SetColor(Plox::Color(128, 128, 192));
    g->FillRect(0, 0, 1024, 768);
    if (mActiveSubGame == &mListGame)
    {
        g->SetColor(Plox::Color(0, 0, 0));
        g->SetFont(mButtonFont);
        GetListScene()->Draw(g);
        // Rows belong to the active profile: without one the list stays empty.
        if (const auto profile = GetCurrentProfile())
        {
            // Rows are cut to the band from 184 to 616 so that scrolled ones do not run over the
            // rest of the scene. The old area is put back afterwards, or the buttons and hints
            // painted below would be cut as well.
            const Plox::TRect<float> clip = g->GetClipArea();
            g->SetClipArea(0, 184, 1024, 432);
            const std::vector<boost::shared_ptr<Trophy>> trophies = profile->GetTrophies();
            for (std::size_t i = 0; i < trophies.size(); ++i)
            {
                // An empty entry leaves a gap in the list instead of moving up the later rows,
                // which keeps the row numbers equal to those found in SetupScene.
                if (!trophies[i])
                    continue;
                const int index = static_cast<int>(i);
                if (mLineImage != nullptr)
                    g->PaintImage(mLineImage, 120, miListOffset + kRowHeight * index + 60);
                trophies[i]->DrawProgress(index, miListOffset, g);
            }
            g->SetClipArea(clip);
        }
    }
    else
    {
        GetShelfScene()->Draw(g);
    }
    // Set again because drawing the scene or the rows may have changed the font.
    g->SetFont(mButtonFont);
    TakeUseGamesBase::Paint(g);
    PaintHintLayer(g);
}

// Escape ends here and does not reach the base class.
void TTrophyRoom::OnKeyPressed(int virtualKey)
{
    if (virtualKey == kEscapeKey)
    {
        Exit();
        return;
    }
    TakeUseGamesBase::OnKeyPressed(virtualKey);
}

// Repeated calls do nothing until Reload clears the flag, so the sound and the fade are started
// once.
void TTrophyRoom::Exit()
{
    if (mbLeaving)
        return;
    mbLeaving = true;
    BeforeExit();
    PlaySoundNamed(kClickSound, 0, 1.0, false, -1.0f, false);
    FadeOutThenLeave(*this, mMenuHost, miSavedCursor);
}

void TTrophyRoom::Tick()
{
    TakeUseGamesBase::Tick();
    Invalidate();
}
