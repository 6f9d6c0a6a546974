/*
 * Runs one item through its states: in the scene, in the inventory, held, or in a slot. SetState
 * ties these together: it picks the picture and size, refits the button, then settles sound,
 * cursor, smoothing, who draws the item and how it is hit. The mouse handlers report to the
 * container and show texts through the owner; without an owner there are neither texts nor sounds.
 * MoveTo carries the particles along with the transform.
 */
#include "game/core/Item.h"

#include "framework/app/PloxAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GamesBase.h"
#include "game/core/ItemContainer.h"
#include "game/core/SceneObjectOwner.h"

// One name shared by all items. StartFloatingParticle reads it when called, so a change reaches
// only particles started later.
std::string Item::sFloatingParticleName = "PARTICLE_ITEM_FLOATING";

namespace
{
constexpr float kMessageFade = 0.2f;
constexpr int kContextSeconds = 4;

Item::Picture MakePicture(Plox::Image* image)
{
    if (image == nullptr)
        return {};
    Item::Picture picture(new Plox::TImageExRenderable(image));
    // Tinted, so the item's colour reaches the drawn colour.
    picture->mUseTint = true;
    return picture;
}

void ShowCursor(bool shown)
{
    if (Plox::PloxAppBase* app = Plox::GetApp())
        app->SetCursorShown(shown);
}
} // namespace

Item::Item()
{
    SetState(eItemInScene);
}

Item::Item(const char* name, const char* path, const boost::weak_ptr<Scene>& scene, Plox::Image* layImage,
           Plox::Image* iconImage, Plox::Image* texImage, const std::string& pickSound,
           const std::string& dropSound)
    : BaseObject(name, path, scene), mpTexImage(MakePicture(texImage)), mpIconImage(MakePicture(iconImage)),
      mpLayImage(MakePicture(layImage)), msPickSound(pickSound), msDropSound(dropSound)
{
    // Relies on the pictures built above, since SetState takes the current one from them.
    SetState(eItemInScene);
}

Item::~Item()
{
    // An item destroyed while held would otherwise leave the cursor hidden.
    ShowCursor(true);
    RemoveClickWidget();
}

boost::shared_ptr<Item> Item::Create(const char* name, const char* path, const boost::weak_ptr<Scene>& scene,
                                     Plox::Image* layImage, Plox::Image* iconImage, Plox::Image* texImage,
                                     const std::string& pickSound, const std::string& dropSound)
{
    boost::shared_ptr<Item> item(
        new Item(name, path, scene, layImage, iconImage, texImage, pickSound, dropSound));
    item->mSelf = item;
    return item;
}

const Item::Picture& Item::GetPicture(int state) const
{
    static const Picture none;
    switch (state)
    {
    case eItemInScene:
        return mpLayImage;
    case eItemInInventory:
    // Inventory and hand share one picture object, so smoothing set in one state would carry over
    // to the other if SetState did not set it at each change.
    case eItemHeld:
        return mpIconImage;
    case eItemInSlot:
        return mpTexImage;
    default:
        return none;
    }
}

bool Item::CreateButton()
{
    return BaseObject::CreateButtonFromImage(mpTexImage ? mpTexImage->GetImage() : nullptr);
}

void Item::TakeStatePicture(int state)
{
    miState = state;
    miWidth = 1;
    mpCurrentImage.reset();
    mpCurrentImage = GetPicture(state);
    if (mpCurrentImage && mpCurrentImage->GetImage() != nullptr)
    {
        miWidth = static_cast<std::int16_t>(mpCurrentImage->GetImage()->GetWidth());
        miHeight = static_cast<std::int16_t>(mpCurrentImage->GetImage()->GetHeight());
    }
}

// Runs after TakeStatePicture, because the button takes over the picture chosen there.
void Item::TakeButtonImage()
{
    UpdateButtonBounds();
    if (mpCurrentImage && mpButton)
        mpButton->mNormalImage = mpCurrentImage->GetImage();
}

void Item::SetState(int state)
{
    // Read before TakeStatePicture overwrites miState. Only a real change into or out of the hand
    // has effects: held to inventory plays the drop sound and shows the cursor, held to held does
    // neither.
    const int previous = miState;
    TakeStatePicture(state);
    if (previous == eItemHeld && state != eItemHeld)
    {
        PlayDropSound();
        ShowCursor(true);
    }
    else if (previous != eItemHeld && state == eItemHeld)
    {
        PlayPickSound();
        ShowCursor(false);
    }
    SetImageFlag(state == eItemHeld || state == eItemInSlot);
    TakeButtonImage();
    mbDrawnByContainer = state == eItemInInventory || state == eItemInSlot;
    SetHitImages(state == eItemInScene || state == eItemInSlot, false);
}

// Changes only state, picture, size and button. Sounds and cursor are left alone, and smoothing,
// mbDrawnByContainer and the pixel test keep their former values.
void Item::SetStateSilently(int state)
{
    TakeStatePicture(state);
    TakeButtonImage();
}

void Item::SetHitImages(bool pixelTest, bool allStates)
{
    if (allStates)
        for (Plox::Image* image : mpStateHitImages)
        {
            SetHitImage(image);
            SetPixelHitTest(pixelTest);
        }
    SetPixelHitTest(pixelTest);
    // The current state's image comes last, whatever the loop above has set. A state outside the
    // table sets none here.
    if (miState >= 0 && miState < kItemStateCount)
        SetHitImage(mpStateHitImages[static_cast<std::size_t>(miState)]);
}

void Item::SetStateHitImage(int state, Plox::Image* image)
{
    if (state < 0 || state >= kItemStateCount)
        return;
    // For another state the image is only stored; it is applied when SetHitImages runs in that
    // state.
    mpStateHitImages[static_cast<std::size_t>(state)] = image;
    if (state == miState)
        SetHitImage(image);
}

void Item::SetImageFlag(bool on)
{
    if (mpCurrentImage)
        mpCurrentImage->mSmooth = on;
}

void Item::DrawObject(Plox::Graphics* g)
{
    if (!mbVisible || !mbContainerEnabled || !mbActive)
        return;
    // The order of drawing puts this particle behind the picture and the over particle in front of
    // it.
    if (mpUnderParticle)
        mpUnderParticle->Render(g);
    if (mpCurrentImage)
    {
        mpCurrentImage->SetColor(mColor);
        // Use animations hang pivot nodes below the transform: draw with the deepest first child.
        boost::shared_ptr<Plox::TTransformTree> node = mpTransform;
        // Without children the loop does not run and the item's own transform is used.
        while (node->GetChildCount() > 0)
            node = node->GetChild(0);
        Plox::PloxMatrix3 scale;
        // Both factors multiply, so 0.5 and 2 draw the picture at its plain size.
        Plox::PloxMatrix3::MakeScale(scale, mfScale2 * mfScale, mfScale2 * mfScale);
        mpCurrentImage->Draw(g, node->GetWorldMatrix() * scale);
    }
    if (mpOverParticle)
        mpOverParticle->Render(g);
}

void Item::MoveTo(float x, float y)
{
    SetPosition(x, y);
    // The emitters have positions of their own, so each must be moved too or it would stay behind
    // during a flight.
    if (mpOverParticle)
        mpOverParticle->MoveEmitterTo(x, y, true);
    if (mpUnderParticle)
        mpUnderParticle->MoveEmitterTo(x, y, true);
}

void Item::OnLeftDown()
{
    // Also in the hand: the click that uses the item shows its words first, and what the use
    // answers, if anything, takes their place.
    if (!mwsHint.empty())
    {
        miHintTime = -1;
        if (mpOwner != nullptr)
            mpOwner->ShowObjectTimedMessage(mwsHint, kMessageFade);
    }
    BaseObject::OnLeftDown();
}

void Item::OnMouseEnter()
{
    if (!mbActive)
        return;
    if (const boost::shared_ptr<ItemContainer> container = mpContainer.lock())
        container->OnItemEnter(*this);
    // The pointer is kept so that OnMouseLeave can recognise this item's text.
    if (!mwsContext.empty() && miState != eItemHeld && !mbHintSuppressed && mpOwner != nullptr)
        mpContextHint = mpOwner->ShowObjectCursorText(mwsContext, kContextSeconds);
    BaseObject::OnMouseEnter();
}

void Item::OnMouseLeave()
{
    if (!mbActive)
        return;
    if (const boost::shared_ptr<ItemContainer> container = mpContainer.lock())
        container->OnItemLeave(*this);
    // Hides the text only while the owner still shows the one this item put up; a text that has
    // since replaced it stays.
    if (mpContextHint != nullptr && mpOwner != nullptr && mpOwner->GetObjectCursorHint() == mpContextHint)
    {
        mpOwner->HideObjectCursorHint();
        mpContextHint = nullptr;
    }
    BaseObject::OnMouseLeave();
}

void Item::PlaySoundOf(const std::string& name)
{
    if (!name.empty() && mpOwner != nullptr)
        mpOwner->GetObjectScreen().PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

void Item::PlayPickSound()
{
    PlaySoundOf(msPickSound);
}

void Item::PlayDropSound()
{
    PlaySoundOf(msDropSound);
}

void Item::PlayGatherSound()
{
    PlaySoundOf(msGatherSound);
}

void Item::StopOverParticle()
{
    // Live particles run out; the manager drops the system once it is empty.
    if (mpOverParticle)
        mpOverParticle->StopEmitting();
}

void Item::SetOverParticle(const char* name)
{
    // The old system must be stopped before its pointer is replaced, as it could not be reached
    // through the item afterwards.
    StopOverParticle();
    mpOverParticle = SpawnParticle(name, false);
}

void Item::StartFloatingParticle()
{
    if (mbContainerEnabled)
        SetOverParticle(sFloatingParticleName.c_str());
}

void Item::SetUnderParticle(const char* name)
{
    // Without an owner or a name the present particle stays in place.
    if (mpOwner == nullptr || name == nullptr)
        return;
    const Plox::PloxVector2 at = mpTransform->GetAbsolutePosition();
    mpUnderParticle = mpOwner->GetObjectScreen().SpawnParticle(name, at.x, at.y, false);
}

void Item::RunUseAnimation()
{
    // The function receives the same transform that DrawObject walks down, so nodes it hangs there
    // affect how the item is drawn.
    if (mUseAnimation && mpOwner != nullptr)
        mUseAnimation(mpTransform, mpOwner->GetObjectScreen().GetCommands());
}
