/*
 * Keeps the levels as data and builds clips and buttons for the one at mCurrent. A click comes in
 * as a button id, becomes an element index and is settled against miSelected. A match closes the
 * level at once, while its effects still run, and the owner is told when they end; it may then
 * call ScheduleNextLevel, which leads through SetLevel to ShowLevel or, past the last level, to
 * the finished callback. Delayed steps sit in the screen's command manager and hold plain pointers
 * to the board or owner, which must still exist when they run.
 */
#include "game/minigames/twomatching/TwoMatchingGame.h"

#include "framework/base/Log.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetUpdatable.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/twomatching/TwoMatchingOwner.h"

#include <boost/bind/bind.hpp>

#include <cmath>

namespace
{
constexpr float kNextLevelDelay = 3.0f;
// As long as the slot copy's fade-in, so the copy is fully visible just as the pair's animation
// ends.
constexpr float kSlotDelayBeforeEnd = 0.3f;
// Pictures turned further than this are drawn smaller, so their corners stay on the board.
constexpr float kTurnedPictureLimit = 20.0f;
constexpr float kTurnedPictureScale = 0.8f;
// The button covers the middle of the picture.
constexpr float kButtonShare = 0.9f;
constexpr float kPictureLift = -10.0f;

void TakeOffManager(const boost::shared_ptr<Plox::ButtonEx>& button)
{
    if (!button)
        return;
    if (Plox::WidgetContainer* parent = button->GetParent())
        parent->DetachChild(button.get());
}
} // namespace

TwoMatchingGame::TwoMatchingGame(TwoMatchingOwner& owner)
    : mGameClip(Clip::CreateRootClip("GameClip")), mOwner(&owner)
{
}

TwoMatchingGame::~TwoMatchingGame()
{
    DetachButtons();
    if (mGameClip)
        mGameClip->Clear();
    mOwner = nullptr;
}

// Goes through all levels rather than the current one, because SetLevel has already moved mCurrent
// when ShowLevel calls this for the level before.
void TwoMatchingGame::DetachButtons()
{
    for (Level& level : mLevels)
        for (Elem& elem : level.elems)
            TakeOffManager(elem.button);
}

GamesBase& TwoMatchingGame::Screen() const
{
    return mOwner->GetBoardScreen();
}

// PulseGlow keeps the returned command; the other callers drop it, so their steps cannot be called
// off through the board.
TCommandManager::CommandPtr TwoMatchingGame::After(float delay, const Callback& action)
{
    return Screen().GetCommands().AddCommand(action, 0.0f, delay);
}

// The pointer leads into mLevels and must not be kept across AddLevel, which may move the
// elements.
TwoMatchingGame::Elem* TwoMatchingGame::SelectedElem()
{
    if (miSelected < 0 || mCurrent >= mLevels.size())
        return nullptr;
    std::vector<Elem>& elems = mLevels[mCurrent].elems;
    return std::size_t(miSelected) < elems.size() ? &elems[std::size_t(miSelected)] : nullptr;
}

std::string TwoMatchingGame::SlotPath() const
{
    return "_root.Slot" + std::to_string(mCurrent + 1);
}

Plox::Image* TwoMatchingGame::FindPicture(const std::string& name) const
{
    ScreenHost* host = Screen().GetHost();
    // An empty name is not looked up at all but is logged like an unknown one.
    Plox::Image* picture = host != nullptr && !name.empty() ? host->FindImage(name) : nullptr;
    if (picture == nullptr)
        WriteLog("TwoMatchingMinigame: nieznany obrazek elementu '%s'", name.c_str());
    return picture;
}

// The owner hears of the index before mCurrent changes, also when it lies past the last level.
// That index is stored too, so GetCurrentLevel then equals the number of levels.
void TwoMatchingGame::SetLevel(unsigned index)
{
    mOwner->ReportLevelShown(index);
    mCurrent = index;
    if (index < mLevels.size())
        ShowLevel();
    else if (mOnFinished)
        mOnFinished();
}

void TwoMatchingGame::StartAtLevel(unsigned index)
{
    if (mLevels.empty() || index >= mLevels.size())
        return;
    SetLevel(index);
    if (mLevels[index].elems.empty())
        return;
    // The slots of the levels already done show their element at once. A level without elements
    // has nothing to show there.
    for (unsigned done = 0; done < index; ++done)
    {
        if (mLevels[done].elems.empty())
            continue;
        // PutInSlot finds its slot through mCurrent, so the index is moved for the moment:
        // starting at level 2 fills Slot1 and Slot2, and the line after the loop puts 2 back.
        mCurrent = done;
        PutInSlot(mLevels[done].elems.front(), false);
    }
    mCurrent = index;
}

// Elements get new clips and buttons on each display, while the level data stays as read. Past the
// last level the levels clip is left empty.
void TwoMatchingGame::ShowLevel()
{
    miSelected = -1;
    // The glow of a selection or of the last pair pulses until stopped.
    StopGlowPulse();
    // The buttons of an earlier display of this level go first: a reload shows it anew.
    DetachButtons();
    if (mLevelsClip)
        mLevelsClip->Clear();
    else
        mLevelsClip = mGameClip->CreateChild(Clip::ContentPtr(), "LevelsClip");
    if (mCurrent >= mLevels.size())
        return;
    Level& level = mLevels[mCurrent];
    level.clip = mLevelsClip->CreateChild(Clip::ContentPtr(), "");
    Plox::Image* const support = FindPicture("IMAGE_MINIGAME_TWOMATCHING_SUPPORT");
    for (std::size_t i = 0; i < level.elems.size(); ++i)
    {
        Elem& elem = level.elems[i];
        elem.clip = level.clip->CreateChild(Clip::ContentPtr(), "");
        Plox::Image* const picture = FindPicture(elem.picture);
        elem.clip->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(support)), "ElemSupport");
        const ClipPtr image =
            elem.clip->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(picture)), "ElemImage");

        // An invisible hit area over the element, following its clip; an unknown picture gives
        // it no size.
        elem.button = Screen().AddImageButton("", "", "", kFirstButtonId + int(i));
        elem.button->EnableExtraImage(false);
        elem.button->mDrawsNothing = true;
        // The absolute scale keeps the size positive for mirrored elements: a 101 by 81 picture at
        // scale -0.5 gives a button of 45 by 36.
        const float size = std::fabs(elem.scale) * kButtonShare;
        const int w = picture != nullptr ? int(float(picture->GetWidth()) * size) : 0;
        const int h = picture != nullptr ? int(float(picture->GetHeight()) * size) : 0;
        elem.button->Resize(0, 0, w, h);
        elem.clip->SetContent(Clip::ContentPtr(new Plox::TWidgetUpdatable(elem.button)));

        // Only x takes the sign, so a negative scale mirrors sideways without turning the element
        // upside down.
        elem.clip->ScaleByVector(Plox::PloxVector2(elem.scale, std::fabs(elem.scale)));
        // The angle is taken as written: 20 keeps the full size, -25 is reduced, and so is 350,
        // although it looks like -10. The support is neither turned nor reduced.
        if (std::fabs(elem.rotation) > kTurnedPictureLimit)
            image->ScaleBy(kTurnedPictureScale);
        image->RotateDegrees(elem.rotation);
        image->Translate(0.0f, kPictureLift);
        elem.clip->TranslateBy(Plox::PloxVector2(elem.x, elem.y));
    }
}

void TwoMatchingGame::ScheduleNextLevel()
{
    // Fixed now, so the target does not shift if mCurrent changes during the delay.
    const unsigned next = mCurrent + 1;
    After(kNextLevelDelay, [this, next] { SetLevel(next); });
}

// The owner is told first, while mCurrent still names the finished level, which it compares with
// the last one. The clips stay, because the pair's animation is still to play on them.
void TwoMatchingGame::CloseLevel()
{
    mOwner->ReportLevelDone();
    miSelected = -1;
    if (mCurrent >= mLevels.size())
        return;
    for (Elem& elem : mLevels[mCurrent].elems)
    {
        TakeOffManager(elem.button);
        if (elem.button)
        {
            elem.button->SetDisabled(true);
            elem.button->SetShown(false);
        }
    }
}

// Compares each element with those after it. Pictures a, b, b, a give 0 and 3, not 1 and 2, since
// the lowest first index wins. Without a pair the two outputs are left untouched.
bool TwoMatchingGame::FindPairIn(const Level& level, int& first, int& second)
{
    const std::size_t n = level.elems.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (level.elems[i].picture == level.elems[j].picture)
            {
                first = int(i);
                second = int(j);
                return true;
            }
    return false;
}

bool TwoMatchingGame::FindMatchingPair(int& first, int& second) const
{
    return mCurrent < mLevels.size() && FindPairIn(mLevels[mCurrent], first, second);
}

void TwoMatchingGame::OnElementClicked(int id)
{
    if (mCurrent >= mLevels.size())
        return;
    std::vector<Elem>& elems = mLevels[mCurrent].elems;
    const int index = id - kFirstButtonId;
    if (index < 0 || std::size_t(index) >= elems.size())
        return;
    Elem& clicked = elems[std::size_t(index)];
    Elem* const selected = SelectedElem();
    if (selected == nullptr)
    {
        miSelected = index;
        ShowGlow(clicked);
        SpawnSelectParticle(clicked);
        Screen().PlaySoundNamed("SND_COMMON_ROCK_OK", 0, 1.0, false, -1.0f, false);
        return;
    }
    // Must come before the picture comparison, as an element has the same picture as itself and
    // would pair with itself.
    if (selected == &clicked)
    {
        HideGlow(clicked);
        miSelected = -1;
        return;
    }
    if (selected->picture == clicked.picture)
    {
        ShowGlow(clicked);
        SpawnSelectParticle(clicked);
        const float time = PlayMatchAnimation(*selected, clicked);
        // The slot gets its copy from the element as it is now.
        const Elem found = clicked;
        // Due at 2.0 - 0.3 = 1.7 s, when mCurrent still names this level and so the right slot.
        After(time - kSlotDelayBeforeEnd, [this, found] { PutInSlot(found, true); });
        // Closed as soon as the effects are queued, so no further click lands during the
        // animation. The selection is gone after this.
        CloseLevel();
        TwoMatchingOwner* const owner = mOwner;
        // Captures the owner itself, so this step does not go through the board.
        After(time, [owner] { owner->OnLevelCleared(); });
        Screen().PlaySoundNamed("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH", 0, 1.0, false, -1.0f, false);
        mOwner->ReportMove(true);
        return;
    }
    HideGlow(*selected);
    ShakePair(*selected, clicked);
    miSelected = -1;
    Screen().PlaySoundNamed("SOUND_MINIGAME_TWOMATCHING_BAD_MATCH", 0, 1.0, false, -1.0f, false);
    mOwner->ReportMove(false);
}
