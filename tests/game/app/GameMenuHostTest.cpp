// What the options change through the game application's menu host.
#include "platform/AudioMixer.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using GameMenuHostTest = GameAppTest::SampleDataApp;
} // namespace

TEST_F(GameMenuHostTest, MasterVolumeIsTheProgramsOutputGainAndNothingElse)
{
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    app->ApplyMusicVolume(0.25);
    app->ApplySoundVolume(0.5);
    app->GetMenuHost().SetMasterVolume(0.3);
    EXPECT_NEAR(app->GetMenuHost().GetMasterVolume(), 0.3, 1e-4);
    EXPECT_NEAR(Platform::AudioMixer::GetProcessVolume(), 0.3, 1e-4);
    // The sound-effect and music volumes (and with them the settings file and the profile) stay.
    EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.5);
    EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.25);
    app->GetMenuHost().SetMasterVolume(1.0);
    Platform::AudioMixer::ResetProcessVolume();
}
