/*
 * Checks the three scene nodes that connect a particle system to a clip tree. The controller both
 * updates and draws its system, the renderable only draws it, and the updatable only passes on its
 * matrix. The nodes share the system held by the fixture, so a step made through one object shows
 * in the others, while a cloned controller gets a system of its own.
 */
#include "framework/scene/Clip.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TParticleUpdatable.h"
#include "framework/scene/pfxParticleSystem.h"

#include "framework/base/Log.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/ParticleTestSupport.h"
#include "support/RecordingGraphics.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace ParticleTest;
using PFX::pfxParticleSystem;

namespace
{

class ParticleNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This must come before RandomSeed, since the first system would otherwise seed the
        // generator again and replace the fixed seed.
        PFX::EnsureRandomSeeded();
        PFX::RandomSeed(99);
        system.reset(new pfxParticleSystem(true));
        system->SetTexture(MakeSprite(4, 4));
        PFX::TPfxParticleSystemInfo& info = system->GetInfo();
        info.mEmission = 30.0f;
        info.mLifetime = -1.0f;
        info.mParticleLifeMin = info.mParticleLifeMax = 10.0f;
        info.mSizeStart = info.mSizeEnd = 1.0f;
        info.mKeyCount = 2;
        info.mColorKeys[0] = info.mColorKeys[1] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Shape 1 with no radii puts particles exactly on the location, which allows exact
        // comparisons of positions.
        info.mSpawnShape = 1;
        // The restart follows the changes to the description, so the run begins with these values
        // and not with the defaults.
        system->Restart();
    }

    FakeParticleServices services;
    boost::shared_ptr<pfxParticleSystem> system;
    PloxTest::DrawLog log;
    PloxTest::RecordingImage screen{log, 640, 480};
    Plox::Graphics g{&screen};
};

TEST_F(ParticleNodesTest, ControllerUnderHalfAlphaClipDrawsAtHalfAlpha)
{
    Clip::ClipPtr root = Clip::CreateRootClip("_root");
    auto controller = boost::make_shared<Plox::TParticleControler>(system, true);
    Clip::ClipPtr fx = root->CreateChild(controller, "fx");
    root->SetOwnColor(Plox::Color(255, 255, 255, 128));
    fx->SetPosition(30.0f, 40.0f);
    controller->Update(pfxParticleSystem::kStep);
    controller->Draw(&g, Plox::PloxMatrix3());
    ASSERT_EQ(log.size(), 1u);
    // The root alpha of 128 multiplies the system's own alpha of 1.0, and white keys leave 128 to
    // be drawn.
    EXPECT_EQ(log[0].color.mAlpha, 128);
    EXPECT_EQ(log[0].rect.mX, 30.0f);
    EXPECT_EQ(log[0].rect.mY, 40.0f);
    float r, gg, b, a;
    system->GetColor(r, gg, b, a);
    EXPECT_EQ(a, 1.0f); // the own colour stays as loaded
}

TEST_F(ParticleNodesTest, MoveParticlesFlagDecidesBetweenFollowingAndTrails)
{
    for (bool move : {true, false})
    {
        SCOPED_TRACE(move);
        // SetUp is called again so that each case has a fresh system without particles from the
        // case before.
        SetUp();
        Clip::ClipPtr root = Clip::CreateRootClip("_root");
        auto controller = boost::make_shared<Plox::TParticleControler>(system, move);
        Clip::ClipPtr fx = root->CreateChild(controller, "fx");
        controller->Update(pfxParticleSystem::kStep);
        fx->SetPosition(100.0f, 0.0f);
        controller->Update(pfxParticleSystem::kStep);
        ASSERT_EQ(system->GetParticleCount(), 2);
        // The first particle was born at 0 and is carried to 100 only when the flag is set; the
        // second is born after the move and lies at 100 in both cases.
        EXPECT_EQ(system->GetParticle(0).mTransform.m[0][2], move ? 100.0f : 0.0f);
        EXPECT_EQ(system->GetParticle(1).mTransform.m[0][2], 100.0f);
    }
}

TEST_F(ParticleNodesTest, CloneIsAnIndependentSystemWithTheSameParticles)
{
    Plox::TParticleControler controller(system, true);
    controller.Update(0.1f);
    // Clone returns a plain pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Plox::TClipContent> clone(controller.Clone());
    auto* copy = dynamic_cast<Plox::TParticleControler*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetSystem(), system);
    EXPECT_EQ(copy->GetSystem()->GetParticleCount(), system->GetParticleCount());
    EXPECT_TRUE(copy->GetMoveParticles());
    // Only the copy is stepped, so the counts part if its particles are really its own.
    copy->Update(0.1f);
    EXPECT_NE(copy->GetSystem()->GetParticleCount(), system->GetParticleCount());

    Plox::TParticleControler empty;
    std::unique_ptr<Plox::TClipContent> emptyClone(empty.Clone());
    // A controller without a system still clones into a controller, one whose system is null too.
    EXPECT_EQ(dynamic_cast<Plox::TParticleControler*>(emptyClone.get())->GetSystem(), nullptr);
}

TEST_F(ParticleNodesTest, RenderableDrawsAndUpdatableMovesOnly)
{
    Plox::TParticleRenderable renderable(system);
    Plox::TParticleUpdatable updatable(system, false);
    EXPECT_EQ(renderable.Clone(), nullptr);
    EXPECT_EQ(updatable.Clone(), nullptr);
    system->Update(pfxParticleSystem::kStep);
    Plox::PloxMatrix3 moved;
    moved.SetTranslation(7.0f, 8.0f);
    updatable.SetParentMatrix(moved);
    // At 30 per second a full second would bear many more particles; the count stays at 1 because
    // this node does not advance the system.
    updatable.Update(1.0f);
    updatable.Draw(&g, moved);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(system->GetParticleCount(), 1);
    EXPECT_EQ(system->GetTransform(), moved);
    EXPECT_EQ(system->GetParticle(0).mTransform.m[0][2], 0.0f); // a trail
    renderable.Draw(&g, Plox::PloxMatrix3());
    EXPECT_EQ(log.size(), 1u);

    // Nodes without a system do nothing and do not fail.
    Plox::TParticleRenderable none;
    none.Draw(&g, moved);
    Plox::TParticleControler idle;
    idle.Update(1.0f);
    idle.SetColor(Plox::Color::White);
    idle.SetParentMatrix(moved);
    idle.Draw(&g, moved);
    // The count is still the 1 left by the renderable above, so neither empty node has drawn.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ParticleNodesTest, ControllerDebugInfo)
{
    std::vector<std::string> lines;
    SetLogSink([&](const char* line) { lines.emplace_back(line); });
    Plox::TParticleControler controller(system, false);
    controller.ShowDebugInfo();
    // The sink refers to a local vector, so it is taken out before that vector goes out of scope.
    SetLogSink({});
    // The system is printed as 1 and not as an address, so the text is the same on each run.
    EXPECT_EQ(lines, (std::vector<std::string>{"TParticleControler::ShowDebugInfo",
                                               "mParticleSystem [0x04] = 1", "mbMoveParticles [0x0C] = 0"}));
}

} // namespace
