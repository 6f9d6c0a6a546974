// The effects of the two-matching board: the selection glow and the particle circling a selected
// element, the flight of a found pair into its slot, the copy shown in the slot and the wobble of
// a wrong pick.
#include "game/minigames/twomatching/TwoMatchingGame.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/scene/pfxParticleSystem.h"
#include "game/core/GamesBase.h"
#include "game/minigames/twomatching/TwoMatchingOwner.h"

#include <boost/weak_ptr.hpp>

#include <cmath>

namespace
{
// Turns what happens on the board into timed work on the owner's screen: clips are built or looked
// up at once, while movement, scaling, fading and cleanup are queued with a start delay. Nothing
// here waits, so the match and wobble functions return a length by which the caller can place its
// next step. The commands of the glow pulse are remembered in mGlowCommands, because the pulse
// queues itself again and has to be stopped from outside. A missing scene or clip leaves out the
// effect that needs it.
constexpr float kGlowFadeTime = 2.0f;
// Slightly longer than the fade, so both fades have reached their ends before PulseGlow reads the
// alphas again.
constexpr float kGlowCycle = 2.05f;
// The selection particle circles from 75 px left of the element to 75 px right and back.
constexpr float kCircleStartX = -75.0f;
constexpr float kCircleWidth = 150.0f;
// An arc needs a radius of at least half the distance it spans: here 90 against 75, and for the
// flight 0.8 of the distance against 0.5.
constexpr float kCircleRadius = 90.0f;
// The pair: a pulse while both glow, then the flight, shrink and sparkle.
constexpr float kPulseSpeed = 0.5f;
// The length of one half of the pulse: growing runs from 0 to 0.8 s, shrinking back from 0.8 to
// 1.6 s, when the flight is already under way.
constexpr float kPulseTime = 0.8f;
constexpr float kFlightTime = 1.2f;
constexpr float kFlightBend = 0.8f;
constexpr float kShrunkScale = 0.5f;
// Has to stay the sum of kPulseTime and kFlightTime (0.8 + 1.2), since callers take it for the end
// of the animation.
constexpr float kMatchTime = 2.0f;
constexpr float kSlotFadeIn = 0.3f;
constexpr float kSlotPictureLift = -5.0f;

// The wobble of a wrong pick: the element turns to +15 degrees, swings between -15 and +15 and
// is back at its angle after 0.75 s.
struct Swing
{
    float start;
    float degreesPerSecond;
    float time;
};
// The turns are speed times duration and must add up to zero, or the element stays crooked: +15,
// then -30 and +30 by turns, and -15 at the end, which passes through +15, -15, +15 and so on back
// to 0.
constexpr Swing kWobble[] = {
    {0.0f, 300.0f, 0.05f}, {0.1f, -300.0f, 0.1f}, {0.2f, 300.0f, 0.1f}, {0.3f, -300.0f, 0.1f},
    {0.4f, 300.0f, 0.1f},  {0.5f, -300.0f, 0.1f}, {0.6f, 300.0f, 0.1f}, {0.7f, -300.0f, 0.05f},
};
constexpr float kWobbleTime = 0.8f;

// Zero gives 0, so an element of scale 0 gets no horizontal change from the scale controllers.
float SignOf(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

boost::shared_ptr<Plox::TImageExRenderable> Picture(Plox::Image* image)
{
    return boost::shared_ptr<Plox::TImageExRenderable>(new Plox::TImageExRenderable(image));
}
} // namespace

// The clip name "Glow" is what HideGlow looks for. Without an element clip, that is before the
// level is shown, nothing happens.
void TwoMatchingGame::ShowGlow(Elem& elem)
{
    if (!elem.clip)
        return;
    const ClipPtr glow = elem.clip->CreateChild(Clip::ContentPtr(), "Glow");
    if (!glow)
        return;
    // Drawn first, under the element.
    elem.clip->MoveChildToBottom(glow);
    const auto first = Picture(FindPicture("IMAGE_MINIGAME_TWOMATCHING_GLOW1"));
    const auto second = Picture(FindPicture("IMAGE_MINIGAME_TWOMATCHING_GLOW2"));
    glow->CreateChild(first, "");
    glow->CreateChild(second, "");
    // The alphas must start different: PulseGlow merely swaps them, and equal values would give no
    // visible pulse.
    first->GetFader()->SetAlpha(0.0f);
    second->GetFader()->SetAlpha(1.0f);
    PulseGlow(first->GetFader(), second->GetFader());
}

// The targets come from the present alphas, so the same call works in both directions: 0 and 1
// become 1 and 0, and the next cycle turns them back. Three commands join mGlowCommands per cycle
// and stay there, finished or not, until StopGlowPulse.
void TwoMatchingGame::PulseGlow(const boost::shared_ptr<Plox::TFader>& a,
                                const boost::shared_ptr<Plox::TFader>& b)
{
    TCommandManager& commands = Screen().GetCommands();
    const float toA = b->GetAlpha();
    const float toB = a->GetAlpha();
    mGlowCommands.push_back(AddFadeToCommand(a, commands, toA, kGlowFadeTime, 0.0f));
    mGlowCommands.push_back(AddFadeToCommand(b, commands, toB, kGlowFadeTime, 0.0f));
    mGlowCommands.push_back(After(kGlowCycle, [this, a, b] { PulseGlow(a, b); }));
}

// The list is not kept per element, so this ends the pulses of both elements of a pair together.
void TwoMatchingGame::StopGlowPulse()
{
    for (const auto& command : mGlowCommands)
        if (command)
            Screen().GetCommands().RemoveCommand(command);
    mGlowCommands.clear();
}

void TwoMatchingGame::HideGlow(Elem& elem)
{
    StopGlowPulse();
    if (elem.clip)
        if (const auto glow = elem.clip->FindChildByPath("Glow"))
            elem.clip->RemoveChildClip(glow);
}

// The particle hangs on the board clip, not on the element's, and therefore runs its full time
// even when the element is deselected. For an element at x 400 it goes from 325 to 475 and back,
// half of its duration each way.
void TwoMatchingGame::SpawnSelectParticle(const Elem& elem)
{
    Scene* const scene = mOwner->GetBoardScene();
    const ClipPtr board = scene != nullptr ? scene->GetClipAs("_root.Board") : ClipPtr();
    const auto system = Screen().CreateParticleSystem("PARTICLE_FIND_TWO_MATCH_ONE_TYPED", 0.0f, 0.0f);
    if (!board || !system)
        return;
    const ClipPtr node =
        board->CreateChild(Clip::ContentPtr(new Plox::TParticleControler(system, false)), "");
    node->SetPosition(elem.x + kCircleStartX, elem.y);
    const float duration = system->GetDuration();
    // An endless system has no half-time to walk by and no end to be removed at, so it stays where
    // it was placed.
    if (duration >= kForever)
        return;
    const boost::shared_ptr<PathWalker> walker(new PathWalker(node));
    walker->AddCirclePath(
        CirclePath(duration * 0.5f, Plox::PloxVector2(kCircleWidth, 0.0f), kCircleRadius, true, true));
    walker->AddCirclePath(
        CirclePath(duration * 0.5f, Plox::PloxVector2(-kCircleWidth, 0.0f), kCircleRadius, true, true));
    AddPathWalkerCommand(walker, Screen().GetCommands(), 0.0f);
    // Weak pointers let the clips go if the board is emptied before the removal is due.
    const boost::weak_ptr<Clip> weakBoard = board;
    const boost::weak_ptr<Clip> weakNode = node;
    After(duration,
          [weakBoard, weakNode]
          {
              const auto parent = weakBoard.lock();
              const auto child = weakNode.lock();
              if (parent && child)
                  parent->RemoveChildClip(child);
          });
}

// Queues the whole sequence at once: growth until 0.8 s, then the return to size together with
// flight, shrink and sparkle until 2.0 s.
float TwoMatchingGame::PlayMatchAnimation(Elem& first, Elem& second)
{
    Elem* const pair[2] = {&first, &second};
    // Moved to the top so the pair flies over the other elements.
    for (Elem* elem : pair)
        if (elem->clip)
            if (const auto parent = boost::dynamic_pointer_cast<Clip>(elem->clip->GetParent()))
                parent->MoveChildToTop(elem->clip);
    for (Elem* elem : pair)
    {
        if (!elem->clip)
            continue;
        // The horizontal rate takes the sign of the scale, so a mirrored element grows too: from
        // scale -1, x goes to -1.4 while y goes from 1 to 1.4.
        const float sign = SignOf(elem->scale);
        Screen().AddSignedScaleController(elem->clip->GetTransform(), kPulseSpeed * sign, kPulseSpeed,
                                          kPulseTime, 0.0f, false);
        Screen().AddSignedScaleController(elem->clip->GetTransform(), -kPulseSpeed * sign, -kPulseSpeed,
                                          kPulseTime, kPulseTime, false);
    }
    Scene* const scene = mOwner->GetBoardScene();
    const ClipPtr slot = scene != nullptr ? scene->GetClipAs(SlotPath()) : ClipPtr();
    if (!slot)
        WriteLog("TwoMatchingMinigame: brak klipu '%s'", SlotPath().c_str());
    // The two fly on arcs bent to opposite sides.
    bool clockwise = true;
    for (Elem* elem : pair)
    {
        if (slot && elem->clip)
        {
            // Absolute positions, because the slot and the element hang under different parents.
            const Plox::PloxVector2 to = slot->GetAbsolutePosition();
            const Plox::PloxVector2 from = elem->clip->GetAbsolutePosition();
            const Plox::PloxVector2 way(to.x - from.x, to.y - from.y);
            const float distance = std::sqrt(way.x * way.x + way.y * way.y);
            // An element already at the slot has no arc to fly.
            if (distance > 0.0f)
            {
                const boost::shared_ptr<PathWalker> walker(new PathWalker(elem->clip));
                walker->AddCirclePath(CirclePath(kFlightTime, way, kFlightBend * distance, clockwise, true));
                AddPathWalkerCommand(walker, Screen().GetCommands(), kPulseTime);
            }
        }
        // Switched even when an element is skipped, so the second one keeps its own side.
        clockwise = !clockwise;
    }
    for (Elem* elem : pair)
    {
        if (!elem->clip)
            continue;
        const float sign = SignOf(elem->scale);
        // The rate that brings the resting scale to 0.5 within the flight, as the two pulse halves
        // cancel out. Scale 1 gives (1 - 0.5) / -1.2, about -0.42 per second; a scale below 0.5
        // gives a positive rate and grows.
        const float k = (std::fabs(elem->scale) - kShrunkScale) / -kFlightTime;
        Screen().AddSignedScaleController(elem->clip->GetTransform(), sign * k, k, kFlightTime, kPulseTime,
                                          false);
    }
    for (Elem* elem : pair)
        AttachParticle("PARTICLE_FIND_TWO_MATCH_TWO_MATCHED", *elem, kPulseTime, kFlightTime);
    return kMatchTime;
}

// A delayed call queues itself with delay 0. The element is captured by value, so its clip stays
// alive until then.
void TwoMatchingGame::AttachParticle(const std::string& particle, const Elem& elem, float delay,
                                     float duration)
{
    if (delay > 0.0f)
    {
        After(delay, [this, particle, elem, duration] { AttachParticle(particle, elem, 0.0f, duration); });
        return;
    }
    const auto system = Screen().CreateParticleSystem(particle, 0.0f, 0.0f);
    if (!system || duration >= kForever || !elem.clip)
        return;
    elem.clip->CreateChild(Clip::ContentPtr(new Plox::TParticleControler(system, false)), "");
    // The system is stopped, not removed; its clip remains a child of the element's clip.
    After(duration, [system] { system->SetStopped(true); });
}

// The slot follows mCurrent at the moment of the call, so this has to run before the board moves
// on. The copy ignores the element's own scale and rotation.
void TwoMatchingGame::PutInSlot(const Elem& elem, bool withSound)
{
    Scene* const scene = mOwner->GetBoardScene();
    const ClipPtr slot = scene != nullptr ? scene->GetClipAs(SlotPath()) : ClipPtr();
    if (!slot)
    {
        WriteLog("TwoMatchingMinigame: brak klipu '%s'", SlotPath().c_str());
        return;
    }
    // The copy fades in; the clip holds its fader.
    const boost::shared_ptr<Plox::TFader> fader(new Plox::TFader());
    // Set before the clip is attached, so the copy does not flash up before its fade.
    fader->SetAlpha(0.0f);
    const ClipPtr copy = slot->CreateChild(fader, "");
    copy->CreateChild(Picture(FindPicture("IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT")), "");
    const ClipPtr picture = copy->CreateChild(Picture(FindPicture(elem.picture)), "ElemImage");
    picture->TranslateBy(Plox::PloxVector2(0.0f, kSlotPictureLift));
    copy->SetFader(fader);
    AddFadeCommand(fader, Screen().GetCommands(), true, kSlotFadeIn, 0.0f);
    if (withSound)
        Screen().PlaySoundNamed("SOUND_MINIGAME_TWOMATCHING_END_LEVEL", 0, 1.0, false, -1.0f, false);
}

// The swings are queued together, and the length is returned even when there is no clip to turn.
float TwoMatchingGame::Shake(const Elem& elem)
{
    if (elem.clip)
        for (const Swing& swing : kWobble)
            Screen().AddRotationController(elem.clip->GetTransform(), swing.degreesPerSecond, swing.time,
                                           swing.start, false);
    return kWobbleTime;
}

float TwoMatchingGame::ShakePair(const Elem& first, const Elem& second)
{
    return Shake(first) + Shake(second);
}
