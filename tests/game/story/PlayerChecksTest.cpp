// The story player's own checks, each shown a fault planted in a location it plays (D1 of a new
// player: ways out with pictures of their own and arrows laid on them; G's dungeon): a way out whose
// picture is not drawn while its arrow still is, a picture or an arrow that hangs half off the click
// area, a thing that shows nothing but words, a green thing that takes no click, a thing to click
// drawn as scenery, a thing that takes a click where nothing of it is drawn, a tutorial's arrow over the name of what it points at (also
// once it settles there) or a word written on it, or dipping into its message as it bobs, a
// picture left stale in the presented frame, a text shown as
// its id, a run that left no log, and a run whose frames the repaint check never saw. Each must make
// the player fail, naming the fault.
#include "framework/archive/ArchiveFile.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/widgets/Widget.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/Hint.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/G/TLocationG.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/RepaintCheck.h"
#include "tests/game/story/StoryPlayer.h"
#include "tests/support/CaughtFailures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PlayerChecks
{

using PloxTest::AllOf;
using PloxTest::AnyHas;
using PloxTest::FailuresOf;

// A widget that fills itself with a colour of its own; once stale, the colour changes at every
// paint, as a look that changes after its part of the frame was painted does: the window then keeps
// pixels a repaint of the same frame does not paint.
class Swatch : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        ++paints;
        g->SetColor(stale && paints % 2 == 0 ? Plox::Color(0, 255, 255) : Plox::Color(255, 0, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }

    bool stale = false;
    int paints = 0;
};

// A widget that takes clicks and shows nothing but words, written in the hint font.
class WordsOnly : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->SetFont(GetHintFont());
        g->SetColor(Plox::Color(255, 255, 255));
        g->DrawString(L"Only words", 4, mHeight / 2);
    }
};

// A widget that shows a sample picture where it lies, as a thing of a scene shows it; it takes no
// clicks.
class PictureShown : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        if (picture != nullptr)
            g->PaintImage(picture, 0, 0);
    }

    Plox::Image* picture = nullptr;
};

// A sample picture that slides into its place, 2 pixels a step on each axis at every update once
// it is let go, as a board drops into place.
class PictureSliding : public PictureShown
{
public:
    void Tick() override
    {
        PictureShown::Tick();
        if (!sliding)
            return;
        const auto step = [](float from, float to) { return from + std::clamp(to - from, -2.0f, 2.0f); };
        MoveTo(step(float(mX), float(toX)), step(float(mY), float(toY)));
    }

    bool sliding = false;
    int toX = 0;
    int toY = 0;
};

// A sample picture with words written over it, centred at a point of the picture; the widget
// reaches as far round the picture as the words do.
class PictureWithWords : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->PaintImage(picture, pictureX, pictureY);
        Plox::Font* font = GetHintFont();
        g->SetFont(font);
        g->SetColor(Plox::Color(255, 255, 255));
        g->DrawString(words, pictureX + middleX - font->StringWidth(words) / 2,
                      pictureY + middleY - font->GetHeight() / 2 + font->GetAscent());
    }

    Plox::Image* picture = nullptr;
    int pictureX = 0;
    int pictureY = 0;
    std::wstring words;
    int middleX = 0;
    int middleY = 0;
};

class PlayerChecksTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        mStandInE = std::make_unique<Story::LocationStandIn>(*app, "TLocationE");
    }
    // A fault planted for the end of the test (a text shown as its id, a log gone) must fail it
    // there, where every story test reads the log.
    void TearDown() override
    {
        if (mEndFailsWith.empty())
            StoryPlayer::TearDown();
        else
        {
            const std::vector<std::string> failures = FailuresOf([this] { StoryPlayer::TearDown(); });
            EXPECT_TRUE(AnyHas(failures, mEndFailsWith))
                << "the end of the test did not fail on \"" << mEndFailsWith << "\"; it failed on:" << AllOf(failures);
        }
        mStandInE.reset();
    }

    // D1 as a new player meets it, its picture faded in.
    void EnterD1()
    {
        StartToMenu();
        CreateFirstPlayer("Dora");
        ASSERT_TRUE(EnterLocationFromFactory("TLocationD"));
        Story::WaitForFadeIn(*this);
        Story::CloseLocationMessages(*this);
        ASSERT_TRUE(Object("D1GotoD2")) << "D1 is not shown";
    }
    // G's dungeon as a new player meets it, its picture faded in.
    void EnterG1()
    {
        StartToMenu();
        CreateFirstPlayer("Gina");
        ASSERT_TRUE(EnterLocationFromFactory("TLocationG"));
        Story::WaitForFadeIn(*this);
        Story::CloseLocationMessages(*this);
        const auto* g = dynamic_cast<TLocationG*>(Location());
        ASSERT_TRUE(g != nullptr && Location()->GetActiveSubGame() == &const_cast<TLocationG*>(g)->GetG1())
            << "the dungeon is not shown";
    }
    // The thing of the sub-scene shown that draws the sample picture `stem` (its file's name in
    // lower case, without its folders and ending) as its own.
    boost::shared_ptr<ActiveObject> ThingDrawnWith(const std::string& stem)
    {
        for (const boost::shared_ptr<ActiveObject>& object : Location()->GetActiveSubGame()->mActiveObjects)
            if (object)
                for (const std::string& file : GameAppTest::OwnPicturesOf(*object))
                    if (GameAppTest::PictureStem(file) == stem)
                        return object;
        return {};
    }
    // The picture the clip, or the first clip in it that shows one, shows: swapped for `image`;
    // the picture it showed before, null when no clip of it shows one.
    static Plox::Image* SwapPicture(const boost::shared_ptr<Clip>& clip, Plox::Image* image)
    {
        if (!clip)
            return nullptr;
        if (const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent()))
        {
            Plox::Image* before = picture->GetImage();
            picture->SetImage(image);
            return before;
        }
        if (const auto plain = boost::dynamic_pointer_cast<Plox::TImageRenderable>(clip->GetContent()))
        {
            Plox::Image* before = plain->GetImage();
            plain->SetImage(image);
            return before;
        }
        for (int i = 0; i < clip->GetChildCount(); ++i)
            if (Plox::Image* before = SwapPicture(boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)), image))
                return before;
        return nullptr;
    }
    Scene& SceneShown() { return *Location()->GetActiveSubGame()->mScene; }
    // The HUD's compass picture, which the tests show on D1 by widgets of their own.
    Plox::Image* Compass() { return Location()->GetHost()->FindImage("IMAGE_GUI_COMPASS"); }
    // A widget of the test laid over D1 at (x, y), `width` x `height`, taking no clicks.
    void LayOver(Plox::Widget& widget, float x, float y, int width, int height)
    {
        widget.mX = x;
        widget.mY = y;
        widget.mWidth = width;
        widget.mHeight = height;
        widget.mMouseVisible = false;
        app->GetWidgetManager()->InsertChild(&widget);
    }
    // The player waits for the tutorial's message and looks at it and its arrow once the arrow has
    // faded in (a look before it is drawn is taken again later, as before the player's next click).
    void LookAtTheTutorial(const std::wstring& words)
    {
        ASSERT_TRUE(WaitForText(words, 2.0f));
        Play(0.5f);
        ExpectPointingPicturesClearOfMessage();
    }
    // The failures of a look at a planted tutorial; the tutorial's message and arrow are hidden
    // after it, and the widget laid over D1 taken away.
    std::vector<std::string> FailuresOfTheLook(Plox::Widget& laid, const std::function<void()>& look)
    {
        const std::vector<std::string> failures = FailuresOf(look);
        Location()->HideHints();
        app->GetWidgetManager()->DetachChild(&laid);
        return failures;
    }

    std::unique_ptr<Story::LocationStandIn> mStandInE;
    // What the end of the test must fail on; empty: nothing planted for it.
    std::string mEndFailsWith;
};

// Where the player looks for the way to D2 (WhereToClickThing: the look a click starts with), with
// a fault planted in what is drawn for it and put back after.
TEST_F(PlayerChecksTest, AWayOutThatIsNotDrawnWholeWhereItTakesClicksFailsItsClick)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    const boost::shared_ptr<Clip> arrow = SceneShown().GetClipAs("_root.ArrowD2");
    ASSERT_TRUE(arrow);
    const boost::shared_ptr<Clip> own = Object("D1GotoD2")->GetClip();
    ASSERT_TRUE(own);
    const Plox::PloxVector2 ownAt = own->GetPosition();
    const Plox::PloxVector2 arrowAt = arrow->GetPosition();
    struct Plant
    {
        const char* what;
        std::function<void()> plant;
        const char* failure;
    };
    const Plant plants[] = {
        // Its own picture gone: the arrow laid on it is no picture of its own.
        {"its picture hidden", [&] { own->SetVisible(false); }, "nothing visible is drawn over its click area"},
        // The lower half of its picture below the click area.
        {"its picture half below its click area", [&] { own->SetPosition(ownAt.x, ownAt.y + 80.0f); }, "takes no click at"},
        // The arrow hangs half below it.
        {"its arrow half below it", [&] { arrow->SetPosition(arrowAt.x, arrowAt.y + 30.0f); }, "laid on it"},
    };
    for (const Plant& plant : plants)
    {
        SCOPED_TRACE(plant.what);
        plant.plant();
        Play(0.2f);
        const std::vector<std::string> failures = FailuresOf(
            [this]
            {
                const boost::shared_ptr<ActiveObject> way = Object("D1GotoD2");
                WhereToClickThing(*way, "D1GotoD2");
            });
        EXPECT_TRUE(AnyHas(failures, plant.failure)) << "failures:" << AllOf(failures);
        own->SetVisible(true);
        own->SetPosition(ownAt.x, ownAt.y);
        arrow->SetPosition(arrowAt.x, arrowAt.y);
        Play(0.2f);
        EXPECT_TRUE(FailuresOf([this] { WhereToClickThing(*Object("D1GotoD2"), "D1GotoD2"); }).empty())
            << "put back, the way out still fails";
    }
}

// A thing without pictures of its own that shows only words where it takes clicks: words are no
// picture a player takes for a thing, so the look finds nothing drawn for it.
TEST_F(PlayerChecksTest, AThingThatShowsOnlyWordsFailsItsClick)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    WordsOnly words;
    words.mX = 420;
    words.mY = 30;
    words.mWidth = 160;
    words.mHeight = 40;
    app->GetWidgetManager()->InsertChild(&words);
    Play(0.2f);
    ClickTarget target;
    target.name = "the planted words";
    const std::vector<std::string> failures = FailuresOf([&] { WhereToClick(words, target); });
    app->GetWidgetManager()->DetachChild(&words);
    EXPECT_TRUE(AnyHas(failures, "the planted words: nothing visible is drawn over its click area"))
        << "failures:" << AllOf(failures);
}

// A painting of G's dungeon, drawn green as a thing to click, switched off for the whole visit: a
// player clicks it in vain at every look. The looks before clicks find it taking no click; the
// visit fails once the player has left, naming the picture.
TEST_F(PlayerChecksTest, AGreenThingThatTakesNoClickWhileThePlayerIsInGFailsTheVisit)
{
    EnterG1();
    ASSERT_FALSE(HasFatalFailure());
    const boost::shared_ptr<ActiveObject> painting = ThingDrawnWith("image_sample_g_painting1");
    ASSERT_TRUE(painting && painting->mbActive);
    painting->mbActive = false;
    Play(0.2f);
    const std::vector<std::string> failures = FailuresOf(
        [this]
        {
            LookAtTheClickableThings();
            EndTheVisit();
        });
    painting->mbActive = true;
    EXPECT_TRUE(AnyHas(failures, "IMAGE_SAMPLE_G_PAINTING1.png is drawn as a thing to click at (") &&
                AnyHas(failures, "switched off, and at no time while the player was there"))
        << "failures:" << AllOf(failures);
    // Switched on again, the painting is a new state of the things: looked at again, it answers.
    const std::vector<std::string> after = FailuresOf(
        [this]
        {
            LookAtTheClickableThings();
            EndTheVisit();
        });
    EXPECT_FALSE(AnyHas(after, "PAINTING1")) << "switched on again, the painting still fails:" << AllOf(after);
}

// A liana of G's dungeon, which the story has the player cut with the machete, drawn with a picture
// of scenery (a lamp of the dungeon's) instead of its green one: a thing the player must click that
// does not show as one. Its click fails, naming the picture.
TEST_F(PlayerChecksTest, AThingToClickInGDrawnAsSceneryFailsItsClick)
{
    EnterG1();
    ASSERT_FALSE(HasFatalFailure());
    const boost::shared_ptr<ActiveObject> liana = ThingDrawnWith("image_sample_g_liana1");
    ASSERT_TRUE(liana);
    Plox::Image* lamp = Location()->GetHost()->FindImage("IMAGE_DUNGEON_LAMP_L");
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(GameAppTest::KindOfDrawn(lamp->mName), "scenery");
    Plox::Image* own = SwapPicture(liana->GetClip(), lamp);
    ASSERT_NE(own, nullptr);
    Play(0.2f);
    const std::vector<std::string> failures = FailuresOf([&] { WhereToClickThing(*liana, "Liana 1"); });
    SwapPicture(liana->GetClip(), own);
    EXPECT_TRUE(AnyHas(failures, "Liana 1 must be clicked, and it is clicked where") &&
                AnyHas(failures, "IMAGE_DUNGEON_LAMP_L.png is drawn as scenery, not as a thing to click"))
        << "failures:" << AllOf(failures);
}

// A thing planted over G's stone face that takes clicks, draws nothing and says nothing: it
// swallows the clicks on what lies under it. The look before a click finds it.
TEST_F(PlayerChecksTest, AThingThatTakesAClickOverGsStoneFaceWhereNothingOfItIsDrawnFailsTheLook)
{
    EnterG1();
    ASSERT_FALSE(HasFatalFailure());
    // An empty clip of its own, as a scene gives an area, in the middle of the face.
    const boost::shared_ptr<Scene> scene = Location()->GetActiveSubGame()->mScene;
    const boost::shared_ptr<Clip> clip = Clip::CreateClip("Planted", scene);
    ASSERT_TRUE(clip && scene->GetRoot()->AttachChild(clip));
    clip->SetPosition(480.0f, 220.0f);
    const boost::shared_ptr<ActiveObject> planted =
        Location()->CreateSizedActiveObjectAt("_root", "Planted", 0, 0, 64, 48, L"", {});
    ASSERT_TRUE(planted && planted->GetButton());
    Play(0.2f);
    const std::vector<std::string> failures = FailuresOf([this] { LookAtTheClickableThings(); });
    planted->mbActive = false;
    EXPECT_TRUE(AnyHas(failures, "Planted takes a click at (") &&
                AnyHas(failures, "where nothing is drawn, and says nothing"))
        << "failures:" << AllOf(failures);
}

// A tutorial's arrow whose tip lies on the name written on the thing it points at: the thing is the
// HUD's compass picture, shown on D1 by a widget of the test, and the arrow aims near its bottom
// right corner, so that it comes from the screen's middle, above on the left, and its tip stops on
// the name across the compass's middle. The player's look at the message fails, naming the name.
TEST_F(PlayerChecksTest, ATutorialArrowOverTheNameOfWhatItPointsAtFailsTheLookAtItsMessage)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    PictureShown compass;
    compass.picture = Compass();
    ASSERT_NE(compass.picture, nullptr);
    LayOver(compass, 600.0f, 400.0f, compass.picture->GetWidth(), compass.picture->GetHeight());
    Play(0.2f);
    const std::wstring words = L"Planted: the compass is here.";
    Location()->ShowTutorialMessageAt(words, float(compass.mX + compass.mWidth - 4),
                                      float(compass.mY + compass.mHeight - 4), {}, false, true);
    const std::vector<std::string> failures = FailuresOfTheLook(compass, [&] { LookAtTheTutorial(words); });
    EXPECT_TRUE(AnyHas(failures, "the arrow (as it bobs) lies over the name \"Compass\""))
        << "failures:" << AllOf(failures);
}

// The compass of the test above drops into the place where the arrow's tip stops on its name: it
// starts with the point the arrow aims at in its top left corner, the arrow clear of it up and left,
// and slides down and right into place. Looked at while it slides, the name lies clear of the
// arrow; the look waits until what the arrow points at lies still, and fails on the name it left
// under the arrow.
TEST_F(PlayerChecksTest, ANameThatSettlesUnderATutorialArrowFailsTheLookAtItsMessage)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    PictureSliding compass;
    compass.picture = Compass();
    ASSERT_NE(compass.picture, nullptr);
    compass.toX = 600;
    compass.toY = 400;
    const float targetX = float(compass.toX + compass.picture->GetWidth() - 4);
    const float targetY = float(compass.toY + compass.picture->GetHeight() - 4);
    LayOver(compass, targetX - 6.0f, targetY - 6.0f, compass.picture->GetWidth(), compass.picture->GetHeight());
    const std::wstring words = L"Planted: the compass drops in.";
    Location()->ShowTutorialMessageAt(words, targetX, targetY, {}, false, true);
    // The arrow and the message fade in; no look is taken meanwhile.
    Play(0.5f);
    const PointingHint& arrow = *Location()->GetPointerArrow();
    const std::vector<ScreenLayout::ArrowAim> aims = {
        {{arrow.GetAnchorX(), arrow.GetAnchorY()}, {arrow.GetTargetX(), arrow.GetTargetY()}}};
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    EXPECT_TRUE(ScreenLayout::ArrowFaults(ScreenLayout::DrawnPicturesAndTexts(*app), names, aims, words).empty())
        << "the arrow lies over the compass's name where it starts";
    compass.sliding = true;
    const std::vector<std::string> failures =
        FailuresOfTheLook(compass, [this] { ExpectPointingPicturesClearOfMessage(); });
    EXPECT_EQ(compass.mX, float(compass.toX)) << "the look did not wait for the compass to settle";
    EXPECT_TRUE(AnyHas(failures, "the arrow (as it bobs) lies over the name \"Compass\""))
        << "failures:" << AllOf(failures);
}

// A word written on what a tutorial's arrow points at, under the arrow, that is also a word of the
// message: written there, it is the thing's word, not a line of the message (which stands in the
// message's box at the top), and the look fails on it. The arrow aims into the compass's top left
// corner, coming from up and left clear of the name across its middle, and the word is written on
// that corner.
TEST_F(PlayerChecksTest, AWordOfTheMessageWrittenUnderTheArrowOnWhatItPointsAtFailsTheLook)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    PictureWithWords compass;
    compass.picture = Compass();
    ASSERT_NE(compass.picture, nullptr);
    compass.words = L"compass";
    compass.middleX = 1;
    compass.middleY = 1;
    // The compass at (600, 420); the widget reaches 60 pixels left of it and 30 above, where the word
    // comes.
    compass.pictureX = 60;
    compass.pictureY = 30;
    LayOver(compass, 540.0f, 390.0f, compass.pictureX + compass.picture->GetWidth(),
            compass.pictureY + compass.picture->GetHeight());
    Play(0.2f);
    const std::wstring words = L"Planted: the compass is here.";
    Location()->ShowTutorialMessageAt(words, 610.0f, 430.0f, {}, false, true);
    const std::vector<std::string> failures = FailuresOfTheLook(compass, [&] { LookAtTheTutorial(words); });
    EXPECT_TRUE(AnyHas(failures, "the arrow (as it bobs) lies over the words \"compass\""))
        << "failures:" << AllOf(failures);
    EXPECT_FALSE(AnyHas(failures, "the name")) << "the arrow lies over the compass's name:" << AllOf(failures);
}

// Pixels in the window that a repaint of the frame does not paint (stale ones): the repaint check
// holds the presented picture against a whole repaint and fails.
TEST_F(PlayerChecksTest, APictureLeftStaleInThePresentedFrameFailsTheRun)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    Swatch swatch;
    swatch.mX = 400;
    swatch.mY = 40;
    swatch.mWidth = 60;
    swatch.mHeight = 40;
    swatch.mMouseVisible = false;
    app->GetWidgetManager()->InsertChild(&swatch);
    Play(0.5f);
    swatch.stale = true;
    const std::vector<std::string> failures = FailuresOf([this] { Play(1.0f); });
    app->GetWidgetManager()->DetachChild(&swatch);
    EXPECT_TRUE(AnyHas(failures, "the presented frame differs from a whole repaint")) << "failures:" << AllOf(failures);
}

// A tutorial's arrow whose frame and picture of the mouse lie over a line of its message: the wait
// for the message (WaitForText, as every story step waits for one) fails, naming the picture and
// the line. With its frame beside the message, the same wait passes.
TEST_F(PlayerChecksTest, ATutorialArrowLaidOverItsMessageFailsTheWaitForIt)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    TakeUseGamesBase& d1 = *Location();
    ASSERT_TRUE(d1.GetPointerArrow()) << "no tutorial arrow";
    const std::wstring text = L"Planted tutorial words under the arrow's frame.";
    // Pointing low on the left: the frame stands well below the message at the top.
    const float targetX = 300.0f;
    const float targetY = 500.0f;
    d1.ShowTutorialMessageAt(text, targetX, targetY, {}, false, true);
    Play(1.0f);
    ASSERT_TRUE(ScreenLayout::AnyNameHas(ScreenLayout::DrawnPictureNames(*app), "IMAGE_GUI_POINTING_FRAME"))
        << "the arrow's frame is not drawn";
    std::vector<std::string> failures = FailuresOf([&] { EXPECT_TRUE(WaitForText(text, 5.0f)); });
    EXPECT_TRUE(failures.empty()) << "the frame beside the message fails:" << AllOf(failures);
    // The frame moved onto the middle of the message's box, faded in there.
    const Plox::TRect<float> box = d1.GetHintRect();
    d1.GetPointerArrow()->Show(box.mX + box.mWidth / 2.0f, box.mY + box.mHeight / 2.0f, targetX, targetY, 3600.0f,
                               true);
    Play(1.0f);
    failures = FailuresOf([&] { EXPECT_TRUE(WaitForText(text, 5.0f)); });
    EXPECT_TRUE(AnyHas(failures, "the tutorial's message: ") && AnyHas(failures, "IMAGE_GUI_POINTING_FRAME") &&
                AnyHas(failures, " lies over the line \"Planted"))
        << "failures:" << AllOf(failures);
    d1.HideHints();
}

// A tutorial's arrow that dips into the first line of its message only at the far end of its bob:
// it aims above the middle of the screen's top, as the memo board's reset step aims, so the message
// goes 100 pixels down under the point and the arrow comes up through its box from below. Waited
// for when the arrow is at the near end of its bob, where the arrow drawn lies clear of the words,
// the message fails all the same. The arrow shows no plate here, which would lie over the words
// too.
TEST_F(PlayerChecksTest, ATutorialArrowThatDipsIntoItsMessageAsItBobsFailsTheWaitForIt)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    TakeUseGamesBase& d1 = *Location();
    const std::wstring text = L"Planted words the arrow dips into,\nand a second line.";
    d1.ShowTutorialMessageAt(text, 506.0f, 65.0f, {}, false, false);
    Play(0.5f);
    ASSERT_TRUE(PlayUntil([] { return std::sin(3.14f * Plox::GetGameTimeSeconds()) > 0.99f; }, 3.0f))
        << "the arrow never came to the near end of its bob";
    const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
    const std::vector<ScreenLayout::TextBox> lines = ScreenLayout::LinesOf(drawn.texts, text);
    ASSERT_EQ(lines.size(), 2u) << "the message's lines are not drawn";
    const auto arrow = std::find_if(drawn.pictures.begin(), drawn.pictures.end(), [](const Plox::DrawnPicture& picture)
                                    { return picture.name.find("IMAGE_ARROW.png") != std::string::npos; });
    ASSERT_NE(arrow, drawn.pictures.end()) << "the arrow is not drawn";
    for (const ScreenLayout::TextBox& line : lines)
        EXPECT_LE(arrow->bounds.mY + arrow->bounds.mHeight, float(line.box.mY))
            << "the arrow drawn at the near end of its bob already reaches down to " << ScreenLayout::Describe(line);
    const std::vector<std::string> failures = FailuresOf([&] { EXPECT_TRUE(WaitForText(text, 1.0f)); });
    d1.HideHints();
    EXPECT_TRUE(AnyHas(failures, "the tutorial's message: ") &&
                AnyHas(failures, "the arrow (as it bobs) lies over the line \"Planted words"))
        << "failures:" << AllOf(failures);
}

// A message whose words are an id: the log tells it, and the test fails at its end (TearDown).
TEST_F(PlayerChecksTest, ATextShownAsItsIdFailsTheTestAtItsEnd)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    const std::string planted = "PLANTED_MESSAGE_ID";
    mEndFailsWith = "Text shown as its id: " + planted;
    Location()->ShowMessage(std::wstring(planted.begin(), planted.end()), 3, 0.3f);
    Play(1.0f);
}

// The state class check's refusal written where no hand-over is (D1, played, loads a state file
// another location saved: a state lost or never restored): the log tells it as a fault, and the
// test fails at its end.
TEST_F(PlayerChecksTest, AStateOfAnotherLocationRefusedOutsideAHandOverFailsTheTestAtItsEnd)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    Play(0.5f);
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    ASSERT_TRUE(profile);
    std::string error;
    ASSERT_TRUE(Plox::SaveArchiveFile(LocationStateFilePath(profile->GetFileName()),
                                      [](Plox::BinaryOArchive& ar) { ar << std::string("TLocationE"); }, &error))
        << error;
    mEndFailsWith = "ERROR : próba załadowania stanu z 'TLocationE' do klasy 'TLocationD' !";
    Location()->RequestLoadState();
    Play(1.0f);
}

// A run that played and left no log: nothing its program wrote could be read, so the end fails
// instead of passing unread.
TEST_F(PlayerChecksTest, ARunThatLeftNoLogFailsTheTestAtItsEnd)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(std::filesystem::remove(LogPath()));
    mEndFailsWith = "no log at " + LogPath();
    Play(0.5f);
}

// Frames presented where the check cannot read them (the 3-D path, a manager painting elsewhere)
// are passed over; a run in which it held none against a whole repaint saw nothing and fails.
TEST_F(PlayerChecksTest, ARunWhoseFramesTheRepaintCheckNeverSawFails)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());
    Plox::WidgetManager& manager = *app->GetWidgetManager();
    Plox::Image* screen = manager.GetTargetImage();
    ASSERT_NE(screen, nullptr);
    // A fresh check while the manager paints into another image than the screen's.
    Plox::DDInterface& display = *app->GetDDInterface();
    Plox::SurfacePtr surface;
    ASSERT_EQ(display.CreateSurface(screen->GetWidth(), screen->GetHeight(), surface), Plox::ImageDisplay::kCreateOk);
    Plox::DDImage elsewhere(&display);
    elsewhere.AttachSurface(surface);
    manager.SetTargetImage(&elsewhere);
    Story::CheckRepaintsAgainstWholeRepaints(*app);
    Play(1.0f);
    const std::vector<std::string> failures = FailuresOf([this] { app->SetPresentWatcher({}); });
    manager.SetTargetImage(screen);
    EXPECT_TRUE(AnyHas(failures, "none was held against a whole repaint")) << "failures:" << AllOf(failures);
}

} // namespace PlayerChecks
