// The camp's life of its own: bird flocks crossing the sky, two sky layers scrolling without end,
// and random rustles of trees and calls of animals. Each is a chain that schedules its next run as
// a screen command, so unloading the scene (which drops the screen's commands) ends it and the
// scene loader starts it once again.

#include "game/locations/A/TLocationA.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <array>

namespace
{
// A flight of a flock, and the pause before the next one (plus up to 4 s).
constexpr float kFlightSeconds = 7.0f;
constexpr float kBirdsPause = 12.0f;
// The height the flocks fly at and where they start.
constexpr float kFlockY = 40.0f;
constexpr float kRightwardStartX = 200.0f;
constexpr float kLeftwardStartX = 650.0f;
// The sky's width and speed when the scene does not give them.
constexpr float kDefaultSkyWidth = 1919.0f;
constexpr float kDefaultSkySpeed = 50.0f;
// The pause between two ambient sounds: 3 s plus up to 9 s.
constexpr float kSoundPause = 3.0f;

constexpr std::array<const char*, 3> kTreeSounds = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02",
                                                    "SND_COMMON_TREES_03"};
constexpr std::array<const char*, 6> kAnimalSounds = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02",
                                                      "SND_COMMON_ANIMAL_03", "SND_COMMON_BIRD_01",
                                                      "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

// The first call of each sound chain in a run of the program plays nothing: the camp starts
// quiet.
bool gTreesSoundFirst = true;
bool gAnimalSoundFirst = true;

// The volumes' small random numbers (0 to 32767).
Plox::LcgRandom gVolumeRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gTreesSoundFirst = true;
    gAnimalSoundFirst = true;
    gVolumeRandom = Plox::LcgRandom();
});

// The signed remainder of the next raw random value: negative values keep their sign.
int SignedRandom(int n)
{
    return Plox::RandomNext() % n;
}

// The sound of the list for the next raw random value (a non-negative index), at 0.4, 0.5 or 0.6.
template <std::size_t N> const char* PickSound(const std::array<const char*, N>& sounds)
{
    const int raw = Plox::RandomNext();
    const int index = ((raw % int(N)) + int(N)) % int(N);
    return sounds[std::size_t(index)];
}

double AmbientVolume()
{
    return double(gVolumeRandom.Next() % 3 + 4) / 10.0;
}

// The next sound's pause: 3 to 12 s, at least 1 s whatever the random value's sign.
float NextSoundDelay()
{
    return std::max(1.0f, kSoundPause + float(SignedRandom(10)));
}
// One step of an ambient sound chain: a sound of the list (nothing on the chain's first call in
// the program's run), then the chain's next step a few seconds later.
template <std::size_t N>
void AmbientSoundStep(TLocationA& camp, bool& firstCall, const std::array<const char*, N>& sounds,
                      void (TLocationA::*chain)())
{
    if (firstCall)
        firstCall = false;
    else
        camp.PlaySoundNamed(PickSound(sounds), 0, AmbientVolume(), false, -1.0f, false);
    camp.AddScreenCommand(boost::bind(chain, &camp), 0.0f, NextSoundDelay());
}
} // namespace

void TLocationA::mMakeTreesSound()
{
    AmbientSoundStep(*this, gTreesSoundFirst, kTreeSounds, &TLocationA::mMakeTreesSound);
}

void TLocationA::mMakeAnimalSound()
{
    AmbientSoundStep(*this, gAnimalSoundFirst, kAnimalSounds, &TLocationA::mMakeAnimalSound);
}

void TLocationA::SendFlock(const boost::shared_ptr<ClipBase>& flock, float x, float vx, float vy)
{
    flock->SetTranslation(x, kFlockY);
    AddMoveController(flock, vx, vy, kFlightSeconds, 0.0f, false);
}

void TLocationA::mMakeBirds()
{
    // The raw value is signed: a remainder of -1 sends no flock this time.
    const int side = SignedRandom(2);
    if (side == 1 && mBirdsR)
        SendFlock(mBirdsR, kRightwardStartX, 90.0f + 4.0f * float(SignedRandom(10)),
                  -5.0f - 2.0f * float(SignedRandom(5)));
    else if (side == 0 && mBirdsL)
        SendFlock(mBirdsL, kLeftwardStartX, -90.0f - 4.0f * float(SignedRandom(5)),
                  -5.0f - 2.0f * float(SignedRandom(5)));
    PlaySoundNamed("SND_COMMON_BIRDS", 0, 1.0, false, -1.0f, false);
    AddScreenCommand(boost::bind(&TLocationA::mMakeBirds, this), 0.0f, kBirdsPause + float(SignedRandom(5)));
}

void TLocationA::mMoveSky()
{
    if (!mSky1 || !mSky2 || !mSceneA.mScene)
        return;
    float width = kDefaultSkyWidth;
    float speed = kDefaultSkySpeed;
    mSceneA.mScene->GetFloatVar("SkyWidth", width, kDefaultSkyWidth);
    mSceneA.mScene->GetFloatVar("SkySpeed", speed, kDefaultSkySpeed);
    speed = std::max(speed, 1.0f);
    // A width of nothing would reschedule the scroll at once, for ever.
    width = std::max(width, 1.0f);
    const float seconds = width / speed;
    for (const boost::shared_ptr<ClipBase>& sky : {mSky1, mSky2})
    {
        sky->Translate(-width, 0.0f);
        AddMoveController(sky, speed, 0.0f, seconds, 0.0f, false);
    }
    AddScreenCommand(boost::bind(&TLocationA::mMoveSky, this), 0.0f, seconds);
}
