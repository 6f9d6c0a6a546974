#pragma once

#include "game/core/TakeUseGamesBase.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

class HiddenObjectsList;
class Item;
class ScreenHost;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class Image;
} // namespace Plox

// The hidden-object scene a location carries as one of its sub-games: its own scene file whose
// numbered elements are the items to find, the list "HOSubGame" shown in the HUD's hidden-object
// mode, an optional custom cursor, a tutorial shown once per player and a completion callback
// back to the location, which drives it (load, enter and leave, update, offer held items, save).
class HOSubgame
{
public:
    // One element of the scene.
    struct sItemDesc
    {
        std::string msKind;
        std::string msClip;
        std::wstring mName;
        std::string msDefinition;

        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    static constexpr int kCursorSlot = 15;
    static constexpr int kPickHintId = 1000;
    static const char* const kListName;
    static const char* const kTutorialName;
    static const char* const kTutorialTexts;

    HOSubgame();
    // Clears the custom cursor picture.
    virtual ~HOSubgame();
    HOSubgame(const HOSubgame&) = delete;
    HOSubgame& operator=(const HOSubgame&) = delete;

    void Reset();
    // Loads the scene and makes its elements; on failure the sub-game stays not ready.
    void LoadElements(const std::string& sceneFile, const boost::shared_ptr<TakeUseGamesBase>& screen);
    // The scene part of the loading; false when it cannot be loaded.
    bool SetupScene(const std::string& sceneFile, const boost::shared_ptr<TakeUseGamesBase>& screen);
    void SetOnFinished(const boost::function<void()>& callback) { mOnFinished = callback; }
    // The location made this sub-game (or another) active: entering or leaving the search.
    void Start(TakeUseGamesBase::sSubGame* active);
    void OfferHeldItem();
    // The search's tutorial from its first message again, while the search is entered and the
    // player has not finished the tutorial: its messages are not part of a saved state, so a
    // search read back in the middle of it would go on without them.
    void RestartTutorial();
    // Every frame: the custom cursor.
    virtual void Update();
    void Save(Plox::BinaryOArchive& ar);
    void Load(Plox::BinaryIArchive& ar);

    TakeUseGamesBase::sSubGame& GetSubGame() { return mSubGame; }
    const boost::shared_ptr<HiddenObjectsList>& GetList() const { return mList; }
    const boost::shared_ptr<Item>& GetTutorialItem() const { return mTutorialItem; }
    const std::vector<sItemDesc>& GetElements() const { return mElements; }
    bool IsReady() const { return mbReady; }
    bool IsEntered() const { return mbEntered; }
    bool IsCompleted() const { return mbCompleted; }
    bool UsesCustomCursor() const { return mbUseCustomCursor; }
    bool IsInventoryWasActive() const { return mbInventoryWasActive; }

private:
    // The location while the sub-game is ready and the location lives.
    boost::shared_ptr<TakeUseGamesBase> LockScreen();
    void OnListFinished();
    void ShowTutorialStep(int step);
    // The list's completion comes back to this sub-game.
    void BindList();

    boost::shared_ptr<HiddenObjectsList> mList;
    boost::weak_ptr<TakeUseGamesBase> mScreen;
    TakeUseGamesBase::sSubGame mSubGame;
    std::string msSceneFile;
    boost::shared_ptr<Item> mTutorialItem;
    boost::function<void()> mOnFinished;
    bool mbReady = false;
    bool mbEntered = false;
    bool mbCompleted = false;
    bool mbUseCustomCursor = false;
    bool mbStartHintDone = false;
    bool mbInventoryWasActive = true;
    std::string msCursorImage;
    Plox::Image* mCursorImage = nullptr;
    std::vector<sItemDesc> mElements;
    // The application, for the cursor picture: it outlives the location.
    ScreenHost* mHost = nullptr;
};
