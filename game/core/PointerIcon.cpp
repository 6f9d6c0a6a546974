#include "game/core/PointerIcon.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/TakeUseGamesBase.h"

boost::shared_ptr<Clip> PointerIcon::Place(Scene& scene, const std::string& clipPath,
                                           const std::string& libraryPath, const std::string& name)
{
    const boost::shared_ptr<Clip> clip = scene.GetClipAs(clipPath);
    const boost::shared_ptr<Clip> library = scene.GetClipAs(libraryPath);
    if (!clip || !library)
        return {};
    const boost::shared_ptr<Clip> icon = clip->AddChildCopy(library);
    if (!icon)
        return {};
    icon->SetName(name);
    icon->SetParentTransform(clip->GetWorldMatrix());
    return icon;
}

PointerIcon::CommandPtr PointerIcon::StartSlideIn(TakeUseGamesBase& owner,
                                                  const boost::shared_ptr<Clip>& icon,
                                                  const Plox::PloxVector2& rest, CommandPtr& pending,
                                                  const boost::function<void()>& onArrived)
{
    Cancel(&owner, pending);
    if (!icon)
        return {};
    // From the rest position, so a slide-in that cut short an earlier one still ends there.
    icon->SetTranslation(rest.x, rest.y);
    icon->TranslateByVector(Plox::PloxVector2(0.0f, kDrop));
    // Not saved: a loaded pointer puts its icon at rest (the pointers' load), and the bounce is a
    // show a resume does without. A saved move would also write its end, bound to a pointer that
    // may be gone (a pointer dropped while it slides only cancels the move).
    pending = owner.AddMoveController(icon->GetTransform(), 0.0f, kSpeed, kSeconds, 0.0f, false);
    if (pending && onArrived)
        pending->AddOnFinish(onArrived);
    return pending;
}

void PointerIcon::Cancel(TakeUseGamesBase* owner, CommandPtr& pending)
{
    if (!pending)
        return;
    if (owner != nullptr)
        owner->CancelScreenCommand(pending);
    // A command that is not alive is dropped unrun, without its end.
    pending->SetAlive(false);
    pending.reset();
}

void PointerIcon::Bounce(Clip& icon)
{
    boost::shared_ptr<TWaver> waver(new TWaver);
    waver->fWaveScaleY = kBounceAmplitude;
    waver->fWaveSpeedY = kBounceFrequency;
    waver->fYDampingScaleFact = kBounceDamping;
    waver->Reset();
    icon.SetModifier(waver);
}
