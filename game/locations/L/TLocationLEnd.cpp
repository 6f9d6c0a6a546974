// Location L's life and end: the rat that runs across the yard every 40 seconds, the opening
// cutscene, and the end of the game: the second doors open, the "LevelWin" message, the profile's
// progress reset, cutscene 10, the credits and the way back to the screen below (the main menu).
//
// The rat keeps its pending run (not saved): a yard shown again, whose set-up starts the rat, or
// a resumed one, whose loaded command list replaced the pending run, has at most one rat.

#include "game/locations/L/TLocationL.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TrophyCatalogue.h"
#include "game/screens/Cutscene.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

// --- the rat ---

int TLocationL::PendingRatChains() const
{
    if (!mRatCommand || mRatCommand->IsFinished())
        return 0;
    const auto& commands = mCommands.GetCommands();
    return std::find(commands.begin(), commands.end(), mRatCommand) != commands.end() ? 1 : 0;
}

void TLocationL::ScheduleRat()
{
    if (PendingRatChains() != 0)
        return;
    // The run first forgets itself, so the rat it starts may schedule the next one.
    mRatCommand = AddScreenCommand(
        [this]
        {
            mRatCommand.reset();
            mL1RatAnim();
        },
        0.0f, kRatPeriod, false);
}

void TLocationL::mL1RatAnim()
{
    if (PendingRatChains() != 0 || !mSubGameL1.mScene)
        return;
    const boost::shared_ptr<Clip> rat = mSubGameL1.mScene->GetClipAs("_root.rat");
    // Without its clip the rat neither runs nor comes back.
    if (!rat || !rat->GetTransform())
        return;
    const Plox::PloxVector2 start = rat->GetTransform()->GetAbsolutePosition();
    const CommandPtr run = AddMoveController(rat->GetTransform(), kRatSpeedX, kRatSpeedY, kRatRunTime, 0.0f, false);
    if (run)
    {
        const boost::weak_ptr<Clip> runner = rat;
        run->AddOnFinish(
            [runner, start]
            {
                if (const boost::shared_ptr<Clip> back = runner.lock())
                    back->SetPosition(start.x, start.y);
            });
    }
    ScheduleRat();
}

// --- the opening cutscene ---

void TLocationL::mShowCutscene()
{
    // No note and no finish callback: the cutscene leaves the stack by itself when it ends.
    PlayCutscene(kOpeningCutscene);
    // The yard is built behind the cutscene. Not saved: the set-up is what an entry does, and a
    // state is read inside it (a location not yet set up saves nothing).
    AddCommand([this] { Reload(); }, 0.0f, false);
}

// --- the end of the game ---

void TLocationL::mDoors2Open()
{
    mbEnding = true;
    Scene* scene = mSubGameL1.mScene.get();
    SetClipEnabledIn("_root.Handle", scene, false);
    SetClipEnabledIn("_root.Handle2", scene, true);
    RestartFader("_root.Handle2");
    RestartFader("_root.Door2");
    const float shown = ShowTimedMessage(SceneText("LevelWin"), 0.2f);
    AddScreenCommand(boost::bind(&TLocationL::mFinalAction, this), 0.0f, shown + kFinalWait);
}

void TLocationL::mFinalAction()
{
    mbEnding = true;
    PlayEffect("SND_COMMON_NEXT_LOCATION");
    ReturnHeldItem();
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&TLocationL::mShowCutsceneOnEnd, this));
    // The story is over: unfinished trophies start again, finished ones stay; the profile keeps
    // its points and settings but forgets its variables and the location to resume.
    if (const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
    {
        ResetUnfinishedTrophies(profile);
        profile->ResetProgress();
    }
}

void TLocationL::mShowCutsceneOnEnd()
{
    mpEndCutscene = PlayCutscene(kClosingCutscene);
    if (mpEndCutscene)
        mpEndCutscene->SetFinishCallback(boost::bind(&TLocationL::mShowCredits, this));
    else
        mShowCredits();
}

void TLocationL::mShowCredits()
{
    if (mpEndCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mpEndCutscene.get());
    mpEndCutscene = PlayCutscene(kCreditsCutscene);
    if (mpEndCutscene)
        mpEndCutscene->SetFinishCallback(boost::bind(&TLocationL::mGoNextScene, this));
    else
        mGoNextScene();
}

void TLocationL::mGoNextScene()
{
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    SetActiveSubGame(nullptr);
    if (mpEndCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mpEndCutscene.get());
    // The credits' removal is queued first, then this location's: the screen below comes back.
    command->AddOnFinish(boost::bind(&TLocationL::mLeaveAfterCredits, this));
}

void TLocationL::mLeaveAfterCredits()
{
    if (mHost != nullptr)
        mHost->RemoveScreenDeferred(this);
    ReportLevelEnd(true);
}
