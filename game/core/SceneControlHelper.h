#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class Scene;

namespace Plox
{
class TFaderInf;
}

// Operations on whatever sits at a dotted clip path ("_root...") of a scene: switch it on or
// off, stop or restart its particle effect, reset or turn its looping fader. Game screens and
// the HUD inherit it, so the same calls work on their own clip trees. The operations without an
// explicit scene use the helper's scene and answer false or empty while it is null.
class SceneControlHelper
{
public:
    // Image renderables and looping faders switch their enabled flag, a particle controller
    // stops or resumes emission, anything else switches the clip's visibility. False when the
    // path does not resolve.
    static bool SetClipEnabledIn(const std::string& path, Scene* scene, bool on);
    bool SetClipEnabled(const std::string& path, bool on) { return SetClipEnabledIn(path, mScene, on); }

    // True when the clip holds a particle controller with a system.
    static bool SetParticleStoppedIn(const std::string& path, Scene* scene, bool stopped);
    bool SetParticleStopped(const std::string& path, bool stopped)
    {
        return SetParticleStoppedIn(path, mScene, stopped);
    }
    // Starts the clip's particle system again from its beginning.
    bool RestartParticle(const std::string& path);

    // With restart the fader turns rising and endless; then its cycle time is set.
    static boost::shared_ptr<Plox::TFaderInf> ResetFaderIn(const std::string& path, Scene* scene, float time,
                                                           bool restart);
    boost::shared_ptr<Plox::TFaderInf> ResetFader(const std::string& path, float time, bool restart)
    {
        return ResetFaderIn(path, mScene, time, restart);
    }
    // Turns the fader towards shown or hidden: at once from its alpha (now), or after the running
    // half cycle.
    void SetFaderShown(const std::string& path, bool shown, bool now);

    Scene* GetScene() const { return mScene; }

protected:
    Scene* mScene = nullptr;
};
