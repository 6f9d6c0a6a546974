// The entrance's life of its own: a bat now and then, calls of birds and animals, and the blinking
// eyes of each opened snake. Each is a chain that posts its own next step. The bat and the eyes
// live in the screen's command queue, which Unload leaves alone, so they must never run twice:
// each chain keeps a handle on its pending step and posts no second one while that is waiting,
// however often the location is shown again. Their steps are kept out of the saved state (a
// state read back replaces the screen's commands): the chains start again after a load, once each.
// The animal calls are screen commands, which Unload cancels and every scene build starts once.

#include "game/locations/B/TLocationB.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ScreenHost.h"
#include "game/screens/HudDecorations.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <array>

namespace
{
// The next bat: 3 s plus up to 10 s after the last flight ended.
constexpr float kBatPause = 3.0f;
constexpr float kBatPauseSpread = 10.0f;
// The eyes blink every 20 s plus up to 15 s: 1.5 s up, 0.4 s lit, 1.5 s down.
constexpr float kBlinkPause = 20.0f;
constexpr float kBlinkPauseSpread = 15.0f;
constexpr float kBlinkFade = 1.5f;
constexpr float kBlinkStay = 0.4f;

constexpr std::array<const char*, 4> kAnimalSounds = {"SOUND_BIRD_1", "SOUND_BIRD_2", "SOUND_BIRD_3",
                                                      "SOUND_ANIMAL_1"};
constexpr std::array<const char*, 2> kEyesClips = {"_root.Snake_1_Eyes_Fader", "_root.Snake_2_Eyes_Fader"};
constexpr std::array<const char*, 2> kEyesImages = {"IMAGE_ENTERANCE_SNAKE_1_EYES_ON",
                                                    "IMAGE_ENTERANCE_SNAKE_2_EYES_ON"};

// The volumes' small random numbers (0 to 32767).
Plox::LcgRandom gVolumeRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gVolumeRandom = Plox::LcgRandom();
});

// The pause before the next animal call: (r mod 10) + 1 seconds, r taken as signed, so a negative
// value gives at most 1 s (and a pause of nothing plays at the next update).
float AnimalSoundDelay()
{
    const int r = Plox::RandomNext();
    return float(r % 10 + 1);
}

// True while the chain's step waits for its time; false for none, or for the step now running.
bool IsPending(const boost::weak_ptr<TCommand>& chain)
{
    const boost::shared_ptr<TCommand> command = chain.lock();
    return command && !command->IsFinished();
}
} // namespace

// --- the bat ---

void TLocationB::ScheduleBat(float delay)
{
    if (IsPending(mBatChain))
        return;
    mBatChain = mCommands.PushCommand(
        boost::make_shared<TCommand>(TCommand::Action(boost::bind(&TLocationB::makeanimbat, this)), 0.0f, delay, false));
}

void TLocationB::RestartChainsAfterLoad()
{
    ScheduleBat(kBatPause + Plox::RandomFloat(kBatPauseSpread));
    // The sockets of an opened snake are saved: its eyes blink on.
    if (mEyeBlue)
        BlinkSnakeEyes(0);
    if (mEyeOrange || mEyeWhite)
        BlinkSnakeEyes(1);
}

void TLocationB::makeanimbat()
{
    float flight = 0.0f;
    SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mBatTree, &flight);
    ScheduleBat(flight + kBatPause + Plox::RandomFloat(kBatPauseSpread));
    if (mActiveSubGame != nullptr && mActiveSubGame->mScene)
        mActiveSubGame->mScene->CallOnClip("_root.FlyingBat", mBatTree, "FlyingBat", false);
}

// --- the animal calls ---

void TLocationB::makeanimalsound()
{
    // The low two bits pick the call: an index that is never negative.
    const unsigned bits = unsigned(Plox::RandomNext()) & 3u;
    const double volume = double(gVolumeRandom.Next() % 3 + 4) / 10.0;
    PlaySoundNamed(kAnimalSounds[bits], 0, volume, false, -1.0f, false);
    ScheduleAnimalSound();
}

void TLocationB::ScheduleAnimalSound()
{
    AddScreenCommand(boost::bind(&TLocationB::makeanimalsound, this), 0.0f, AnimalSoundDelay());
}

// --- the snakes' eyes ---

void TLocationB::BlinkSnakeEyes(int side)
{
    if (side != 0 && side != 1)
        return;
    if (mScene == nullptr)
        return;
    const boost::shared_ptr<Clip> clip = mScene->GetClipAs(kEyesClips[std::size_t(side)]);
    // Without its clip the snake stops blinking.
    if (!clip)
        return;
    const boost::shared_ptr<Plox::TTransformTree> tree(new Plox::TTransformTree());
    Plox::Image* image = mHost != nullptr ? mHost->FindImage(kEyesImages[std::size_t(side)]) : nullptr;
    // The blink is not saved: a loaded state starts it again (RestartChainsAfterLoad) with a new
    // picture in the clip.
    if (image != nullptr)
        AddFaderController(image, kBlinkFade, kBlinkFade, kBlinkStay, 1.0f, 1.0f, tree, nullptr, false);
    clip->SetContent(tree);
    if (IsPending(mEyesChain[side]))
        return;
    mEyesChain[side] = mCommands.PushCommand(boost::make_shared<TCommand>(
        TCommand::Action([this, side] { BlinkSnakeEyes(side); }), 0.0f, kBlinkPause + Plox::RandomFloat(kBlinkPauseSpread), false));
}
