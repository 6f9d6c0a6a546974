// The buttons of the questions a player is asked and the in-game menu's exit, as the real
// application draws them: each button's own picture carries the words of what it does (a name such
// as "MM_OK_SIGN" would tell a player nothing), and no other text lies over it.
#include "framework/base/ImageLib.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace QuestionButtonWords
{

struct ButtonCase
{
    const char* what;
    const Plox::Widget* button;
    std::string words;
};

class QuestionButtonWordsTest : public Story::StoryPlayer
{
protected:
    // The pixels of a box of the frame light enough to be letters: the faces of the buttons are
    // mid-toned, the words on them white; words something drawn later covers show none.
    static int LightPixels(const ImageLib::Image& frame, const Plox::TRect<int>& box)
    {
        int light = 0;
        for (int y = std::max(0, box.mY); y < std::min(frame.GetHeight(), box.mY + box.mHeight); ++y)
            for (int x = std::max(0, box.mX); x < std::min(frame.GetWidth(), box.mX + box.mWidth); ++x)
            {
                const std::uint32_t pixel = PixelAt(frame, x, y);
                if (((pixel >> 16) & 0xFFu) > 200 && ((pixel >> 8) & 0xFFu) > 200 && (pixel & 0xFFu) > 200)
                    ++light;
            }
        return light;
    }

    // Each button shows its picture on its area with the words written on it, whole, nothing drawn
    // later over them, and the letters light in the frame; no text lies over the button.
    // The frame is kept as `shot`.png beside the screens the layout test writes, to be looked at.
    void ExpectWordsOnButtons(const std::string& shot, const std::vector<ButtonCase>& cases)
    {
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_NE(frame, nullptr);
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        const std::filesystem::path screens = std::filesystem::path(binary != nullptr ? binary : ".") / "screens";
        std::filesystem::create_directories(screens);
        ImageLib::WritePNGImage((screens / (shot + ".png")).string(), *frame);
        static const ScreenLayout::NameList names =
            ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
        const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(App());
        for (const ButtonCase& entry : cases)
        {
            SCOPED_TRACE(entry.what);
            ASSERT_NE(entry.button, nullptr);
            const Plox::TRect<int> area = ClickAreaOf(*entry.button);
            std::string seen;
            bool found = false;
            for (int index = 0; index < int(screen.pictures.size()); ++index)
            {
                // The button's face: an upright picture that lies on the button's area.
                const Plox::DrawnPicture& picture = screen.pictures[std::size_t(index)];
                const Plox::TRect<float>& d = picture.bounds;
                constexpr float kSlack = 2.0f;
                if (picture.turned || d.mX < float(area.mX) - kSlack || d.mY < float(area.mY) - kSlack ||
                    d.mX + d.mWidth > float(area.mX + area.mWidth) + kSlack ||
                    d.mY + d.mHeight > float(area.mY + area.mHeight) + kSlack)
                    continue;
                const ScreenLayout::PictureName* name = ScreenLayout::FindName(names, picture.name);
                if (name == nullptr || picture.source.mWidth <= 0.0f || picture.source.mHeight <= 0.0f)
                    continue;
                seen += picture.name + ": \"" + name->words + "\"\n";
                if (name->words != entry.words || !name->whole || name->lines.empty())
                    continue;
                const float scaleX = picture.destination.mWidth / picture.source.mWidth;
                const float scaleY = picture.destination.mHeight / picture.source.mHeight;
                bool readable = true;
                for (const Plox::TRect<int>& line : name->lines)
                {
                    const Plox::TRect<int> box(
                        int(picture.destination.mX + (float(line.mX) - picture.source.mX) * scaleX),
                        int(picture.destination.mY + (float(line.mY) - picture.source.mY) * scaleY),
                        int(float(line.mWidth) * scaleX), int(float(line.mHeight) * scaleY));
                    const Plox::TPoint<float> middle(float(box.mX) + float(box.mWidth) / 2.0f,
                                                     float(box.mY) + float(box.mHeight) / 2.0f);
                    readable = readable && !ScreenLayout::CoveredLater(screen, index, middle, {"CURSOR"}) &&
                               LightPixels(*frame, box) > 0;
                }
                found = found || readable;
            }
            EXPECT_TRUE(found) << "the button's picture does not say what it does; pictures on it:\n" << seen;
            for (const ScreenLayout::TextBox& text : screen.texts)
            {
                const int middleX = text.box.mX + text.box.mWidth / 2;
                const int middleY = text.box.mY + text.box.mHeight / 2;
                EXPECT_FALSE(middleX >= area.mX && middleX < area.mX + area.mWidth && middleY >= area.mY &&
                             middleY < area.mY + area.mHeight)
                    << "a text lies over the button's words: " << ScreenLayout::Describe(text);
            }
        }
    }
};

TEST_F(QuestionButtonWordsTest, TheNameEntrysSignsSayWhatTheyDoDisabledAndEnabled)
{
    StartToMenu();
    ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsNameEntryOpen(); }, 5.0f))
        << "the name entry did not open";
    Play(0.5f);
    // No name yet and no player to go back to: both signs are disabled, and still say what they are.
    ASSERT_FALSE(Menu()->GetNameOkButton()->IsVisible());
    ExpectWordsOnButtons("03b-main-menu-name-entry-signs", {{"the disabled OK", Menu()->GetNameOkButton().get(), "OK"},
                          {"the disabled cancel", Menu()->GetNameCancelButton().get(), "Cancel"}});
    Type("Ann");
    Play(0.5f);
    ASSERT_TRUE(Menu()->GetNameOkButton()->IsVisible()) << "a typed name enables OK";
    ExpectWordsOnButtons("03c-main-menu-name-typed", {{"the enabled OK", Menu()->GetNameOkButton().get(), "OK"}});
}

TEST_F(QuestionButtonWordsTest, TheQuestionsAnswersAndTheMenusExitSayWhatTheyDo)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    PressKey(27);
    Play(0.5f);
    ASSERT_TRUE(Menu()->IsQuitQuestionShown());
    ExpectWordsOnButtons("52-main-menu-quit-question", {{"the quit question's yes", Menu()->GetQuitYesButton().get(), "OK"},
                          {"the quit question's no", Menu()->GetQuitNoButton().get(), "Cancel"}});
    ClickWidget(*Menu()->GetQuitNoButton());
    Play(0.5f);

    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TLocationA") && Top()->IsSceneReady(); }, 60.0f))
        << "the camp did not come: " << StackNames();
    Play(1.0f);
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.5f);
    ASSERT_TRUE(hud->IsVisible());
    ExpectWordsOnButtons("53-in-game-menu", {{"the in-game menu's exit", hud->GetExitButton().get(), "Exit"}});
    ClickWidget(*hud->GetExitButton());
    Play(0.5f);
    ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";
    ExpectWordsOnButtons("54-in-game-menu-leave-question", {{"the leave question's yes", hud->GetYesButton().get(), "OK"},
                          {"the leave question's no", hud->GetNoButton().get(), "Cancel"}});
}

TEST_F(QuestionButtonWordsTest, TheProfileChoosersAndTheOptionsSignsSayWhatTheyDo)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickWidget(*Menu()->GetChangeProfileButton());
    Play(1.0f);
    ChooseProfileWidget& chooser = *Menu()->GetChooser();
    ASSERT_TRUE(chooser.IsVisible()) << "the change-profile button did not open the chooser";
    ExpectWordsOnButtons("56-profile-chooser-signs", {{"the chooser's OK", chooser.GetOkButton().get(), "OK"},
                                                      {"the chooser's cancel", chooser.GetExitButton().get(), "Cancel"}});
    ClickWidget(*chooser.GetExitButton());
    Play(0.5f);
    ASSERT_FALSE(chooser.IsVisible()) << "the chooser's cancel did not close it";

    ClickMenuButton("_root.Menu.button2");
    Play(1.0f);
    SettingsDialog& options = *Menu()->GetSettingsDialog();
    ASSERT_TRUE(options.IsVisible()) << "the options button did not open the options";
    ExpectWordsOnButtons("57-options-exit", {{"the options' exit", options.GetExitButton().get(), "Exit"}});
}

} // namespace QuestionButtonWords
