/*
 * Shows an exit arrow and switches the hover behaviour of the exit object it points to. Init
 * places the arrow, records its resting position and hands over to Enable, which binds the hover,
 * plays the sound and starts the slide-in. When the slide-in ends, mSlideInDone starts the bounce.
 * The owner is held weakly, and Init and Enable do nothing once it is gone.
 */
#include "game/core/ChangeLocationPtr.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/PointerIcon.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/bind/bind.hpp>

namespace
{
int gLocationCursor = -1;
} // namespace

void SetLocationPointerCursor(int cursor)
{
    gLocationCursor = cursor < 0 ? -1 : cursor;
}

int GetLocationPointerCursor()
{
    return gLocationCursor;
}

ChangeLocationPtr::ChangeLocationPtr()
{
    Clear();
}

ChangeLocationPtr::ChangeLocationPtr(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name,
                                     const std::string& arrowClip, const std::string& sound)
    : mOwner(owner), msName(name), msArrowClip(arrowClip), msSound(sound)
{
    Clear();
}

ChangeLocationPtr::~ChangeLocationPtr()
{
    // A pointer let go while its arrow slides in (one a location makes and does not keep) leaves
    // the arrow at rest on its exit, not where the slide-in dropped it, off the exit, where it
    // takes no click.
    if (mCommand && mArrow)
        mArrow->SetTranslation(mArrowPos.x, mArrowPos.y);
    PointerIcon::Cancel(mOwner.lock().get(), mCommand);
}

void ChangeLocationPtr::Clear()
{
    // Must run while mTarget is still set, because it clears the hover hooks on that object.
    Enable(false);
    mTarget.reset();
    mArrow.reset();
}

bool ChangeLocationPtr::Init(const boost::shared_ptr<ActiveObject>& target, bool enabled)
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner || owner->GetScene() == nullptr)
        return false;
    Scene& scene = *owner->GetScene();
    // A pointer named "door" places its arrow at "_root.door".
    msClipPath = "_root." + msName;
    mArrow = PointerIcon::Place(scene, msClipPath, "_libray." + msArrowClip, msName);
    if (!mArrow)
        return false;
    mTarget = target;
    if (mTarget && mTarget->GetButton())
        mTarget->GetButton()->SetShowsHandCursor(true);
    // The resting position is read before Enable, whose slide-in moves the arrow away from it.
    mArrowPos = mArrow->GetPosition();
    Enable(enabled);
    return true;
}

void ChangeLocationPtr::Enable(bool on)
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return;
    if (on)
    {
        owner->BindArrowHover(mTarget, msClipPath, owner->GetScene());
        if (!msSound.empty())
            owner->PlaySoundNamed(msSound, 0, 1.0, false, -1.0f, false);
        if (mTarget && mTarget->GetButton())
            mTarget->GetButton()->SetHoverCursor(GetLocationPointerCursor());
        // The callback holds a bare this, so the destructor has to cancel a command that is still
        // pending.
        PointerIcon::StartSlideIn(*owner, mArrow, mArrowPos, mCommand,
                                  boost::bind(&ChangeLocationPtr::mSlideInDone, this));
    }
    else if (mTarget)
    {
        // The cursor stays: the exit keeps the location cursor.
        mTarget->mOnMouseEnter.clear();
        mTarget->mOnMouseLeave.clear();
    }
    owner->SetClipEnabled(msClipPath, on);
}

void ChangeLocationPtr::mSlideInDone()
{
    if (mArrow)
        PointerIcon::Bounce(*mArrow);
    // An empty command tells the destructor that no slide-in is running and the arrow needs no
    // moving back.
    mCommand.reset();
}

boost::shared_ptr<Plox::TTransform> ChangeLocationPtr::GetArrowTransform() const
{
    return mArrow ? mArrow->GetTransform() : boost::shared_ptr<Plox::TTransform>();
}
