// The GamesBase helpers that need both the scene and the screen: image buttons bound to clips
// and particle effects at or inside clips.
#include "game/core/GamesBase.h"

#include "framework/base/Log.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ScreenHost.h"

#include <algorithm>

namespace
{
using ButtonLinks = std::vector<boost::weak_ptr<Plox::ButtonEx>>;

// Adds a weak link; links to buttons dropped by their holders (rebuilt overlays, reloaded HUDs,
// objects made again) leave the list.
void KeepLink(ButtonLinks& links, const boost::shared_ptr<Plox::ButtonEx>& button)
{
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const boost::weak_ptr<Plox::ButtonEx>& link) { return link.expired(); }),
                links.end());
    links.push_back(button);
}

// Takes the living buttons of the links off their parents; the list is emptied first.
void DetachLinked(ButtonLinks& links, bool clearHooks)
{
    ButtonLinks taken;
    taken.swap(links);
    for (const auto& link : taken)
    {
        const boost::shared_ptr<Plox::ButtonEx> button = link.lock();
        Plox::WidgetContainer* parent = button ? button->GetParent() : nullptr;
        if (parent == nullptr)
            continue;
        if (clearHooks)
        {
            button->SetMouseEnterCallback({});
            button->SetMouseLeaveCallback({});
        }
        parent->DetachChild(button.get());
    }
}
} // namespace

boost::shared_ptr<Plox::ButtonEx> GamesBase::AddImageButton(const std::string& image,
                                                            const std::string& overImage,
                                                            const std::string& downImage, int id)
{
    const auto find = [this](const std::string& name) -> Plox::Image*
    { return mHost != nullptr && !name.empty() ? mHost->FindImage(name) : nullptr; };
    Plox::Image* normal = find(image);
    boost::shared_ptr<Plox::ButtonEx> button(new Plox::ButtonEx(id, this));
    button->mSelf = button;
    if (mButtonFont != nullptr)
        button->SetFont(mButtonFont);
    button->SetButtonImages(normal, find(overImage), find(downImage));
    button->EnableExtraImage(true);
    if (normal != nullptr)
        button->Resize(0, 0, normal->GetWidth(), normal->GetHeight());
    Plox::WidgetManager* manager = GetManager();
    if (manager == nullptr && mHost != nullptr)
        manager = mHost->GetWidgetManager();
    // Adopted, so that it leaves the manager with the screen: a screen taken off the stack but
    // kept alive (a location's cutscene or minigame) would otherwise leave its catchers and HUD
    // buttons taking the clicks meant for the screens under them.
    if (manager != nullptr)
        AdoptWidget(button.get(), manager);
    KeepLink(mOwnButtons, button);
    return button;
}

void GamesBase::KeepObjectButton(const boost::shared_ptr<Plox::ButtonEx>& button)
{
    if (button)
        KeepLink(mObjectButtons, button);
}

void GamesBase::DetachOwnButtons()
{
    // A button outliving the screen (held by the HUD, an overlay or a scene object held
    // elsewhere) would stay on the manager with this screen as its listener: the next hover
    // change, click or removal would call it. A screen taken off the manager first has already
    // taken its objects' buttons along (it adopts them); one that goes while still on it takes
    // them off here, before its widget part would, after the object's owner is gone.
    DetachLinked(mOwnButtons, false);
    DetachLinked(mObjectButtons, true);
}

boost::shared_ptr<Plox::ButtonEx> GamesBase::SpawnButton(const std::string& clipName,
                                                         const std::string& descName)
{
    ButtonDesc desc;
    if (mScene != nullptr)
        mScene->GetButtonDescVar(descName, desc, ButtonDesc());
    boost::shared_ptr<Plox::ButtonEx> button =
        AddImageButton(desc.image, desc.overImage, desc.onImage, desc.id);
    button->EnableExtraImage(desc.useMask);
    button->SetHitWhenHidden(true);
    button->SetHoverScreen(this);
    button->SetHoverText(desc.context);
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->GetClipAs("_root." + clipName) : nullptr;
    if (!clip)
    {
        WriteLog("Spawnbutton: nie znalazlem klipu '%s'", clipName.c_str());
        return button;
    }
    boost::shared_ptr<Plox::TWidgetControler> controller(new Plox::TWidgetControler(button));
    controller->mAbsolute = true;
    clip->SetContent(controller);
    // Drawn by the clip; still clickable while hidden.
    button->SetShown(false);
    button->SetHitWhenHidden(true);
    return button;
}

namespace
{
Plox::PloxVector2 WorldPositionOf(const boost::shared_ptr<Clip>& clip)
{
    return clip ? clip->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
}
} // namespace

boost::shared_ptr<PFX::pfxParticleSystem>
GamesBase::SpawnParticleAtClip(const std::string& particle, const std::string& path, bool drawnByManager)
{
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->GetClipAs(path) : nullptr;
    const Plox::PloxVector2 pos = WorldPositionOf(clip);
    return SpawnParticle(particle, pos.x, pos.y, drawnByManager);
}

boost::shared_ptr<Clip> GamesBase::SpawnParticleInClip(const std::string& particle, const std::string& path)
{
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->GetClipAs(path) : nullptr;
    if (!clip)
        return {};
    const Plox::PloxVector2 pos = WorldPositionOf(clip);
    const auto system = SpawnParticle(particle, pos.x, pos.y, false);
    if (!system)
        return {};
    boost::shared_ptr<Plox::TParticleControler> controller(new Plox::TParticleControler(system, false));
    return clip->CreateChild(controller, "");
}

boost::shared_ptr<Clip> GamesBase::AddParticleToClip(const std::string& particle, const std::string& path,
                                                     Scene* scene)
{
    Scene* target = scene != nullptr ? scene : mScene;
    const boost::shared_ptr<Clip> clip = target != nullptr ? target->GetClipAs(path) : nullptr;
    if (!clip)
        return {};
    const Plox::PloxVector2 pos = WorldPositionOf(clip);
    const auto system = CreateParticleSystem(particle, pos.x, pos.y);
    if (!system)
        return {};
    clip->SetContent(
        boost::shared_ptr<Plox::TParticleControler>(new Plox::TParticleControler(system, false)));
    return clip;
}
