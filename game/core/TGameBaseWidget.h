#pragma once

#include "framework/scene/TCommandManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class Clip;
class ScreenHost;

namespace PFX
{
class pfxParticleManager;
class pfxParticleSystem;
} // namespace PFX

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class ButtonWidget;
class Font;
class Image;
class TFader;
class TFaderInf;
class TTransform;
class TTransformTree;
class TWidgetFader;
} // namespace Plox

// The widget every game screen derives from. It gives a screen a full-window fade layer that
// blacks the screen out when it is shown and dips to black when it leaves or reloads, a command
// manager on the screen's own clock, a particle manager for effects spawned by name, and the
// three standard buttons 10001 (reload), 10002 (exit) and 10003 (escape, also the Esc key).
// The screen is its own button listener: every button it creates reports to it.
class TGameBaseWidget : public Plox::Widget, public Plox::ButtonListener, public Plox::ScrollListener
{
public:
    using CommandPtr = TCommandManager::CommandPtr;
    using TransformPtr = boost::shared_ptr<Plox::TTransform>;

    static constexpr int kReloadButton = 10001;
    static constexpr int kExitButton = 10002;
    static constexpr int kEscapeButton = 10003;
    static constexpr int kEscapeKey = 27;
    // Seconds of a fade in and of the fade back from black.
    static constexpr float kFadeTime = 0.4f;

    // Switches on the host's elapsed-time updates; the host may be null.
    explicit TGameBaseWidget(ScreenHost* host);
    ~TGameBaseWidget() override;

    // --- widget ---
    // Attaches the children, then makes a new black fade layer.
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    // Unless paused: commands and particles advance by dt x 0.01 s. Invalidates either way,
    // unless the screen knows when its picture changes (RepaintsEveryUpdate).
    void TickDelta(float dt) override;
    // True (the default): the screen is painted again after every update. A screen that tells
    // for itself when its picture changed returns false and invalidates itself then.
    virtual bool RepaintsEveryUpdate() const { return true; }
    void Paint(Plox::Graphics* g) override;
    // Esc is button 10003; every other key is ignored (no Tab focus on game screens).
    void OnKeyPressed(int virtualKey) override;

    // --- button listener: 10001 reload, 10002 exit, 10003 escape; other ids are ignored ---
    void OnButtonPress(int id, int clicks) override;

    // --- screen operations ---
    // Kills every particle system of the screen.
    virtual void Unload();
    virtual void PaintParticles(Plox::Graphics* g);
    virtual void Reload() = 0;
    virtual void Exit() = 0;
    // Exit with the exiting flag set for the call.
    virtual void ExitWithFlag();
    virtual void OnEscape() {}
    // A button of the id with the screen font and the text, sized to the image when given,
    // added to the parent (the widget manager when null).
    virtual boost::shared_ptr<Plox::ButtonWidget>
    CreateTextButton(Plox::WidgetContainer* parent, const std::wstring& text, Plox::Image* image, int id);
    // Dips to black; returns the seconds until the screen is fully black (0 without a fade
    // layer or when it is black already).
    virtual float FadeOut();
    // Reload with the reloading flag set for the call.
    void ReloadWithFlag();
    virtual void BeforeExit() {}

    // --- settings ---
    void SetFont(Plox::Font* font) { mButtonFont = font; }
    Plox::Font* GetFont() const { return mButtonFont; }
    void SetSceneImage(Plox::Image* image) { mFadeImage = image; }
    ScreenHost* GetHost() const { return mHost; }
    bool IsPaused() const { return mbPaused; }
    void SetPaused(bool paused) { mbPaused = paused; }
    bool IsReloading() const { return mbReloading; }
    bool IsExiting() const { return mbExiting; }

    // --- fade layer ---
    void CreateFadeLayer();
    // Fades from the layer's alpha to clear over 0.4 s; returns 0.4.
    float FadeIn();
    // Hides and disables the layer at alpha 0 at once.
    void ClearFade();
    // Raises the layer above every other widget of the manager.
    void ShowFaderWidget();
    const boost::shared_ptr<Plox::TWidgetFader>& GetFadeLayer() const { return mFader; }

    // --- commands ---
    // Runs the action once after the delay; Unload does not cancel it. An unsaved command is
    // left out of a saved state (for steps a load starts again itself).
    CommandPtr AddCommand(const boost::function<void()>& action, float delay, bool saved = true);
    CommandPtr AddMoveController(TransformPtr transform, float vx, float vy, float duration, float delay,
                                 bool saved);
    CommandPtr AddRotationController(TransformPtr transform, float degreesPerSecond, float duration,
                                     float delay, bool saved);
    CommandPtr AddScaleController(TransformPtr transform, float speed, float duration, float delay,
                                  bool saved);
    CommandPtr AddScaleXYController(TransformPtr transform, float sx, float sy, float duration, float delay,
                                    bool saved);
    CommandPtr AddSignedScaleController(TransformPtr transform, float sx, float sy, float duration,
                                        float delay, bool saved);
    // A fader of the image that fades in to fadeInAlpha, stays, then fades out by fadeOutAlpha;
    // hung in a new tree node under the parent and/or handed out through outNode when given. An
    // unsaved fade is left out of a saved state (a show its owner starts again after a load).
    boost::shared_ptr<Plox::TFader>
    AddFaderController(Plox::Image* image, float fadeInTime, float fadeOutTime, float stayTime,
                       float fadeInAlpha, float fadeOutAlpha,
                       const boost::shared_ptr<Plox::TTransformTree>& parent,
                       boost::shared_ptr<Plox::TTransformTree>* outNode = nullptr, bool saved = true);
    // The registered step "TGameBaseWidget::mDetachNode" that ends a saved fader: the node leaves
    // the parent, when both still exist.
    void mDetachNode(boost::weak_ptr<Plox::TTransformTree> parent, boost::weak_ptr<Plox::TTransformTree> node);
    // A self-running looping fader of the image between maxAlpha - depth and maxAlpha.
    boost::shared_ptr<Plox::TFaderInf>
    AddPulsingFaderController(Plox::Image* image, float fadeInTime, float fadeOutTime, float maxAlpha,
                              float depth, float wait, bool rising,
                              const boost::shared_ptr<Plox::TTransformTree>& parent,
                              boost::shared_ptr<Plox::TTransformTree>* outNode = nullptr);
    // A new clip showing the image at `from`, turned to point at `to` (the image's x axis).
    boost::shared_ptr<Clip> CreateImageToward(Plox::Image* image, float fromX, float fromY, float toX,
                                              float toY);

    // --- particles ---
    // A system of the named effect at (x, y) in the screen's manager; with drawnByManager false
    // the manager updates it and the caller draws it. Empty for an unknown effect or when the
    // manager holds 100 systems.
    boost::shared_ptr<PFX::pfxParticleSystem> SpawnParticle(const std::string& name, float x, float y,
                                                            bool drawnByManager);
    void SpawnParticleDelayed(const std::string& name, float x, float y, float delay, bool drawnByManager);
    // A standalone copy of the named effect at (x, y) that the caller owns; empty when unknown.
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& name, float x, float y);
    PFX::pfxParticleManager& GetParticles() { return *mParticles; }
    TCommandManager& GetCommands() { return mCommands; }

    // --- saved state (part of a saved location) ---
    // The paused, reloading and exiting flags, a byte each, then the command list and the removal
    // list of the screen's commands.
    void SaveWidgetState(Plox::BinaryOArchive& ar);
    // Reads what SaveWidgetState wrote; the commands read replace the screen's commands. A read that
    // fails (it throws) leaves the screen as it was.
    void LoadWidgetState(Plox::BinaryIArchive& ar);

protected:
    Plox::Font* mButtonFont = nullptr;
    Plox::Image* mFadeImage = nullptr;
    bool mbPaused = false;
    boost::shared_ptr<Plox::TWidgetFader> mFader;
    bool mbReloading = false;
    bool mbExiting = false;
    ScreenHost* mHost = nullptr;
    TCommandManager mCommands;
    boost::shared_ptr<PFX::pfxParticleManager> mParticles;

private:
    // A per-tick fader command on the fade layer, not saved with the state.
    CommandPtr AddLayerFade(float speed, float duration, float delay, bool hideAtEnd);
    CommandPtr AddControllerCommand(const TCommand::TickCallback& perTick, float duration, float delay,
                                    bool saved);
};

// The process-wide resource-name hook: the application installs the function that turns a
// resource id into its name.
void SetResourceNameResolver(std::function<std::string(int)> resolver);
// The installed function's answer; "" when none is installed.
std::string ResolveResourceName(int id);
