// The cutscene player on a recording host: parts in time, skipping by click and by button,
// finishing with and without fading, read errors, frame timing, each part drawn on black (a frame
// is not cleared before the screens paint it), and one frame drawn into a memory image held to its
// checksum.
#include "CutsceneTestSupport.h"

#include "framework/base/Crc32.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransform.h"
#include "game/screens/Cutscene.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>

using namespace CutsceneTest;

namespace
{

class CutsceneTest : public CutsceneFixture
{
protected:
    // A cutscene of the file body, attached to the manager (unless told otherwise).
    Cutscene& Make(const std::string& body, bool attach = true, bool fading = true)
    {
        const std::string path = WriteCutscene("Scene7.xml", body);
        screen.reset(new Cutscene(&host, path, [this] { OnFinished(); }));
        screen->mSelf = screen;
        screen->SetFading(fading);
        screen->SetSkipSceneFile(skipScene.empty() ? dir.File("NoSkipScene.xml") : skipScene);
        if (attach)
            Attach(*screen);
        return *screen;
    }

    void OnFinished()
    {
        ++finished;
        removedAtFinish = host.removed.size();
    }

    // Updates until the seconds have passed on the screen's clock.
    void Seconds(float seconds) { Update(int(seconds * 100.0f + 0.5f)); }

    template <class T> boost::shared_ptr<T> FrameAs(std::size_t part, std::size_t index)
    {
        return boost::dynamic_pointer_cast<T>(screen->GetParts().at(part).mFrames.at(index));
    }

    boost::shared_ptr<Cutscene> screen;
    std::string skipScene;
    int finished = 0;
    std::size_t removedAtFinish = 0;
};

TEST_F(CutsceneTest, PartsFollowEachOtherAtTheirTimes)
{
    Cutscene& cutscene = Make("<frame time=\"0.5\"/><frame time=\"1\"/>");
    EXPECT_EQ(cutscene.GetCurrentPart(), 0);
    EXPECT_TRUE(cutscene.IsPlaying());
    EXPECT_EQ(host.musicSets, std::vector<std::string>{"Scene7"});
    Seconds(0.45f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 0);
    Seconds(0.1f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 1);
    Seconds(0.9f);
    EXPECT_EQ(finished, 0);
    // The last part stays on screen while the cutscene finishes.
    Seconds(0.1f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 1);
    EXPECT_FALSE(cutscene.IsPlaying());
}

TEST_F(CutsceneTest, ClickInsideASkipRangeJumpsToItsEnd)
{
    Cutscene& cutscene = Make("<frame time=\"2\"/><frame time=\"2\"/><frame time=\"5\"/>"
                              "<skipRanges><skipRange begTime=\"1\" endTime=\"3\"/>"
                              "<skipRange begTime=\"1\" endTime=\"9\"/></skipRanges>");
    Seconds(0.5f);
    cutscene.OnMouseUpAt(10, 10);
    EXPECT_EQ(cutscene.GetCurrentPart(), 0);
    EXPECT_NEAR(cutscene.GetTimerTime(Cutscene::kTimerName), 0.5f, 0.02f);

    Seconds(1.0f);
    cutscene.OnMouseUpAt(10, 10);
    // The first range in file order: the queue ran up to 3 s, through the change to part 2.
    EXPECT_FLOAT_EQ(cutscene.GetTimerTime(Cutscene::kTimerName), 3.0f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 1);
    // The jump is one step: part 2 started at its end, so it runs its full 2 s from there.
    Seconds(1.9f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 1);
    Seconds(0.2f);
    EXPECT_EQ(cutscene.GetCurrentPart(), 2);
}

TEST_F(CutsceneTest, FadingFinishCallsBackAfterTheFadeThenRemoves)
{
    Cutscene& cutscene = Make("<frame time=\"1\"/>");
    Seconds(1.02f);
    EXPECT_FALSE(cutscene.IsPlaying());
    Seconds(0.35f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(host.removed.empty());
    Seconds(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(removedAtFinish, 0u);
    EXPECT_EQ(host.removed, std::vector<Plox::Widget*>{&cutscene});
    Seconds(1.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(CutsceneTest, WithoutFadingTheCallbackDecidesAboutRemoval)
{
    Cutscene& cutscene = Make("<frame time=\"0.2\"/>", true, false);
    Seconds(0.25f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(host.removed.empty());
    Seconds(1.0f);
    EXPECT_TRUE(host.removed.empty());

    // Without a callback it removes itself at once.
    cutscene.SetFinishCallback({});
    cutscene.Start();
    Seconds(0.25f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(host.removed, std::vector<Plox::Widget*>{&cutscene});
}

TEST_F(CutsceneTest, HostedWithoutPushingPlaysThroughTickDelta)
{
    Cutscene& cutscene = Make("<frame time=\"0.3\"/>", false, false);
    ASSERT_TRUE(cutscene.LoadDefinitionOrWarn());
    cutscene.Start();
    for (int i = 0; i < 35; ++i)
        cutscene.TickDelta(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(host.musicSets.empty());
}

TEST_F(CutsceneTest, ReadErrorShowsOneMessageBoxAndFinishesAtOnce)
{
    for (const bool fading : {false, true})
    {
        SCOPED_TRACE(fading);
        host.boxes.clear();
        finished = 0;
        log.clear();
        Make("<frame><move/></frame>", true, fading);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Błąd parsowania xml 'Nieoczekiwana sekcja 'move''"), 1);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, L"Błąd parsowania xml");
        EXPECT_EQ(host.boxes[0].second, L"Błąd");
        EXPECT_TRUE(screen->GetParts().empty());
        EXPECT_EQ(screen->GetCurrentPart(), -1);
        Seconds(0.5f);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(host.boxes.size(), 1u);
        host.manager.DetachChild(screen.get());
    }
}

TEST_F(CutsceneTest, KeysDoNothing)
{
    Cutscene& cutscene = Make("<frame time=\"1\"/>");
    cutscene.OnKeyPressed(27);
    cutscene.OnKeyPressed('A');
    Seconds(0.5f);
    EXPECT_EQ(host.pops, 0);
    EXPECT_TRUE(cutscene.IsPlaying());
    // Exit itself fades, then pops the top screen.
    cutscene.Exit();
    Seconds(0.45f);
    EXPECT_EQ(host.pops, 1);
}

TEST_F(CutsceneTest, SkipButtonFinishesOnceAndHighlightsUnderTheMouse)
{
    skipScene = dir.Write("SceneCutscene.xml",
                          "<?xml version=\"1.0\"?>\n<scene name=\"Skip\">\n"
                          "  <root><clip name=\"Skip\" transx=\"900\" transy=\"700\">"
                          "<clip name=\"skipBtnPress\"/></clip></root>\n"
                          "  <variables><struct name=\"SkipDef\" Width=\"100\" Height=\"40\"/></variables>\n"
                          "</scene>\n");
    Cutscene& cutscene =
        Make("<frame time=\"10\"/><skipRanges><skipRange begTime=\"0\" endTime=\"5\"/></skipRanges>");
    ASSERT_TRUE(cutscene.GetSkipButton());
    Seconds(1.0f);
    const boost::shared_ptr<Clip> pressed = cutscene.GetSkipScene()->GetClipAs("_root.Skip.skipBtnPress");
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(pressed->IsVisible());
    host.manager.DispatchMouseMotion(940, 715);
    EXPECT_TRUE(pressed->IsVisible());
    host.manager.DispatchMouseMotion(600, 715);
    EXPECT_FALSE(pressed->IsVisible());

    host.manager.DispatchMouseMotion(940, 715);
    host.manager.DispatchMouseDown(940, 715, 1);
    host.manager.DispatchMouseUp(940, 715, 1);
    // The button's click is no skip-range click.
    EXPECT_NEAR(cutscene.GetTimerTime(Cutscene::kTimerName), 1.0f, 0.02f);
    EXPECT_FALSE(cutscene.IsPlaying());
    EXPECT_FALSE(cutscene.GetSkipButton()->mbActive);
    EXPECT_FALSE(pressed->IsVisible());
    host.manager.DispatchMouseDown(940, 715, 1);
    host.manager.DispatchMouseUp(940, 715, 1);
    Seconds(0.45f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(host.removed.size(), 1u);
}

TEST_F(CutsceneTest, ASkipSceneWithoutItsClipLeavesNoButtonInTheCorner)
{
    for (const char* body : {"<root><clip name=\"Other\"/></root>", ""})
    {
        SCOPED_TRACE(body);
        skipScene =
            dir.Write("SceneCutscene.xml",
                      std::string("<?xml version=\"1.0\"?>\n<scene name=\"Skip\">") + body + "</scene>\n");
        Cutscene& cutscene = Make("<frame time=\"10\"/>");
        EXPECT_EQ(cutscene.GetSkipScene()->mpGameBase, static_cast<SceneOwner*>(&cutscene));
        EXPECT_FALSE(cutscene.GetSkipButton());
        host.manager.DispatchMouseDown(5, 5, 1);
        host.manager.DispatchMouseUp(5, 5, 1);
        EXPECT_TRUE(cutscene.IsPlaying()) << "nothing in the corner finishes it";
    }
    EXPECT_TRUE(Logged("Spawnbutton: nie znalazlem klipu 'Skip'"));
}

TEST_F(CutsceneTest, TextsAndPicturesFadeOnTheirSchedule)
{
    services.AddPicture("IMAGE_P", 8, 8, 0xFF808080u);
    Make("<frame time=\"10\">"
         "<text sText=\"Hi\" time=\"3\" fadingTime=\"1\"/>"
         "<text sText=\"Stay\"/>"
         "<image name=\"IMAGE_P\"/>"
         "<image name=\"IMAGE_P\" delay=\"2\" time=\"1\"/>"
         "</frame>");
    const auto timed = FrameAs<CutsceneFrameText>(0, 0);
    const auto stay = FrameAs<CutsceneFrameText>(0, 1);
    const auto shown = FrameAs<CutsceneFrameImage>(0, 2);
    const auto late = FrameAs<CutsceneFrameImage>(0, 3);
    EXPECT_FLOAT_EQ(stay->mFader->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(shown->mFader->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(late->mFader->GetAlpha(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(timed->mFader->GetAlpha(), 0.5f, 0.03f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(timed->mFader->GetAlpha(), 1.0f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(late->mFader->GetAlpha(), 1.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(timed->mFader->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(late->mFader->GetAlpha(), 0.0f);
    // Fading out from 4 s to 5 s.
    Seconds(1.0f);
    EXPECT_NEAR(timed->mFader->GetAlpha(), 0.95f, 0.02f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(timed->mFader->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(stay->mFader->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(shown->mFader->GetAlpha(), 1.0f);
}

TEST_F(CutsceneTest, ZoomsTakeAbsoluteTargetsInFileOrderAndMovesRamp)
{
    Make("<frame time=\"10\"><clip>"
         "<zoom scale=\"2\" time=\"1\"/><zoom scale=\"1\" delay=\"2\" time=\"1\"/>"
         "<rotate angle=\"90\" time=\"0\" delay=\"0.5\"/>"
         "<move speedX=\"100\" time=\"1\" accelTime=\"1\" slowdownTime=\"1\"/>"
         "</clip></frame>");
    const auto clip = FrameAs<CutsceneClip>(0, 0);
    const boost::shared_ptr<Plox::TTransform> transform = clip->mTransform;
    Seconds(1.05f);
    EXPECT_NEAR(transform->GetSignedScale().x, 2.0f, 0.03f);
    // Speeding up over 1 s covers half the distance of a second at full speed; then 0.05 s at it.
    EXPECT_NEAR(transform->GetPosition().x, 55.0f, 2.0f);
    Seconds(2.05f);
    EXPECT_NEAR(transform->GetScale().x, 1.0f, 0.03f);
    // Full speed for 1 s, then slowing to rest over 1 s: 50 + 100 + 50.
    EXPECT_NEAR(transform->GetPosition().x, 200.0f, 3.0f);
    Seconds(1.0f);
    EXPECT_NEAR(transform->GetPosition().x, 200.0f, 3.0f);
}

TEST_F(CutsceneTest, LoopingSoundStartsAfterItsDelayAndStopsAfterItsTime)
{
    host.soundIds["SOUND_WIND"] = 5;
    Make("<frame time=\"0.1\"><sound id=\"SOUND_WIND\" looping=\"true\" delay=\"0.2\" time=\"0.5\"/>"
         "<sound id=\"SOUND_NONE\" delay=\"0\"/></frame><frame time=\"5\"/>");
    Seconds(0.15f);
    EXPECT_TRUE(host.played.empty());
    // Its start is no part command: it survives the change of part.
    Seconds(0.1f);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].id, 5);
    EXPECT_TRUE(host.played[0].looped);
    EXPECT_FALSE(host.sounds[0]->released);
    Seconds(0.55f);
    EXPECT_TRUE(host.sounds[0]->released);
}

TEST_F(CutsceneTest, FrameDrawnIntoAMemoryImageMatchesItsChecksum)
{
    services.AddPicture("IMAGE_SKY", 200, 100, 0xFF2050A0u);
    services.AddPicture("IMAGE_SUN", 40, 40, 0xFFE0C020u);
    Cutscene& cutscene =
        Make("<frame time=\"5\">"
             "<image name=\"IMAGE_SKY\" align=\"left\" valign=\"top\" positionX=\"100\" positionY=\"80\"/>"
             "<clip transx=\"600\" transy=\"300\">"
             "<image name=\"IMAGE_SUN\" positionX=\"50\" positionY=\"0\" scale=\"1.5\" rotate=\"30\"/>"
             "<rotate angle=\"90\" time=\"1\"/></clip>"
             "<text sText=\"Long ago\" positionX=\"200\" positionY=\"150\" wordWrap=\"100\" "
             "darkBackground=\"true\" color=\"0xFFFFE080\"/>"
             "</frame>");
    Seconds(0.5f);
    Plox::MemoryImage frame;
    frame.Create(1024, 768);
    Plox::Graphics g(&frame);
    // A grey ground: the cutscene covers it with its black.
    g.SetColor(Plox::Color(96, 96, 96, 255));
    g.FillRect(0, 0, 1024, 768);
    cutscene.Paint(&g);

    const std::uint32_t* bits = frame.GetBits();
    // The sky's top-left corner is at (100, 80), black around it; the text's dark box lies on the
    // sky under (200, 150).
    EXPECT_EQ(bits[std::size_t(90) * 1024 + 130] & 0xFFFFFF, 0x1F4F9Eu);
    EXPECT_EQ(bits[std::size_t(70) * 1024 + 130] & 0xFFFFFF, 0u);
    EXPECT_EQ(bits[std::size_t(90) * 1024 + 90] & 0xFFFFFF, 0u);
    // Half-dark box (fully shown text: alpha 127) spanning the 100-pixel text image plus 4.
    EXPECT_EQ(bits[std::size_t(150) * 1024 + 148] & 0xFFFFFF, 0x0F274Fu);
    EXPECT_EQ(bits[std::size_t(150) * 1024 + 144] & 0xFFFFFF, 0x1F4F9Eu);
    const std::uint32_t checksum =
        UpdateCRC32(std::size_t(1024) * 768 * 4, 0, reinterpret_cast<const std::uint8_t*>(bits));
    EXPECT_EQ(checksum, 0x10218A25u) << std::hex << checksum;
}

// A frame is not cleared before the screens paint it: what a part leaves uncovered must not show the
// part before it (the credits' texts overprinting each other) or what lay there before the cutscene.
TEST_F(CutsceneTest, EachPartIsDrawnOnBlackNotOverWhatWasThere)
{
    Cutscene& cutscene =
        Make("<frame time=\"1\"><text sText=\"First\" positionX=\"200\" positionY=\"100\"/></frame>"
             "<frame time=\"1\"><text sText=\"Second\" positionX=\"800\" positionY=\"600\"/></frame>");
    Plox::MemoryImage frame;
    frame.Create(1024, 768);
    Plox::Graphics g(&frame);
    g.SetColor(Plox::Color(255, 255, 255, 255));
    g.FillRect(0, 0, 1024, 768);
    const auto inked = [&frame](int x0, int y0)
    {
        int count = 0;
        for (int y = y0 - 20; y < y0 + 20; ++y)
            for (int x = x0 - 60; x < x0 + 60; ++x)
                count += (frame.GetBits()[std::size_t(y) * 1024 + std::size_t(x)] & 0xFFFFFF) != 0;
        return count;
    };
    Seconds(0.5f);
    cutscene.Paint(&g);
    EXPECT_EQ(frame.GetBits()[std::size_t(10) * 1024 + 10] & 0xFFFFFF, 0u) << "the ground shows through";
    EXPECT_GT(inked(200, 100), 0) << "the first part's text is not drawn";
    Seconds(1.0f);
    ASSERT_EQ(cutscene.GetCurrentPart(), 1);
    cutscene.Paint(&g);
    EXPECT_EQ(inked(200, 100), 0) << "the first part's text stays under the second part";
    EXPECT_GT(inked(800, 600), 0);
}

} // namespace
