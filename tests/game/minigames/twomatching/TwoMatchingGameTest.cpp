// The two-matching board on its screen: which two elements make a pair, what a selection, a second
// click on it, a mismatch and a pair do, how elements are laid out and sized, and where the board
// starts when levels were done before.
#include "tests/game/minigames/twomatching/TwoMatchingTestSupport.h"

#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"

#include <cmath>

namespace
{
using TwoMatchingTest::ElementY;
using TwoMatchingTest::TwoMatchingFixture;

class TwoMatchingGameTest : public TwoMatchingFixture
{
protected:
    static bool Glows(const TwoMatchingGame::Elem& elem)
    {
        // An element without a clip counts as not glowing.
        return elem.clip && elem.clip->FindChildByPath("Glow") != nullptr;
    }
    // The child of the element's clip of that name.
    static boost::shared_ptr<Clip> Part(const TwoMatchingGame::Elem& elem, const std::string& name)
    {
        // Gives null when there is no such child or it is not a clip. The element itself must have
        // a clip, and callers that use the result directly rely on the part being there.
        return boost::dynamic_pointer_cast<Clip>(elem.clip->FindChildByPath(name));
    }
};

TEST(TwoMatchingPairTest, ThePairWithTheLowestIndicesIsFound)
{
    // The indices count only where a pair is expected. In C, D, A, B, B, A the pair is 2 and 5,
    // not the adjacent 3 and 4, because the lower first index decides. Names that differ only in
    // case do not match.
    const struct
    {
        std::vector<std::string> pictures;
        bool found;
        int first;
        int second;
    } cases[] = {
        {{}, false, 0, 0},
        {{"A"}, false, 0, 0},
        {{"A", "B", "C"}, false, 0, 0},
        {{"A", "B", "A"}, true, 0, 2},
        {{"C", "D", "A", "B", "B", "A"}, true, 2, 5},
        {{"A", "A", "A"}, true, 0, 1},
        {{"fish", "FISH", "Fish"}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The search needs nothing but the picture names, so the elements are built without clips
        // or buttons.
        TwoMatchingGame::Level level;
        for (const std::string& picture : c.pictures)
            level.elems.push_back(TwoMatchingGame::Elem{0.0f, 0.0f, 0.0f, 1.0f, picture, {}, {}});
        // Starting from -1 shows that a found pair really writes both indices, since 0 is a valid
        // result.
        int first = -1;
        int second = -1;
        ASSERT_EQ(TwoMatchingGame::FindPairIn(level, first, second), c.found) << c.pictures.size();
        if (c.found)
        {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
        }
    }
}

TEST_F(TwoMatchingGameTest, ASecondClickOnTheSelectedElementDeselectsItSilently)
{
    WriteLevels("One", {{"FISH_A", "FISH_B", "FISH_A"}});
    auto& stats = ListenToEverything();
    const auto game = Launch("One");
    // Launching already reports the level shown; dropping it leaves only what the clicks cause.
    stats.events.clear();
    ClickElement(*game, 1);
    EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), 1);
    EXPECT_TRUE(Glows(Element(*game, 1)));
    EXPECT_GT(game->GetBoard()->GetGlowCommandCount(), 0u);
    EXPECT_EQ(Played("SND_COMMON_ROCK_OK"), 1);
    // The tests run about 100 updates to the second, so the selection outlives 3 s without a
    // click.
    Updates(300);
    ClickElement(*game, 1);
    EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), -1);
    EXPECT_FALSE(Glows(Element(*game, 1)));
    EXPECT_EQ(game->GetBoard()->GetGlowCommandCount(), 0u) << "the pulse stops";
    // The count is still the 1 from selecting; deselecting adds nothing.
    EXPECT_EQ(Played("SND_COMMON_ROCK_OK"), 1) << "no sound";
    EXPECT_TRUE(stats.events.empty()) << "no comparison was made";
}

TEST_F(TwoMatchingGameTest, AWrongPairWobblesBothAndDropsTheSelection)
{
    WriteLevels("One", {{"FISH_A", "FISH_B", "FISH_A"}});
    auto& stats = ListenToEverything();
    const auto game = Launch("One");
    stats.events.clear();
    ClickElement(*game, 0);
    ClickElement(*game, 1);
    // The second click ends the selection even though it did not match, so neither element is held
    // for a next comparison.
    EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), -1);
    EXPECT_FALSE(Glows(Element(*game, 0)));
    EXPECT_FALSE(Glows(Element(*game, 1))) << "the wrong pick never glows";
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_BAD_MATCH"), 1);
    EXPECT_EQ(stats.events, std::vector<std::string>{"wrong move"});
    EXPECT_EQ(profile->GetPoints(), 0);
    // Both swing out to 15 degrees and are back at their angle when the wobble is over.
    Updates(5);
    for (int i : {0, 1})
        EXPECT_NEAR(std::fabs(Element(*game, i).clip->GetRotationDegrees()), 15.0f, 1.0f) << i;
    // Together with the 5 updates above this is 0.85 s after the wrong pair.
    Updates(80);
    for (int i : {0, 1})
        EXPECT_NEAR(Element(*game, i).clip->GetRotationDegrees(), 0.0f, 0.5f) << i;
    // The level is still open: the pair clears it.
    ClickElement(*game, 2);
    // The wrong pair left nothing selected, so the click on 2 began a new selection and this one
    // completes it.
    ClickElement(*game, 0);
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"), 1);
}

TEST_F(TwoMatchingGameTest, APairClosesTheLevelAndItsCopyFadesIntoTheSlot)
{
    // Any two of three equal pictures make a pair; the first click decides which glows.
    WriteLevels("One", {{"FISH_A", "FISH_A", "FISH_A"}, {"FISH_B", "FISH_B"}});
    const auto game = Launch("One");
    ClickElement(*game, 2);
    ClickElement(*game, 0);
    EXPECT_TRUE(Glows(Element(*game, 2)));
    EXPECT_TRUE(Glows(Element(*game, 0)));
    EXPECT_FALSE(Glows(Element(*game, 1)));
    for (int i = 0; i < 3; ++i)
    {
        // The pair takes the buttons of the whole level out of the widget manager, the unpicked
        // element's too, so no further click can reach the level while the pair flies.
        const auto& button = Element(*game, i).button;
        EXPECT_EQ(button->GetParent(), nullptr) << i;
        EXPECT_TRUE(button->IsDisabled()) << i;
        EXPECT_FALSE(button->IsVisible()) << i;
    }
    // The flight ends on the slot; the copy fades in from 1.7 s.
    EXPECT_EQ(SlotCopies(*game, 1), 0);
    // 1.75 s after the pair, just past the start of the fade: the copy exists in the slot but is
    // not yet checked for its alpha.
    Updates(175);
    ASSERT_EQ(SlotCopies(*game, 1), 1);
    // Now 2.05 s after the pair, when the flight has ended and the copy is fully opaque.
    Updates(30);
    const auto slot = game->GetOwnScene()->GetClipAs("_root.Slot1");
    const Plox::PloxVector2 at = Element(*game, 0).clip->GetAbsolutePosition();
    EXPECT_NEAR(at.x, slot->GetAbsolutePosition().x, 1.0f);
    EXPECT_NEAR(at.y, slot->GetAbsolutePosition().y, 1.0f);
    EXPECT_NEAR(std::fabs(Element(*game, 0).clip->GetScale().x), 0.5f, 0.02f) << "shrunk to half";
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_END_LEVEL"), 1);
    // The slot clips of the test scene have no children of their own, so child 0 is the copy.
    const auto copy = boost::dynamic_pointer_cast<Clip>(slot->GetChild(0));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetFader());
    EXPECT_NEAR(copy->GetFader()->GetAlpha(), 1.0f, 0.001f);
    const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(
        boost::dynamic_pointer_cast<Clip>(copy->FindChildByPath("ElemImage"))->GetContent());
    ASSERT_TRUE(picture);
    // Compared by address: the copy shows the very image that the screen's resources hold under
    // that name.
    EXPECT_EQ(picture->GetImage(), stack.images.at("FISH_A"));
    // The next level comes 3 s after the dust, without the old glow pulsing on.
    Updates(300);
    // 175 + 30 + 300 = 505 updates have passed since the pair: about 2 s to the dust and 3 s of
    // waiting after it.
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);
    EXPECT_EQ(game->GetBoard()->GetGlowCommandCount(), 0u);
}

TEST_F(TwoMatchingGameTest, ElementsAreSizedByTheirPictureAndTurnedOnesDrawnSmaller)
{
    Write("properties/MinigameInstances/TwoMatchingLevels/Shapes.xml",
          "<?xml version=\"1.0\"?><scene name=\"Shapes\"><root><clip name=\"Board\"><clip transx=\"100\" "
          "transy=\"50\">"
          "<ImageEx name=\"plain\" Path=\"FISH_A\" transx=\"20\" transy=\"30\"/>"
          "<ImageEx name=\"mirrored\" Path=\"FISH_A\" bFlipH=\"1\" transy=\"100\"/>"
          "<ImageEx name=\"turned\" Path=\"FISH_B\" rotate=\"30\" transy=\"200\"/>"
          "<ImageEx name=\"tilted\" Path=\"FISH_B\" rotate=\"15\" scale=\"2\" transy=\"300\"/>"
          "</clip></clip></root></scene>\n");
    const auto game = Launch("Shapes");
    const auto& plain = Element(*game, 0);
    // The hit area is nine tenths of the picture: 100 x 40 gives 90 x 36.
    EXPECT_EQ(plain.button->mWidth, 90);
    EXPECT_EQ(plain.button->mHeight, 36);
    const Plox::PloxVector2 at = plain.clip->GetAbsolutePosition();
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.y, 80.0f);
    // The button's position is its left edge, so half the width is added to reach the centre: 75 +
    // 45 = 120.
    EXPECT_FLOAT_EQ(plain.button->mX + float(plain.button->mWidth) * 0.5f, 120.0f)
        << "the button follows the clip";

    const auto& mirrored = Element(*game, 1);
    // Mirroring is a negative horizontal scale, but the button's width stays positive.
    EXPECT_EQ(mirrored.button->mWidth, 90);
    EXPECT_FLOAT_EQ(mirrored.clip->GetSignedScale().x, -1.0f);
    EXPECT_FLOAT_EQ(mirrored.clip->GetSignedScale().y, 1.0f);

    EXPECT_NEAR(Part(Element(*game, 2), "ElemImage")->GetScale().x, 0.8f, 0.001f)
        << "turned more than 20 degrees";
    // Turned as the level scene turns it.
    Plox::TTransform turned;
    // The expected angle goes through the same transform class, so the test does not depend on how
    // that class signs or wraps its angles.
    turned.RotateDegrees(30.0f);
    EXPECT_NEAR(Part(Element(*game, 2), "ElemImage")->GetRotationDegrees(), turned.GetRotationDegrees(),
                0.01f);
    // 15 degrees is within the limit, so the picture is not reduced. The element's own scale of 2
    // does not show on this part either, which stays at 1.
    EXPECT_NEAR(Part(Element(*game, 3), "ElemImage")->GetScale().x, 1.0f, 0.001f);
    // 100 * 2 * 0.9 = 180.
    EXPECT_EQ(Element(*game, 3).button->mWidth, 180) << "twice the size";
    // The two mirrored or scaled copies of one picture still make a pair.
    ClickElement(*game, 1);
    ClickElement(*game, 0);
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"), 1);
}

TEST_F(TwoMatchingGameTest, AnUnknownPictureGivesAnElementWithoutPictureOrHitArea)
{
    // The scene reader knows the picture, the resources do not.
    services.AddPicture("GHOST", 50, 50, 0xFF000000u).mName = "GHOST";
    WriteLevels("One", {{"GHOST", "FISH_A", "FISH_A"}});
    // Emptied here so that the line looked for below comes from launching the screen.
    log.clear();
    const auto game = Launch("One");
    const auto& ghost = Element(*game, 0);
    EXPECT_EQ(ghost.picture, "GHOST");
    // With no image to measure, the button has no area and a click cannot land on it, yet the
    // element keeps its index and the ones after it do not shift.
    EXPECT_EQ(ghost.button->mWidth, 0);
    EXPECT_EQ(ghost.button->mHeight, 0);
    const auto image =
        boost::dynamic_pointer_cast<Plox::TImageExRenderable>(Part(ghost, "ElemImage")->GetContent());
    // The picture part is still built; only its image is null.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetImage(), nullptr);
    EXPECT_TRUE(Logged("GHOST"));
    EXPECT_EQ(Element(*game, 1).button->mWidth, 90) << "the others are as usual";
}

TEST_F(TwoMatchingGameTest, StartingAtALaterLevelFillsTheSlotsOfTheLevelsBefore)
{
    // Level 0 has no element: its slot stays empty.
    WriteLevels("Three", {{}, {"FISH_A", "FISH_A"}, {"FISH_B", "FISH_C", "FISH_B"}});
    // The progress variable is the instance's name followed by the class name. A value of 2 means
    // that levels 0 and 1 are done and level 2 is to be shown.
    profile->SetVarInt("ThreeTwoMatchingMinigame", 2);
    const auto game = Launch("Three");
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 2u);
    ASSERT_TRUE(game->GetBoard()->GetShownLevel());
    EXPECT_EQ(game->GetBoard()->GetShownLevel()->elems.size(), 3u);
    // Slots count from 1 and levels from 0: Slot1 belongs to the empty level 0, Slot2 to level 1,
    // and Slot3 to the level still being played.
    EXPECT_EQ(SlotCopies(*game, 1), 0);
    EXPECT_EQ(SlotCopies(*game, 2), 1);
    EXPECT_EQ(SlotCopies(*game, 3), 0);
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_END_LEVEL"), 0) << "put there without sound";
}

TEST_F(TwoMatchingGameTest, TheHintCirclesTheLowestPair)
{
    // The stack keeps only a pointer to this prototype, so it has to live as long as a hint can be
    // asked for.
    PFX::pfxParticleSystem prototype(true);
    prototype.SetResourceName(TakeUseGamesBase::GetMinigameHintParticleName());
    stack.particles[TakeUseGamesBase::GetMinigameHintParticleName()] = &prototype;
    // Elements 2 and 5 are the first equal pictures; 3 and 4 match too.
    WriteLevels("Six", {{"FISH_C", "FISH_D", "FISH_A", "FISH_B", "FISH_B", "FISH_A"}, {"FISH_E"}});
    const auto game = Launch("Six");
    // Collects the heights of the clips directly under the root that hold particles. The height
    // alone tells the elements apart, as they share one x and lie 60 apart.
    const auto particlesAt = [&game]
    {
        std::vector<float> ys;
        const auto& root = game->GetOwnScene()->GetRoot();
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (const auto clip = boost::dynamic_pointer_cast<Clip>(root->GetChild(i)))
                if (boost::dynamic_pointer_cast<Plox::TParticleControler>(clip->GetContent()))
                    ys.push_back(clip->GetPosition().y);
        return ys;
    };
    ASSERT_TRUE(game->HasHint());
    // Elements 2 and 5 lie at 100 + 60 * 2 = 220 and 100 + 60 * 5 = 400.
    EXPECT_EQ(particlesAt(), (std::vector<float>{ElementY(2), ElementY(5)}));

    // While the pair flies, the hint still shows it; the next level has no pair.
    ClickElement(*game, 3);
    // The player may take 3 and 4 although the hint points at 2 and 5: any equal pair closes the
    // level.
    ClickElement(*game, 4);
    EXPECT_TRUE(game->HasHint());
    // 5.2 s, a little more than the flight and the wait before the next level need.
    Updates(520);
    ASSERT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);
    // The single FISH_E of the last level has no partner, so there is nothing to hint at.
    EXPECT_FALSE(game->HasHint());
}
} // namespace
