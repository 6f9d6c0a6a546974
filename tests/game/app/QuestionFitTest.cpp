// The questions a player is asked, as the real application shows them: the main menu's quit
// question (Escape) and the in-game menu's question to leave for the main menu (Escape, Exit).
// The question's text, wrapped as it is drawn, lies inside the frame drawn under it.
#include "framework/graphics/Image.h"
#include "framework/graphics/TRect.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace QuestionFit
{

// Where a scene element is drawn: its picture centred on its clip's place.
Plox::TRect<float> Around(const Plox::PloxVector2& middle, float width, float height)
{
    return {middle.x - width / 2.0f, middle.y - height / 2.0f, width, height};
}

std::string Describe(const Plox::TRect<float>& box)
{
    return "(" + std::to_string(box.mX) + ", " + std::to_string(box.mY) + ") " + std::to_string(box.mWidth) +
           " x " + std::to_string(box.mHeight);
}

class QuestionFitTest : public Story::StoryPlayer
{
protected:
    // The question's text and the frame under it, where they are drawn.
    static void ExpectTextInsideFrame(Scene& scene, const std::string& textPath, const std::string& framePath)
    {
        const auto textClip = scene.GetClipAs(textPath);
        const auto text = scene.FindContentAs<Plox::TRenderableString>(textPath);
        const auto frameClip = scene.GetClipAs(framePath);
        const auto frame = scene.FindContentAs<Plox::TImageRenderable>(framePath);
        ASSERT_TRUE(textClip && text && text->GetImage()) << textPath;
        ASSERT_TRUE(frameClip && frame && frame->GetImage()) << framePath;
        Plox::PloxVector2 at = textClip->GetAbsolutePosition();
        at.x += float(text->GetOffsetX());
        at.y += float(text->GetOffsetY());
        const Plox::TRect<float> drawnText =
            Around(at, float(text->GetImage()->GetWidth()), float(text->GetImage()->GetHeight()));
        const Plox::Image& picture = *frame->GetImage();
        const Plox::TRect<float> drawnFrame =
            Around(frameClip->GetAbsolutePosition(), float(picture.GetWidth()), float(picture.GetHeight()));
        const std::string where = Describe(drawnText) + " in " + Describe(drawnFrame);
        EXPECT_GE(drawnText.mX, drawnFrame.mX) << where;
        EXPECT_LE(drawnText.mX + drawnText.mWidth, drawnFrame.mX + drawnFrame.mWidth) << where;
        EXPECT_GE(drawnText.mY, drawnFrame.mY) << where;
        EXPECT_LE(drawnText.mY + drawnText.mHeight, drawnFrame.mY + drawnFrame.mHeight) << where;
    }
};

TEST_F(QuestionFitTest, TheQuitQuestionAndTheInGameMenusQuestionFitTheirFrames)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    PressKey(27);
    Play(0.5f);
    ASSERT_TRUE(Menu()->IsQuitQuestionShown());
    ExpectTextInsideFrame(*Menu()->GetMenuScene(), "_root.YESNO.question", "_root.YESNO.picture");
    ClickWidget(*Menu()->GetQuitNoButton());
    Play(0.5f);

    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TLocationA") && Top()->IsSceneReady(); }, 60.0f))
        << "the camp did not come: " << StackNames();
    Play(1.0f);
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.3f);
    ClickWidget(*hud->GetExitButton());
    Play(0.5f);
    ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";
    ExpectTextInsideFrame(*hud->GetHudScene(), "_root.YESNO.question", "_root.YESNO.frame");
}

} // namespace QuestionFit
