#pragma once

#include "framework/scene/TCommandManager.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <limits>
#include <string>
#include <vector>

class Clip;
class GamesBase;
class TwoMatchingOwner;

namespace Plox
{
class ButtonEx;
class Image;
class TFader;
} // namespace Plox

// The board of the find-the-pair minigame: the levels read from the instance's level scene, the
// current level shown as clips with invisible buttons over its elements, the clicks on them, and
// the way from level to level. Two elements form a pair when they show the same picture (equal
// picture names, compared exactly). The player selects one element (it glows) and then another:
// a pair flies into the level's slot clip and closes the level; anything else wobbles both and
// drops the selection. When the level after the last one is asked for, the finished callback
// runs.
//
// The board belongs to its screen (the owner), whose scene, commands, sounds and statistics it
// uses; the effects of a selection, a pair and a mismatch are in TwoMatchingEffects.cpp.
class TwoMatchingGame
{
public:
    using Callback = boost::function<void()>;
    using ClipPtr = boost::shared_ptr<Clip>;

    // Element i of the shown level has the button id kFirstButtonId + i.
    static constexpr int kFirstButtonId = 487110;
    // The largest float: an attached particle of that duration is not attached at all.
    static constexpr float kForever = std::numeric_limits<float>::max();

    // One element of a level.
    struct Elem
    {
        // Position in the board, in scene pixels.
        float x = 0.0f;
        float y = 0.0f;
        // The picture's rotation in degrees.
        float rotation = 0.0f;
        // Signed: a negative scale mirrors the element horizontally.
        float scale = 1.0f;
        // The name the picture is found by again; equal names make a pair.
        std::string picture;
        // Set while the level is shown.
        boost::shared_ptr<Plox::ButtonEx> button;
        ClipPtr clip;
    };

    struct Level
    {
        // Set while the level is shown.
        ClipPtr clip;
        std::vector<Elem> elems;
    };

    // Empty levels, level 0, nothing selected; the game clip is a new root clip "GameClip".
    explicit TwoMatchingGame(TwoMatchingOwner& owner);
    // Takes the shown level's buttons off the widget manager and empties the game clip.
    ~TwoMatchingGame();
    TwoMatchingGame(const TwoMatchingGame&) = delete;
    TwoMatchingGame& operator=(const TwoMatchingGame&) = delete;

    void AddLevel(Level level) { mLevels.push_back(std::move(level)); }
    void SetOnFinished(const Callback& callback) { mOnFinished = callback; }
    // The clip the board draws into (the screen places the game clip in its scene).
    void SetGameClip(const ClipPtr& clip) { mGameClip = clip; }
    // The current level without showing anything (the screen's start level before the start).
    void SetCurrentLevel(unsigned index) { mCurrent = index; }

    // --- level progression ---
    // Reports the level to the owner, makes it current and shows it; past the last level the
    // finished callback runs instead.
    void SetLevel(unsigned index);
    // Once per board: SetLevel, and the slots of the levels before it show their found element
    // at once. Nothing when there are no levels or the index is past the last one.
    void StartAtLevel(unsigned index);
    // Builds the current level's clips and buttons afresh; the selection is dropped.
    void ShowLevel();
    // The level after the current one, 3 s from now.
    void ScheduleNextLevel();
    // The level is over: the owner hears of it, the selection is dropped and every button of the
    // level goes (taken off the manager, disabled, hidden).
    void CloseLevel();
    // Takes the shown level's buttons off the widget manager (the screen leaves).
    void DetachButtons();

    // --- the rules ---
    // A press on the element button of that id (kFirstButtonId and up): select, deselect, pair
    // or mismatch. Ids that name no element of the shown level are ignored.
    void OnElementClicked(int id);
    // The pair of the current level with the lowest first index, and of those the lowest second
    // index; false when the current level is past the last or has no pair.
    bool FindMatchingPair(int& first, int& second) const;
    // The same within one level.
    static bool FindPairIn(const Level& level, int& first, int& second);

    // --- effects (TwoMatchingEffects.cpp) ---
    // A copy of the element's picture on its support, fading in, in the current level's slot
    // clip; with sound, the end-of-level sound plays.
    void PutInSlot(const Elem& elem, bool withSound);
    void ShowGlow(Elem& elem);
    // The pulse stops and the element's glow goes.
    void HideGlow(Elem& elem);
    // Stops every running glow pulse (a new display of the level has no glow).
    void StopGlowPulse();
    // The two glow pictures swap their alphas over 2 s, every 2.05 s, until HideGlow.
    void PulseGlow(const boost::shared_ptr<Plox::TFader>& a, const boost::shared_ptr<Plox::TFader>& b);
    // A particle circling the element.
    void SpawnSelectParticle(const Elem& elem);
    // Pulse, flight into the slot, shrink and sparkle of the pair; returns its length (2.0 s).
    float PlayMatchAnimation(Elem& first, Elem& second);
    // The particle on the element's clip for the duration, after the delay; nothing for a
    // duration of kForever.
    void AttachParticle(const std::string& particle, const Elem& elem, float delay, float duration);
    // The wobble of a wrong pick; returns its length (0.8 s).
    float Shake(const Elem& elem);
    float ShakePair(const Elem& first, const Elem& second);

    // --- state ---
    const std::vector<Level>& GetLevels() const { return mLevels; }
    unsigned GetCurrentLevel() const { return mCurrent; }
    // The shown level, or null past the last one.
    const Level* GetShownLevel() const { return mCurrent < mLevels.size() ? &mLevels[mCurrent] : nullptr; }
    // The selected element's index in the shown level, or -1.
    int GetSelectedIndex() const { return miSelected; }
    const ClipPtr& GetGameClip() const { return mGameClip; }
    const ClipPtr& GetLevelsClip() const { return mLevelsClip; }
    std::size_t GetGlowCommandCount() const { return mGlowCommands.size(); }
    // The slot clip of the current level: "_root.Slot" + (level + 1).
    std::string SlotPath() const;

    // The picture of an element: looked up by its name; null (with a log line) for a name the
    // resources do not know.
    Plox::Image* FindPicture(const std::string& name) const;

private:
    GamesBase& Screen() const;
    Elem* SelectedElem();
    TCommandManager::CommandPtr After(float delay, const Callback& action);

    std::vector<Level> mLevels;
    unsigned mCurrent = 0;
    int miSelected = -1;
    Callback mOnFinished;
    ClipPtr mGameClip;
    ClipPtr mLevelsClip;
    TwoMatchingOwner* mOwner;
    std::vector<TCommandManager::CommandPtr> mGlowCommands;
};
