// The screen commands, delayed helpers, named timers, looped sounds and the scripted mouse move
// of GamesBase.
#include "game/core/GamesBase.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "game/core/ScreenHost.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

TGameBaseWidget::CommandPtr GamesBase::AddScreenCommand(const Callback& action, float duration, float delay,
                                                        bool saved)
{
    // The list forgets the command once the manager has dropped it (ForgetFinishedScreenCommands):
    // a finish callback doing that would be a lambda in the command's saved record, which no
    // registered name can write.
    CommandPtr command = mCommands.PushCommand(CommandPtr(new TCommand(action, duration, delay, saved)));
    mScreenCommands.push_back(command);
    return command;
}

TGameBaseWidget::CommandPtr GamesBase::AddScreenUpdateCommand(const TCommand::TickCallback& perTick,
                                                              float duration, float delay, bool saved)
{
    CommandPtr command = mCommands.PushCommand(CommandPtr(new TCommand(perTick, duration, delay, saved)));
    mScreenCommands.push_back(command);
    return command;
}

void GamesBase::ForgetFinishedScreenCommands()
{
    // A command the manager no longer holds has finished (or was removed): the list does not
    // keep it alive.
    const std::vector<CommandPtr>& running = mCommands.GetCommands();
    std::erase_if(mScreenCommands, [&running](const CommandPtr& command)
                  { return std::find(running.begin(), running.end(), command) == running.end(); });
}

bool GamesBase::ForgetScreenCommand(const boost::weak_ptr<TCommand>& command)
{
    const CommandPtr locked = command.lock();
    if (!locked)
        return false;
    const auto found = std::find(mScreenCommands.begin(), mScreenCommands.end(), locked);
    if (found == mScreenCommands.end())
        return false;
    mScreenCommands.erase(found);
    return true;
}

bool GamesBase::CancelScreenCommand(const boost::weak_ptr<TCommand>& command)
{
    if (!ForgetScreenCommand(command))
        return false;
    mCommands.RemoveCommand(command.lock());
    return true;
}

void GamesBase::SetClipEnabledDelayed(const std::string& path, float delay, bool on)
{
    AddScreenCommand(boost::bind(&GamesBase::mSetClipEnabled, this, path, on), 0.0f, delay);
}

void GamesBase::SetParticleStoppedDelayed(const std::string& path, float delay, bool stopped)
{
    AddScreenCommand(boost::bind(&GamesBase::mSetParticleStopped, this, path, stopped), 0.0f, delay);
}

void GamesBase::SetParticleStoppedInDelayed(const std::string& path, Scene* scene, float delay, bool stopped)
{
    // Not saved: a scene named by pointer is not the live screen's after a load (a location
    // builds its scenes anew), so the step would reach a scene that is gone.
    AddScreenCommand([path, scene, stopped] { SetParticleStoppedIn(path, scene, stopped); }, 0.0f, delay, false);
}

void GamesBase::AddDelayedEffectCommand(float delay, const std::string& particle, const std::string& path,
                                        Scene* scene)
{
    // In the screen's current scene the step goes by name and a load keeps it; in a scene named
    // by pointer it is not saved (see SetParticleStoppedInDelayed).
    if (scene == nullptr)
        AddScreenCommand(boost::bind(&GamesBase::mAddParticleToClip, this, particle, path), 0.0f, delay);
    else
        AddScreenCommand([this, particle, path, scene] { AddParticleToClip(particle, path, scene); }, 0.0f, delay,
                         false);
}

void GamesBase::mAddParticleToClip(std::string particle, std::string path)
{
    AddParticleToClip(particle, path, nullptr);
}

void GamesBase::mRemoveSpentClip(boost::weak_ptr<Clip> parent, boost::weak_ptr<Clip> child)
{
    const boost::shared_ptr<Clip> owner = parent.lock();
    const boost::shared_ptr<Clip> spent = child.lock();
    if (owner && spent)
        owner->RemoveChildClip(spent);
}

void GamesBase::ScheduleFaderReset(const std::string& path, float delay, float time, bool restart)
{
    AddScreenCommand(boost::bind(&GamesBase::mResetFader, this, path, time, restart), 0.0f, delay);
}

namespace
{
template <class Timers> auto FindTimer(Timers& timers, const std::string& name)
{
    return std::find_if(timers.begin(), timers.end(),
                        [&name](const auto& timer) { return timer.msName == name; });
}
} // namespace

void GamesBase::StartTimer(const std::string& name)
{
    const auto found = FindTimer(mTimers, name);
    if (found != mTimers.end())
        found->mfTime = 0.0f;
    else
        mTimers.push_back(sSimpleTimer{0.0f, name});
}

float GamesBase::GetTimerTime(const std::string& name) const
{
    const auto found = FindTimer(mTimers, name);
    return found != mTimers.end() ? found->mfTime : 0.0f;
}

void GamesBase::SetTimerTime(const std::string& name, float seconds)
{
    const auto found = FindTimer(mTimers, name);
    if (found != mTimers.end())
        found->mfTime = seconds;
}

float GamesBase::TakeTimer(const std::string& name)
{
    const auto found = FindTimer(mTimers, name);
    if (found == mTimers.end())
        return 0.0f;
    const float time = found->mfTime;
    mTimers.erase(found);
    return time;
}

bool GamesBase::PlaySound(int id, int pan, double volume, bool looped, float stopAfter, bool fade)
{
    Plox::SoundInstance* instance = mHost != nullptr ? mHost->PlaySoundId(id, pan, volume, looped) : nullptr;
    if (instance == nullptr)
        return false;
    if (looped)
    {
        const Plox::SoundInstanceHandle handle(instance);
        mLoopedSounds.emplace_back(handle, id);
        // The handle, not the pointer: the sound manager may have reused the instance by then.
        // Not saved: a loaded state has no sound of the screen that saved it left to stop.
        if (stopAfter >= 0.0f)
            AddScreenCommand(
                [this, handle, fade]
                {
                    if (Plox::SoundInstance* live = handle.Get())
                        StopLoopedSoundInstance(live, fade);
                },
                0.0f, stopAfter, false);
    }
    return true;
}

void GamesBase::PlaySoundDelayed(float delay, int id, int pan, double volume, bool looped, float stopAfter,
                                 bool fade)
{
    // The volume goes as a float: a saved step keeps single-precision values only.
    AddScreenCommand(boost::bind(&GamesBase::mPlaySoundLater, this, id, pan, static_cast<float>(volume), looped,
                                 stopAfter, fade),
                     0.0f, delay);
}

void GamesBase::mPlaySoundLater(int id, int pan, float volume, bool looped, float stopAfter, bool fade)
{
    PlaySound(id, pan, volume, looped, stopAfter, fade);
}

bool GamesBase::PlaySoundNamed(const std::string& name, int pan, double volume, bool looped, float stopAfter,
                               bool fade)
{
    const int id = mHost != nullptr ? mHost->FindSoundId(name) : -1;
    return PlaySound(id, pan, volume, looped, stopAfter, fade);
}

void GamesBase::PlaySoundNamedDelayed(float delay, const std::string& name, int pan, double volume,
                                      bool looped, float stopAfter, bool fade)
{
    const int id = mHost != nullptr ? mHost->FindSoundId(name) : -1;
    if (id >= 0)
        PlaySoundDelayed(delay, id, pan, volume, looped, stopAfter, fade);
}

void GamesBase::StopLoopedEntry(std::size_t index, bool fade)
{
    Plox::SoundInstance* instance = mLoopedSounds[index].first.Get();
    mLoopedSounds.erase(mLoopedSounds.begin() + static_cast<std::ptrdiff_t>(index));
    // An instance the sound manager has already taken back needs nothing more.
    if (instance == nullptr)
        return;
    if (fade)
        instance->SetFadeOutStep(0.01f);
    else if (mHost != nullptr)
        mHost->ReleaseSoundInstance(instance);
}

void GamesBase::StopSoundNamed(const std::string& name, bool fade)
{
    const int id = mHost != nullptr ? mHost->FindSoundId(name) : -1;
    for (std::size_t i = 0; i < mLoopedSounds.size();)
    {
        if (mLoopedSounds[i].second == id)
            StopLoopedEntry(i, fade);
        else
            ++i;
    }
}

void GamesBase::StopLoopedSoundInstance(Plox::SoundInstance* instance, bool fade)
{
    for (std::size_t i = 0; i < mLoopedSounds.size(); ++i)
    {
        if (instance != nullptr && mLoopedSounds[i].first.Get() == instance)
        {
            StopLoopedEntry(i, fade);
            return;
        }
    }
}

void GamesBase::StopAllSounds(bool fade)
{
    while (!mLoopedSounds.empty())
        StopLoopedEntry(mLoopedSounds.size() - 1, fade);
}

void GamesBase::ReleaseLoopedSounds()
{
    for (const auto& [handle, id] : mLoopedSounds)
    {
        Plox::SoundInstance* instance = handle.Get();
        if (instance != nullptr && mHost != nullptr)
            mHost->ReleaseSoundInstance(instance);
    }
    mLoopedSounds.clear();
}

void GamesBase::MoveMouseTo(float x, float y, bool lock)
{
    mfMouseX = x;
    mfMouseY = y;
    if (mHost != nullptr)
        mHost->WarpMouse(static_cast<int>(x), static_cast<int>(y), lock);
}

void GamesBase::StartMouseMove(const boost::shared_ptr<Path>& path, float duration)
{
    StopMouseMove();
    mMousePath = path;
    mfMouseMoveDuration = duration;
    // Not saved: the path is not kept, and a loaded screen has the mouse back (Unload stops the move).
    mMouseMoveCommand = AddScreenUpdateCommand([this](float dt) { MouseMoveStep(dt); }, duration, 0.0f, false);
    mMouseMoveCommand->AddOnFinish([this] { StopMouseMove(); });
    if (mHost != nullptr)
        mHost->SetMouseIgnored(true);
}

void GamesBase::MouseMoveStep(float dt)
{
    if (!mMousePath || mfMouseMoveDuration == 0.0f)
        return;
    mfMouseMoveTime += dt;
    const float t = std::min(mfMouseMoveTime / mfMouseMoveDuration, 1.0f);
    const Plox::PloxVector2 pos = mMousePath->GetPosition(t);
    MoveMouseTo(pos.x, pos.y, true);
}

void GamesBase::StopMouseMove()
{
    mMousePath.reset();
    mfMouseMoveTime = 0.0f;
    mfMouseMoveDuration = 0.0f;
    if (mMouseMoveCommand)
    {
        // Not alive: it ends at the next update without running its finish callbacks.
        ForgetScreenCommand(mMouseMoveCommand);
        mMouseMoveCommand->SetAlive(false);
        mMouseMoveCommand.reset();
    }
    if (mHost != nullptr)
    {
        mHost->ReleaseMouseConfinement();
        mHost->SetMouseIgnored(false);
    }
}
