/*
 * Turns mouse events on a scene object into messages, sounds and callbacks, and answers whether a
 * held item is over the object and accepted by it. A left press runs the click first, then the
 * sound, then the base handling. Messages and cursor texts go through the owner, so an object
 * without one still runs its callbacks but shows nothing. The inactive state blocks drawing,
 * clicks, item use and the point test, but not the hover callbacks.
 */
#include "game/core/ActiveObject.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GamesBase.h"
#include "game/core/SceneObjectOwner.h"

#include <algorithm>

bool ActiveObject::sbReserved = false;

namespace
{
constexpr float kMessageFade = 0.2f;
constexpr int kHitAlphaThreshold = 128;
} // namespace

ActiveObject::ActiveObject()
{
    // The flag is shared by the whole process, so one default construction clears it for every
    // object; the named constructor leaves it alone.
    sbReserved = false;
}

ActiveObject::ActiveObject(const char* name, const char* path, const boost::weak_ptr<Scene>& scene)
    : BaseObject(name, path, scene)
{
}

boost::shared_ptr<ActiveObject> ActiveObject::Create(const char* name, const char* path,
                                                     const boost::weak_ptr<Scene>& scene)
{
    boost::shared_ptr<ActiveObject> object(new ActiveObject(name, path, scene));
    // The constructor has no shared pointer to its own object yet, so the self link is set once
    // one exists.
    object->mSelf = object;
    return object;
}

boost::shared_ptr<ActiveObject> ActiveObject::SetClickHandler(const boost::shared_ptr<ActiveObject>& object,
                                                              const ObjectCallback& callback)
{
    if (object)
        object->mOnClick = callback;
    return object;
}

boost::shared_ptr<ActiveObject> ActiveObject::SetUseTest(const boost::shared_ptr<ActiveObject>& object,
                                                         const UseTest& test)
{
    if (object)
        object->mUseTest = test;
    return object;
}

bool ActiveObject::CreateButtonFromImage(Plox::Image* image)
{
    const bool made = BaseObject::CreateButtonFromImage(image);
    if (mpButton)
        mpButton->EnableExtraImage(true);
    return made;
}

void ActiveObject::DrawObject(Plox::Graphics* g)
{
    if (mbVisible && mbActive)
        BaseObject::DrawObject(g);
}

void ActiveObject::OnLeftDown()
{
    OnClick();
    // Tested after the click on purpose of order: a callback that deactivates the object or clears
    // the sound name also silences this press.
    if (!msClickSound.empty() && mbContainerEnabled && mbActive && mpOwner != nullptr)
        mpOwner->GetObjectScreen().PlaySoundNamed(msClickSound, 0, 1.0, false, -1.0f, false);
    BaseObject::OnLeftDown();
}

bool ActiveObject::OnClick()
{
    if (!mbActive)
        return false;
    if (mpOwner != nullptr)
    {
        if (mbShowHintOnClick && !mwsHint.empty())
        {
            // The empty text takes the current message away first.
            mpOwner->ShowObjectTimedMessage(L"", kMessageFade);
            // A hint time of -1 means no duration of its own, so the call without one is used.
            if (miHintTime == -1)
                mpOwner->ShowObjectTimedMessage(mwsHint, kMessageFade);
            else
                mpOwner->ShowObjectMessage(mwsHint, static_cast<float>(miHintTime), kMessageFade);
        }
        // Sent for a click with or without a message, and before the click callback, which may
        // change the object.
        mpOwner->NotifyHints(*this);
    }
    if (mOnClick)
    {
        mOnClick(*this);
        return true;
    }
    return false;
}

bool ActiveObject::OnRightClick()
{
    if (mbActive && mOnRightClick)
    {
        mOnRightClick(*this);
        return true;
    }
    return false;
}

void ActiveObject::OnMouseEnter()
{
    if (!mwsContext.empty() && mpOwner != nullptr)
        mpContextHint = mpOwner->ShowObjectCursorText(mwsContext, static_cast<int>(mfContextTime));
    BaseObject::OnMouseEnter();
    if (mOnMouseEnter)
        mOnMouseEnter();
}

void ActiveObject::OnMouseLeave()
{
    // Another text may have replaced this one since the mouse entered; the hint is hidden only
    // while it is still the one shown here.
    if (mpContextHint != nullptr && mpOwner != nullptr && mpOwner->GetObjectCursorHint() == mpContextHint)
    {
        mpOwner->HideObjectCursorHint();
        mpContextHint = nullptr;
    }
    BaseObject::OnMouseLeave();
    if (mOnMouseLeave)
        mOnMouseLeave();
}

eUseResult ActiveObject::UseItem(boost::shared_ptr<Item>& item)
{
    if (!mbActive || !mUseTest)
        return eUseIgnored;
    // The item pointer is passed by reference, so the test can replace or reset the caller's own
    // pointer.
    return mUseTest(*this, item);
}

bool ActiveObject::ContainsPoint(float x, float y) const
{
    if (!mbActive)
        return false;
    const Plox::PloxVector2 at = mpTransform->GetAbsolutePosition();
    const int hw = miWidth / 2;
    const int hh = miHeight / 2;
    if (x < at.x - static_cast<float>(hw) || x > at.x + static_cast<float>(hw) ||
        y < at.y - static_cast<float>(hh) || y > at.y + static_cast<float>(hh))
        return false;
    if (mpHitImage == nullptr)
        return true;
    // Both edges count as inside, so a 32 wide object can give column 32, which is clamped to 31.
    // The inner max keeps the clamp's bounds in order when the width is 0.
    const int column =
        std::clamp(static_cast<int>(x - at.x + static_cast<float>(hw)), 0, std::max(0, miWidth - 1));
    const int row =
        std::clamp(static_cast<int>(y - at.y + static_cast<float>(hh)), 0, std::max(0, miHeight - 1));
    return ImageAlphaAt(mpHitImage, column, row) > kHitAlphaThreshold;
}

int ImageAlphaAt(Plox::Image* image, int column, int row)
{
    auto* memory = dynamic_cast<Plox::MemoryImage*>(image);
    if (memory == nullptr || column < 0 || row < 0 || column >= memory->GetWidth() ||
        row >= memory->GetHeight())
        return 0;
    const std::uint32_t* bits = memory->GetBits();
    if (bits == nullptr)
        return 0;
    const std::size_t index = static_cast<std::size_t>(column) +
                              static_cast<std::size_t>(row) * static_cast<std::size_t>(memory->GetWidth());
    // Alpha is the top byte: 0x80FF0000 gives 128, which ContainsPoint still treats as a miss,
    // while 0x81FF0000 gives 129 and hits.
    return static_cast<int>(bits[index] >> 24);
}
