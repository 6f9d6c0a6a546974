#include "game/core/SceneControlHelper.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"

namespace
{
boost::shared_ptr<Plox::TParticleControler> ParticleAt(const std::string& path, Scene* scene)
{
    if (scene == nullptr || path.empty())
        return {};
    const auto controller = scene->FindContentAs<Plox::TParticleControler>(path);
    return controller && controller->GetSystem() ? controller : nullptr;
}
} // namespace

bool SceneControlHelper::SetClipEnabledIn(const std::string& path, Scene* scene, bool on)
{
    if (path.empty() || scene == nullptr)
        return false;
    const boost::shared_ptr<Clip> clip = scene->GetClipAs(path);
    if (!clip)
        return false;
    const Clip::ContentPtr& content = clip->GetContent();
    if (auto* image = dynamic_cast<Plox::TImageExRenderable*>(content.get()))
        image->mSetVisible(on);
    else if (auto* fader = dynamic_cast<Plox::TFaderInf*>(content.get()))
        fader->SetEnabled(on);
    else if (auto* particles = dynamic_cast<Plox::TParticleControler*>(content.get());
             particles != nullptr && particles->GetSystem())
        particles->GetSystem()->SetStopped(!on);
    else
        clip->SetVisible(on);
    return true;
}

bool SceneControlHelper::SetParticleStoppedIn(const std::string& path, Scene* scene, bool stopped)
{
    const auto controller = ParticleAt(path, scene);
    if (!controller)
        return false;
    controller->GetSystem()->SetStopped(stopped);
    return true;
}

bool SceneControlHelper::RestartParticle(const std::string& path)
{
    const auto controller = ParticleAt(path, mScene);
    if (!controller)
        return false;
    controller->GetSystem()->Restart();
    return true;
}

boost::shared_ptr<Plox::TFaderInf> SceneControlHelper::ResetFaderIn(const std::string& path, Scene* scene,
                                                                    float time, bool restart)
{
    if (scene == nullptr || path.empty())
        return {};
    const auto fader = scene->FindContentAs<Plox::TFaderInf>(path);
    if (!fader)
        return {};
    if (restart)
    {
        fader->SetFadeInDirection(true);
        fader->SetLoopForever(true);
    }
    fader->SetTime(time);
    return fader;
}

void SceneControlHelper::SetFaderShown(const std::string& path, bool shown, bool now)
{
    if (mScene == nullptr || path.empty())
        return;
    const auto fader = mScene->FindContentAs<Plox::TFaderInf>(path);
    if (!fader)
        return;
    if (now)
        fader->SetDirection(shown);
    else
        fader->FinishInDirection(shown);
}
