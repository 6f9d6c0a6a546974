// The story's cutscenes and the credits on the sample data, played in the running program as a
// location pushes them (with the location's pictures in) and as a player opens the credits from the
// main menu: in the middle of every part the screen shows each picture the part names (a picture
// that fades in stays only as long as its file says), every such picture's name can be read whole,
// every text of the part is drawn in words a player reads (roles and names in the credits, no ids)
// in letters of a readable size, and the part shows more than full-screen backgrounds (a plain
// background tells a player nothing). The screens of cutscenes 7 and 10 and of the credits are
// saved beside the others (scripts/screens).
#include "framework/base/StringHelpers.h"
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "game/screens/Cutscene.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidgetSpawner.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <sstream>

namespace
{

struct CutsceneCase
{
    const char* file;
    // The resource group its pictures come with: the group of the location that plays it.
    const char* group;
    // Saved as a screen of its own, at its first part.
    const char* screen;
};

const CutsceneCase kStoryCutscenes[] = {
    {"properties\\Cutscenes\\Cutscene1.xml", "CampGame", nullptr},
    {"properties\\Cutscenes\\Cutscene2.xml", "EntranceGame", nullptr},
    {"properties\\Cutscenes\\Cutscene3.xml", "MacroDGame", nullptr},
    {"properties\\Cutscenes\\Cutscene4.xml", "MacroEGame", nullptr},
    {"properties\\Cutscenes\\Cutscene5.xml", "DungeonGame", nullptr},
    {"properties\\Cutscenes\\Cutscene6.xml", "MacroHGame", nullptr},
    {"properties\\Cutscenes\\Cutscene7.xml", "MacroIGame", "35-cutscene-7"},
    {"properties\\Cutscenes\\Cutscene8.xml", "MacroKGame", nullptr},
    {"properties\\Cutscenes\\Cutscene9.xml", "MacroLGame", nullptr},
    {"properties\\Cutscenes\\Cutscene10.xml", "MacroLGame", "36-cutscene-10"},
};

// The pictures a part names, clips' contents included (focus marks are never drawn).
void CollectPictures(const CutsceneFrame& frame, std::vector<const CutsceneFrameImage*>& pictures)
{
    for (const auto& element : frame.mFrames)
    {
        if (const auto* picture = dynamic_cast<const CutsceneFrameImage*>(element.get());
            picture && !picture->mbFocus)
            pictures.push_back(picture);
        if (const auto* clip = dynamic_cast<const CutsceneClip*>(element.get()))
            CollectPictures(*clip, pictures);
    }
}

bool NameHas(const std::string& file, const std::string& id)
{
    return Plox::StringToUpper(file).find(id) != std::string::npos;
}

// What a player reads as words: lower-case letters and no underscore (an id is upper case with
// underscores).
bool IsWords(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return std::iswlower(c) != 0; }) &&
           text.find(L'_') == std::wstring::npos;
}

std::filesystem::path ScreensFolder()
{
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    return std::filesystem::path(binary != nullptr ? binary : ".") / "screens";
}

void SaveScreen(GameApp& app, const std::string& name)
{
    const std::string shot = app.TakeScreenshot();
    ASSERT_FALSE(shot.empty());
    std::filesystem::create_directories(ScreensFolder());
    std::filesystem::copy_file(shot, ScreensFolder() / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(shot);
}

// The cutscene's part as the screen shows it now.
void CheckShownPart(GameApp& app, const Cutscene& cutscene, std::size_t index)
{
    SCOPED_TRACE("part " + std::to_string(index + 1));
    const CutsceneFrame& part = cutscene.GetParts()[index];
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(app);
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(app);

    std::vector<const CutsceneFrameImage*> pictures;
    CollectPictures(part, pictures);
    for (const CutsceneFrameImage* picture : pictures)
    {
        const std::string id = Plox::WideToNarrow(picture->msName);
        ASSERT_TRUE(picture->mImage && picture->mImage->GetImage() != nullptr)
            << id << " is not a picture of the sample data";
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                [&id](const Plox::DrawnPicture& at) { return NameHas(at.name, id); }))
            << id << " is not drawn";
    }
    for (const std::string& fault : ScreenLayout::NameFaults(drawn, names))
        ADD_FAILURE() << fault;
    for (const auto& text : part.mTexts)
    {
        const std::wstring words = text->mText ? text->mText->GetText() : std::wstring();
        const auto shown =
            std::find_if(texts.begin(), texts.end(),
                         [&words](const ScreenLayout::TextBox& at) { return at.text == words; });
        ASSERT_NE(shown, texts.end()) << Plox::WideToNarrow(words) << " is not drawn";
        EXPECT_TRUE(IsWords(words)) << Plox::WideToNarrow(words) << " is no words";
        EXPECT_GE(shown->box.mHeight, 12) << Plox::WideToNarrow(words) << " is too small to read";
    }
    // More than backgrounds: a picture smaller than the screen (the skip button aside), or a text.
    const bool figure =
        std::any_of(drawn.begin(), drawn.end(),
                    [](const Plox::DrawnPicture& at)
                    {
                        return !NameHas(at.name, "CUTSCENE_SKIP") &&
                               (at.destination.mWidth < 1000.0f || at.destination.mHeight < 700.0f);
                    });
    EXPECT_TRUE(figure || !part.mTexts.empty()) << "the part shows only a plain background";
}

// Each story cutscene pushed as its location pushes it, with the location's group in.
class CutsceneScreensTest : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources({});
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());
        OverlayScreenFactory::Install();
        TMenuWidgetSpawner::Install(&app->GetMenuHost());
    }
    void TearDown() override
    {
        Plox::WaitForGroupLoader();
        if (app)
            while (app->GetTopScreen() != nullptr)
                app->RemoveScreen(app->GetTopScreen());
        SampleDataApp::TearDown();
    }

    // Plays until the cutscene shows its part `index` and then half that part's time.
    bool PlayToMiddleOf(const Cutscene& cutscene, std::size_t index)
    {
        for (int i = 0; i < 3000 && cutscene.GetCurrentPart() != int(index); ++i)
            Updates(1);
        if (cutscene.GetCurrentPart() != int(index))
            return false;
        Updates(int(cutscene.GetParts()[index].mfTime * 50.0f));
        return app->GetTopScreen() == &cutscene;
    }
};

TEST_F(CutsceneScreensTest, EveryPartOfTheStorysCutscenesShowsWhatItsFileNames)
{
    for (const CutsceneCase& scene : kStoryCutscenes)
    {
        SCOPED_TRACE(scene.file);
        ASSERT_TRUE(app->GetResourceManager()->LoadGroup(scene.group))
            << scene.group << ": " << app->GetResourceManager()->GetErrorText();
        const boost::shared_ptr<Cutscene> cutscene(new Cutscene(*app, scene.file));
        cutscene->SetFading(true);
        app->PushScreen(cutscene);
        Updates(1);
        ASSERT_FALSE(app->IsShutdown());
        ASSERT_FALSE(cutscene->GetParts().empty()) << "the file has no parts";
        for (std::size_t index = 0; index < cutscene->GetParts().size(); ++index)
        {
            ASSERT_TRUE(PlayToMiddleOf(*cutscene, index)) << "part " << index + 1 << " did not come";
            CheckShownPart(*app, *cutscene, index);
            if (scene.screen != nullptr && index == 0)
                SaveScreen(*app, scene.screen);
        }
        app->RemoveScreen(cutscene.get());
    }
}

using CreditsFromTheMenuTest = GameAppTest::PlayerFixture;

// The credits as a player opens them with the main menu's button: each part shows a role and who
// filled it, in words, and the menu comes back at their end.
TEST_F(CreditsFromTheMenuTest, EachPartShowsARoleAndItsPeopleInWords)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Bar.button5");
    const auto credits = [this]
    {
        auto* cutscene = dynamic_cast<Cutscene*>(app->GetTopScreen());
        return cutscene != nullptr && cutscene->GetPath() == "properties\\Cutscenes\\Credits.xml" ? cutscene
                                                                                                  : nullptr;
    };
    ASSERT_TRUE(PlayUntil([&] { return credits() != nullptr; }, 5.0f)) << "the credits did not come";
    Cutscene& cutscene = *credits();
    ASSERT_GE(cutscene.GetParts().size(), 2u);
    for (std::size_t index = 0; index < cutscene.GetParts().size(); ++index)
    {
        ASSERT_TRUE(PlayUntil([&] { return cutscene.GetCurrentPart() == int(index); }, 10.0f));
        Play(cutscene.GetParts()[index].mfTime / 2.0f);
        ASSERT_EQ(credits(), &cutscene);
        EXPECT_GE(cutscene.GetParts()[index].mTexts.size(), 2u) << "a role and who filled it";
        CheckShownPart(*app, cutscene, index);
        if (index == 1)
            SaveScreen(*app, "37-credits");
    }
    EXPECT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 10.0f))
        << "the menu did not come back";
}

// Each part of the credits stays on the screen long enough to be read: its role is drawn for a few
// seconds at the least, and for longer the more words the part has (about three words a second).
TEST_F(CreditsFromTheMenuTest, EachPartStaysLongEnoughToBeRead)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Bar.button5");
    Cutscene* cutscene = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&]
        {
            cutscene = dynamic_cast<Cutscene*>(app->GetTopScreen());
            return cutscene != nullptr && cutscene->GetPath() == "properties\\Cutscenes\\Credits.xml";
        },
        5.0f))
        << "the credits did not come";
    ASSERT_TRUE(PlayUntil([&] { return cutscene->GetCurrentPart() == 0; }, 10.0f));
    ASSERT_GE(cutscene->GetParts().size(), 2u);
    struct Part
    {
        std::wstring role;
        int words = 0;
        float drawn = 0.0f;
    };
    std::vector<Part> parts;
    for (const auto& part : cutscene->GetParts())
    {
        ASSERT_FALSE(part.mTexts.empty());
        ASSERT_TRUE(part.mTexts.front()->mText);
        Part read{part.mTexts.front()->mText->GetText()};
        for (const auto& text : part.mTexts)
        {
            std::wistringstream words(text->mText ? text->mText->GetText() : std::wstring());
            for (std::wstring word; words >> word;)
                ++read.words;
        }
        parts.push_back(read);
    }
    constexpr float kStep = 0.25f;
    constexpr float kLongestRun = 180.0f;
    for (float played = 0.0f; played < kLongestRun && app->GetTopScreen() == cutscene; played += kStep)
    {
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
            for (Part& part : parts)
                if (text.text == part.role)
                    part.drawn += kStep;
        Play(kStep);
    }
    for (const Part& part : parts)
        EXPECT_GE(part.drawn, std::max(4.5f, float(part.words) / 3.0f))
            << testing::PrintToString(part.role) << " (" << part.words << " words) shows for " << part.drawn << " s";
}

} // namespace
