// What the game application sets up for the game core: the flags and names fixed at start, the
// points constants of "PointsMap", the hint and message assets once the common resources are
// loaded, and the screen host that screens made from the application use.
#include "framework/graphics/DDImage.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MessageLayout.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/core/TrophyRowArt.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Brings up the game application and compares what the core's globals and accessors then hold with
// expected values. Points constants need StartUp; hint, message and inventory assets need StartUp,
// LoadCommonResources and HandCommonAssetsToCore, in that order; the screen host needs only the
// constructed application. PlainLocation is a minimal screen that can be made with or without an
// application, so that both ways of finding the host can be compared.
class PlainLocation : public TakeUseGamesBase
{
public:
    PlainLocation() = default;
    explicit PlainLocation(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
    // The tests only construct the screen and ask for its host, so these overrides have nothing to
    // do.
    void Reload() override {}
    void Exit() override {}
};

using GameAppCoreValuesTest = GameAppTest::SampleDataApp;

TEST_F(GameAppCoreValuesTest, StartUpReadsThePointsConstantsAndKeepsThemWhenTheFileIsGone)
{
    // Read before StartUp: both values must already hold once the fixture has made the
    // application.
    EXPECT_TRUE(ActiveObject::sbReserved);
    EXPECT_EQ(Item::sFloatingParticleName, "PARTICLE_ITEM_FLOATING");
    EXPECT_EQ(app->GetGlobalIntVar("COMBO_DIVIDER"), 1) << "no table before start-up";
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    const struct
    {
        const char* name;
        int value;
    } cases[] = {{"COMBO_LENGTH", 0},           {"COMBO_DIVIDER", 3},   {"COMBO_POINTS", 10},
                 {"CORRECT_ACTION_POINTS", 50}, {"PointsPerItem", 100}, {"MapOrigin", -66},
                 {"NoSuchValue", -66}};
    // COMBO_DIVIDER gave 1 before StartUp and must give 3 here, which shows that the table was
    // filled in between.
    for (const auto& entry : cases)
        EXPECT_EQ(app->GetGlobalIntVar(entry.name), entry.value) << entry.name;

    // With every pak unmounted the load has to report failure. The divider staying 3, rather than
    // going back to 1, shows that a failed load does not clear the table.
    GetPakInterface()->UnmountAll();
    EXPECT_FALSE(app->LoadPointsMap());
    EXPECT_EQ(app->GetGlobalIntVar("COMBO_DIVIDER"), 3) << "a missing file keeps the table";
}

TEST_F(GameAppCoreValuesTest, TheCommonResourcesReachTheHintsMessagesAndInventory)
{
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    app->LoadCommonResources();
    app->HandCommonAssetsToCore();
    // These two checks come first because null on both sides would let the comparisons below pass,
    // and the frame is dereferenced for its width further down.
    ASSERT_NE(Res::FONT_HINT_FONT, nullptr);
    ASSERT_NE(Res::IMAGE_HINT_FRAME, nullptr);
    EXPECT_EQ(GetHintFont(), Res::FONT_HINT_FONT);
    EXPECT_EQ(GetHintFrameImage(), Res::IMAGE_HINT_FRAME);
    EXPECT_EQ(GetHintTextJustification(), 0);
    EXPECT_EQ(GetHighlightSpotImage(), Res::IMAGE_HIGHTLIGHT);
    const sMessageLayout& layout = MessageLayout();
    EXPECT_EQ(layout.mfOffsetX, 0.0f);
    EXPECT_EQ(layout.mfOffsetY, -580.0f);
    EXPECT_EQ(layout.mfFrameOffsetX, 0.0f);
    // The hint frame exists, so messages sit on it and wrap 32 pixels inside its width.
    EXPECT_EQ(layout.mBackground, Res::IMAGE_HINT_FRAME);
    // A frame 400 pixels wide, for example, would give a wrap width of 368.
    EXPECT_EQ(layout.mfWrapWidth, float(Res::IMAGE_HINT_FRAME->GetWidth() - 32));
    EXPECT_EQ(layout.mBoxFrame, Res::IMAGE_GUI_MAJOR_HINT_FRAME);
    EXPECT_EQ(layout.mPortrait, Res::IMAGE_GUI_TESK_FULL);
    EXPECT_EQ(RevealNames().msObservableSound2, "SND_COMMON_HINT");
    ASSERT_NE(Res::FONT_ITEM_COUNT, nullptr);
    EXPECT_EQ(Inventory::sCountFont, Res::FONT_ITEM_COUNT);
    // The pointers' cursors and text, and the trophy list's bars and marks.
    EXPECT_EQ(GetMinigamePointerCursor(), 13);
    EXPECT_EQ(GetLocationPointerCursor(), 14);
    EXPECT_EQ(GetMinigamePointerContext(), L"Play the puzzle");
    const TrophyRowArt& art = GetTrophyRowArt();
    EXPECT_NE(art.mBar, nullptr);
    EXPECT_NE(art.mBarBackground, nullptr);
    EXPECT_NE(art.mOkSign, nullptr);
    EXPECT_NE(art.mFailSign, nullptr);
}

TEST_F(GameAppCoreValuesTest, ScreensMadeFromTheApplicationUseItsScreenHost)
{
    // The address is taken while the application lives; every screen made below must report this
    // same host, whichever constructor it used.
    ScreenHost* published = &app->GetScreenHost();
    EXPECT_EQ(AppScreenHost::GetPublished(), published);
    EXPECT_EQ(AppScreenHost::Of(*app), published);
    EXPECT_EQ(PlainLocation(*app).GetHost(), published);
    EXPECT_EQ(PlainLocation().GetHost(), published) << "the process-wide application";
    EXPECT_EQ(Cutscene(*app, "properties\\Cutscenes\\SampleParts.xml").GetHost(), published);
    // Destroying the application must also withdraw the published host, otherwise a screen made
    // later would pick up a dangling pointer.
    app.reset();
    EXPECT_EQ(AppScreenHost::GetPublished(), nullptr);
    EXPECT_EQ(PlainLocation().GetHost(), nullptr) << "no application: a screen without a host";
}

} // namespace
