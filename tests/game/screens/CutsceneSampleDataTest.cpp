// The generated sample cutscenes: each reads without error and has parts, and the skip-button
// scene gives the player a working button.
#include "CutsceneTestSupport.h"

#include "framework/base/PakInterface.h"
#include "game/core/ActiveObject.h"
#include "game/screens/Cutscene.h"
#include "game/screens/CutsceneReader.h"

#include <cstdlib>
#include <filesystem>

using namespace CutsceneTest;

namespace
{

// Every font id is the block font.
class AnyFontServices : public TestSceneServices
{
public:
    Plox::Font* FindFont(const std::string&) override { return &font; }
};

class CutsceneSampleDataTest : public CutsceneFixture
{
protected:
    void SetUp() override
    {
        CutsceneFixture::SetUp();
        SetSceneServices(&anyFont);
        const std::filesystem::path data =
            std::filesystem::path(std::getenv("PLOX_BINARY_DIR")) / "sampledata";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / "Properties.pak").string(), "properties\\"))
            << "build the sample_data target first";
    }
    void TearDown() override
    {
        GetPakInterface()->UnmountAll();
        CutsceneFixture::TearDown();
    }

    AnyFontServices anyFont;
};

TEST_F(CutsceneSampleDataTest, SampleCutscenesRead)
{
    for (const char* name :
         {"CutsceneMainMenu", "Cutscenes\\SampleImage", "Cutscenes\\SampleText", "Cutscenes\\SampleClip",
          "Cutscenes\\SampleMove", "Cutscenes\\SampleZoom", "Cutscenes\\SampleRotate",
          "Cutscenes\\SampleSound", "Cutscenes\\SampleFocus", "Cutscenes\\SampleParts"})
    {
        SCOPED_TRACE(name);
        CutsceneDefinition definition;
        EXPECT_TRUE(CutsceneReader::ReadFile(std::string("properties\\") + name + ".xml", definition))
            << (log.empty() ? "" : log.back());
        EXPECT_FALSE(definition.mParts.empty());
    }
}

TEST_F(CutsceneSampleDataTest, SkipSceneHasItsButton)
{
    boost::shared_ptr<Cutscene> cutscene(new Cutscene(&host, "properties\\Cutscenes\\SampleParts.xml"));
    cutscene->mSelf = cutscene;
    Attach(*cutscene);
    const boost::shared_ptr<ActiveObject>& button = cutscene->GetSkipButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->ContainsPoint(950.0f, 730.0f));
    EXPECT_TRUE(button->ContainsPoint(1005.0f, 749.0f));
    EXPECT_FALSE(button->ContainsPoint(890.0f, 730.0f));
}

} // namespace
