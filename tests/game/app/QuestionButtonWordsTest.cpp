// The buttons of the questions a player is asked and the in-game menu's exit, as the real
// application draws them: each carries words saying what it does, written on the button, and its
// picture shows no name of its own under them (a name such as "MM_OK_SIGN" tells a player nothing).
#include "framework/base/ImageLib.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    std::wstring words;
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

    // Each button's words are drawn with their box on the button, and no picture drawn on the
    // button shows a name.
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
            for (const ScreenLayout::TextBox& text : screen.texts)
            {
                const int middleX = text.box.mX + text.box.mWidth / 2;
                const int middleY = text.box.mY + text.box.mHeight / 2;
                if (middleX < area.mX || middleX >= area.mX + area.mWidth || middleY < area.mY ||
                    middleY >= area.mY + area.mHeight)
                    continue;
                seen += ScreenLayout::Describe(text) + "\n";
                if (text.text == entry.words)
                    found = found || LightPixels(*frame, text.box) > 0;
            }
            EXPECT_TRUE(found) << "the button does not show words saying what it does; texts on it:\n" << seen;
            for (const Plox::DrawnPicture& picture : screen.pictures)
            {
                // The button's face: a picture that lies on the button's area (what lies under
                // the question's frame reaches beyond it).
                const Plox::TRect<float>& d = picture.bounds;
                constexpr float kSlack = 2.0f;
                if (d.mX < float(area.mX) - kSlack || d.mY < float(area.mY) - kSlack ||
                    d.mX + d.mWidth > float(area.mX + area.mWidth) + kSlack ||
                    d.mY + d.mHeight > float(area.mY + area.mHeight) + kSlack)
                    continue;
                // The mouse pointer carries its own name wherever it goes.
                if (picture.name.find("CURSOR") != std::string::npos)
                    continue;
                std::string key = picture.name;
                for (char& c : key)
                    c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
                for (const auto& [file, name] : names)
                    if (key.size() >= file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0)
                    {
                        EXPECT_TRUE(name.lines.empty()) << picture.name << " shows its name under the words";
                    }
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
    ExpectWordsOnButtons("03b-main-menu-name-entry-signs", {{"the disabled OK", Menu()->GetNameOkButton().get(), L"OK"},
                          {"the disabled cancel", Menu()->GetNameCancelButton().get(), L"Cancel"}});
    Type("Ann");
    Play(0.5f);
    ASSERT_TRUE(Menu()->GetNameOkButton()->IsVisible()) << "a typed name enables OK";
    ExpectWordsOnButtons("03c-main-menu-name-typed", {{"the enabled OK", Menu()->GetNameOkButton().get(), L"OK"}});
}

TEST_F(QuestionButtonWordsTest, TheQuestionsAnswersAndTheMenusExitSayWhatTheyDo)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    PressKey(27);
    Play(0.5f);
    ASSERT_TRUE(Menu()->IsQuitQuestionShown());
    ExpectWordsOnButtons("52-main-menu-quit-question", {{"the quit question's yes", Menu()->GetQuitYesButton().get(), L"Yes"},
                          {"the quit question's no", Menu()->GetQuitNoButton().get(), L"No"}});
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
    ExpectWordsOnButtons("53-in-game-menu", {{"the in-game menu's exit", hud->GetExitButton().get(), L"Exit to main menu"}});
    ClickWidget(*hud->GetExitButton());
    Play(0.5f);
    ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";
    ExpectWordsOnButtons("54-in-game-menu-leave-question", {{"the leave question's yes", hud->GetYesButton().get(), L"Yes"},
                          {"the leave question's no", hud->GetNoButton().get(), L"No"}});
}

} // namespace QuestionButtonWords
