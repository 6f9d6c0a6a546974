#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "framework/graphics/Color.h"
#include "framework/scene/TClipContent.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Item;
class Scene;
class TakeUseGamesBase;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class Font;
class Image;
} // namespace Plox

// The list of things to find in a hidden-object scene: one entry per wanted kind, drawn as a text
// panel in columns under the clip that holds it. A collected item swells where it was taken for
// two seconds, then flies into the panel and counts when it lands; the last landing ends the
// search. Five quick mouse releases in a row throw the cursor away along a random curve. The
// owning screen drives Update and OnWrongClick and holds the list by a weak reference.
class HiddenObjectsList : public Plox::TRenderable
{
public:
    using Callback = boost::function<void()>;

    // One wanted kind.
    struct sHiddenType
    {
        std::wstring mText;
        std::string mObjectName;
        std::int32_t miTotal = 0;
        std::int32_t miFound = 0;
        std::wstring mDisplay;

        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    // One collected item on its way. While pending, mData is (collection time, entry index); while
    // flying, the target relative to the panel.
    struct sFloatingItem
    {
        boost::shared_ptr<Item> mItem;
        Plox::PloxVector2 mData;
        float mfScale = 0.0f;

        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    static constexpr int kPanelWidth = 710;
    static constexpr int kPanelHeight = 50;
    static constexpr float kSwellSeconds = 2.0f;
    // The sound names as the game data has them: the completion plays the sound named for the
    // start and the start the one named for the finish.
    static const char* const kCompletionSound;
    static const char* const kSearchStartSound;
    static const char* const kPenaltySound;

    // For loading: no owner, empty name.
    HiddenObjectsList();
    HiddenObjectsList(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name);
    // A list still searching reports an abandoned search.
    ~HiddenObjectsList() override;
    HiddenObjectsList(const HiddenObjectsList&) = delete;
    HiddenObjectsList& operator=(const HiddenObjectsList&) = delete;

    // --- clip content ---
    // A list is never copied with its clip.
    Plox::TClipContent* Clone() const override { return nullptr; }
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;

    // --- set-up ---
    // Entries per column; values below 1 become 1 (the column arithmetic divides by it).
    void SetColumnSize(int size);
    void SetColumnSpacing(int spacing) { miColumnSpacing = spacing; }
    void SetColumnFlag(bool background) { mbShowBackground = background; }
    void SetCountersShown(bool shown) { mbShowCounters = shown; }
    void SetMargin(int x, int y) { mMargin = Plox::PloxVector2(float(x), float(y)); }
    void SetUniformMargin(int margin) { SetMargin(margin, margin); }
    void SetOnFinished(const Callback& callback)
    {
        mOnFinished = callback;
        mbOnFinishedRebuilt = false;
    }
    // The finish callback of an owner that binds it again after a load: a saved list writes it
    // as absent.
    void SetRebuiltOnFinished(const Callback& callback)
    {
        mOnFinished = callback;
        mbOnFinishedRebuilt = true;
    }
    void SetSelf(const boost::weak_ptr<HiddenObjectsList>& self) { mSelf = self; }
    void AddEntry(const std::wstring& text, const std::string& objectName, int count);
    // An entry with exactly this text counts one more; otherwise a new entry of one.
    void AddOrIncrementEntry(const std::wstring& text, const std::string& objectName);
    // Column spacing and margins from the entries and the class-wide panel area.
    void LayOut();
    int MeasureTextWidth();

    // --- running ---
    void Start();
    // Takes the held item when its kind is wanted; the held pointer is then empty.
    bool TryCollect(boost::shared_ptr<Item>& held);
    // Counts one object of the first entry of that kind, with no flight.
    bool CountFoundByName(const std::string& name);
    void Finish(bool completed);
    // One update frame of the swelling and flying items (the scene's timed update stays as it is).
    using Plox::TRenderable::Update;
    void Update();
    // Every mouse release of the owning screen.
    void OnWrongClick();
    void ResetWrongClicks() { miWrongClicks = 0; }
    // The registered callback "HiddenObjectsList::mSetActive": shows or hides the panel.
    void mSetActive(bool shown) { mbShown = shown; }

    // --- class-wide settings ---
    static void SetFont(Plox::Font* font);
    static Plox::Font* GetFont();
    static void SetStrikeImage(Plox::Image* image);
    static Plox::Image* GetStrikeImage();
    static void SetPanelArea(int width, int height);
    // Uniform random numbers for the penalty; an empty source restores the default generator.
    static void SetRandomSource(const boost::function<std::uint32_t()>& source);
    static void ResetClassSettings();

    // --- accessors ---
    const std::string& GetName() const { return msName; }
    const std::vector<sHiddenType>& GetEntries() const { return mEntries; }
    const std::vector<sFloatingItem>& GetPending() const { return mPending; }
    const std::vector<sFloatingItem>& GetFlying() const { return mFlying; }
    int GetRemaining() const { return miRemaining; }
    int GetWrongClicks() const { return miWrongClicks; }
    int GetColumnSize() const { return miColumnSize; }
    int GetColumnSpacing() const { return miColumnSpacing; }
    int GetMaxTextWidth() const { return miMaxTextWidth; }
    const Plox::PloxVector2& GetMargin() const { return mMargin; }
    const Plox::PloxVector2& GetPosition() const { return mPosition; }
    bool IsActive() const { return mbActive; }
    bool IsShown() const { return mbShown; }
    bool IsCompleted() const { return mbCompleted; }
    boost::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }
    boost::shared_ptr<Scene> GetScene() const { return mScene.lock(); }

    bool mbStrikeFound = false;
    bool mbColourFound = false;
    std::string msCollectParticle;
    Plox::Color mTextColour = Plox::Color(0, 0, 0, 255);
    Plox::Color mFoundColour = Plox::Color(255, 255, 255, 255);

    // The archive record (HiddenObjectsListArchive.cpp).
    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version);

private:
    // The entry text with its counter when it shows one; sample digits measure any counter.
    std::wstring DisplayText(const sHiddenType& entry, bool sample) const;
    // Baseline offset of the first row below the panel's top.
    int FirstBaseline(const Plox::Font* font) const;
    void UpdatePending(float now);
    void UpdateFlying();
    void Land(Item& item);
    void ThrowCursor(TakeUseGamesBase& owner);
    // The scene of the owner's active sub-game, or null.
    static Scene* ActiveScene(const TakeUseGamesBase& owner);
    // Registers the list with a live owner again.
    void RegisterWithOwner();

    Plox::PloxVector2 mPosition = Plox::PloxVector2(0.0f, 0.0f);
    Plox::PloxVector2 mMargin = Plox::PloxVector2(16.0f, 16.0f);
    std::vector<sHiddenType> mEntries;
    std::vector<sFloatingItem> mFlying;
    std::vector<sFloatingItem> mPending;
    std::int32_t miRemaining = 0;
    std::int32_t miWrongClicks = 0;
    std::int32_t miColumnSize = 99;
    std::int32_t miColumnSpacing = 0;
    std::int32_t miMaxTextWidth = -1;
    bool mbShown = true;
    bool mbActive = false;
    bool mbCompleted = false;
    bool mbShowCounters = true;
    bool mbShowBackground = true;
    Callback mOnFinished;
    bool mbOnFinishedRebuilt = false;
    std::string msName;
    boost::weak_ptr<TakeUseGamesBase> mOwner;
    boost::weak_ptr<HiddenObjectsList> mSelf;
    float mfLastClickTime = 0.0f;
    boost::weak_ptr<Scene> mScene;
};

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(HiddenObjectsList, "HiddenObjectsList")
