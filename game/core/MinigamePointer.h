#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "framework/scene/TCommandManager.h"
#include "game/core/ActiveObject.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>

class Clip;
class Scene;
class TakeUseGamesBase;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class TTransform;
} // namespace Plox

// The minigame icon at a named clip of a location: it gives the player a clickable area of its
// own there that does what a click on the object starting the minigame does, and while it is on,
// that object and the area show the minigame cursor and context text. The icon is a copy of the
// library clip of its direction ("Dir" of the clip, 0 to 3).
class MinigamePointer
{
public:
    // For loading.
    MinigamePointer();
    MinigamePointer(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name);
    // Stops a pending slide-in: its end would reach a pointer that is gone.
    ~MinigamePointer();
    MinigamePointer(const MinigamePointer&) = delete;
    MinigamePointer& operator=(const MinigamePointer&) = delete;

    // Off, and the target, icon and own object dropped.
    void Clear();
    // Places the icon and the own object at the clip; false when the owner or its scene is
    // missing, the clip or library icon is missing, or the pointer was initialised already.
    bool Init(const boost::shared_ptr<ActiveObject>& target, bool enabled);
    // Init without a target: clicks run the callback.
    bool InitWithCallback(const ActiveObject::ObjectCallback& onClick, bool enabled);
    // The registered callback "MinigamePointer::mMinigamePointerEnable".
    void mMinigamePointerEnable(bool on);
    bool IsEnabled() const;
    boost::shared_ptr<Plox::TTransform> GetIconTransform() const;
    // The end of the slide-in: the icon starts to bounce.
    void mSlideInDone();

    const std::string& GetName() const { return msName; }
    const std::string& GetClipPath() const { return msClipPath; }
    const boost::shared_ptr<ActiveObject>& GetObject() const { return mObject; }
    const boost::shared_ptr<ActiveObject>& GetTarget() const { return mTarget; }
    const boost::shared_ptr<Clip>& GetIcon() const { return mIcon; }
    const TCommandManager::CommandPtr& GetPendingCommand() const { return mCommand; }

    ActiveObject::ObjectCallback mOnClick;

    // The archive record of the location state (HiddenObjectArchives.cpp); the click callback
    // is not saved.
    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version);

private:
    boost::weak_ptr<TakeUseGamesBase> mOwner;
    std::string msName;
    std::string msClipPath;
    std::wstring mwsSavedContext;
    std::int32_t miSavedCursor = -1;
    boost::shared_ptr<ActiveObject> mObject;
    boost::shared_ptr<ActiveObject> mTarget;
    boost::shared_ptr<Clip> mIcon;
    Plox::PloxVector2 mIconPos = Plox::PloxVector2(0.0f, 0.0f);
    TCommandManager::CommandPtr mCommand;
    boost::weak_ptr<Scene> mScene;
};

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(MinigamePointer, "MinigamePointer")

// The hover cursor of targets while a minigame pointer is on; a negative number is -1.
void SetMinigamePointerCursor(int cursor);
int GetMinigamePointerCursor();
// The context text of targets while a minigame pointer is on; empty leaves theirs.
void SetMinigamePointerContext(const std::wstring& text);
const std::wstring& GetMinigamePointerContext();
// Back to -1 and an empty text.
void ResetMinigamePointerSettings();
