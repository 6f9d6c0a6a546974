/*
 * Runs the common machinery of a game screen: the black fade layer, timed commands and particle
 * effects. Moves, turns, scalings and fades work alike: a controller object carries the speed and
 * the target, a command calls its update method, and TickDelta drives the command manager. Pausing
 * therefore stops screen fades together with every other command. The fade layer is made when the
 * screen joins a widget manager, and needs its image set before that; the fade methods cope with a
 * missing layer.
 */
#include "game/core/TGameBaseWidget.h"

#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ScreenHost.h"
#include "game/core/TWidgetFader.h"
#include "game/core/TransformControlers.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
std::function<std::string(int)>& ResourceNameResolver()
{
    // Built at first use, so a resolver can be installed even while other units are still
    // initialising their statics.
    static std::function<std::string(int)> resolver;
    return resolver;
}

// Finish callbacks of the fade layer: it ends hidden and disabled.
void DisableAndHide(const boost::weak_ptr<Plox::TWidgetFader>& weakLayer)
{
    // The lock comes back empty when the layer is gone by the time its fade ends; nothing is left
    // to hide then.
    if (const auto layer = weakLayer.lock())
    {
        layer->SetDisabled(true);
        layer->SetShown(false);
    }
}
} // namespace

void SetResourceNameResolver(std::function<std::string(int)> resolver)
{
    // Passing an empty function uninstalls the hook.
    ResourceNameResolver() = std::move(resolver);
}

std::string ResolveResourceName(int id)
{
    const auto& resolver = ResourceNameResolver();
    // Calling an empty std::function throws, hence the test.
    return resolver ? resolver(id) : std::string();
}

// The fade layer is not made here: it needs the image from SetSceneImage and a widget manager, and
// both come after construction.
TGameBaseWidget::TGameBaseWidget(ScreenHost* host) : mHost(host), mParticles(new PFX::pfxParticleManager())
{
    if (mHost != nullptr)
        mHost->EnableElapsedUpdates();
}

TGameBaseWidget::~TGameBaseWidget()
{
    // Particles, then commands (pending ones dropped unrun), then the fade layer.
    mParticles.reset();
    // The controllers bound into the commands go with them, so no fade command is left to work on
    // the layer released below.
    mCommands = TCommandManager();
    if (mFader)
    {
        // The parent is handed raw pointers, so the layer must leave it before the reset can
        // destroy the widget.
        if (WidgetContainer* parent = mFader->GetParent())
            parent->DetachChild(mFader.get());
        mFader.reset();
    }
}

void TGameBaseWidget::AddedToManager(Plox::WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    // Runs after the base call because it asks GetManager() where to put the layer.
    CreateFadeLayer();
}

void TGameBaseWidget::RemovedFromManager(Plox::WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
}

// Widget::Tick is not called; the screen's time advances in TickDelta alone.
void TGameBaseWidget::Tick() {}

void TGameBaseWidget::TickDelta(float dt)
{
    Widget::TickDelta(dt);
    if (!mbPaused)
    {
        // With dt 2 a tick is 0.02 s, so a fade of 0.4 s takes 20 such ticks.
        const float seconds = dt * 0.01f;
        // Commands go before particles, so a system spawned by a command is already in the manager
        // when the particles advance in the same tick.
        mCommands.Update(seconds);
        if (mParticles)
            mParticles->Update(seconds);
    }
    if (RepaintsEveryUpdate())
        Invalidate();
}

// Particles are not drawn from here; a screen that wants them calls PaintParticles at the right
// depth of its own painting.
void TGameBaseWidget::Paint(Plox::Graphics* /*g*/) {}

void TGameBaseWidget::OnKeyPressed(int virtualKey)
{
    // Goes through the virtual OnButtonPress and not straight to OnEscape, so an override there
    // sees the key as well as the button. The key reports 0 clicks.
    if (virtualKey == kEscapeKey)
        OnButtonPress(kEscapeButton, 0);
}

void TGameBaseWidget::OnButtonPress(int id, int /*clicks*/)
{
    // Reload and exit take the flag wrappers, so code running inside them can ask IsReloading() or
    // IsExiting().
    switch (id)
    {
    case kReloadButton:
        ReloadWithFlag();
        break;
    case kExitButton:
        ExitWithFlag();
        break;
    case kEscapeButton:
        OnEscape();
        break;
    default:
        break;
    }
}

void TGameBaseWidget::Unload()
{
    // Commands stay queued, so a delayed spawn can still add a system after this.
    if (mParticles)
        mParticles->KillAllSystems();
}

void TGameBaseWidget::PaintParticles(Plox::Graphics* g)
{
    if (mParticles)
        mParticles->Render(g);
}

void TGameBaseWidget::ExitWithFlag()
{
    // The flag is written again once Exit() returns, so an override must not destroy the screen
    // during the call.
    mbExiting = true;
    Exit();
    mbExiting = false;
}

void TGameBaseWidget::ReloadWithFlag()
{
    // As with ExitWithFlag, the screen must still exist when Reload() returns.
    mbReloading = true;
    Reload();
    mbReloading = false;
}

boost::shared_ptr<Plox::ButtonWidget> TGameBaseWidget::CreateTextButton(Plox::WidgetContainer* parent,
                                                                        const std::wstring& text,
                                                                        Plox::Image* image, int id)
{
    boost::shared_ptr<Plox::ButtonWidget> button(new Plox::ButtonWidget(id, this));
    if (mButtonFont != nullptr)
        button->SetFont(mButtonFont);
    button->mLabel = text;
    button->mNormalImage = image;
    button->SetShowsHandCursor(true);
    // The button starts at (0, 0) and the caller moves it. Without an image it keeps its default
    // size, so the caller sizes it too.
    if (image != nullptr)
        button->Resize(0, 0, image->GetWidth(), image->GetHeight());
    // A screen that is in no manager leaves the parent null; the button is then returned
    // unattached.
    if (parent == nullptr)
        parent = GetManager();
    // The parent gets a raw pointer, so the caller must hold the returned shared pointer for as
    // long as the button is in use.
    if (parent != nullptr)
        parent->InsertChild(button.get());
    return button;
}

void TGameBaseWidget::CreateFadeLayer()
{
    // Without an image an existing layer stays as it is.
    if (mFadeImage == nullptr)
        return;
    if (mFader)
    {
        if (WidgetContainer* parent = mFader->GetParent())
            parent->DetachChild(mFader.get());
    }
    mFader.reset(new Plox::TWidgetFader(mFadeImage));
    // FadeIn starts from the layer's current alpha, so 1 here makes the first fade come out of
    // full black.
    mFader->SetAlpha(1.0f);
    mFader->SetDisabled(true);
    if (mHost != nullptr)
        mFader->SetSize(mHost->GetWidth(), mHost->GetHeight());
    // Adopted: the layer leaves the manager with the screen, so a screen removed while black
    // leaves no black layer over the next one.
    if (Plox::WidgetManager* manager = GetManager())
        AdoptWidget(mFader.get(), manager);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddLayerFade(float speed, float duration, float delay,
                                                          bool hideAtEnd)
{
    // The speed is the change of alpha per second.
    boost::shared_ptr<cFaderControler> controller(new cFaderControler(speed, mFader));
    // The bound callback holds the controller by shared pointer, which keeps it alive as long as
    // the command.
    CommandPtr command = AddControllerCommand(
        boost::bind(&cFaderControler::mUpdate, controller, boost::placeholders::_1), duration, delay, false);
    if (hideAtEnd)
    {
        // Captured weakly, so the finish callback does not itself prolong the life of a replaced
        // layer.
        const boost::weak_ptr<Plox::TWidgetFader> layer = mFader;
        command->AddOnFinish([layer] { DisableAndHide(layer); });
    }
    return command;
}

float TGameBaseWidget::FadeIn()
{
    // The nominal time is returned even without a layer, unlike FadeOut, which returns 0.
    if (!mFader)
        return kFadeTime;
    // Read first and put back last, so the fade starts from this value whatever the calls between
    // do to the alpha.
    const float alpha = mFader->GetAlpha();
    // -2.5 per second over 0.4 s takes away exactly 1.0, full black to clear. From alpha 0.5 the
    // layer is clear after 0.2 s but is hidden at the end of the 0.4 s.
    AddLayerFade(-2.5f, kFadeTime, 0.0f, true);
    mFader->SetShown(true);
    mFader->SetDisabled(false);
    ShowFaderWidget();
    mFader->SetAlpha(alpha);
    return kFadeTime;
}

float TGameBaseWidget::FadeOut()
{
    if (!mFader)
        return 0.0f;
    const float alpha = mFader->GetAlpha();
    // A layer already at full black skips the darkening step, which also keeps the division below
    // away from zero.
    const float time = alpha == 1.0f ? 0.0f : kFadeTime;
    // Aims 0.1 past full black so that rounding cannot leave it short. From alpha 0 the speed is
    // 1.1 / 0.4 = 2.75 per second; from 0.6 it is 0.5 / 0.4 = 1.25, a rise of 0.5 where 0.4 is
    // needed. The layer is not hidden at the end, since the next fade takes over from it.
    if (time != 0.0f)
        AddLayerFade((1.0f - (alpha - 0.1f)) / time, time, 0.0f, false);
    // Delayed by the darkening time, so it starts at full black. From a clear layer the whole dip
    // lasts 0.8 s, and the caller makes its change at the returned 0.4 s.
    AddLayerFade(-2.5f, kFadeTime, time, true);
    mFader->SetShown(true);
    mFader->SetDisabled(false);
    ShowFaderWidget();
    mFader->SetAlpha(alpha);
    return time;
}

void TGameBaseWidget::ClearFade()
{
    if (!mFader)
        return;
    mFader->SetDisabled(true);
    mFader->SetShown(false);
    // FadeOut takes an alpha of 1 as already black, so a hidden layer left at 1 would make the
    // next one skip its darkening.
    mFader->SetAlpha(0.0f);
}

void TGameBaseWidget::ShowFaderWidget()
{
    if (!mFader)
        return;
    // Both fades call this each time, because widgets added since the layer was made may lie above
    // it.
    if (Plox::WidgetManager* manager = GetManager())
        manager->RaiseToTop(mFader.get());
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddCommand(const boost::function<void()>& action, float delay,
                                                        bool saved)
{
    // The manager's AddCommand takes no saved flag, so an unsaved command is built here with the
    // flag off. Duration 0 stands for a single run in both cases.
    if (!saved)
        return mCommands.PushCommand(CommandPtr(new TCommand(action, 0.0f, delay, false)));
    return mCommands.AddCommand(action, 0.0f, delay);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddControllerCommand(const TCommand::TickCallback& perTick,
                                                                  float duration, float delay, bool saved)
{
    // Duration and delay count in the seconds that TickDelta feeds to the manager, so they stand
    // still during a pause.
    return mCommands.PushCommand(CommandPtr(new TCommand(perTick, duration, delay, saved)));
}

namespace
{
TGameBaseWidget::TransformPtr OrNew(TGameBaseWidget::TransformPtr transform)
{
    // A null transform gets a fresh one, so the controller has something to work on. The caller is
    // given no access to it; the returned command still serves for its timing.
    return transform ? transform : TGameBaseWidget::TransformPtr(new Plox::TTransform());
}
} // namespace

TGameBaseWidget::CommandPtr TGameBaseWidget::AddMoveController(TransformPtr transform, float vx, float vy,
                                                               float duration, float delay, bool saved)
{
    boost::shared_ptr<cMoveControler> controller(new cMoveControler(vx, vy, OrNew(transform)));
    return AddControllerCommand(boost::bind(&cMoveControler::mUpdate, controller, boost::placeholders::_1),
                                duration, delay, saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddRotationController(TransformPtr transform,
                                                                   float degreesPerSecond, float duration,
                                                                   float delay, bool saved)
{
    boost::shared_ptr<cRotationControler> controller(
        new cRotationControler(degreesPerSecond, OrNew(transform)));
    return AddControllerCommand(
        boost::bind(&cRotationControler::mUpdate, controller, boost::placeholders::_1), duration, delay,
        saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddScaleController(TransformPtr transform, float speed,
                                                                float duration, float delay, bool saved)
{
    // Equal speeds on both axes keep the proportions of a uniformly scaled transform.
    return AddScaleXYController(std::move(transform), speed, speed, duration, delay, saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddScaleXYController(TransformPtr transform, float sx, float sy,
                                                                  float duration, float delay, bool saved)
{
    boost::shared_ptr<cScaleControler> controller(new cScaleControler(sx, sy, OrNew(transform)));
    return AddControllerCommand(boost::bind(&cScaleControler::mUpdate, controller, boost::placeholders::_1),
                                duration, delay, saved);
}

TGameBaseWidget::CommandPtr TGameBaseWidget::AddSignedScaleController(TransformPtr transform, float sx,
                                                                      float sy, float duration, float delay,
                                                                      bool saved)
{
    boost::shared_ptr<cScaleControler> controller(new cScaleControler(sx, sy, OrNew(transform)));
    // The step method mUpdate2 is the one difference from AddScaleXYController.
    return AddControllerCommand(boost::bind(&cScaleControler::mUpdate2, controller, boost::placeholders::_1),
                                duration, delay, saved);
}

namespace
{
// Hangs the renderable in a new tree node under the parent and/or in the out pointer.
boost::shared_ptr<Plox::TTransformTree> HangInNode(const boost::shared_ptr<Plox::TRenderable>& renderable,
                                                   const boost::shared_ptr<Plox::TTransformTree>& parent,
                                                   boost::shared_ptr<Plox::TTransformTree>* outNode)
{
    // With nowhere to hang it, no node is made and the caller simply uses the renderable.
    if (!parent && outNode == nullptr)
        return {};
    boost::shared_ptr<Plox::TTransformTree> node(new Plox::TTransformTree(renderable));
    if (parent)
        parent->AddChild(node);
    if (outNode != nullptr)
        *outNode = node;
    return node;
}
} // namespace

boost::shared_ptr<Plox::TFader>
TGameBaseWidget::AddFaderController(Plox::Image* image, float fadeInTime, float fadeOutTime, float stayTime,
                                    float fadeInAlpha, float fadeOutAlpha,
                                    const boost::shared_ptr<Plox::TTransformTree>& parent,
                                    boost::shared_ptr<Plox::TTransformTree>* outNode, bool saved)
{
    boost::shared_ptr<Plox::TFader> fader(new Plox::TFader(image));
    const boost::shared_ptr<Plox::TTransformTree> node = HangInNode(fader, parent, outNode);
    // Ends up as the fade-out command, or the fade-in when there is no fade-out, and its finish
    // takes the node from the parent. So with fadeOutTime 0 the node leaves as soon as the fade-in
    // ends, and with both times 0 no command exists and the node stays. A node handed out without
    // a parent is the caller's to remove.
    CommandPtr last;
    if (fadeInTime > 0.0f)
    {
        // Reaching alpha 0.8 in 0.4 s gives a speed of 2 per second.
        boost::shared_ptr<cFaderControler> in(new cFaderControler(fadeInAlpha / fadeInTime, fader));
        last = AddControllerCommand(boost::bind(&cFaderControler::mUpdate, in, boost::placeholders::_1),
                                    fadeInTime, 0.0f, saved);
    }
    else
    {
        // No fade-in time means the alpha applies at once, with no division by zero.
        fader->SetAlpha(fadeInAlpha);
    }
    if (fadeOutTime > 0.0f)
    {
        // fadeOutAlpha is the amount taken away, not the final alpha: an image at 0.8 with
        // fadeOutAlpha 0.5 ends at 0.3.
        boost::shared_ptr<cFaderControler> out(new cFaderControler(-fadeOutAlpha / fadeOutTime, fader));
        // Both commands are queued now, so the delay has to cover the fade-in as well: 0.5 s in
        // and 2 s stay start the fade-out at 2.5 s.
        last = AddControllerCommand(boost::bind(&cFaderControler::mUpdate, out, boost::placeholders::_1),
                                    fadeOutTime, fadeInTime + stayTime, saved);
    }
    // Under a registered name, so a saved fade still takes its node away after a load.
    if (last && node && parent)
        last->AddOnFinish(boost::bind(&TGameBaseWidget::mDetachNode, this, boost::weak_ptr<Plox::TTransformTree>(parent),
                                      boost::weak_ptr<Plox::TTransformTree>(node)));
    return fader;
}

void TGameBaseWidget::mDetachNode(boost::weak_ptr<Plox::TTransformTree> parent,
                                  boost::weak_ptr<Plox::TTransformTree> node)
{
    // The waiting command holds weak pointers so it does not keep the tree alive; the locks hold
    // both nodes during the removal.
    const auto p = parent.lock();
    const auto n = node.lock();
    if (p && n)
        p->RemoveChild(n);
}

boost::shared_ptr<Plox::TFaderInf>
TGameBaseWidget::AddPulsingFaderController(Plox::Image* image, float fadeInTime, float fadeOutTime,
                                           float maxAlpha, float depth, float wait, bool rising,
                                           const boost::shared_ptr<Plox::TTransformTree>& parent,
                                           boost::shared_ptr<Plox::TTransformTree>* outNode)
{
    boost::shared_ptr<Plox::TFaderInf> fader(new Plox::TFaderInf(image));
    // No command is queued for this fader, so nothing here ends the pulse or detaches the node;
    // that is up to the owner.
    HangInNode(fader, parent, outNode);
    fader->SetMaxAlpha(maxAlpha);
    // With maxAlpha 1.0 and depth 0.3 the pulse swings between 0.7 and 1.0. A depth above maxAlpha
    // would give a negative minimum.
    fader->SetMinAlpha(maxAlpha - depth);
    fader->mLowWait = wait;
    fader->mHighWait = wait;
    fader->SetFadeInTime(fadeInTime);
    fader->SetFadeOutTime(fadeOutTime);
    fader->SetFadeInDirection(rising);
    fader->SetLoopForever(true);
    return fader;
}

boost::shared_ptr<Clip> TGameBaseWidget::CreateImageToward(Plox::Image* image, float fromX, float fromY,
                                                           float toX, float toY)
{
    // Only the direction to the target counts: the image is not stretched to reach it.
    boost::shared_ptr<Clip> clip = Clip::CreateRootClip("");
    clip->SetContent(boost::shared_ptr<Plox::TImageExRenderable>(new Plox::TImageExRenderable(image)));
    // A positive transform angle turns from +x away from +y (on screen: counter-clockwise), so the
    // screen angle of the direction is negated.
    const double degrees = std::atan2(double(toY) - fromY, double(toX) - fromX) * 180.0 / std::numbers::pi;
    // A target straight below, from (0, 0) to (0, 100), has a screen angle of 90 and gives a
    // rotation of -90. Equal points give 0.
    clip->SetRotationDegrees(static_cast<float>(-degrees));
    clip->SetTranslation(fromX, fromY);
    return clip;
}

boost::shared_ptr<PFX::pfxParticleSystem> TGameBaseWidget::SpawnParticle(const std::string& name, float x,
                                                                         float y, bool drawnByManager)
{
    // The prototype is only a pattern to spawn from. Without a host no name can be found.
    PFX::pfxParticleSystem* prototype = mHost != nullptr ? mHost->FindParticle(name) : nullptr;
    if (prototype == nullptr || !mParticles)
        return {};
    boost::shared_ptr<PFX::pfxParticleSystem> system = mParticles->SpawnSystem(*prototype, x, y);
    // The flag is set just for systems the caller draws; the others keep the state they were
    // spawned with.
    if (system && !drawnByManager)
        mParticles->SetSystemEnabled(system, true);
    return system;
}

// The name is copied into the action, since the reference may be dead when the delay ends. The raw
// screen pointer holds because the destructor drops pending commands. The effect is looked up at
// the spawn, so an unknown name passes silently.
void TGameBaseWidget::SpawnParticleDelayed(const std::string& name, float x, float y, float delay,
                                           bool drawnByManager)
{
    // Not saved: the screen's particle systems are not saved either, so a spawn still waiting goes
    // the way of the effects already running when the state is saved.
    AddCommand([this, name, x, y, drawnByManager] { SpawnParticle(name, x, y, drawnByManager); }, delay, false);
}

boost::shared_ptr<PFX::pfxParticleSystem> TGameBaseWidget::CreateParticleSystem(const std::string& name,
                                                                                float x, float y)
{
    PFX::pfxParticleSystem* prototype = mHost != nullptr ? mHost->FindParticle(name) : nullptr;
    if (prototype == nullptr)
        return {};
    // The copy never enters mParticles, so TickDelta, PaintParticles and Unload pass it by; the
    // caller updates and draws it.
    boost::shared_ptr<PFX::pfxParticleSystem> system(new PFX::pfxParticleSystem(*prototype, true));
    system->MoveEmitterTo(x, y, false);
    return system;
}
