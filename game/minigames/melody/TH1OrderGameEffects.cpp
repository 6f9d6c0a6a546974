// The stalactite melody's pictures and sounds: a struck stalactite waves, sounds its note, drops
// a little and back and leaves a particle; a repeated melody lowers its basin's cover down to the
// water, with the counter's sound and a sparkle where it lands.
#include "game/minigames/melody/TH1OrderGame.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/GameStats.h"

#include <algorithm>
#include <cmath>

namespace
{
// The basin's cover: a move of half a second after half a second.
constexpr float kBasinMoveTime = 0.5f;
constexpr float kBasinDelay = 0.5f;
} // namespace

// The index is used on the log flags without a check, so callers must pass 0 to 7. They must also
// test the result, which is empty when the scene lacks the node.
boost::shared_ptr<Clip> TH1OrderGame::StalactiteNode(int stalactite)
{
    const std::string path = Plox::FormatText("_root.Stal%dImg", stalactite + 1);
    const auto node = mSubGame.mScene->GetClipAs(path);
    if (!node && !mMissingLogged[std::size_t(stalactite)])
    {
        mMissingLogged[std::size_t(stalactite)] = true;
        WriteLog("TH1OrderGame: brak klipu '%s'", path.c_str());
    }
    return node;
}

void TH1OrderGame::Wave(const boost::shared_ptr<Clip>& node)
{
    const boost::shared_ptr<TWaver> waver(new TWaver);
    waver->fWaveScaleX = mfScale;
    waver->fWaveSpeedX = mfSpeed;
    // The damping comes from the scene's variables, so it is forced into 0 to 1 here.
    waver->fXDampingScaleFact = std::clamp(mfDamping, 0.0f, 1.0f);
    node->SetModifier(waver);
}

void TH1OrderGame::Strike(int stalactite, bool good)
{
    if (stalactite < 0 || stalactite >= int(mStalactites.size()))
        return;
    // Played before the picture is looked up, so a stalactite missing from the scene still sounds
    // its note.
    PlaySoundNamed(Plox::FormatText("SND_ORDER_SOUND%d", stalactite + 1), 0, 1.0, false, -1.0f, false);
    const auto node = StalactiteNode(stalactite);
    if (!node)
        return;
    Wave(node);
    float speed = 50.0f;
    float time = 1.0f;
    mSubGame.mScene->GetFloatVar("IcycleMoveSpeed", speed, 50.0f);
    mSubGame.mScene->GetFloatVar("IcycleMoveTime", time, 1.0f);
    AddMoveController(node->GetTransform(), 0.0f, speed, time * 0.5f, 0.0f, false);
    // The second move starts when the first ends and undoes it. With speed 50 and time 1 the node
    // goes 25 units down in half a second and 25 back up in the next.
    AddMoveController(node->GetTransform(), 0.0f, -speed, time * 0.5f, time * 0.5f, false);
    const Plox::PloxVector2 at = node->GetAbsolutePosition();
    SpawnParticle(good ? "PARTICLE_MARCO_H_SOUND_EFFECT_GOOD" : "PARTICLE_MARCO_H_SOUND_EFFECT_BAD", at.x,
                  at.y, true);
}

void TH1OrderGame::StartClick()
{
    for (int i = 0; i < int(mStalactites.size()); ++i)
        if (const auto node = StalactiteNode(i))
            Wave(node);
    PlaySoundNamed("SND_ORDER_PLAY_MELODY", 0, 1.0, false, -1.0f, false);
}

void TH1OrderGame::MelodyCompleted(int basin)
{
    // Reported before the cover is looked up, so a missing picture costs only the visuals and the
    // counter sound, not the statistics.
    ReportMinigameResult(true);
    const auto node = mSubGame.mScene->GetClipAs(Plox::FormatText("_root.Stal%dBkg", basin));
    if (!node)
        return;
    float level = 400.0f;
    mSubGame.mScene->GetFloatVar("WaterLevel", level, 400.0f);
    // A remainder of 0 gives 200 and one of 3 gives 230, so covers differ slightly in speed. The
    // move's time is fixed, so the speed also sets the distance: 100 units at 200, 115 at 230.
    const float speed = 200.0f + 10.0f * float(mBasinRandom.Next() % 4);
    AddMoveController(node->GetTransform(), 0.0f, speed, kBasinMoveTime, kBasinDelay, false);
    const Plox::PloxVector2 at = node->GetAbsolutePosition();
    // Time until the cover reaches the water, taken from its position before the move. A cover 100
    // units from the level at speed 200 needs 0.5 s plus the 0.5 s delay, so sound and sparkle
    // come after 1 s, just as the move ends.
    const float delay = std::fabs(at.y - level) / speed + kBasinDelay;
    PlaySoundNamedDelayed(delay, "SND_ORDER_COUNTER", 0, 1.0, false, -1.0f, false);
    const float x = at.x;
    AddScreenCommand([this, x, level] { SpawnParticle("PARTICLE_MARCO_H_WATER_SPARKLE", x, level, true); },
                     0.0f, delay);
}
