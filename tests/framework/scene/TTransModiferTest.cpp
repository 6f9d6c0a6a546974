/*
 * Checks the modifiers that turn the game clock into a changing matrix: spinning, waving and
 * pulsing, each with optional damping. A test sets the clock, calls Update and reads the matrix or
 * the modifier's public numbers. Two measures of progress matter here: waves and spin follow the
 * elapsed game time, while amplitude damping advances once per game update. The last test ties
 * them together by drawing equal modifiers at different intervals and demanding equal state. The
 * clock is a singleton, so a test must start from a reset one.
 */
#include "framework/scene/TTransModifer.h"
#include "framework/scene/GameClock.h"
#include "support/GameClockUpdates.h"
#include "tests/framework/scene/DisplayTimings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Plox;

namespace
{

constexpr float kPi = 3.14159265f;

// Every test starts the game clock at 0 and drives it by hand.
class ModifierTest : public ::testing::Test
{
protected:
    void SetUp() override { GameClock::Instance().Reset(); }
    void TearDown() override { GameClock::Instance().Reset(); }
    static void At(float seconds) { PloxTest::RunUpdateAt(seconds); }
    // One more update runs, the game time moving by its period as the main loop moves it.
    static void NextUpdate()
    {
        // Raises the update count by exactly one, so a damped amplitude loses exactly one step.
        // The update period is kept as it stands.
        GameClock& clock = GameClock::Instance();
        clock.SetFromUpdateCount(clock.GetUpdatePeriodMs(), clock.GetUpdateCount() + 1, 1.0f);
    }
};

} // namespace

TEST_F(ModifierTest, ClockFollowsTheUpdateCount)
{
    GameClock& clock = GameClock::Instance();
    // 250 updates of 10 ms make 2500 ms, read back as whole milliseconds, as a float and as 2.5
    // seconds.
    clock.SetFromUpdateCount(10.0f, 250, 1.0f);
    EXPECT_EQ(clock.GetTimeMs(), 2500);
    EXPECT_FLOAT_EQ(clock.GetTimeMsFloat(), 2500.0f);
    EXPECT_FLOAT_EQ(GetGameTimeSeconds(), 2.5f);
    clock.Reset();
    EXPECT_FLOAT_EQ(clock.GetUpdatePeriodMs(), 10.0f);
    EXPECT_EQ(clock.GetTimeMs(), 0);
}

TEST_F(ModifierTest, RotatorSpinsBySpeedTimesTime)
{
    TRotator rotator;
    rotator.fRotationSpeed = 90.0f;
    rotator.Update();
    At(2.0f);
    rotator.Update();
    EXPECT_FLOAT_EQ(rotator.GetAngle(), 180.0f);
    EXPECT_NEAR(rotator.GetMatrix().m[0][0], -1.0f, 1e-5f);

    // Disabled: the matrix stays, and turning resumes without a jump.
    rotator.bEnabled = false;
    // The three seconds spent disabled add nothing. After the rotator is enabled again, only the
    // half second from 5.0 to 5.5 counts: 180 + 90 x 0.5 = 225 degrees.
    At(5.0f);
    rotator.Update();
    EXPECT_FLOAT_EQ(rotator.GetAngle(), 180.0f);
    rotator.bEnabled = true;
    At(5.5f);
    rotator.Update();
    EXPECT_FLOAT_EQ(rotator.GetAngle(), 225.0f);
}

TEST_F(ModifierTest, RotatorDampingSettlesAtTheMinimumSpeed)
{
    // While damping runs, the speed stays at or above the larger of the minimum speed and 0.1.
    // With a minimum of 0.05 it is therefore cut off at 0.1 and then set to 0.05. Reaching the end
    // also sets the damping factor to 0, which is what ends the loop below.
    const struct
    {
        float minSpeed;
        float floor;
    } cases[] = {{5.0f, 5.0f}, {0.05f, 0.1f}};
    for (const auto& c : cases)
    {
        // The clock goes back to 0 before the rotator is made, because the second case counts its
        // times from 0.1 s again.
        GameClock::Instance().Reset();
        TRotator rotator;
        rotator.fRotationSpeed = 100.0f;
        rotator.fRotationDampingFact = 0.5f;
        rotator.fRotationMinSpeed = c.minSpeed;
        float previous = rotator.fRotationSpeed;
        for (int i = 1; i <= 200 && rotator.fRotationDampingFact != 0.0f; ++i)
        {
            At(0.1f * static_cast<float>(i));
            rotator.Update();
            if (rotator.fRotationDampingFact != 0.0f)
            {
                EXPECT_LT(rotator.fRotationSpeed, previous);
                EXPECT_GE(rotator.fRotationSpeed, c.floor);
            }
            previous = rotator.fRotationSpeed;
        }
        EXPECT_EQ(rotator.fRotationDampingFact, 0.0f);
        EXPECT_EQ(rotator.fRotationSpeed, c.minSpeed);
    }
}

TEST_F(ModifierTest, AcceleratingRotatorStopsAtTheMaximumSpeed)
{
    TRotator rotator;
    rotator.fRotationSpeed = 100.0f;
    // A negative damping factor speeds the rotator up. The maximum then acts as the end point: the
    // speed lands on exactly 720 and the factor is cleared, so it stays there.
    rotator.fRotationDampingFact = -1.0f;
    rotator.fRotationMaxSpeed = 720.0f;
    for (int i = 1; i <= 100; ++i)
    {
        At(0.1f * static_cast<float>(i));
        rotator.Update();
        EXPECT_LE(rotator.fRotationSpeed, 720.0f);
    }
    EXPECT_EQ(rotator.fRotationSpeed, 720.0f);
    EXPECT_EQ(rotator.fRotationDampingFact, 0.0f);
}

TEST_F(ModifierTest, WaverWobblesAndReportsWhenItDiesOut)
{
    TWaver waver;
    waver.fWaveScaleX = 10.0f;
    // The offset is amplitude x sin(speed x time), with the speed in radians per second: 10 x
    // sin(pi / 2) = 10 at 0.5 s and 10 x sin(pi) = 0 at 1 s.
    waver.fWaveSpeedX = kPi;
    At(0.5f);
    waver.Update();
    EXPECT_NEAR(waver.GetMatrix().m[0][2], 10.0f, 1e-5f);
    At(1.0f);
    waver.Update();
    EXPECT_NEAR(waver.GetMatrix().m[0][2], 0.0f, 1e-5f);

    // Rotation wave: sin(pi/2) x 30 degrees.
    TWaver turning;
    turning.fRotateScale = 30.0f;
    turning.fRotateSpeed = kPi;
    At(1.5f);
    // Reset makes 1.5 s the start of the wave, so at 2.0 s the phase is pi x 0.5. The angle reads
    // back from the matrix with its sign reversed.
    turning.Reset();
    At(2.0f);
    turning.Update();
    EXPECT_NEAR(turning.GetMatrix().GetRotationAngle(), -30.0f * kPi / 180.0f, 1e-5f);

    int finished = 0;
    TWaver damped;
    damped.fWaveScaleX = 10.0f;
    damped.fWaveSpeedX = 1.0f;
    // Each update takes a tenth of the amplitude. After 28 updates 0.523 is left; the 29th gives
    // 0.471, which is below 0.5, so the amplitude becomes 0 and the callback runs.
    damped.fXDampingScaleFact = 0.1f;
    damped.SetOnFinished([&] { ++finished; });
    int updates = 0;
    while (damped.fWaveScaleX != 0.0f && updates < 100)
    {
        NextUpdate();
        damped.Update();
        ++updates;
        if (damped.fWaveScaleX != 0.0f)
        {
            EXPECT_GE(damped.fWaveScaleX, 0.5f);
        }
    }
    EXPECT_EQ(updates, 29); // 10 x 0.9^29 is the first value below 0.5
    EXPECT_EQ(finished, 1);
    // A further update after the wave has died must not call back again.
    NextUpdate();
    damped.Update();
    EXPECT_EQ(finished, 1);
}

// At rest means the identity now and after any number of updates, with nothing left to call.
TEST_F(ModifierTest, WaverIsAtRestOnlyOnceItStandsStillForGood)
{
    TWaver waver;
    waver.fWaveScaleX = 10.0f;
    waver.fWaveSpeedX = 1.0f;
    // Halving gives 5, 2.5, 1.25, 0.625 and then 0.3125, which is below 0.5 and ends the wave long
    // before the loop's limit of 100.
    waver.fXDampingScaleFact = 0.5f;
    int finished = 0;
    waver.SetOnFinished([&] { ++finished; });
    EXPECT_FALSE(waver.IsAtRest()) << "an amplitude left";
    for (int i = 0; i < 100 && finished == 0; ++i)
    {
        At(0.1f * float(i));
        waver.Update();
    }
    ASSERT_EQ(finished, 1);
    EXPECT_TRUE(waver.IsAtRest());
    At(50.0f);
    waver.Update();
    EXPECT_TRUE(waver.IsAtRest());
    EXPECT_EQ(waver.GetMatrix(), PloxMatrix3());

    TWaver pending;
    // There is no amplitude here, but the callback has not run yet. Treating this waver as at rest
    // and skipping its updates would lose the call.
    pending.SetOnFinished([] {});
    EXPECT_FALSE(pending.IsAtRest()) << "its next update calls back";

    TWaver off;
    off.fRotateScale = 20.0f;
    off.fRotateSpeed = 1.0f;
    // Being disabled freezes the matrix. That counts as rest while the matrix is still the
    // identity, but not once an update has left it turned, as the second half shows.
    off.bEnabled = false;
    EXPECT_TRUE(off.IsAtRest()) << "switched off before it ever moved";
    off.bEnabled = true;
    At(51.0f);
    off.Update();
    off.bEnabled = false;
    EXPECT_FALSE(off.IsAtRest()) << "switched off while turned";
}

TEST_F(ModifierTest, NegativeAmplitudesWaveTheOtherWayAndDampByMagnitude)
{
    // A negative amplitude is a wave starting the other way: it moves left and turns
    // the other way, and damping shrinks its magnitude just as for a positive one.
    TWaver waver;
    waver.fWaveScaleX = -10.0f;
    waver.fWaveSpeedX = kPi;
    waver.fWaveScaleY = -6.0f;
    waver.fWaveSpeedY = kPi;
    waver.fXDampingScaleFact = 0.1f;
    int finished = 0;
    waver.SetOnFinished([&] { ++finished; });
    At(0.5f);
    waver.Update();
    // Damping is applied before the wave is computed, so the first matrix already shows -9 rather
    // than -10. The x factor leaves the y amplitude at -6.
    EXPECT_FLOAT_EQ(waver.fWaveScaleX, -9.0f);
    EXPECT_FLOAT_EQ(waver.fWaveScaleY, -6.0f);
    EXPECT_NEAR(waver.GetMatrix().m[0][2], -9.0f, 1e-5f);
    EXPECT_NEAR(waver.GetMatrix().m[1][2], -6.0f, 1e-5f);
    int updates = 1;
    while (waver.fWaveScaleX != 0.0f && updates < 100)
    {
        NextUpdate();
        waver.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 29); // the same 29 updates as for +10
    EXPECT_EQ(finished, 0) << "the y wave is not damped and goes on";

    TWaver turning;
    turning.fRotateScale = -30.0f;
    turning.fRotateSpeed = kPi;
    // One damping step halves -30 to -15 degrees before the turn is computed, and the reversed
    // reading makes that +15.
    turning.fRotDampingScaleFact = 0.5f;
    At(1.0f);
    turning.Reset();
    At(1.5f);
    turning.Update();
    EXPECT_FLOAT_EQ(turning.fRotateScale, -15.0f);
    EXPECT_NEAR(turning.GetMatrix().GetRotationAngle(), 15.0f * kPi / 180.0f, 1e-5f);
}

TEST_F(ModifierTest, ScalerPulsesAroundOne)
{
    TScaler scaler;
    scaler.fScaleX = 0.3f;
    scaler.fScaleSpeedX = kPi;
    scaler.fScaleY = 0.3f;
    scaler.fScaleSpeedY = kPi;
    // The factor is 1 + amplitude x sin(speed x time): 1 + 0.3 at phase pi / 2, and 1 - 0.3 at
    // phase 3 pi / 2 one second later.
    At(0.5f);
    scaler.Update();
    EXPECT_NEAR(scaler.GetMatrix().m[0][0], 1.3f, 1e-5f);
    At(1.5f);
    scaler.Update();
    EXPECT_NEAR(scaler.GetMatrix().m[1][1], 0.7f, 1e-5f);

    // Disabled keeps the last matrix; enabled again it starts at phase 0.
    scaler.bEnabled = false;
    At(3.0f);
    scaler.Update();
    EXPECT_NEAR(scaler.GetMatrix().m[1][1], 0.7f, 1e-5f);
    scaler.bEnabled = true;
    scaler.Update();
    EXPECT_EQ(scaler.GetMatrix(), PloxMatrix3());

    // The clone is taken before Reset and must carry the amplitude with it.
    std::unique_ptr<TTransModifer> copy(scaler.Clone());
    scaler.Reset();
    scaler.Update();
    EXPECT_EQ(scaler.GetMatrix(), PloxMatrix3());
    EXPECT_EQ(static_cast<TScaler*>(copy.get())->fScaleX, 0.3f);

    // Damped below 0.5 at once.
    TScaler damped;
    damped.fScaleX = 0.3f;
    damped.fScaleSpeedX = kPi;
    // The cut-off at 0.5 belongs to damping: 0.3 x 0.9 = 0.27 is dropped to 0 at the first update,
    // while the undamped scaler above pulses at 0.3 undisturbed.
    damped.fXDampingScaleFact = 0.1f;
    At(3.5f);
    damped.Update();
    EXPECT_EQ(damped.fScaleX, 0.0f);
    EXPECT_EQ(damped.GetMatrix(), PloxMatrix3());
}

namespace
{

// What a modifier holds, compared bit for bit.
struct ModifierState
{
    std::vector<float> numbers;
    PloxMatrix3 matrix;
    bool operator==(const ModifierState&) const = default;
};

// Collects the numbers that damping or turning changes, next to the matrix. A type not listed here
// would leave the numbers empty and be compared by its matrix alone, so a new modifier needs its
// own branch.
ModifierState StateOf(const TTransModifer& modifier)
{
    ModifierState state{{}, modifier.GetMatrix()};
    if (const auto* waver = dynamic_cast<const TWaver*>(&modifier))
        state.numbers = {waver->fWaveScaleX, waver->fWaveScaleY, waver->fRotateScale};
    else if (const auto* scaler = dynamic_cast<const TScaler*>(&modifier))
        state.numbers = {scaler->fScaleX, scaler->fScaleY};
    else if (const auto* rotator = dynamic_cast<const TRotator*>(&modifier))
        state.numbers = {rotator->GetAngle(), rotator->fRotationSpeed, rotator->fRotationDampingFact};
    return state;
}

// Any kind other than "waver" and "scaler" gives a rotator: "rotator" slows down from 400 towards
// 3, any other name speeds up from 50 towards 500. The waver's y amplitude is negative, so damping
// by magnitude is covered as well.
std::unique_ptr<TTransModifer> MakeModifier(const std::string& kind)
{
    if (kind == "waver")
    {
        auto waver = std::make_unique<TWaver>();
        waver->fWaveScaleX = 40.0f;
        waver->fWaveSpeedX = 3.0f;
        waver->fWaveScaleY = -25.0f;
        waver->fWaveSpeedY = 5.0f;
        waver->fRotateScale = 12.0f;
        waver->fRotateSpeed = 2.0f;
        waver->fXDampingScaleFact = 0.01f;
        // The slowest of the three dampings decides when the waver finishes. 25 x 0.996^n falls
        // below 0.5 after about 977 updates, well inside the run of 1500; a much smaller factor
        // would break the callback check.
        waver->fYDampingScaleFact = 0.004f;
        waver->fRotDampingScaleFact = 0.02f;
        return waver;
    }
    if (kind == "scaler")
    {
        auto scaler = std::make_unique<TScaler>();
        scaler->fScaleX = 30.0f;
        scaler->fScaleSpeedX = 4.0f;
        scaler->fScaleY = 60.0f;
        scaler->fScaleSpeedY = 2.0f;
        scaler->fXDampingScaleFact = 0.01f;
        scaler->fYDampingScaleFact = 0.003f;
        return scaler;
    }
    auto rotator = std::make_unique<TRotator>();
    rotator->fRotationSpeed = kind == "rotator" ? 400.0f : 50.0f;
    rotator->fRotationDampingFact = kind == "rotator" ? 0.7f : -0.4f;
    rotator->fRotationMinSpeed = 3.0f;
    rotator->fRotationMaxSpeed = 500.0f;
    return rotator;
}

} // namespace

// Damping follows the game's updates, not the draws: a modifier drawn after every update, after
// every few, once in a while or never (a demo's jump, then a save's catch-up) holds the same
// numbers at the same update, bit for bit, also with display timing (a frame spanning more or
// less than one update, the game time not a whole number of milliseconds).
TEST_F(ModifierTest, DrawnAfterEveryUpdateOrRarelyTheStateIsTheSame)
{
    const int everyN[] = {1, 2, 3, 7, 10, 33, 100, 999, 0}; // 0: never drawn, caught up at the end
    constexpr int kUpdates = 1500;
    for (const PloxTest::DisplayTiming& timing : PloxTest::kDisplayTimings)
        for (const std::string kind : {"waver", "scaler", "rotator", "accelerating rotator"})
        {
            // Holds the result of the first interval, drawn after each update, as the reference
            // for the other intervals of the same timing and kind.
            std::optional<ModifierState> paced;
            for (const int n : everyN)
            {
                GameClock& clock = GameClock::Instance();
                clock.Reset();
                // The modifier is made at update 5, after the clock is set, so each interval sees
                // the same updates 6 to 1500 and starts at a time other than 0.
                clock.SetFromUpdateCount(timing.periodMs, 5, timing.updatesPerFrame);
                const std::unique_ptr<TTransModifer> modifier = MakeModifier(kind);
                int finished = 0;
                if (auto* waver = dynamic_cast<TWaver*>(modifier.get()))
                    waver->SetOnFinished([&] { ++finished; });
                for (int update = 6; update <= kUpdates; ++update)
                {
                    clock.SetFromUpdateCount(timing.periodMs, update, timing.updatesPerFrame);
                    if (n != 0 && update % n == 0)
                        modifier->Update();
                }
                // Brings the modifier up to the last update before the comparison. Drawn every 7
                // updates, for example, it was last updated at 1498 and still has two to go; with
                // n = 0 the whole run is pending.
                modifier->CatchUp();
                const ModifierState state = StateOf(*modifier);
                if (!paced)
                    paced = state;
                EXPECT_EQ(state, *paced) << kind << " drawn every " << n << " updates, period "
                                         << timing.periodMs;
                // The waver dies out within the run; its callback runs at a draw, once.
                modifier->Update();
                if (kind == "waver")
                {
                    EXPECT_EQ(finished, 1) << "drawn every " << n << " updates";
                }
            }
        }
}
