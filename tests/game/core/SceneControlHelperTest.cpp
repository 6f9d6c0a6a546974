/*
 * Screen helpers that switch, reset and fill the clips of a scene are tested against a small scene
 * loaded from XML. A helper finds its clip by path or name, and what it changes depends on the
 * content that clip holds at that moment: nothing, an image, a fader, a particle controller or a
 * button. The tests therefore set the content first, call the helper on the screen and then look
 * at the clip or at the object inside it. Images and particle prototypes come from the fake host
 * by name, and delayed calls run when the fixture updates.
 */
#include "ScreenTestSupport.h"

#include "framework/archive/FunctionInfo.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "support/TempDir.h"

#include <algorithm>

namespace ScreenTest
{
namespace
{
// A screen with a small scene: three clips and a button description.
class SceneHelperTest : public ScreenFixture
{
protected:
    // Loads the scene before the screen receives it, then registers the button picture and the
    // particle prototype under the names the tests use. A button description is a struct variable:
    // StartButton sets a mask and an ID, and NoId leaves both out to show the defaults.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        const std::string path = dir.Write("scene.xml", R"(<scene><root>
            <clip name="Plain"/>
            <clip name="Board" transx="40" transy="60"><clip name="Lamp"/></clip>
            <clip name="Smoke" transx="5" transy="6"/>
          </root><variables>
            <struct name="StartButton" Image="IMG_BTN" UseMask="true" ID="0x20" Context="Go"/>
            <struct name="NoId" Image="IMG_BTN"/>
          </variables></scene>)");
        scene = Scene::Create();
        ASSERT_TRUE(scene->LoadScene(path));
        screen = &Push();
        screen->SetScene(scene.get());
        // 200 opaque white pixels make a picture 20 wide and 10 high, and the spawned button takes
        // its width from it.
        const std::vector<std::uint32_t> pixels(20 * 10, 0xFFFFFFFFu);
        buttonImage.SetBits(pixels.data(), 20, 10, true);
        host.images["IMG_BTN"] = &buttonImage;
        host.particles["PS"] = &prototype;
    }
    void TearDown() override
    {
        scene.reset();
        ScreenFixture::TearDown();
    }
    // The tests dereference the result unchecked, so the path must name a clip from the XML in
    // SetUp.
    boost::shared_ptr<Clip> ClipAt(const std::string& path) { return scene->GetClipAs(path); }

    PloxTest::TempDir dir;
    boost::shared_ptr<Scene> scene;
    TestScreen* screen = nullptr;
    // The host is given plain addresses of this image and of the prototype below, so both are
    // members that outlive SetUp.
    Plox::MemoryImage buttonImage;
    PFX::pfxParticleSystem prototype{true};
};

// One call has four effects: an empty clip changes its own visibility, an image is hidden inside a
// clip that stays visible, a fader is disabled and a particle system is paused.
TEST_F(SceneHelperTest, SetClipEnabledActsOnTheContentKind)
{
    EXPECT_FALSE(screen->SetClipEnabled("_root.Missing", false));
    EXPECT_FALSE(screen->SetClipEnabled("", false));
    // The static form takes the scene as an argument and answers false when it is null.
    EXPECT_FALSE(SceneControlHelper::SetClipEnabledIn("_root.Plain", nullptr, false));

    ASSERT_TRUE(screen->SetClipEnabled("_root.Plain", false));
    EXPECT_FALSE(ClipAt("_root.Plain")->IsVisible());
    EXPECT_TRUE(screen->mEnableImageC("_root.Plain", true));
    EXPECT_TRUE(ClipAt("_root.Plain")->IsVisible());

    boost::shared_ptr<Plox::TImageExRenderable> image(new Plox::TImageExRenderable());
    ClipAt("_root.Board.Lamp")->SetContent(image);
    ASSERT_TRUE(screen->SetClipEnabled("_root.Board.Lamp", false));
    EXPECT_FALSE(image->IsVisible());
    EXPECT_TRUE(ClipAt("_root.Board.Lamp")->IsVisible()) << "the image, not the clip, is switched";

    boost::shared_ptr<Plox::TFaderInf> fader(new Plox::TFaderInf());
    // The same clip now holds a fader, so the call that hid the clip above disables the fader
    // instead.
    ClipAt("_root.Plain")->SetContent(fader);
    ASSERT_TRUE(screen->SetClipEnabled("_root.Plain", false));
    EXPECT_FALSE(fader->IsEnabled());

    // A particle controller stops emitting when switched off and resumes when switched on.
    boost::shared_ptr<PFX::pfxParticleSystem> system(new PFX::pfxParticleSystem(true));
    // The test keeps its own reference to the system, so it can watch the pause state behind the
    // controller.
    ClipAt("_root.Smoke")
        ->SetContent(
            boost::shared_ptr<Plox::TParticleControler>(new Plox::TParticleControler(system, false)));
    ASSERT_TRUE(screen->SetClipEnabled("_root.Smoke", false));
    EXPECT_TRUE(system->IsPaused());
    EXPECT_TRUE(screen->SetClipEnabled("_root.Smoke", true));
    EXPECT_FALSE(system->IsPaused());
    EXPECT_TRUE(screen->SetParticleStopped("_root.Smoke", true));
    EXPECT_TRUE(system->IsPaused());
    EXPECT_TRUE(screen->RestartParticle("_root.Smoke"));
    EXPECT_FALSE(system->IsPaused());
    // Plain holds a fader by now, and a clip whose content is something else is refused just like
    // a missing one.
    EXPECT_FALSE(screen->SetParticleStopped("_root.Plain", true)) << "no particle controller there";
}

TEST_F(SceneHelperTest, ResetFaderWithRestartTurnsItRisingAndEndless)
{
    boost::shared_ptr<Plox::TFaderInf> fader(new Plox::TFaderInf());
    // Start from the opposite of both expected flags, so that the checks cannot pass on values
    // ResetFader left alone.
    fader->SetFadeInDirection(false);
    fader->SetLoopForever(false);
    ClipAt("_root.Plain")->SetContent(fader);
    // Smoke exists but has no fader, so the result is empty.
    EXPECT_FALSE(screen->ResetFader("_root.Smoke", 0.0f, true));
    EXPECT_EQ(screen->ResetFader("_root.Plain", 0.25f, true), fader);
    EXPECT_TRUE(fader->IsFadeInDirection());
    EXPECT_TRUE(fader->IsLoopForever());
    EXPECT_FLOAT_EQ(fader->GetTime(), 0.25f);
}

TEST_F(SceneHelperTest, DelayedHelpersAreCancelledByUnload)
{
    screen->SetClipEnabledDelayed("_root.Plain", 0.1f, false);
    // A delayed call whose clip is missing must not disturb the one queued before it.
    screen->SetClipEnabledDelayed("_root.Missing", 0.1f, false);
    Update(15);
    EXPECT_FALSE(ClipAt("_root.Plain")->IsVisible());
    screen->SetClipEnabledDelayed("_root.Plain", 0.1f, true);
    const boost::shared_ptr<Scene> keep = scene;
    screen->Unload();
    // With the scene back in place, a call that survived Unload would find Plain and show it, so
    // the hidden clip proves the cancellation.
    screen->SetScene(scene.get());
    Update(15);
    EXPECT_FALSE(ClipAt("_root.Plain")->IsVisible());
}

TEST_F(SceneHelperTest, SpawnedButtonIsDrawnByItsClipAndStaysClickable)
{
    const auto button = screen->SpawnButton("Board", "StartButton");
    ASSERT_TRUE(button);
    // The description writes the ID in hexadecimal, and it has to be read as 32.
    EXPECT_EQ(button->GetId(), 0x20);
    // The button itself is hidden because the clip's controller presents it, and hits while hidden
    // keep it clickable.
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->GetHitWhenHidden());
    EXPECT_TRUE(button->mUseHitMask);
    EXPECT_EQ(button->mWidth, 20);
    EXPECT_TRUE(host.manager.ContainsChild(button.get()));
    const auto controller =
        boost::dynamic_pointer_cast<Plox::TWidgetControler>(ClipAt("_root.Board")->GetContent());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetWidget(), button);
    EXPECT_TRUE(controller->mAbsolute);

    const auto noId = screen->SpawnButton("Plain", "NoId");
    EXPECT_EQ(noId->GetId(), 0);
    EXPECT_FALSE(noId->mUseHitMask);
    // Detach the buttons while the local references still keep them alive.
    host.manager.DetachChild(button.get());
    host.manager.DetachChild(noId.get());
}

// An unknown clip name still yields a button. It stays visible, since no clip draws it, and the
// failure shows only in the log, whose exact text is compared.
TEST_F(SceneHelperTest, SpawnButtonWithoutItsClipLogsAndReturnsItUnbound)
{
    const auto button = screen->SpawnButton("Nowhere", "StartButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(std::find(log.begin(), log.end(), "Spawnbutton: nie znalazlem klipu 'Nowhere'") != log.end());
    host.manager.DetachChild(button.get());
}

TEST_F(SceneHelperTest, ParticlesAtAndInClips)
{
    const auto atClip = screen->SpawnParticleAtClip("PS", "_root.Board", true);
    ASSERT_TRUE(atClip);
    float x = 0;
    float y = 0;
    atClip->GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(y, 60.0f);
    // x and y still hold 40 and 60 from the first system, so the zeros below really come from this
    // one.
    const auto missing = screen->SpawnParticleAtClip("PS", "_root.Missing", true);
    ASSERT_TRUE(missing);
    missing->GetPosition(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    const auto child = screen->SpawnParticleInClip("PS", "_root.Smoke");
    ASSERT_TRUE(child);
    EXPECT_EQ(ClipAt("_root.Smoke")->GetChildCount(), 1);
    // The newest system is last in the screen's list and is marked as not drawn there, since it
    // sits in a child clip of Smoke.
    EXPECT_FALSE(screen->GetParticles().IsDrawn(screen->GetParticles().GetCount() - 1));
    EXPECT_FALSE(screen->SpawnParticleInClip("PS", "_root.Missing"));

    EXPECT_EQ(screen->AddParticleToClip("PS", "_root.Plain", nullptr), ClipAt("_root.Plain"));
    EXPECT_TRUE(boost::dynamic_pointer_cast<Plox::TParticleControler>(ClipAt("_root.Plain")->GetContent()));
    // Plain exists, so it is the unknown particle name that makes this fail.
    EXPECT_FALSE(screen->AddParticleToClip("UNKNOWN", "_root.Plain", nullptr));
}
TEST(GamesBaseRegistryTest, EnableImageIsRegisteredByName)
{
    // The lookup goes by this exact string, so renaming the function must not change the name it
    // is registered under.
    EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName("GamesBase::mEnableImageC"), nullptr);
}
} // namespace
} // namespace ScreenTest
