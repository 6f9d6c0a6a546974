// Location F's chamber as drawn on the sample data. A glow has no name of its own (it lights the rim
// of what it stands for, whose name stays legible in its middle): the masks' flashes lie round their
// masks and the figure's eyes, which glow once the chest has slid out, lie on the figure; one that
// lies on nothing is an empty, unlabelled frame. And while the gold search shows the HUD's search bar,
// no name of the chamber is cut by it.
#include "game/core/AppScreenHost.h"
#include "game/locations/F/TLocationF.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

bool NameHas(const Plox::DrawnPicture& picture, const std::string& id)
{
    std::string name = picture.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name.find(id) != std::string::npos;
}

bool LiesOn(const Plox::DrawnPicture& glow, const Plox::DrawnPicture& thing)
{
    const Plox::TRect<float>& at = thing.destination;
    const float x = at.mX + at.mWidth / 2.0f;
    const float y = at.mY + at.mHeight / 2.0f;
    const Plox::TRect<float>& box = glow.destination;
    return x > box.mX && x < box.mX + box.mWidth && y > box.mY && y < box.mY + box.mHeight;
}

class LocationFDrawnTest : public GameAppTest::PlayerFixture
{
protected:
    // A new player's chamber, as location E's hand-over builds it, its start hint put away.
    TLocationF* EnterF()
    {
        StartToMenu();
        CreateFirstPlayer("Ann");
        const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationF", &app->GetScreenHost());
        if (!location)
            return nullptr;
        app->PushScreen(location);
        const auto f = [this] { return dynamic_cast<TLocationF*>(app->GetTopScreen()); };
        if (!PlayUntil([&]
                       { return f() != nullptr && f()->GetF1().mScene->IsLoaded() && f()->IsSceneReady(); },
                       60.0f))
            return nullptr;
        Play(3.0f);
        ClickGameAt(512, 100);
        Play(2.0f);
        return f();
    }
};

TEST_F(LocationFDrawnTest, ItsGlowsLieOnWhatTheyLight)
{
    TLocationF* f = EnterF();
    ASSERT_NE(f, nullptr) << ScreenStackNames(*app);
    // The figure's eyes start to glow as the chest's slide starts them (the slide itself waits for
    // a pattern of the masks).
    f->mResetFader("_root.EyesGlow1", 0.0f, true);
    Play(1.5f);
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(*app);
    const auto all = [&drawn](const std::string& id)
    {
        std::vector<Plox::DrawnPicture> found;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(found),
                     [&id](const Plox::DrawnPicture& picture) { return NameHas(picture, id); });
        return found;
    };
    const std::vector<Plox::DrawnPicture> eyes = all("IMAGE_MF_EYES_GLOW");
    const std::vector<Plox::DrawnPicture> figures = all("IMAGE_SAMPLE_F_F1FIGURE");
    ASSERT_EQ(eyes.size(), 1u) << "the eyes' glow is not drawn";
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(LiesOn(eyes.front(), figures.front())) << "the eyes glow away from the figure";
    const std::vector<Plox::DrawnPicture> masks = all("IMAGE_SAMPLE_F_MASK");
    ASSERT_EQ(masks.size(), 3u) << "each mask shows its face";
    for (const Plox::DrawnPicture& flash : all("IMAGE_MF_FLASH_ANIM"))
        EXPECT_TRUE(std::any_of(masks.begin(), masks.end(),
                                [&flash](const Plox::DrawnPicture& mask) { return LiesOn(flash, mask); }))
            << "a mask's flash lies on no mask";
}

TEST_F(LocationFDrawnTest, TheSearchBarCutsNoNameOfTheChamber)
{
    TLocationF* f = EnterF();
    ASSERT_NE(f, nullptr) << ScreenStackNames(*app);
    auto* hud = dynamic_cast<TMenuWidget*>(f->GetHud().get());
    ASSERT_NE(hud, nullptr);
    // The HUD switched as the gold search switches it (the search needs the chest opened first).
    hud->SetHudMode(0);
    hud->SwitchHudMode(1, TMenuIntereface::Callback());
    Play(3.0f);
    ASSERT_EQ(hud->GetHudMode(), 1);
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(*app);
    for (const std::string& fault :
         ScreenLayout::OverlappingNameFaults(pictures, names, {"IMAGE_GUI_IGM_BACKGROUND"}))
        if (!ScreenLayout::CompassOnTheBackdropsName(fault, pictures))
            ADD_FAILURE() << fault;
}

} // namespace
