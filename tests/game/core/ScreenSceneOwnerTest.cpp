// The screen on top is the current scene owner, so the particles of a saved scene come back into
// the live screen: a managed system into its particle manager, a standalone one to the caller.
#include "ScreenTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"

#include "support/TempDir.h"

#include <sstream>

namespace
{
using ScreenSceneOwnerTest = ScreenTest::ScreenFixture;

// The systems written as a saved scene writes them, read back through the current owner.
std::vector<boost::shared_ptr<PFX::pfxParticleSystem>>
RoundTrip(const std::vector<boost::shared_ptr<PFX::pfxParticleSystem>>& systems)
{
    std::ostringstream out;
    {
        Plox::BinaryOArchive ar(out);
        for (const auto& system : systems)
            SaveParticleRef(ar, system);
    }
    const std::string bytes = out.str();
    Plox::BinaryIArchive in(bytes.data(), bytes.size());
    std::vector<boost::shared_ptr<PFX::pfxParticleSystem>> back(systems.size());
    for (auto& system : back)
        LoadParticleRef(in, system);
    return back;
}

TEST_F(ScreenSceneOwnerTest, TheScreenOnTopOwnsTheScenesReadBack)
{
    PFX::pfxParticleSystem prototype(true);
    prototype.SetResourceName("PS");
    host.particles["PS"] = &prototype;
    ScreenTest::TestScreen& below = Push();
    EXPECT_EQ(GetCurrentSceneOwner(), static_cast<SceneOwner*>(&below));
    ScreenTest::TestScreen& top = Push();
    EXPECT_EQ(GetCurrentSceneOwner(), static_cast<SceneOwner*>(&top));
    Update();
    EXPECT_EQ(GetCurrentSceneOwner(), static_cast<SceneOwner*>(&top)) << "the last screen updated";

    boost::shared_ptr<PFX::pfxParticleSystem> managed = below.SpawnParticle("PS", 10.0f, 20.0f, false);
    ASSERT_TRUE(managed);
    managed->SetManaged(true);
    boost::shared_ptr<PFX::pfxParticleSystem> standalone = below.CreateParticleSystem("PS", 0.0f, 0.0f);
    ASSERT_TRUE(standalone);
    standalone->SetManaged(false);
    const int belowCount = below.GetParticles().GetCount();
    const auto back = RoundTrip({managed, standalone});
    ASSERT_TRUE(back[0]);
    ASSERT_TRUE(back[1]);
    EXPECT_EQ(top.GetParticles().GetCount(), 1);
    EXPECT_TRUE(top.GetParticles().Contains(back[0].get()));
    EXPECT_FALSE(top.GetParticles().IsDrawn(0)) << "the clip holding it draws it";
    EXPECT_FALSE(top.GetParticles().Contains(back[1].get()));
    EXPECT_EQ(below.GetParticles().GetCount(), belowCount);

    // Removed, it owns nothing any more: a scene read now has no screen for its particles.
    host.manager.DetachChild(&top);
    EXPECT_EQ(GetCurrentSceneOwner(), nullptr);
    EXPECT_FALSE(RoundTrip({managed})[0]);
}
// A game screen builds the particle elements of the scenes it owns (the HUD's hole particles, a
// location's effects): a controller for a new system of the effect, with the element's settings.
TEST_F(ScreenSceneOwnerTest, TheScreenBuildsTheParticleElementsOfItsScenes)
{
    PFX::pfxParticleSystem prototype(true);
    prototype.SetResourceName("PS");
    host.particles["PS"] = &prototype;
    ScreenTest::TestScreen& screen = Push();
    PloxTest::TempDir folder;
    const std::string file = folder.Write(
        "scene.xml", "<scene><root>"
                     "<particle name=\"Hole\" Path=\"PS\" transx=\"7\" transy=\"9\" bInfinite=\"1\" "
                     "bMoveParticles=\"0\" optional=\"1\" scalex=\"2\"/>"
                     "<particle name=\"Missing\" Path=\"PS_NONE\"/>"
                     "</root></scene>");
    const boost::shared_ptr<Scene> scene = Scene::Create();
    scene->mpGameBase = &screen;
    ASSERT_TRUE(scene->LoadScene(file));

    const auto controller = scene->FindContentAs<Plox::TParticleControler>("_root.Hole");
    ASSERT_TRUE(controller);
    const boost::shared_ptr<PFX::pfxParticleSystem>& system = controller->GetSystem();
    ASSERT_TRUE(system);
    EXPECT_NE(system.get(), &prototype) << "a system of its own";
    EXPECT_FALSE(controller->GetMoveParticles());
    EXPECT_TRUE(system->IsInfinite());
    EXPECT_TRUE(system->IsOptional());
    EXPECT_FLOAT_EQ(system->GetScale(), 2.0f);
    EXPECT_FALSE(scene->FindContentAs<Plox::TParticleControler>("_root.Missing"));
}

} // namespace
