/*
 * Puts a minigame icon and a clickable object over a named clip and switches them on and off
 * together with the target object. Init builds both, keeps the target's cursor and text, then
 * calls mMinigamePointerEnable, which lends the target the shared cursor and text or gives its own
 * back. Switching on also starts a slide-in whose end, mSlideInDone, makes the icon bounce. The
 * cursor and text come from settings common to all pointers and are read at each switch, so a
 * later change to them reaches a pointer only when it is switched on again.
 */
#include "game/core/MinigamePointer.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TClipVar.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/PointerIcon.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
constexpr const char* kEnableSound = "SND_COMMON_MINIGAME_PTR";
constexpr int kLongSide = 104;
constexpr int kShortSide = 64;

struct PointerSettings
{
    int cursor = -1;
    std::wstring context;
};

PointerSettings& Settings()
{
    static PointerSettings settings;
    return settings;
}
} // namespace

void SetMinigamePointerCursor(int cursor)
{
    // Every negative number is stored as -1, so -5 reads back as -1.
    Settings().cursor = cursor < 0 ? -1 : cursor;
}

int GetMinigamePointerCursor()
{
    return Settings().cursor;
}

void SetMinigamePointerContext(const std::wstring& text)
{
    Settings().context = text;
}

const std::wstring& GetMinigamePointerContext()
{
    return Settings().context;
}

void ResetMinigamePointerSettings()
{
    Settings() = PointerSettings();
}

MinigamePointer::MinigamePointer()
{
    Clear();
}

MinigamePointer::MinigamePointer(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name)
    : mOwner(owner), msName(name)
{
    Clear();
}

MinigamePointer::~MinigamePointer()
{
    PointerIcon::Cancel(mOwner.lock().get(), mCommand);
}

void MinigamePointer::Clear()
{
    // Has to come first: switching off gives the target its cursor and text back and deactivates
    // the object, which needs both pointers still set.
    mMinigamePointerEnable(false);
    mTarget.reset();
    mIcon.reset();
    mObject.reset();
}

bool MinigamePointer::InitWithCallback(const ActiveObject::ObjectCallback& onClick, bool enabled)
{
    // Stored before Init, because an enabled Init already copies it to the object's click.
    mOnClick = onClick;
    return Init({}, enabled);
}

bool MinigamePointer::Init(const boost::shared_ptr<ActiveObject>& target, bool enabled)
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    // mObject doubles as the mark of a finished Init; Clear drops it and so allows another.
    if (!owner || owner->GetScene() == nullptr || mObject)
        return false;
    Scene& scene = *owner->GetScene();
    msClipPath = "_root." + msName;
    int direction = 0;
    // Without a "Dir" variable the direction stays 0. Values outside the range are clamped, so 5
    // becomes 3 and picks "_libray.Minigame3".
    if (const boost::shared_ptr<TClipVar> dir = scene.FindContentAs<TClipVar>(msClipPath + ".Dir"))
        direction = std::clamp(dir->GetInt(), 0, 3);
    mIcon = PointerIcon::Place(scene, msClipPath, "_libray.Minigame" + std::to_string(direction), msName);
    if (!mIcon)
        return false;

    // Directions 1 and 3 get an area 104 wide and 64 high, 0 and 2 one 64 wide and 104 high.
    const bool sideways = direction == 1 || direction == 3;
    const int width = sideways ? kLongSide : kShortSide;
    const int height = sideways ? kShortSide : kLongSide;
    mObject = owner->CreateSizedActiveObjectAt("_root", msName, 0, 0, width, height, L"", {});
    if (!mObject)
        return false;
    if (const boost::shared_ptr<Plox::ButtonEx>& button = mObject->GetButton())
        button->SetShowsHandCursor(true);
    mObject->SetDelegateFlag(true);
    mObject->mbGlimmering = false;
    mTarget = target;
    owner->BindArrowHover(mObject, msClipPath, &scene);
    // The icon's place is kept now, before any slide-in, and handed to each one.
    mIconPos = mIcon->GetPosition();
    if (const TakeUseGamesBase::sSubGame* subGame = owner->GetActiveSubGame())
        mScene = subGame->mScene;
    // Kept even when the pointer starts switched off: the off branch writes the saved values to
    // the target, and without this it would write -1 and an empty text.
    if (mTarget)
    {
        if (const boost::shared_ptr<Plox::ButtonEx>& button = mTarget->GetButton())
        {
            miSavedCursor = button->GetHoverCursor();
            button->SetShowsHandCursor(true);
        }
        mwsSavedContext = mTarget->mwsContext;
    }
    mMinigamePointerEnable(enabled);
    return true;
}

void MinigamePointer::mMinigamePointerEnable(bool on)
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return;
    const std::wstring& context = GetMinigamePointerContext();
    const int cursor = GetMinigamePointerCursor();
    if (on)
    {
        // The target's own cursor and text are kept only while they still show (the pointer is
        // off, or Init has just kept them): a second switch on must not keep the pointer's own
        // in their place, which switching off would then leave on the target.
        const bool swapped = IsEnabled();
        owner->BindArrowHover(mTarget, msClipPath, owner->GetScene());
        if (mObject)
        {
            if (!context.empty())
                mObject->mwsContext = context;
            if (const boost::shared_ptr<Plox::ButtonEx>& button = mObject->GetButton())
                button->SetHoverCursor(cursor);
            // The click is taken over at switch-on, so a callback given to the target later
            // arrives with the next switch-on. mOnClick serves pointers without a target.
            mObject->mOnClick = mTarget ? mTarget->mOnClick : mOnClick;
        }
        if (mTarget)
        {
            if (const boost::shared_ptr<Plox::ButtonEx>& button = mTarget->GetButton())
            {
                if (!swapped)
                    miSavedCursor = button->GetHoverCursor();
                button->SetHoverCursor(cursor);
            }
            if (!context.empty())
            {
                if (!swapped)
                    mwsSavedContext = mTarget->mwsContext;
                mTarget->mwsContext = context;
            }
        }
        owner->PlaySoundNamed(kEnableSound, 0, 1.0, false, -1.0f, false);
        // The end callback is bound to a bare this, so the command must not outlive the pointer;
        // the destructor cancels it.
        PointerIcon::StartSlideIn(*owner, mIcon, mIconPos, mCommand,
                                  boost::bind(&MinigamePointer::mSlideInDone, this));
    }
    else
    {
        if (mTarget)
        {
            mTarget->mwsContext = mwsSavedContext;
            mTarget->mOnMouseEnter.clear();
            mTarget->mOnMouseLeave.clear();
            if (const boost::shared_ptr<Plox::ButtonEx>& button = mTarget->GetButton())
                button->SetHoverCursor(miSavedCursor);
        }
    }
    // Stays below the branches, since switching on first asks IsEnabled whether the target already
    // shows the pointer's values.
    if (mObject)
        mObject->mSetActive(on);
    // Init sets mScene only when a subgame was active; otherwise the helper gets a null scene.
    const boost::shared_ptr<Scene> scene = mScene.lock();
    SceneControlHelper::SetClipEnabledIn(msClipPath, scene.get(), on);
}

void MinigamePointer::mSlideInDone()
{
    // Clear may have dropped the icon while the slide-in was still running.
    if (mIcon)
        PointerIcon::Bounce(*mIcon);
    mCommand.reset();
}

bool MinigamePointer::IsEnabled() const
{
    // False before Init and after Clear, when there is no object.
    return mObject && mObject->mbActive;
}

boost::shared_ptr<Plox::TTransform> MinigamePointer::GetIconTransform() const
{
    return mIcon ? mIcon->GetTransform() : boost::shared_ptr<Plox::TTransform>();
}
