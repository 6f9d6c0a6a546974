/*
 * Starts two passing effects on a game screen, a bat in flight and a jumping fish, by queuing
 * timed commands on that screen and returning at once. The bat is a new image node put in the
 * caller's slot, which its own finish callback empties. The fish reuses clips already in the
 * screen's scene: one place is drawn at random, the clips are posed for it, and the length of the
 * walk along the arc then times the turn, the hiding, the splashes and the return sound.
 */
#include "game/screens/HudDecorations.h"

#include "framework/base/Format.h"
#include "framework/base/MTRand.h"
#include "framework/base/SoundManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"
#include "game/resources/ResourceGlobals.h"

#include <boost/bind/bind.hpp>

#include <cmath>

namespace
{
constexpr float kBatSpeed = 1000.0f;
constexpr float kBatVolume = 0.7f;
constexpr float kFishAbsentAnswer = 10.0f;
constexpr float kRoundsDelay2 = 0.5f;
constexpr float kRoundsDelay3 = 1.5f;
constexpr float kFishHideDelay = 1.6f;

// Without a host the sound is skipped. The instance goes back to the host right after it starts,
// since nothing here needs to control it later.
void PlayThroughApp(GamesBase& screen, const std::string& sound, double volume)
{
    ScreenHost* host = screen.GetHost();
    if (host == nullptr)
        return;
    if (Plox::SoundInstance* instance = host->PlaySoundId(host->FindSoundId(sound), 0, volume, false))
        host->ReleaseSoundInstance(instance);
}
} // namespace

bool SpawnFlyingBat(GamesBase& screen, const std::string& soundId,
                    boost::shared_ptr<Plox::TTransformTree>& slot, float* flightTime)
{
    Plox::DDImage* image = Res::IMAGE_NETOPEREK;
    // A filled slot means a flight is still under way. This early return leaves flightTime
    // unwritten, so a caller may read it only after a true answer.
    if (slot || image == nullptr)
        return false;
    boost::shared_ptr<Plox::TTransformTree> bat(new Plox::TTransformTree(
        boost::shared_ptr<Plox::TRenderable>(new Plox::TImageCellRenderable(image, true, false))));
    slot = bat;

    ScreenHost* host = screen.GetHost();
    const float width = float(host != nullptr ? host->GetWidth() : 1024);
    const float height = float(host != nullptr ? host->GetHeight() : 768);
    const float cw = float(image->GetCelWidth());
    const float ch = float(image->GetCelHeight());
    // The start is one cell width left of the window, which keeps the bat out of sight until it
    // moves.
    const float fromX = -cw;
    float toX = 0.0f;
    float toY = 0.0f;
    float fromY = 0.0f;
    if (Plox::RandomInt(2) == 0)
    {
        // Across, left to right.
        fromY = Plox::RandomFloat(2.0f * height / 3.0f);
        toY = Plox::RandomFloat(2.0f * height / 3.0f);
        toX = cw + 1024.0f;
    }
    else
    {
        // Up and out through the top edge.
        fromY = Plox::RandomFloat(2.0f * height / 3.0f);
        toX = width - Plox::RandomFloat(2.0f * width / 3.0f);
        toY = -ch;
    }
    bat->SetTranslation(fromX, fromY);
    const float dx = toX - fromX;
    const float dy = toY - fromY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The speed is the same for every route, so the distance sets the time: dx 600 and dy -800
    // give a distance of 1000, one second, and a velocity of (600, -800).
    const float seconds = distance / kBatSpeed;
    const float vx = distance > 0.0f ? dx / distance * kBatSpeed : 0.0f;
    const float vy = distance > 0.0f ? dy / distance * kBatSpeed : 0.0f;
    const TGameBaseWidget::CommandPtr move = screen.AddMoveController(bat, vx, vy, seconds, 0.0f, false);
    // The slot belongs to the screen (or something it owns), as does the command.
    boost::shared_ptr<Plox::TTransformTree>* target = &slot;
    // Held weakly so that the queued command does not keep the bat alive after the slot has let go
    // of it.
    const boost::weak_ptr<Plox::TTransformTree> flying = bat;
    move->AddOnFinish(
        [target, flying]
        {
            // Only the bat this flight started; a newer one keeps its place.
            if (*target == flying.lock())
                target->reset();
        });
    PlayThroughApp(screen, soundId, kBatVolume);
    if (flightTime != nullptr)
        *flightTime = seconds;
    return true;
}

float SpawnFishJumps(GamesBase& screen)
{
    Scene* scene = screen.GetScene();
    int count = 0;
    if (scene != nullptr)
        scene->GetIntVar("FishJumpCount", count, 0);
    // A negative count from the data counts as none.
    if (scene == nullptr || count <= 0)
        return kFishAbsentAnswer;
    // RandomNext is never negative, so the place is always 1 to count.
    const int k = Plox::RandomNext() % count + 1;
    // The place picks the numbered variables: with a count of 3, a draw of 7 gives 7 % 3 + 1 = 2,
    // hence "FishJumpPos_2" and its companions.
    Plox::PloxVector2 position;
    scene->GetVectorVar(Plox::FormatText("FishJumpPos_%d", k), position, Plox::PloxVector2(-100.0f, -100.0f));
    bool left = false;
    scene->GetBoolVar(Plox::FormatText("FishJumpLeft_%d", k), left, false);
    float distance = 0.0f;
    scene->GetFloatVar(Plox::FormatText("FishJumpDist_%d", k), distance, 0.0f);

    // The sign carries the direction: a distance of 200 to the left gives -200, which places the
    // landing clip and the end of the arc on that side of the take-off point.
    const float jump = left ? -distance : distance;
    if (const auto fish = scene->GetClipAs("_root.Fish"))
        fish->SetPosition(position.x, position.y);
    const auto body = scene->GetClipAs("_root.Fish.imClip");
    if (body)
        body->SetRotationDegrees(left ? -45.0f : 225.0f);
    if (const auto out = scene->GetClipAs("_root.Fish.jumpOut"))
        out->SetPosition(0.0f, 0.0f);
    if (const auto in = scene->GetClipAs("_root.Fish.jumpIn"))
        in->SetPosition(jump, 0.0f);

    // Stays 0 when the body clip is missing; the steps timed by it below are then queued without
    // waiting for a jump.
    float duration = 0.0f;
    if (body)
    {
        const Plox::PloxVector2 v(jump, 0.0f);
        // The arc's size must not depend on the direction, so it comes from the absolute length:
        // 0.6 * 200 = 120 for a jump of 200 either way.
        const float length = std::fabs(jump);
        boost::shared_ptr<PathWalker> walker(new PathWalker(body));
        walker->AddCirclePath(CirclePath(v, 0.6f * length, 150.0f, !left, true));
        AddPathWalkerCommand(walker, screen.GetCommands(), 0.0f);
        duration = walker->GetTotalDuration();
        // The rate is chosen so that the turn adds up to 90 degrees over the walk: at 1.5 seconds
        // it is 60 a second, taking a left jump from -45 to 45 and a right one from 225 to 135.
        // The check also keeps a zero duration out of the division.
        if (duration > 0.0f)
            screen.AddRotationController(body->GetTransform(), (left ? 90.0f : -90.0f) / duration, duration,
                                         0.0f, false);
    }

    const std::string image = "_root.Fish.imClip.im";
    screen.SetClipEnabled(image, true);
    // Not saved (its bound form returns a value no void callback is kept under): the saved step
    // below moves the fish out of sight, and the next jump shows its picture again.
    screen.AddScreenCommand(boost::bind(&GamesBase::mEnableImageC, &screen, image, false), 0.0f, duration,
                            false);

    // The splashes are not saved: a show over by the time a loaded state plays on.
    const auto restartLater = [&screen](const std::string& path, float delay)
    { screen.AddScreenCommand([&screen, path] { screen.RestartParticle(path); }, 0.0f, delay, false); };
    screen.RestartParticle("_root.Fish.jumpOut.parSplash");
    restartLater("_root.Fish.jumpIn.parSplash", duration);
    bool rounds = false;
    scene->GetBoolVar("FishShowRounds", rounds, false);
    if (rounds)
    {
        screen.RestartParticle("_root.Fish.jumpOut.parRounds1");
        restartLater("_root.Fish.jumpOut.parRounds2", kRoundsDelay2);
        restartLater("_root.Fish.jumpOut.parRounds3", kRoundsDelay3);
        restartLater("_root.Fish.jumpIn.parRounds1", duration);
        restartLater("_root.Fish.jumpIn.parRounds2", duration + kRoundsDelay2);
        restartLater("_root.Fish.jumpIn.parRounds3", duration + kRoundsDelay3);
    }
    screen.PlaySoundNamed("SND_COMMON_FISH_JUMP", 0, 1.0, false, -1.0f, false);
    screen.PlaySoundNamedDelayed(duration, "SND_COMMON_FISH_JUMP_BACK", 0, 1.0, false, -1.0f, false);

    // The whole fish clip, with the splash clips under it, moves away only after the last rings
    // have started: they begin 1.5 seconds after landing, this step comes at 1.6. A shorter delay
    // would carry them off before they start.
    if (const auto fish = scene->GetClipAs("_root.Fish"))
        screen.AddScreenCommand(boost::bind(&Plox::TTransform::mTTransformSetTranslationAbsolute,
                                            fish->GetTransform(), -100.0f, -100.0f),
                                0.0f, duration + kFishHideDelay);

    float next = 6.0f;
    scene->GetFloatVar("FishJumpNextTime", next, 6.0f);
    // Subtracting 3 lets the wait fall on either side of the scene's value: from 6, a draw of 1.5
    // answers 4.5 and a draw of 5 answers 8.
    return next + Plox::RandomFloat(6.0f) - 3.0f;
}
