#pragma once

#include "framework/base/PloxVector.h"
#include "framework/scene/TCommandManager.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

class ActiveObject;
class Clip;
class TakeUseGamesBase;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class TTransform;
} // namespace Plox

// The arrow at a named clip of a location that marks an exit: a copy of a library clip, with the
// location cursor on the exit object while it is on.
class ChangeLocationPtr
{
public:
    // For loading.
    ChangeLocationPtr();
    ChangeLocationPtr(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name,
                      const std::string& arrowClip, const std::string& sound);
    // Stops a pending slide-in: its end would reach an arrow that is gone.
    ~ChangeLocationPtr();
    ChangeLocationPtr(const ChangeLocationPtr&) = delete;
    ChangeLocationPtr& operator=(const ChangeLocationPtr&) = delete;

    // Off, and the target and arrow dropped.
    void Clear();
    // Places the arrow at the clip; false when the owner, its scene, the clip or the library
    // arrow is missing.
    bool Init(const boost::shared_ptr<ActiveObject>& target, bool enabled);
    void Enable(bool on);
    boost::shared_ptr<Plox::TTransform> GetArrowTransform() const;
    // The end of the slide-in: the arrow starts to bounce.
    void mSlideInDone();

    const std::string& GetClipPath() const { return msClipPath; }
    const boost::shared_ptr<ActiveObject>& GetTarget() const { return mTarget; }
    const boost::shared_ptr<Clip>& GetArrow() const { return mArrow; }
    const TCommandManager::CommandPtr& GetPendingCommand() const { return mCommand; }

    // The archive record of the location state (HiddenObjectArchives.cpp); a pending slide-in
    // is saved with the screen's commands.
    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version);

private:
    boost::weak_ptr<TakeUseGamesBase> mOwner;
    std::string msName;
    std::string msClipPath;
    std::string msArrowClip;
    std::string msSound;
    boost::shared_ptr<ActiveObject> mTarget;
    boost::shared_ptr<Clip> mArrow;
    Plox::PloxVector2 mArrowPos = Plox::PloxVector2(0.0f, 0.0f);
    TCommandManager::CommandPtr mCommand;
};

// The hover cursor of exits while their arrow is on; a negative number is -1.
void SetLocationPointerCursor(int cursor);
int GetLocationPointerCursor();
