// Location K's handlers on the sample data, one puzzle at a time: the figures and the lightning,
// the pylons, the gate and the doors, the essence sources, the altar of K2 before and after the
// heads are turned, the wheels game's outcomes, the halls' cutscene and music, the ambient chains,
// the machete's refusals, and the states a save inside a pending step leaves, each resumed in a
// new instance. Where a step is prepared in code (a handler called, a flag set), the test says so.
#include "LocationKTestSupport.h"

#include "framework/base/StringHelpers.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ProfileHost.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/Cutscene.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/WordlessPictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>

namespace LocationKTest
{
namespace HandOver
{
// A screen in place of location L while the test runs; what was registered before comes back.
class NextLocationStandIn
{
public:
    explicit NextLocationStandIn(Plox::PloxAppBase& app) : mBefore(RegisteredLocationClass(TLocationK::kNextLocation))
    {
        Plox::PloxAppBase* base = &app;
        RegisterLocationClass(TLocationK::kNextLocation,
                              [base](ScreenHost*) { return boost::shared_ptr<GamesBase>(new Screen(*base)); });
    }
    ~NextLocationStandIn()
    {
        if (mBefore)
            RegisterLocationClass(TLocationK::kNextLocation, mBefore);
        else
            UnregisterLocationClass(TLocationK::kNextLocation);
    }
    NextLocationStandIn(const NextLocationStandIn&) = delete;
    NextLocationStandIn& operator=(const NextLocationStandIn&) = delete;

    class Screen : public TakeUseGamesBase
    {
    public:
        explicit Screen(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
        const char* GetClassName() const override { return TLocationK::kNextLocation; }
        void Reload() override {}
        void Exit() override {}
    };

private:
    LocationConstructor mBefore;
};
} // namespace HandOver
using HandOver::NextLocationStandIn;

class LocationKHallsTest : public LocationKFixture
{
protected:
    GamesBase* TopScreen() const { return dynamic_cast<GamesBase*>(app->GetTopScreen()); }
    bool TopIs(const char* className) const
    {
        return TopScreen() != nullptr && std::string(TopScreen()->GetClassName()) == className;
    }
    bool UpdateUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Updates(1);
        return done();
    }

    // The held item dropped on the thing of the current hall, as the click road does.
    static bool DropHeldOn(TLocationK& location, const std::string& target)
    {
        const boost::shared_ptr<ActiveObject> object = Find(*location.GetActiveSubGame(), target);
        const boost::shared_ptr<Item> held = location.GetHeldItem();
        if (!object || !held)
            return false;
        const Plox::PloxVector2 at = object->GetTransform()->GetAbsolutePosition();
        held->MoveTo(at.x, at.y);
        return location.ApplyHeldItem();
    }

    // The hall's words put away and the hall taking clicks again (no longer dimmed under them).
    bool WaitUntilTheHallTakesClicks(TLocationK& location)
    {
        location.ClearMessageState();
        const bool calm = UpdateUntil(
            [this, &location] {
                return !location.IsMessageShowing() &&
                       !ScreenLayout::ClickableAreas(*app->GetWidgetManager()).empty();
            },
            6000);
        Updates(100);
        return calm;
    }

    // The figures done and the lightning ended (prepared through the click road).
    void FinishFigures(TLocationK& location)
    {
        PlaceAllFigures(location);
        Updates(100);
        location.ClearMessageState();
    }

    // Into the hall without the first entry's cutscene (prepared: the flag cleared in code).
    static void EnterHallQuietly(TLocationK& location, TakeUseGamesBase::sSubGame& hall)
    {
        location.mbCutscenePending = false;
        location.SwitchSubScene(&hall);
    }

    // The essence of source n (1 to 4) handed out: it flies into the inventory.
    boost::shared_ptr<Item> TakeEssence(TLocationK& location, int n, const std::string& name)
    {
        location.mK1PostumentClick(*Find(location.GetK1(), "K1EssenceB" + std::to_string(n)));
        Updates(100);
        return Carried(location, name);
    }

    // The item taken into the hand and given to the K2 altar's use test with the hand itself,
    // as the click road gives it (prepared: the use test called directly for its result).
    static eUseResult OnAltar(TLocationK& location, const boost::shared_ptr<Item>& item)
    {
        if (!item || !location.PickUpItem(item))
            return eUseIgnored;
        return location.mK2AltarUse(*location.mpK2Altar, location.HeldItemSlot());
    }

    static bool ImageShown(Scene& scene, const std::string& path)
    {
        const auto image = scene.FindContentAs<Plox::TImageExRenderable>(path);
        return image && image->IsVisible();
    }

    // A fader of the scene put far into its cycle, so that a restart shows.
    static void WindFader(Scene& scene, const std::string& path)
    {
        if (const auto fader = scene.FindContentAs<Plox::TFaderInf>(path))
            fader->SetTime(50.0f);
    }
    static bool FaderRestarted(Scene& scene, const std::string& path)
    {
        const auto fader = scene.FindContentAs<Plox::TFaderInf>(path);
        return fader && fader->GetTime() < 5.0f;
    }
};

TEST_F(LocationKHallsTest, AWrongFigureSwapsAndDoesNotCountAndFourRightOnesEndTheLightningLater)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    const auto& first = location->mpK1Postuments[0];
    EXPECT_TRUE(UseOn(*location, Take(*location, "HO_Fish"), "K1Postument1"));
    ASSERT_TRUE(first->GetItem());
    EXPECT_EQ(first->GetItem()->msName, "HO_Fish");
    EXPECT_FALSE(first->mbLocked);
    EXPECT_EQ(location->miK1FiguresPlaced, 0);

    // The right figure takes its place; the fish is in the hand and goes on its own postument.
    ASSERT_TRUE(UseOn(*location, Take(*location, "HO_Fire"), "K1Postument1"));
    EXPECT_EQ(first->GetItem()->msName, "HO_Fire");
    EXPECT_TRUE(first->mbLocked);
    ASSERT_TRUE(location->GetHeldItem());
    EXPECT_EQ(location->GetHeldItem()->msName, "HO_Fish");
    ASSERT_TRUE(DropHeldOn(*location, "K1Postument2"));
    ASSERT_TRUE(UseOn(*location, Take(*location, "HO_Bird"), "K1Postument3"));
    EXPECT_EQ(location->miK1FiguresPlaced, 3);
    EXPECT_FALSE(location->mbK1FiguresDone);

    ASSERT_TRUE(UseOn(*location, Take(*location, "HO_Human"), "K1Postument4"));
    EXPECT_TRUE(location->mbK1FiguresDone);
    for (const auto& source : location->mpK1Essences)
        EXPECT_TRUE(source->mbActive);
    // The lightning ends 0.6 s after the fourth figure, not before.
    Updates(50);
    EXPECT_EQ(location->LoopingCount(TLocationK::kHumSound), 1);
    EXPECT_TRUE(ImageShown(*location->GetK1().mScene, "_root.Lightning"));
    Updates(15);
    EXPECT_EQ(location->LoopingCount(TLocationK::kHumSound), 0);
    EXPECT_FALSE(ImageShown(*location->GetK1().mScene, "_root.Lightning"));
    EXPECT_TRUE(location->mpK1GamePtrs[0]->IsEnabled());
}

TEST_F(LocationKHallsTest, ThePylonsBreakOnceAndOnlyAfterTheFigures)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    boost::shared_ptr<Item> machete = Carried(*location, "Machete");
    ASSERT_TRUE(machete);
    EXPECT_EQ(location->mK1Pylon1Use(*location->mpK1Pylons[0], machete), eUseFailure);
    EXPECT_FALSE(location->mbK1PylonsDestroyed);
    EXPECT_FALSE(location->IsMessageShowing()) << "nothing is shown";
    boost::shared_ptr<Item> figure = Lying(location->GetK1(), "HO_Fire");
    EXPECT_EQ(location->mK1Pylon2Use(*location->mpK1Pylons[1], figure), eUseIgnored);

    FinishFigures(*location);
    EXPECT_EQ(location->mK1Pylon2Use(*location->mpK1Pylons[1], machete), eUseSuccess);
    EXPECT_TRUE(location->mbK1PylonsDestroyed);
    EXPECT_FALSE(ImageShown(*location->GetK1().mScene, "_root.Pylon1"));
    EXPECT_FALSE(ImageShown(*location->GetK1().mScene, "_root.Pylon2"));
    EXPECT_EQ(location->mK1Pylon1Use(*location->mpK1Pylons[0], machete), eUseFailure);
}

// Each pylon's crystal answers a click where it is drawn, with the pylon's words (the crystals lay
// below the pylons' areas and said nothing).
TEST_F(LocationKHallsTest, ThePylonsCrystalsAnswerAClickWhereTheyAreDrawn)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    EXPECT_EQ(GameAppTest::WordlessPictures(*app, *location, {"IMAGE_MK1_CRYS_L", "IMAGE_MK1_CRYS_R"},
                                            [this] { Updates(1); }),
              std::vector<std::string>());
    const std::vector<Plox::PloxVector2> crystal = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_MK1_CRYS_L");
    ASSERT_EQ(crystal.size(), 1u);
    EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *location, crystal.front(), [this] { Updates(1); }),
              location->mpK1Pylons[0]->mwsHint);
}

// The hall's decorations along the top, drawn as things to click, answer a click where they are
// drawn with words (they said nothing: only the machete had a use for them).
TEST_F(LocationKHallsTest, TheDecorationsAnswerAClickWhereTheyAreDrawn)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    std::vector<std::string> decorations;
    for (int n = 0; n <= 14; ++n)
        decorations.push_back("IMAGE_SAMPLE_K_HumanDeco" + std::to_string(n));
    for (int n = 1; n <= 7; ++n)
        decorations.push_back("IMAGE_SAMPLE_K_Deco" + std::to_string(n));
    EXPECT_EQ(GameAppTest::WordlessPictures(*app, *location, decorations, [this] { Updates(1); }),
              std::vector<std::string>());
}

// Each thing of the first hall says by its colour what it is (green a thing to click, red a way
// out): the secret doors lead to the other halls; the gate leads nowhere, a click on it only
// shows the footprints that lead to the doors (it was drawn red, and a player waited for it to
// open). Read from the frame the player sees, inside each picture's frame and off its name.
TEST_F(LocationKHallsTest, TheHallsThingsShowByTheirColourWhetherTheyAreAWayOut)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    ASSERT_TRUE(WaitUntilTheHallTakesClicks(*location));
    // The colours by their hue, however the hall is lit.
    const auto red = [](std::uint32_t pixel)
    {
        const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return r > 2 * g && r > 2 * b;
    };
    const auto green = [](std::uint32_t pixel)
    {
        const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return 2 * g > 3 * r && 5 * g > 6 * b;
    };
    using Hue = bool (*)(std::uint32_t);
    const struct
    {
        const char* picture;
        Hue colour;
        Hue notColour;
    } cases[] = {{"IMAGE_SAMPLE_K_K1Gate", green, red},
                 {"IMAGE_SAMPLE_K_K1SecretDoor1", red, green},
                 {"IMAGE_SAMPLE_K_K1SecretDoor2", red, green},
                 {"IMAGE_SAMPLE_K_K1Postument1", green, red}};
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(*app);
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.picture);
        std::vector<Plox::TRect<float>> boxes;
        for (const Plox::DrawnPicture& picture : drawn)
            if (GameAppTest::PictureIs(picture.name, row.picture))
                boxes.push_back(picture.destination);
        ASSERT_EQ(boxes.size(), 1u);
        // A strip along the lower left of the picture, inside its white frame, left of its name
        // and below the lightning that lies across the gate's top.
        const Plox::TRect<float>& box = boxes.front();
        const int left = int(box.mX) + 4;
        const int top = int(box.mY + box.mHeight / 2.0f);
        const int width = int(box.mWidth) / 8;
        const int height = int(box.mHeight / 2.0f) - 4;
        int same = 0;
        int other = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
            {
                same += row.colour(PixelAt(*frame, x, y)) ? 1 : 0;
                other += row.notColour(PixelAt(*frame, x, y)) ? 1 : 0;
            }
        EXPECT_GT(same, width * height / 2) << "of " << width * height << " pixels";
        EXPECT_EQ(other, 0);
    }
}

// The lightning that seals the gate answers a click where it is drawn with the gate's words, and
// each secret door's sliding stone with the words of the ornaments it lies along (both said
// nothing: the lightning ran above the gate's area, the stones above the ornaments' strip).
TEST_F(LocationKHallsTest, TheLightningAndTheDoorsStonesAnswerAClickWhereTheyAreDrawn)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    boost::shared_ptr<ActiveObject> ornaments;
    for (const boost::shared_ptr<ActiveObject>& object : location->GetK1().mActiveObjects)
        if (object && object->GetName() == "K1Ornaments")
            ornaments = object;
    ASSERT_TRUE(ornaments && location->mpK1Gate);
    const struct
    {
        const char* picture;
        const ActiveObject* object;
    } cases[] = {{"IMAGE_MK1_LIGHTNING", location->mpK1Gate.get()},
                 {"IMAGE_MK1_DOORS_L", ornaments.get()},
                 {"IMAGE_MK1_DOORS_R", ornaments.get()}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.picture);
        const std::vector<Plox::PloxVector2> at = GameAppTest::DrawnMiddlesOf(*app, row.picture);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_FALSE(row.object->mwsHint.empty());
        EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *location, at.front(), [this] { Updates(1); }),
                  row.object->mwsHint);
    }
}

// The objects K1 starts asleep show where they are: the secret doors their own pictures from the
// start, under their sliding stones, and once the gate wakes them beside their minigame pointers.
// The essence sources are drawn from the start too, under their particles; the particles wait until
// the four figures stand, then emit as the sources wake, each where it takes its clicks.
TEST_F(LocationKHallsTest, ObjectsThatStartAsleepShowWhereTheyAre)
{
    using ScreenLayout::AnyNameHas;
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    location->ClearMessageState();
    Updates(50);
    std::vector<std::string> drawn = ScreenLayout::DrawnPictureNames(*app);
    ASSERT_TRUE(AnyNameHas(drawn, "K_K1Gate")) << "the hall is drawn";
    EXPECT_TRUE(AnyNameHas(drawn, "MK1_DOORS_L") && AnyNameHas(drawn, "MK1_DOORS_R"))
        << "the doors' stones show";
    EXPECT_TRUE(AnyNameHas(drawn, "K_K1SecretDoor"));
    EXPECT_FALSE(AnyNameHas(drawn, "K_POINTER")) << "no pointer before the gate";
    const auto emitting = [&location](int n)
    {
        const auto particle = location->GetK1().mScene->FindContentAs<Plox::TParticleControler>(
            "_root.Essence" + std::to_string(n));
        return particle && particle->GetSystem() && particle->GetSystem()->IsEmitting();
    };
    for (int n = 1; n <= 4; ++n)
    {
        EXPECT_TRUE(AnyNameHas(drawn, "K_K1EssenceB" + std::to_string(n))) << "source " << n << " is drawn";
        EXPECT_FALSE(location->mpK1Essences[std::size_t(n - 1)]->mbActive) << "source " << n << " sleeps";
        EXPECT_FALSE(emitting(n)) << "the particle of the sleeping source " << n << " waits";
    }

    PlaceAllFigures(*location);
    ASSERT_TRUE(location->mbK1FiguresDone);
    Updates(2);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(emitting(n)) << "the particle of the awake source " << n << " emits";
    Updates(98);
    location->ClearMessageState();
    Updates(60);
    for (int n = 1; n <= 4; ++n)
    {
        const boost::shared_ptr<ActiveObject>& source = location->mpK1Essences[std::size_t(n - 1)];
        ASSERT_TRUE(source && source->mbActive && source->GetButton());
        const std::string picture = "K_K1EssenceB" + std::to_string(n);
        bool underItsClicks = false;
        for (const Plox::DrawnPicture& drawnPicture : ScreenLayout::DrawnPictures(*app))
        {
            if (drawnPicture.name.find(picture) == std::string::npos)
                continue;
            const Plox::TPoint<int> at = source->GetButton()->GetScreenPos();
            const float middleX = drawnPicture.destination.mX + drawnPicture.destination.mWidth / 2.0f;
            const float middleY = drawnPicture.destination.mY + drawnPicture.destination.mHeight / 2.0f;
            underItsClicks = middleX >= float(at.mX) && middleX <= float(at.mX + source->GetButton()->mWidth) &&
                             middleY >= float(at.mY) && middleY <= float(at.mY + source->GetButton()->mHeight);
        }
        EXPECT_TRUE(underItsClicks) << "the awake source " << n << " is drawn where it takes clicks";
    }
    location->mK1GateClick(*location->mpK1Gate);
    ASSERT_TRUE(location->mpK1SecretDoors[0]->mbActive && location->mpK1SecretDoors[1]->mbActive);
    Updates(50);
    location->ClearMessageState();
    drawn = ScreenLayout::DrawnPictureNames(*app);
    EXPECT_TRUE(AnyNameHas(drawn, "K_POINTER")) << "the awake doors' pointers show";
    EXPECT_TRUE(AnyNameHas(drawn, "K_K1SecretDoor"));
}

// Each object's two texts after each step of the figures' puzzle: the fourth figure empties the
// postuments' click texts (shown when they are clicked), the end of the lightning gives the gate
// its next words and empties the pylons'; their hover texts stay, and the gate's minigame pointer
// lends the gate its own hover text while it is shown.
TEST_F(LocationKHallsTest, TheFiguresChangeClickTextsNotHoverTexts)
{
    using GameAppTest::ObjectText;
    constexpr ObjectText kClick = ObjectText::Click;
    constexpr ObjectText kHover = ObjectText::Hover;
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    const auto find = [&location](const std::string& name) { return Find(location->GetK1(), name); };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"K1Postument1", kClick, TextOf(*location, "K1Postument1Def")},
                                    {"K1Postument4", kClick, TextOf(*location, "K1Postument4Def")},
                                    {"K1Postument1", kHover, L""},
                                    {"K1Pylon1", kClick, TextOf(*location, "K1Pylon1Def")},
                                    {"K1Pylon2", kClick, TextOf(*location, "K1Pylon2Def")},
                                    {"K1Pylon1", kHover, L""},
                                    {"K1Gate", kClick, TextOf(*location, "K1GateDef")},
                                    {"K1Gate", kHover, L""}});

    PlaceAllFigures(*location);
    ASSERT_TRUE(location->mbK1FiguresDone);
    GameAppTest::ExpectObjectTexts("the fourth figure on its postument", find,
                                   {{"K1Postument1", kClick, L""},
                                    {"K1Postument2", kClick, L""},
                                    {"K1Postument3", kClick, L""},
                                    {"K1Postument4", kClick, L""},
                                    {"K1Postument1", kHover, L""},
                                    {"K1Gate", kClick, TextOf(*location, "K1GateDef")},
                                    {"K1Pylon1", kClick, TextOf(*location, "K1Pylon1Def")}});

    Updates(100);
    GameAppTest::ExpectObjectTexts("the lightning ended", find,
                                   {{"K1Gate", kClick, TextOf(*location, "GateHint2")},
                                    {"K1Gate", kHover, L"Play the puzzle"},
                                    {"K1Pylon1", kClick, L""},
                                    {"K1Pylon2", kClick, L""},
                                    {"K1Pylon1", kHover, L""},
                                    {"K1Pylon2", kHover, L""}});

    location->ClearMessageState();
    location->mK1GateClick(*location->mpK1Gate);
    ASSERT_TRUE(location->mbK1GateOpened);
    GameAppTest::ExpectObjectTexts(
        "the gate opened, its pointer gone", find,
        {{"K1Gate", kClick, TextOf(*location, "GateHint2")}, {"K1Gate", kHover, L""}});
}

// The gate's PLAY starts no puzzle of its own: a click on it, where it is drawn, wakes the two
// secret doors (each gets its own PLAY). The words shown then say so, naming the doors, and stay
// drawn long enough to be read (the sample's words spoke only of footprints and went after 3 s,
// while the screen stayed dimmed, so the player saw the hall dim and come back with two new PLAYs).
TEST_F(LocationKHallsTest, TheGatesPlayWakesTheSecretDoorsAndItsWordsSaySoLongEnoughToRead)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    ASSERT_TRUE(location->mpK1GamePtrs[0] && location->mpK1GamePtrs[0]->IsEnabled());
    // The gate's pointer as drawn: the one pointer picture (the doors' are not shown yet), on the
    // gate's right edge.
    Plox::TRect<float> gate;
    std::vector<Plox::TRect<float>> pointers;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        if (drawn.name.find("K1Gate.") != std::string::npos)
            gate = drawn.bounds;
        else if (drawn.name.find("POINTER") != std::string::npos)
            pointers.push_back(drawn.bounds);
    ASSERT_EQ(pointers.size(), 1u) << "one PLAY is drawn";
    const Plox::TRect<float> play = pointers.front();
    EXPECT_LT(std::abs(play.mX - (gate.mX + gate.mWidth)), play.mWidth) << "by the gate";
    // A click puts the glowing crystals away first, as it does for a player; the next one opens
    // the gate. A third is the player's spare, should the pointer's bounce carry it off the spot.
    for (int click = 0; click < 3 && !location->mbK1GateOpened; ++click)
    {
        ClickAt(int(play.mX + play.mWidth / 2.0f), int(play.mY + play.mHeight / 2.0f));
        Updates(100);
    }
    ASSERT_TRUE(location->mbK1GateOpened);
    EXPECT_TRUE(location->mpK1SecretDoors[0]->mbActive && location->mpK1SecretDoors[1]->mbActive);

    const auto shownWords = [this]
    {
        std::wstring words;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
            words += text.text + L" ";
        return words;
    };
    const std::wstring words = shownWords();
    EXPECT_NE(words.find(L"secret doors"), std::wstring::npos)
        << "the words name the doors: " << Plox::WideToNarrow(words);
    EXPECT_NE(words.find(L"puzzle"), std::wstring::npos) << "and how they open";
    // Still drawn 5 s after the click.
    Updates(400);
    EXPECT_EQ(shownWords(), words) << "the words stay long enough to be read";
}

TEST_F(LocationKHallsTest, TheGateWakesTheDoorsWhoseMinigamesOpenThemAndLeadOnOnlyThrough)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    // Before the figures: the gate and the doors do nothing.
    location->mK1GateClick(*location->mpK1Gate);
    EXPECT_FALSE(location->mbK1GateOpened);
    location->mK1DoorClick(*location->mpK1SecretDoors[0]);
    Updates(100);
    EXPECT_FALSE(location->GetDoorGame(0));

    FinishFigures(*location);
    location->mK1GateClick(*location->mpK1Gate);
    EXPECT_TRUE(location->mbK1GateOpened);
    EXPECT_FALSE(location->mpK1GamePtrs[0]->IsEnabled());
    EXPECT_EQ(location->mpGateHint->GetCount(), 0);
    EXPECT_TRUE(location->mpGateHint->IsDone());
    EXPECT_FALSE(location->mpK1Gate->mOnClick) << "the gate stops answering clicks";
    for (int door = 0; door < 2; ++door)
    {
        EXPECT_TRUE(location->mpK1SecretDoors[door]->mbActive);
        EXPECT_TRUE(location->mpK1GamePtrs[door + 1]->IsEnabled());
    }
    Updates(300);
    location->ClearMessageState();

    // Door 0's minigame opens through its pointer as through the door, after the fade.
    location->mK1DoorClick(*Find(location->GetK1(), "M2"));
    ASSERT_TRUE(location->GetDoorGame(0));
    EXPECT_TRUE(UpdateUntil([this] { return TopIs(TwoMatchingMinigame::kClassName); }, 300)) << LogText();
    app->PopScreen();
    Updates(10);

    // Won (prepared: the win callback called as the minigame calls it): the door slides, its
    // arrow shows, and only the door's own click leads to K2.
    const Plox::PloxVector2 before = location->GetK1().mScene->GetClipAs("_root.Door1")->GetPosition();
    location->mK1DoorMinigameWin(0);
    EXPECT_TRUE(location->mbK1DoorsOpened[0]);
    EXPECT_FALSE(location->mpK1GamePtrs[1]->IsEnabled());
    EXPECT_TRUE(location->mpDoorHints[0]->IsDone());
    Updates(310);
    const Plox::PloxVector2 after = location->GetK1().mScene->GetClipAs("_root.Door1")->GetPosition();
    EXPECT_NEAR(after.x - before.x, -13.6f * 3.0f, 1.0f);
    location->mK1DoorClick(*Find(location->GetK1(), "M2"));
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetK1());
    location->mK1DoorClick(*location->mpK1SecretDoors[0]);
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetK2());

    // A forged door number is held to the doors there are.
    location->mK1DoorMinigameWin(7);
    EXPECT_TRUE(location->mbK1DoorsOpened[1]);
}

TEST_F(LocationKHallsTest, EssenceSourcesHandOutOneEssenceAtATime)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    location->mK1PostumentClick(*location->mpK1Essences[1]);
    Updates(100);
    EXPECT_FALSE(Carried(*location, "WaterEssence")) << "nothing before the figures";
    FinishFigures(*location);

    const boost::shared_ptr<Item> water = TakeEssence(*location, 2, "WaterEssence");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->msType, "Essence");
    EXPECT_TRUE(location->mbEssenceTaken);
    EXPECT_TRUE(location->mpEssenceHint[0]->IsDone()) << "a source other than the first completes hint 210";
    location->mK1PostumentClick(*location->mpK1Essences[3]);
    EXPECT_EQ(Message(*location), TextOf(*location, "EssenceDeny"));
    Updates(100);
    EXPECT_FALSE(Carried(*location, "EarthEssence"));
}

// The altar before the heads are turned (prepared: the figures done through the click road, K2
// entered without its cutscene).
TEST_F(LocationKHallsTest, EssencesBeforeTheHeadsAreTurnedBlastOrFallShortAndComeBackAfterTwoSeconds)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    const boost::shared_ptr<Item> water = TakeEssence(*location, 2, "WaterEssence");
    ASSERT_TRUE(water);
    EnterHallQuietly(*location, location->GetK2());
    EXPECT_EQ(OnAltar(*location, water), eUseFailure);
    EXPECT_FALSE(location->GetHeldItem()) << "the essence is used up";
    EXPECT_FALSE(Carried(*location, "WaterEssence"));
    EXPECT_EQ(location->mpEssenceHint[0]->GetCount(), 1) << "hint 210 is pending again";
    EXPECT_TRUE(location->mbEssenceTaken);
    Updates(210);
    EXPECT_FALSE(location->mbEssenceTaken);
    Updates(110);
    EXPECT_EQ(Message(*location), TextOf(*location, "NothingHappened"));

    location->SwitchSubScene(&location->GetK1());
    boost::shared_ptr<Item> fire = TakeEssence(*location, 1, "FireEssence");
    ASSERT_TRUE(fire);
    location->SwitchSubScene(&location->GetK2());
    location->ClearMessageState();
    EXPECT_EQ(OnAltar(*location, fire), eUseFailure);
    EXPECT_FALSE(location->GetHeldItem());
    EXPECT_TRUE(location->mpK2GotoK1->mbActive) << "the way back stays open";
    EXPECT_TRUE(location->mpTargets[0]->mbActive && location->mpTargets[1]->mbActive);
    EXPECT_TRUE(location->GetK2().mScene->GetClipAs("_root.Baloon1")->IsVisible());
    Updates(210);
    EXPECT_FALSE(location->mbEssenceTaken);
    Updates(110);
    EXPECT_EQ(Message(*location), TextOf(*location, "K2_FIRE_ON_ALTAR"));
    EXPECT_FALSE(location->IsLeaving());
    // The machete gets its warning; other things no reaction.
    location->ClearMessageState();
    EXPECT_EQ(OnAltar(*location, Carried(*location, "Machete")), eUseFailure);
    EXPECT_EQ(Message(*location), TextOf(*location, "MacheteAltarWarning"));
    ASSERT_TRUE(location->GetHeldItem()) << "the machete stays in the hand";
    location->CancelHeldItem();
    Updates(300);
    boost::shared_ptr<Item> none;
    EXPECT_EQ(location->mK2Altar(none), eUseFailure);
}

// Leaving the wheels game after two stages lights two cat eyes; a win lights three and turns the
// heads of both halls (prepared: the game's callbacks called as it calls them, in K3).
TEST_F(LocationKHallsTest, TheWheelsGameLightsTheCatEyesAndItsWinTurnsTheHeadsOfBothHalls)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    EnterHallQuietly(*location, location->GetK3());
    Scene& k3 = *location->GetK3().mScene;
    for (const char* eyes : {"_root.CatEyes2", "_root.CatEyes3", "_root.CatEyes4"})
        WindFader(k3, eyes);
    location->mK3WheelsGameExit(2);
    EXPECT_TRUE(FaderRestarted(k3, "_root.CatEyes2"));
    EXPECT_TRUE(FaderRestarted(k3, "_root.CatEyes3"));
    EXPECT_FALSE(FaderRestarted(k3, "_root.CatEyes4"));
    location->mK3WheelsGameExit(9);

    const float k2Head = location->GetK2().mScene->GetClipAs("_root.HeadL1")->GetRotationDegrees();
    const float k3Head = k3.GetClipAs("_root.HeadR1")->GetRotationDegrees();
    location->mK3WheelsGameWon();
    EXPECT_TRUE(FaderRestarted(k3, "_root.CatEyes4"));
    EXPECT_TRUE(location->mbHeadsRotated);
    EXPECT_TRUE(location->mbWheelsGameWon);
    EXPECT_TRUE(location->mpK3AltarHint->IsDone());
    EXPECT_FALSE(location->mpK3AltarGamePtr->IsEnabled());
    EXPECT_TRUE(k3.GetClipAs("_root.Baloon")->IsVisible());
    Updates(250);
    // 60 degrees each at the scene's 30 per second, the two halls' heads the opposite ways.
    const float k2Turn = location->GetK2().mScene->GetClipAs("_root.HeadL1")->GetRotationDegrees() - k2Head;
    EXPECT_NEAR(std::fabs(k2Turn), 60.0f, 2.0f);
    EXPECT_NEAR(k3.GetClipAs("_root.HeadR1")->GetRotationDegrees() - k3Head, -k2Turn, 2.0f);
    Updates(200);
    EXPECT_FALSE(k3.GetClipAs("_root.Baloon")->IsVisible()) << "the balloon stays up for 4 s";
    // After the win the altar starts nothing.
    location->mK3AltarClick(*location->mpK3Altar);
    EXPECT_FALSE(location->GetWheelsGame());
}

// The cat eyes of K3 say in words how far the wheels game went, and a game won through its
// screen lights only eyes whose words name the stages played or the win (the sample's game has
// two stages, and its win lit a third eye saying "Wheels 3 won"). Prepared: the game's tutorial
// seen before, so that every click of the test is on a wheel.
TEST_F(LocationKHallsTest, TheCatEyesAWonWheelsGameLightsNameOnlyTheStagesPlayed)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    profile->AddCompletedGame(TMinigameWheels2D::kClassName);
    EnterHallQuietly(*location, location->GetK3());
    ASSERT_TRUE(WaitUntilTheHallTakesClicks(*location));
    const std::vector<Plox::PloxVector2> altar = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_K_K3Altar");
    ASSERT_EQ(altar.size(), 1u);
    ClickAt(int(altar.front().x), int(altar.front().y));
    ASSERT_TRUE(UpdateUntil([this] { return TopIs(TMinigameWheels2D::kClassName); }, 300))
        << "the altar starts the game";
    Plox::WaitForGroupLoader();
    auto* game = dynamic_cast<TMinigameWheels2D*>(TopScreen());
    ASSERT_NE(game, nullptr);
    Updates(400);

    // A solved stage turns the target to the next colour.
    int stages = 0;
    int target = game->GetRules().GetTarget();
    for (int step = 0; step < 400 && TopIs(TMinigameWheels2D::kClassName) && !game->IsWon(); ++step)
    {
        stages += game->GetRules().GetTarget() != target ? 1 : 0;
        target = game->GetRules().GetTarget();
        const std::vector<int> next = game->NextWheelsToClick();
        if (game->GetRules().IsSolved() || next.empty())
        {
            Updates(100);
            continue;
        }
        const Plox::Widget& wheel = *game->GetWheelButtons().at(std::size_t(next.front()))->GetButton();
        const Plox::TPoint<int> at = wheel.GetScreenPos();
        ClickAt(at.mX + wheel.mWidth / 2, at.mY + wheel.mHeight / 2);
        Updates(70);
    }
    ASSERT_TRUE(game->IsWon());
    stages += game->GetRules().GetTarget() != target ? 1 : 0;
    ASSERT_TRUE(UpdateUntil(
        [this, &location] { return TopIs(TLocationK::kClassName) && location->IsSceneReady(); }, 1000));
    Updates(100);
    ASSERT_TRUE(location->mbWheelsGameWon);

    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    std::vector<std::string> eyes;
    for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
        if (picture.name.find("CAT_EYES") != std::string::npos)
        {
            const ScreenLayout::PictureName* written = ScreenLayout::FindName(names, picture.name);
            ASSERT_NE(written, nullptr) << picture.name;
            eyes.push_back(written->words);
        }
    EXPECT_EQ(eyes.size(), 3u) << "the win lights every eye";
    for (std::string words : eyes)
    {
        SCOPED_TRACE(words);
        for (char& letter : words)
            letter = char(std::tolower(static_cast<unsigned char>(letter)));
        EXPECT_NE(words.find("won"), std::string::npos) << "each eye says what was won";
        for (const char letter : words)
            if (std::isdigit(static_cast<unsigned char>(letter)))
            {
                EXPECT_LE(letter - '0', stages) << "an eye names a stage past the " << stages << " played";
            }
    }
}

// The fire essence after the heads are turned (prepared: the win callback called, K2 entered
// without its cutscene): the way back closes, the explosion runs, and L follows 6 s later.
TEST_F(LocationKHallsTest, TheFireEssenceAfterTheHeadsClosesTheWayBackExplodesAndHandsOverToL)
{
    NextLocationStandIn standIn(*app);
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    boost::shared_ptr<Item> fire = TakeEssence(*location, 1, "FireEssence");
    ASSERT_TRUE(fire);
    EnterHallQuietly(*location, location->GetK3());
    location->mK3WheelsGameWon();
    location->SwitchSubScene(&location->GetK2());
    EXPECT_EQ(OnAltar(*location, fire), eUseSuccess);
    EXPECT_FALSE(location->GetHeldItem());
    EXPECT_FALSE(location->mpK2GotoK1->mbActive);
    EXPECT_FALSE(location->mpTargets[0]->mbActive || location->mpTargets[1]->mbActive);
    Updates(100);
    EXPECT_FALSE(ImageShown(*location->GetK2().mScene, "_root.Target")) << "the explosion has run";
    EXPECT_FALSE(ImageShown(*location->GetK3().mScene, "_root.Target")) << "in both halls";
    Updates(500);
    EXPECT_FALSE(location->IsLeaving());
    EXPECT_TRUE(UpdateUntil([this] { return TopIs(TLocationK::kNextLocation); }, 300)) << LogText();
}

// The first entry into K2 plays the halls' cutscene once; its end notes the kidnappers' trace,
// starts the lava and the later music; K1 stops the lava, K3 then starts it at once.
TEST_F(LocationKHallsTest, TheFirstEntryIntoAnInnerHallPlaysCutsceneEightOnce)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    location->mGoToK2();
    EXPECT_FALSE(location->mbCutscenePending);
    ASSERT_TRUE(UpdateUntil([this] { return dynamic_cast<Cutscene*>(app->GetTopScreen()) != nullptr; }, 50));
    EXPECT_EQ(location->LoopingCount(TLocationK::kLavaSound), 0) << "the lava waits for the cutscene's end";
    ASSERT_TRUE(UpdateUntil([&location] { return location->mbCutsceneSeen; }, 2000)) << LogText();
    EXPECT_EQ(location->GetMusicSet(), "TLocationK_2");
    EXPECT_EQ(location->LoopingCount(TLocationK::kLavaSound), 1);
    std::string where;
    std::string name;
    int kind = 0;
    ASSERT_TRUE(GetProfileHost()->GetNotebookInfo()->GetLastNote(where, name, kind));
    EXPECT_EQ(where, "K2");
    EXPECT_EQ(name, "K2_Kidnapers");
    EXPECT_EQ(kind, 2);

    location->mGoToK1();
    Updates(100);
    EXPECT_EQ(location->LoopingCount(TLocationK::kLavaSound), 0);
    location->mGoToK3();
    Updates(20);
    EXPECT_EQ(dynamic_cast<Cutscene*>(app->GetTopScreen()), nullptr) << "no second cutscene";
    EXPECT_EQ(location->LoopingCount(TLocationK::kLavaSound), 1);
    // The K3 altar's pointer is nudged on half a second after the entry.
    Updates(60);
    EXPECT_TRUE(location->mpK3AltarGamePtr->IsEnabled());
}

// The heads, targets and head decorations of both halls share one observation; the two gates
// share another (prepared: the handlers called as the objects' clicks call them).
TEST_F(LocationKHallsTest, TheInnerHallsShareTheHeadObservationAndTheGateObservation)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    EnterHallQuietly(*location, location->GetK3());
    const int start = profile->GetPoints();
    location->mK23TargetClick(*location->mpTargets[1]);
    EXPECT_TRUE(location->mbK2HeadObserved);
    EXPECT_EQ(Message(*location), TextIn(location->GetK2(), "Observation2"));
    Updates(300);
    const int noted = profile->GetPoints();
    EXPECT_GT(noted, start) << "the observation scores";
    location->ClearMessageState();
    location->mK23HeadDecoClick(*Find(location->GetK3(), "K3BigHead2"));
    EXPECT_EQ(Message(*location), TextIn(location->GetK2(), "Observation1"));
    location->SwitchSubScene(&location->GetK2());
    location->ClearMessageState();
    location->mK23HeadDecoClick(*Find(location->GetK2(), "K2HeadB"));
    EXPECT_EQ(Message(*location), TextIn(location->GetK2(), "Observation1"));
    Updates(300);
    EXPECT_EQ(profile->GetPoints(), noted) << "no second observation";

    location->ClearMessageState();
    location->mK23GateClick(*Find(location->GetK2(), "K2Gate"));
    EXPECT_TRUE(location->mbK2GateObserved);
    EXPECT_EQ(Message(*location), TextOf(*location, "K2_GATE_HINT1"));
    Updates(600);
    const int gateNoted = profile->GetPoints();
    EXPECT_GT(gateNoted, noted);
    location->SwitchSubScene(&location->GetK3());
    location->mK23GateClick(*Find(location->GetK3(), "K3Gate"));
    Updates(600);
    EXPECT_EQ(profile->GetPoints(), gateNoted) << "later gate clicks reveal nothing";
}

// Showing the location again runs its set-up again: one chain of each ambient kind stays.
TEST_F(LocationKHallsTest, ReShowsAndResumesKeepOneChainOfEachAmbientKind)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingLavaChains(), 1);
    EXPECT_EQ(location->PendingHandChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    ASSERT_TRUE(location->GetK1().mScene->IsLoaded());
    EXPECT_EQ(location->PendingLavaChains(), 1);
    EXPECT_EQ(location->PendingHandChains(), 1);
    EXPECT_EQ(location->GetHints().size(), 37u);
    // In K2 the chains keep going, still one of each.
    EnterHallQuietly(*location, location->GetK2());
    Updates(1200);
    EXPECT_EQ(location->PendingLavaChains(), 1);
    EXPECT_EQ(location->PendingHandChains(), 1);
}

// Each item where it does not belong: its message, no points, and it stays with the player.
TEST_F(LocationKHallsTest, ItemsWhereTheyDoNotBelongAreRefusedAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    struct Case
    {
        const char* item;
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"Machete", "K1Postument2", "MachetePedestalWarning"},
        {"Machete", "K1Painting3", "MachetePaintingsWarning"},
        {"Machete", "HumanDeco7", "MacheteDeco1Warning"},
        {"Machete", "Deco4", "MacheteDeco1Warning"},
        {"Machete", "K1Ornaments", "MacheteDeco1Warning"},
        {"Machete", "K1Gate", "DefaultCantUse"},
        {"HO_Bird", "K1Gate", "DefaultCantUse"},
        {"HO_Fish", "K1Pylon1", "DefaultCantUse"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.item) + " on " + c.target);
        location->ClearMessageState();
        const boost::shared_ptr<Item> item = Take(*location, c.item);
        ASSERT_TRUE(item);
        const int points = profile->GetPoints();
        EXPECT_TRUE(UseOn(*location, item, c.target));
        EXPECT_EQ(Message(*location), TextOf(*location, c.message));
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, c.item);
        location->CancelHeldItem();
        Updates(300);
        EXPECT_TRUE(Carried(*location, c.item));
    }
    EXPECT_EQ(location->miK1FiguresPlaced, 0);
    // Once the figures stand, the machete on the gate gets the gate's own warning.
    FinishFigures(*location);
    location->ClearMessageState();
    EXPECT_TRUE(UseOn(*location, Carried(*location, "Machete"), "K1Gate"));
    EXPECT_EQ(Message(*location), TextOf(*location, "MacheteGateWarning"));
}

// A balloon clip missing from the scene is logged and skipped.
TEST_F(LocationKHallsTest, AMissingBalloonIsSkipped)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    for (auto [hall, path] : {std::pair<Scene*, const char*>{location->GetK3().mScene.get(), "_root.Baloon"},
                              {location->GetK2().mScene.get(), "_root.Baloon1"}})
        hall->GetClipAs("_root")->RemoveChildClip(hall->GetClipAs(path));
    location->mShowBaloonK3(true);
    location->mShowBaloonK2(1, true);
    location->mShowBaloonK3(false);
    Updates(500);
    EXPECT_TRUE(Logged("_root.Baloon")) << LogText();
}

// --- resumed after a save inside a pending step ---

// Saved within the 2 s after an essence reached the altar: no essence exists, and the flag that
// would refuse every essence for good is cleared after the load. An essence still carried keeps it.
TEST_F(LocationKHallsTest, AnEssenceFlagWithoutAnEssenceIsClearedAfterALoad)
{
    boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    boost::shared_ptr<Item> water = TakeEssence(*location, 2, "WaterEssence");
    ASSERT_TRUE(water);
    EnterHallQuietly(*location, location->GetK2());
    ASSERT_EQ(OnAltar(*location, water), eUseFailure);
    ASSERT_TRUE(location->mbEssenceTaken);
    location->SaveProgress();
    app->PopScreen();
    location.reset();

    boost::shared_ptr<TLocationK> back = EnterK();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->mbK1FiguresDone);
    EXPECT_FALSE(back->mbEssenceTaken);
    EXPECT_TRUE(Logged("an essence is marked as taken but none exists")) << LogText();
    back->SwitchSubScene(&back->GetK1());
    ASSERT_TRUE(TakeEssence(*back, 3, "AirEssence")) << "K1 hands out essences again";
    Updates(250);
    EXPECT_TRUE(back->mbEssenceTaken) << "a clearing restored from the state frees nothing while it is out";
    back->SaveProgress();
    app->PopScreen();
    back.reset();

    const boost::shared_ptr<TLocationK> again = EnterK();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Carried(*again, "AirEssence"));
    EXPECT_TRUE(again->mbEssenceTaken) << "the essence is still out";
}

// Saved between the hit and the hand-over: the resumed location hands over to L by itself.
TEST_F(LocationKHallsTest, AResumeAfterTheHitHandsOverToL)
{
    NextLocationStandIn standIn(*app);
    boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    boost::shared_ptr<Item> fire = TakeEssence(*location, 1, "FireEssence");
    EnterHallQuietly(*location, location->GetK3());
    location->mK3WheelsGameWon();
    location->SwitchSubScene(&location->GetK2());
    ASSERT_EQ(OnAltar(*location, fire), eUseSuccess);
    location->SaveProgress();
    app->PopScreen();
    location.reset();

    const boost::shared_ptr<TLocationK> back = EnterK();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->mbHeadsRotated);
    EXPECT_FALSE(back->mpK2GotoK1->mbActive) << "the way back stays closed";
    EXPECT_TRUE(UpdateUntil([this] { return TopIs(TLocationK::kNextLocation); }, 300)) << LogText();
}

// Saved after the lightning ended: the set-up's hum is stopped again, and the music of the later
// part plays when the cutscene was seen.
TEST_F(LocationKHallsTest, AResumeAfterTheLightningIsSilentAndAfterTheCutsceneHasTheLaterMusic)
{
    boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    FinishFigures(*location);
    location->mbCutscenePending = false;
    location->mK2K3CutscenFinished();
    location->SaveProgress();
    app->PopScreen();
    location.reset();

    const boost::shared_ptr<TLocationK> back = EnterK();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->mbK1FiguresDone);
    EXPECT_EQ(back->LoopingCount(TLocationK::kHumSound), 0);
    EXPECT_FALSE(ImageShown(*back->GetK1().mScene, "_root.Lightning"));
    EXPECT_EQ(back->GetMusicSet(), "TLocationK_2");
    back->mGoToK2();
    Updates(20);
    EXPECT_EQ(dynamic_cast<Cutscene*>(app->GetTopScreen()), nullptr);
}

} // namespace LocationKTest
