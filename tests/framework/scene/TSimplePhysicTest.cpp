/*
 * Steps a falling, bouncing body by hand and checks its position, velocity and signals against
 * worked numbers. The fixture builds a body on a TTransform and logs its collision and stop
 * signals; a test then moves time with Update, directly or through a TCommandManager, and reads
 * the log and the node. Gravity, floor and walls are static settings shared between bodies, so
 * they are reset before and after a test. Positions are pixels at the body's centre, while
 * velocities use units of 38.4 pixels.
 */
#include "framework/scene/TSimplePhysic.h"

#include "framework/scene/Clip.h"

#include <boost/bind/bind.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace Plox;

namespace
{

// Fresh shared settings for every test; records the signals of one body.
class SimplePhysicTest : public ::testing::Test
{
protected:
    void SetUp() override { TSimplePhysic::ResetSettings(); }
    void TearDown() override { TSimplePhysic::ResetSettings(); }

    // Replaces the fixture's transform, so after a second call in one test that member would
    // belong to the newer body only.
    boost::shared_ptr<TSimplePhysic> MakeBody(float width, float height, float x, float y)
    {
        transform.reset(new TTransform());
        transform->SetTranslation(x, y);
        boost::shared_ptr<TSimplePhysic> body(new TSimplePhysic(width, height, transform));
        body->OnCollision().connect([this](TSimplePhysic*, TCollisionType type)
                                    { contacts.push_back(type); });
        body->OnStop().connect([this] { ++stops; });
        return body;
    }

    boost::shared_ptr<TTransform> transform;
    std::vector<TCollisionType> contacts;
    int stops = 0;
};

} // namespace

TEST_F(SimplePhysicTest, FallsHalfGravityTimesTimeSquared)
{
    auto body = MakeBody(10.0f, 0.0f, 100.0f, 100.0f);
    // Adding speed times step alone would miss by nearly 2 pixels: 9.8 x 0.0001 x 5050 = 4.949
    // units instead of 4.9. The tolerance of 0.05 pixels therefore demands an exact half-step
    // term.
    for (int i = 0; i < 100; ++i)
        body->Update(0.01f);
    // 4.9 physics units of 768 / 20 pixels.
    EXPECT_NEAR(body->GetPosition().y - 100.0f, 4.9f * 38.4f, 0.05f);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(transform->GetAbsolutePosition(), body->GetPosition());
}

TEST_F(SimplePhysicTest, BodyOnTheFloorTouchesTwiceAndStopsOnce)
{
    // Half the height puts the lower edge at 672 + 10 = 682, right on the floor line.
    auto body = MakeBody(20.0f, 20.0f, 100.0f, 672.0f);
    body->SetVelocityXY(1.0f, 0.0f);
    body->Update(0.01f);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{TCollisionFloor}));
    // A floor contact scales both speeds by sqrt(0.2) = 0.4472 and reverses the vertical one.
    // Gravity first adds 9.8 x 0.01 = 0.098, giving y = -0.0438; the next update gives (-0.0438 +
    // 0.098) x -0.4472 = -0.0242, and x ends at 0.2.
    EXPECT_NEAR(body->GetVelocity().x, 0.4472136f, 1e-5f);
    EXPECT_NEAR(body->GetVelocity().y, -0.0438269f, 1e-5f);
    EXPECT_FALSE(body->IsResting());
    body->Update(0.01f);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{TCollisionFloor, TCollisionFloor}));
    EXPECT_NEAR(body->GetVelocity().x, 0.2f, 1e-5f);
    EXPECT_NEAR(body->GetVelocity().y, -0.0242269f, 1e-4f);
    EXPECT_TRUE(body->IsResting());
    EXPECT_EQ(stops, 1);
    body->Update(0.01f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(SimplePhysicTest, DroppedBodyBouncesAndRestsOnTheFloorLine)
{
    TCommandManager manager;
    auto body = MakeBody(30.0f, 40.0f, 200.0f, 300.0f);
    AddBouncingBodyCommand(body, manager, 0.0f);
    int updates = 0;
    while (!body->IsResting() && updates < 10000)
    {
        manager.Update(0.01f);
        ++updates;
    }
    ASSERT_TRUE(body->IsResting());
    EXPECT_GT(contacts.size(), 2u);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 682.0f - 20.0f);
    EXPECT_EQ(transform->GetAbsolutePosition(), PloxVector2(200.0f, 662.0f));
    // A command of duration 0 never ends by itself.
    for (int i = 0; i < 100; ++i)
        manager.Update(1000.0f);
    EXPECT_EQ(manager.GetCommands().size(), 1u);
}

TEST_F(SimplePhysicTest, WallsReverseWithoutLoss)
{
    auto body = MakeBody(40.0f, 10.0f, 25.0f, 300.0f);
    // One step moves the body 100 x 0.01 x 38.4 = 38.4 pixels left, past the wall at 0. It is put
    // back with its edge on the wall, so the centre lands at half the width.
    body->SetVelocityXY(-100.0f, 0.0f);
    body->Update(0.01f);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{TCollisionLeftWall}));
    EXPECT_FLOAT_EQ(body->GetPosition().x, 20.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 100.0f);

    contacts.clear();
    body->SetSideBounce(false);
    body->SetVelocityXY(-1000.0f, 0.0f);
    body->Update(0.01f);
    EXPECT_TRUE(contacts.empty());
    EXPECT_LT(body->GetPosition().x, 0.0f);
}

TEST_F(SimplePhysicTest, SetPositionLimitsToTheWallsAndFloor)
{
    TSimplePhysic::sRightWallX = 1024.0f;
    auto body = MakeBody(20.0f, 20.0f, 0.0f, 0.0f);
    body->Stop();
    // SetPosition limits the centre, not the edges, and wakes the stopped body. Half of it hangs
    // over both lines until the next Update pushes it back 10 pixels each way.
    body->SetPosition(2000.0f, 900.0f);
    EXPECT_EQ(body->GetPosition(), PloxVector2(1024.0f, 682.0f));
    EXPECT_FALSE(body->IsResting());
    EXPECT_EQ(transform->GetAbsolutePosition(), PloxVector2(1024.0f, 682.0f));
    body->Update(0.01f);
    EXPECT_EQ(contacts, (std::vector<TCollisionType>{TCollisionFloor, TCollisionRightWall}));
    EXPECT_EQ(body->GetPosition(), PloxVector2(1014.0f, 672.0f));

    // Crossed walls: the left one wins.
    TSimplePhysic::sLeftWallX = 500.0f;
    TSimplePhysic::sRightWallX = 400.0f;
    body->SetPosition(450.0f, 0.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 500.0f);
}

TEST_F(SimplePhysicTest, HandlerMayChangeTheBodyBeforeTheCorrection)
{
    auto body = MakeBody(20.0f, 20.0f, 100.0f, 672.0f);
    // The signal goes out before the bounce is computed, so the handler's 10 is the speed that
    // gets damped and reversed.
    body->OnCollision().connect(boost::bind(&TSimplePhysic::SetVelocityXY, boost::placeholders::_1, 0.0f, 10.0f));
    body->Update(0.01f);
    EXPECT_NEAR(body->GetVelocity().y, -10.0f * 0.4472136f, 1e-5f);
}

TEST_F(SimplePhysicTest, RestingBodyIgnoresGravityUntilWoken)
{
    auto body = MakeBody(20.0f, 20.0f, 100.0f, 300.0f);
    body->Stop();
    TSimplePhysic::SetGravity(50.0f);
    body->Update(0.01f);
    EXPECT_EQ(body->GetPosition(), PloxVector2(100.0f, 300.0f));
    // Setting even a zero velocity wakes the body, while the change of gravity above did not.
    body->SetVelocityXY(0.0f, 0.0f);
    body->Update(0.01f);
    EXPECT_GT(body->GetPosition().y, 300.0f);
}

TEST_F(SimplePhysicTest, BoundedCommandIntegratesItsWholeDuration)
{
    TCommandManager manager;
    auto body = MakeBody(10.0f, 0.0f, 100.0f, 0.0f);
    TSimplePhysic::SetFloorY(1e9f);
    AddBouncingBodyCommand(body, manager, 2.0f);
    for (int i = 0; i < 7; ++i)
        manager.Update(0.3f); // the last step is clipped to 0.2
    EXPECT_TRUE(manager.GetCommands().empty());
    EXPECT_NEAR(body->GetVelocity().y, 9.8f * 2.0f, 1e-4f);
}

TEST_F(SimplePhysicTest, BoundsAreTruncated)
{
    auto body = MakeBody(21.0f, 11.0f, 0.0f, 0.0f);
    // The left edge is 100.7 - 10.5 = 90.2 and the top 50.2 - 5.5 = 44.7, which rounding would
    // turn into 45.
    body->SetPosition(100.7f, 50.2f);
    const TRect<int> bounds = body->GetBounds();
    EXPECT_EQ(bounds.mX, 90);
    EXPECT_EQ(bounds.mY, 44);
    EXPECT_EQ(bounds.mWidth, 21);
    EXPECT_EQ(bounds.mHeight, 11);
}

TEST_F(SimplePhysicTest, BodyOnAClipMovesTheClip)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetPosition(0.0f, 100.0f);
    const Clip::ClipPtr ball = root->CreateChild(Clip::ContentPtr(), "Ball");
    ball->SetPosition(50.0f, 0.0f);
    TSimplePhysic body(10.0f, 10.0f, ball);
    EXPECT_EQ(body.GetClip().get(), ball.get());
    EXPECT_EQ(body.GetPosition(), PloxVector2(50.0f, 100.0f));
    // The body works in absolute coordinates: under a root at y = 100, the clip's own y becomes
    // 200 - 100 = 100.
    body.SetPosition(60.0f, 200.0f);
    EXPECT_EQ(ball->GetAbsolutePosition(), PloxVector2(60.0f, 200.0f));
    EXPECT_EQ(ball->GetPosition(), PloxVector2(60.0f, 100.0f));
}
