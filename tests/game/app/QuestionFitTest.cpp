// The questions a player is asked, as the real application shows them: the main menu's quit
// question (Escape) and the in-game menu's question to leave for the main menu (Escape, Exit).
// The question's text, wrapped as it is drawn, lies inside the frame drawn under it.
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace QuestionFit
{

// Where a scene element is drawn: its picture centred on its clip's place.
struct DrawnBox
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

std::ostream& operator<<(std::ostream& out, const DrawnBox& box)
{
    return out << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom << ")";
}

DrawnBox Around(const Plox::PloxVector2& middle, float width, float height)
{
    return {middle.x - width / 2.0f, middle.y - height / 2.0f, middle.x + width / 2.0f, middle.y + height / 2.0f};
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
        const DrawnBox drawnText =
            Around(at, float(text->GetImage()->GetWidth()), float(text->GetImage()->GetHeight()));
        const DrawnBox drawnFrame = Around(frameClip->GetAbsolutePosition(), float(frame->GetImage()->GetWidth()),
                                           float(frame->GetImage()->GetHeight()));
        EXPECT_GE(drawnText.left, drawnFrame.left) << drawnText << " in " << drawnFrame;
        EXPECT_LE(drawnText.right, drawnFrame.right) << drawnText << " in " << drawnFrame;
        EXPECT_GE(drawnText.top, drawnFrame.top) << drawnText << " in " << drawnFrame;
        EXPECT_LE(drawnText.bottom, drawnFrame.bottom) << drawnText << " in " << drawnFrame;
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
