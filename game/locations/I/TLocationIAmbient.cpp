// Location I's life of its own: seven particle effects of I1 (green crystals, blinking eyes and
// smoke), the trees' and the animals' sounds of I2 and I3 and the fish jumping there. Each effect
// does one appearance and schedules its next.
//
// Every chain keeps its pending step (not saved): a location shown again, whose set-up starts
// every chain, or a resumed one, whose loaded command list replaced the pending steps, runs at
// most one chain of each kind.

#include "game/locations/I/TLocationI.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/TCommand.h"
#include "game/screens/HudDecorations.h"

#include <algorithm>

namespace
{
// The library random integers of the ambient sounds' volume (0 to 32767).
Plox::LcgRandom gVolumeRandom;

// The first sound of each list after the program starts is silent.
bool gTreesFirstRun = true;
bool gAnimalFirstRun = true;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gVolumeRandom = Plox::LcgRandom();
    gTreesFirstRun = true;
    gAnimalFirstRun = true;
});

const char* const kTreesSounds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
const char* const kAnimalSounds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                     "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

// One particle of an effect: its resource, the clip it shows at and its delay.
struct Particle
{
    const char* resource;
    const char* clip;
    float delay;
};

// An effect of I1: its period, whether its particles come through delayed commands, and its
// particles (an empty resource ends the list).
struct EffectRow
{
    float period;
    bool delayed;
    Particle particles[4];
};

const EffectRow kEffects[7] = {
    {5.0f,
     true,
     {{"PAR_MI_GREEN_CRYS_1", "_root.Particle1", 0.0f},
      {"PAR_MI_GREEN_CRYS_2", "_root.Particle2", 1.5f},
      {"PAR_MI_GREEN_CRYS_3", "_root.Particle3", 2.7f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle4", 3.7f}}},
    {8.0f,
     true,
     {{"PAR_MI_GREEN_CRYS_2", "_root.Particle5", 0.0f},
      {"PAR_MI_GREEN_CRYS_4", "_root.Particle6", 1.3f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle7", 2.0f},
      {}}},
    {25.0f, false, {{"PAR_MI_EYE_BLINK", "_root.Particle8", 0.0f}, {}, {}, {}}},
    {29.0f, false, {{"PAR_MI_EYE_SMALL_BLINK", "_root.Particle9", 0.0f}, {}, {}, {}}},
    {17.0f, false, {{"PAR_MI_SMOKE_1", "_root.Particle10", 0.0f}, {}, {}, {}}},
    {18.0f, false, {{"PAR_MI_SMOKE_2", "_root.Particle11", 0.0f}, {"PAR_MI_SMOKE_2", "_root.Particle12", 0.0f}, {}, {}}},
    {19.0f, false, {{"PAR_MI_SMOKE_3", "_root.Particle13", 0.0f}, {"PAR_MI_SMOKE_3", "_root.Particle14", 0.0f}, {}, {}}},
};

using Step = void (TLocationI::*)();
constexpr Step kParticleSteps[7] = {&TLocationI::mI1ParticleEff1, &TLocationI::mI1ParticleEff2,
                                    &TLocationI::mI1ParticleEff3, &TLocationI::mI1ParticleEff4,
                                    &TLocationI::mI1ParticleEff5, &TLocationI::mI1ParticleEff6,
                                    &TLocationI::mI1ParticleEff7};

// The fish wait in steps of this many seconds while I2 and I3 are not shown.
constexpr float kFishWait = 5.0f;
// The least wait between two jumps: a scene whose jump data answer no time at all would
// otherwise make the loop jump again in the same update, without end.
constexpr float kFishMinimumWait = 1.0f;
} // namespace

void TLocationI::ResetAmbientFirstRun()
{
    gTreesFirstRun = true;
    gAnimalFirstRun = true;
}

int TLocationI::PendingChains(Chain kind) const
{
    return kind >= 0 && kind < kChainCount && IsChainPending(mChains[kind]) ? 1 : 0;
}

bool TLocationI::ScheduleChain(Chain kind, float delay, Step step)
{
    if (IsChainPending(mChains[kind]))
        return false;
    // The step first forgets itself, so the effect it calls may schedule the next one.
    mChains[kind] = AddScreenCommand(
        [this, kind, step]
        {
            mChains[kind].reset();
            (this->*step)();
        },
        0.0f, delay, false);
    return true;
}

void TLocationI::StartAmbience()
{
    for (const Step step : kParticleSteps)
        (this->*step)();
    mMakeAnimalSound();
    mMakeTreesSound();
    mFishAnim(kFishWait);
}

// --- the particle effects of I1 ---

void TLocationI::ParticleEffect(int effect)
{
    const EffectRow& entry = kEffects[effect];
    if (!ScheduleChain(static_cast<Chain>(kParticleChain1 + effect), entry.period, kParticleSteps[effect]))
        return;
    if (!IsCurrent(mSubGameI1))
        return;
    for (const Particle& particle : entry.particles)
    {
        if (particle.resource == nullptr)
            break;
        if (entry.delayed)
            AddDelayedEffectCommand(particle.delay, particle.resource, particle.clip, nullptr);
        else
            AddParticleToClip(particle.resource, particle.clip, nullptr);
    }
}

void TLocationI::mI1ParticleEff1() { ParticleEffect(0); }
void TLocationI::mI1ParticleEff2() { ParticleEffect(1); }
void TLocationI::mI1ParticleEff3() { ParticleEffect(2); }
void TLocationI::mI1ParticleEff4() { ParticleEffect(3); }
void TLocationI::mI1ParticleEff5() { ParticleEffect(4); }
void TLocationI::mI1ParticleEff6() { ParticleEffect(5); }
void TLocationI::mI1ParticleEff7() { ParticleEffect(6); }

// --- the sounds of I2 and I3 ---

void TLocationI::PlayAmbientSound(const char* const* sounds, int count, bool& firstRun)
{
    if (!IsCurrent(mSubGameI2) && !IsCurrent(mSubGameI3))
        return;
    if (firstRun)
    {
        firstRun = false;
        return;
    }
    const char* sound = sounds[Plox::RandomNext() % count];
    const double volume = double(gVolumeRandom.Next() % 3 + 4) / 10.0;
    PlaySoundNamed(sound, 0, volume, false, -1.0f, false);
}

void TLocationI::mMakeTreesSound()
{
    if (!ScheduleChain(kTreesChain, float(Plox::RandomNext() % 10 + 3), &TLocationI::mMakeTreesSound))
        return;
    PlayAmbientSound(kTreesSounds, int(std::size(kTreesSounds)), gTreesFirstRun);
}

void TLocationI::mMakeAnimalSound()
{
    if (!ScheduleChain(kAnimalChain, float(Plox::RandomNext() % 10 + 3), &TLocationI::mMakeAnimalSound))
        return;
    PlayAmbientSound(kAnimalSounds, int(std::size(kAnimalSounds)), gAnimalFirstRun);
}

// --- the fish of I2 and I3 ---

void TLocationI::mFishAnim(float seconds)
{
    if (IsChainPending(mChains[kFishChain]))
        return;
    float wait = seconds;
    if (!IsCurrent(mSubGameI2) && !IsCurrent(mSubGameI3))
        wait = kFishWait;
    else if (wait <= 0.0f)
        wait = std::max(SpawnFishJumps(*this), kFishMinimumWait);
    // A plain command of the screen: the chain is kept, so a second one never starts. Not saved,
    // as the other chains: a loaded state starts the ambience again (OnStateLoaded).
    mChains[kFishChain] = AddCommand([this] { FishStep(); }, wait, false);
}

void TLocationI::FishStep()
{
    mChains[kFishChain].reset();
    mFishAnim(0.0f);
}
