/*
 * Keeps the lines of a hidden-object search, draws them as a panel of columns and flies each
 * collected item to its line. TryCollect puts an item in mPending, where it swells; UpdatePending
 * then moves it to mFlying, and UpdateFlying brings it to the panel, where Land counts it. When
 * miRemaining reaches zero, Finish closes the list, calls the completion callback and reports the
 * time. LayOut has to run once the entries are in, since drawing and flight targets both use its
 * margins and spacing. Font, strike image, panel size and random source are shared by all lists.
 * Apart from this, OnWrongClick throws the mouse cursor aside after a series of quick misses.
 */
#include "game/core/HiddenObjectsList.h"

#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/ShownTextIds.h"
#include "framework/scene/cBezierPath.h"
#include "game/core/GameStats.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float kSwellAmount = 0.3f;
// The swell runs half a sine wave over two seconds, with this value of pi.
constexpr float kSwellPi = 3.14f;
// Applied per call of Update and not per second, so the flight's speed follows the update rate.
constexpr float kFlightStep = 10.0f;
constexpr float kSlowDistance = 100.0f;
constexpr float kShrinkDiagonal = 150.0f;
constexpr float kShrinkStep = 0.02f;
constexpr float kTargetIndent = 10.0f;
constexpr float kWrongClickGap = 2.0f;
constexpr int kWrongClicksBeforePenalty = 4;
constexpr float kPenaltySeconds = 1.0f;
constexpr float kMinControlDistance = 20.0f;
// A control point far enough from the others is found at once with any fair generator; the cap
// only keeps a degenerate source from looping for ever.
constexpr int kMaxControlDraws = 1000;
constexpr int kStrikeRaise = 12;
constexpr int kNeverWrap = 10000000;
constexpr Plox::Color kPanelColour(0, 0, 0, 96);

struct ClassSettings
{
    Plox::Font* font = nullptr;
    Plox::Image* strikeImage = nullptr;
    int panelWidth = HiddenObjectsList::kPanelWidth;
    int panelHeight = HiddenObjectsList::kPanelHeight;
    boost::function<std::uint32_t()> random;
};

ClassSettings& Settings()
{
    static ClassSettings settings;
    return settings;
}

// The generator without a stand-in, from its default seed at the start of a run of the game.
Plox::MTRand gGenerator;
// Registered while statics are initialised; a reset returns the generator to its default seed, so
// the same draws follow again.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] { gGenerator = Plox::MTRand(); });

std::uint32_t NextRandom()
{
    if (Settings().random)
        return Settings().random();
    return static_cast<std::uint32_t>(gGenerator.Next());
}

float Distance(const Plox::PloxVector2& a, const Plox::PloxVector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

int FontHeight(const Plox::Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}
} // namespace

const char* const HiddenObjectsList::kCompletionSound = "SND_COMMON_HO_START";
const char* const HiddenObjectsList::kSearchStartSound = "SND_COMMON_HO_FINISH";
const char* const HiddenObjectsList::kPenaltySound = "SOUND_PENALTY";

// --- class-wide settings ---

void HiddenObjectsList::SetFont(Plox::Font* font)
{
    Settings().font = font;
}

Plox::Font* HiddenObjectsList::GetFont()
{
    return Settings().font;
}

void HiddenObjectsList::SetStrikeImage(Plox::Image* image)
{
    Settings().strikeImage = image;
}

Plox::Image* HiddenObjectsList::GetStrikeImage()
{
    return Settings().strikeImage;
}

void HiddenObjectsList::SetPanelArea(int width, int height)
{
    Settings().panelWidth = width;
    Settings().panelHeight = height;
}

void HiddenObjectsList::SetRandomSource(const boost::function<std::uint32_t()>& source)
{
    Settings().random = source;
}

void HiddenObjectsList::ResetClassSettings()
{
    Settings() = ClassSettings();
}

// --- life ---

HiddenObjectsList::HiddenObjectsList() = default;

// mSelf cannot be set here and has to be given afterwards: without it RegisterWithOwner does
// nothing and Update has no hold on the list.
HiddenObjectsList::HiddenObjectsList(const boost::weak_ptr<TakeUseGamesBase>& owner, const std::string& name)
    : msName(name), mOwner(owner)
{
}

HiddenObjectsList::~HiddenObjectsList()
{
    // A search broken off is still reported, as not completed, if the owner lives; no callback or
    // completion sound follows.
    if (mbActive)
        Finish(false);
}

// --- set-up ---

void HiddenObjectsList::SetColumnSize(int size)
{
    miColumnSize = std::max(1, size);
}

void HiddenObjectsList::RegisterWithOwner()
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    const boost::shared_ptr<HiddenObjectsList> self = mSelf.lock();
    if (owner && self)
        owner->AddHiddenObjectsList(self);
}

void HiddenObjectsList::AddEntry(const std::wstring& text, const std::string& objectName, int count)
{
    CheckShownText(text);
    mEntries.push_back({text, objectName, count, 0, L""});
    // miRemaining is the sum of all totals less the finds so far; whatever changes a total or a
    // find must change it too.
    miRemaining += count;
    RegisterWithOwner();
}

void HiddenObjectsList::AddOrIncrementEntry(const std::wstring& text, const std::string& objectName)
{
    CheckShownText(text);
    RegisterWithOwner();
    for (sHiddenType& entry : mEntries)
    {
        // Compared by text and not by object name, since one text means one line here: adding the
        // same text twice gives a total of 2, and the object name of the first call is kept.
        if (entry.mText == text)
        {
            ++entry.miTotal;
            ++miRemaining;
            return;
        }
    }
    mEntries.push_back({text, objectName, 1, 0, L""});
    ++miRemaining;
}

std::wstring HiddenObjectsList::DisplayText(const sHiddenType& entry, bool sample) const
{
    if (!mbShowCounters || entry.miTotal <= 1)
        return entry.mText;
    // Measured with fixed digits, so the columns do not move as finds are counted.
    if (sample)
        return entry.mText + L" 0/0";
    wchar_t counter[32];
    std::swprintf(counter, sizeof(counter) / sizeof(counter[0]), L" %d/%d", entry.miFound, entry.miTotal);
    return entry.mText + counter;
}

int HiddenObjectsList::MeasureTextWidth()
{
    Plox::Font* font = GetFont();
    int widest = 0;
    for (const sHiddenType& entry : mEntries)
    {
        int width = 0;
        if (font != nullptr)
            for (const wchar_t ch : DisplayText(entry, true))
                width += font->CharWidth(ch);
        widest = std::max(widest, width);
    }
    miMaxTextWidth = widest;
    return miMaxTextWidth;
}

void HiddenObjectsList::LayOut()
{
    // Measured first: a width not yet measured (-1) would put a single column off centre.
    MeasureTextWidth();
    const int count = static_cast<int>(mEntries.size());
    // Rounded up: 13 entries at 6 to a column give (13 + 5) / 6 = 3. An empty list gives 0 and
    // skips both branches.
    const int columns = (count + miColumnSize - 1) / miColumnSize;
    const float width = static_cast<float>(Settings().panelWidth);
    if (columns == 1)
    {
        miColumnSpacing = 0;
        mMargin.x = (width - static_cast<float>(miMaxTextWidth)) * 0.5f;
    }
    else if (columns > 1)
    {
        // What margins and texts leave free is shared among the gaps: a panel 600 wide with
        // margins of 15 and three columns of 150 leaves 120, so two gaps of 60. The floor of 5
        // keeps columns apart even when nothing is left.
        const float free = (width - 2.0f * mMargin.x) - static_cast<float>(columns * miMaxTextWidth);
        miColumnSpacing = std::max(5, static_cast<int>(free / static_cast<float>(columns - 1)));
    }
    const int rows = std::min(count, miColumnSize);
    mMargin.y =
        (static_cast<float>(Settings().panelHeight) - static_cast<float>(rows * FontHeight(GetFont()))) *
        0.5f;
}

int HiddenObjectsList::FirstBaseline(const Plox::Font* font) const
{
    if (font == nullptr)
        return static_cast<int>(mMargin.y);
    // Text is placed by its baseline: a margin of 20, an ascent of 16 and a top padding of 2 give
    // 34. UpdatePending uses the same value, so items fly to the line as drawn.
    return static_cast<int>(static_cast<float>(font->GetAscent()) + mMargin.y -
                            static_cast<float>(font->GetTopPadding()));
}

// --- drawing ---

void HiddenObjectsList::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix)
{
    if (g == nullptr)
        return;
    if (mbShown && mbActive)
    {
        for (sHiddenType& entry : mEntries)
            entry.mDisplay = DisplayText(entry, false);
        MeasureTextWidth();
        mPosition = matrix.GetTranslation();

        const bool tint = g->GetTintImages();
        const Plox::Color colour = g->GetColor();
        Plox::Font* const previousFont = g->GetFont();
        g->SetTintImages(true);

        Plox::Font* font = GetFont();
        const int count = static_cast<int>(mEntries.size());
        const int height = FontHeight(font);
        const int left = static_cast<int>(mPosition.x);
        const int top = static_cast<int>(mPosition.y);
        if (mbShowBackground)
        {
            g->SetColor(kPanelColour);
            const int rows = std::min(count, miColumnSize);
            // One column more than the layout when the count fills its last column exactly.
            const float panelWidth =
                static_cast<float>((count / miColumnSize + 1) * (miColumnSpacing + miMaxTextWidth)) +
                2.0f * mMargin.x;
            const float panelHeight = static_cast<float>(rows * height) + 2.0f * mMargin.y;
            g->FillRect(left, top, static_cast<int>(panelWidth), static_cast<int>(panelHeight));
        }

        if (font != nullptr)
        {
            g->SetFont(font);
            const int x0 = left + static_cast<int>(mMargin.x);
            const int y0 = top + FirstBaseline(font);
            Plox::Image* strike = GetStrikeImage();
            for (int i = 0; i < count; ++i)
            {
                const sHiddenType& entry = mEntries[static_cast<std::size_t>(i)];
                // Entries fill a column downwards before the next begins: at 6 to a column, entry
                // 8 counted from 0 stands in column 1, row 2.
                const int x = x0 + (miColumnSpacing + miMaxTextWidth) * (i / miColumnSize);
                const int y = y0 + height * (i % miColumnSize);
                const bool complete = entry.miFound == entry.miTotal;
                g->SetColor(complete && mbColourFound ? mFoundColour : mTextColour);
                Plox::PaintTextWrapped(*g, entry.mDisplay, x, y, kNeverWrap, font->GetLineSpacing(), -1);
                if (complete && mbStrikeFound && strike != nullptr)
                {
                    g->SetColor(Plox::Color(255, 255, 255, 255));
                    g->DrawImageStretched(strike, x, y - kStrikeRaise, font->StringWidth(entry.mDisplay),
                                          strike->GetCelHeight());
                }
            }
        }
        g->SetFont(previousFont);
        g->SetColor(colour);
        g->SetTintImages(tint);
    }
    // Outside the test above: collected items are drawn by the list, and would vanish in
    // mid-flight if the panel were hidden.
    for (const sFloatingItem& record : mPending)
        if (record.mItem)
            record.mItem->DrawInContainer(g);
    for (const sFloatingItem& record : mFlying)
        if (record.mItem)
            record.mItem->DrawInContainer(g);
}

// --- running ---

Scene* HiddenObjectsList::ActiveScene(const TakeUseGamesBase& owner)
{
    const TakeUseGamesBase::sSubGame* subGame = owner.GetActiveSubGame();
    return subGame != nullptr ? subGame->mScene.get() : nullptr;
}

void HiddenObjectsList::Start()
{
    if (mbCompleted)
        return;
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (mScene.expired() && owner)
    {
        if (const TakeUseGamesBase::sSubGame* subGame = owner->GetActiveSubGame())
            mScene = subGame->mScene;
    }
    mbActive = true;
    if (owner)
    {
        owner->PlaySoundNamed(kSearchStartSound, 0, 1.0, false, 0.0f, false);
        owner->StartTimer(msName);
    }
}

// On success the caller's own pointer is emptied and the list holds the item; on false it is left
// untouched.
bool HiddenObjectsList::TryCollect(boost::shared_ptr<Item>& held)
{
    if (!mbActive || !held)
        return false;
    const auto entry = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const sHiddenType& e) { return e.mObjectName == held->msType; });
    if (entry == mEntries.end())
        return false;
    const float index = static_cast<float>(entry - mEntries.begin());
    // mData has two uses: here the time the swell began and the entry's index, in mFlying the
    // target point. Entries must keep their order while an item is pending, or it flies to the
    // wrong line.
    mPending.push_back({held, Plox::PloxVector2(Plox::GetGameTimeSeconds(), index), 0.0f});
    held->SetStateSilently(eItemInSlot);
    held->PlayPickSound();
    // The list carries the item from here on: no click may pick it again, and Draw paints it.
    held->SetClickDisabled(true);
    held->mbDrawnByContainer = true;
    if (!msCollectParticle.empty())
        held->SetOverParticle(msCollectParticle.c_str());
    held.reset();
    miWrongClicks = 0;
    return true;
}

bool HiddenObjectsList::CountFoundByName(const std::string& name)
{
    const auto entry = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const sHiddenType& e) { return e.mObjectName == name; });
    if (entry == mEntries.end())
        return false;
    ++entry->miFound;
    --miRemaining;
    // Only the callback runs here, without the sound, report and change of state that Finish
    // brings.
    if (miRemaining == 0 && mOnFinished)
    {
        const Callback callback = mOnFinished;
        callback();
    }
    return true;
}

void HiddenObjectsList::Finish(bool completed)
{
    // Set before the callback, so that it finds the list done and a destructor run by it does not
    // call Finish again.
    mbActive = false;
    mbCompleted = completed;
    mScene.reset();
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (completed && mOnFinished)
    {
        if (owner)
            owner->SetSceneListActive(false);
        // A copy: the callback may replace the list's own.
        const Callback callback = mOnFinished;
        callback();
    }
    if (owner)
    {
        if (completed)
            owner->PlaySoundNamed(kCompletionSound, 0, 1.0, false, 0.0f, false);
        // Reads msName after the callback, which may have released the list; the pointer held by
        // Update keeps it alive until here.
        ReportHoListDone(completed, owner->TakeTimer(msName));
    }
}

void HiddenObjectsList::Update()
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (owner && owner->IsPaused())
        return;
    // The completion callback may drop the last other owner of the list.
    const boost::shared_ptr<HiddenObjectsList> keepAlive = mSelf.lock();
    UpdatePending(Plox::GetGameTimeSeconds());
    UpdateFlying();
}

void HiddenObjectsList::UpdatePending(float now)
{
    Plox::Font* font = GetFont();
    for (std::size_t i = 0; i < mPending.size();)
    {
        sFloatingItem& record = mPending[i];
        float t = std::min(now - record.mData.x, kSwellSeconds);
        // After one second the sine is about 1 and the scale 1.3; after two it is nearly 0, so the
        // item enters the flight at its own size.
        if (record.mItem)
            record.mItem->mfScale = 1.0f + kSwellAmount * std::sin(t * 0.5f * kSwellPi);
        // A record from a saved state of an earlier run may lie in the future.
        if (t < 0.0f)
            t = kSwellSeconds;
        if (t < kSwellSeconds)
        {
            ++i;
            continue;
        }
        // The same division and remainder as in Draw find the entry's place; the panel's position
        // is left out and added during the flight.
        const int k = static_cast<int>(record.mData.y);
        const float x = static_cast<float>((miMaxTextWidth + miColumnSpacing) * (k / miColumnSize)) +
                        mMargin.x + kTargetIndent;
        const float y = static_cast<float>(FontHeight(font) * (k % miColumnSize) + FirstBaseline(font));
        if (record.mItem)
        {
            record.mItem->SetStateSilently(eItemHeld);
            record.mItem->StartFloatingParticle();
        }
        // Copied before the erase, after which record no longer refers to this item. The index is
        // not advanced, since the next record moves into its place.
        sFloatingItem flying{record.mItem, Plox::PloxVector2(x, y), 1.0f};
        mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(i));
        mFlying.push_back(flying);
    }
}

void HiddenObjectsList::UpdateFlying()
{
    for (std::size_t i = 0; i < mFlying.size();)
    {
        sFloatingItem& record = mFlying[i];
        // A copy of the pointer, as erasing the record below may drop the last hold on the item
        // before Land uses it.
        const boost::shared_ptr<Item> item = record.mItem;
        if (!item)
        {
            mFlying.erase(mFlying.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Plox::PloxVector2 target(record.mData.x + mPosition.x, record.mData.y + mPosition.y);
        const Plox::PloxVector2 at = item->GetTransform()->GetAbsolutePosition();
        const float d = Distance(target, at);

        const float diagonal =
            std::hypot(static_cast<float>(item->miWidth), static_cast<float>(item->miHeight));
        // Large items shrink a little per call until they measure about 150 across: a 300 by 400
        // item has a diagonal of 500 and stops near a scale of 0.3.
        if (diagonal > kShrinkDiagonal && kShrinkDiagonal / diagonal < record.mfScale)
        {
            record.mfScale -= kShrinkStep;
            item->mfScale = record.mfScale;
        }

        // Ten units a call from afar, then a tenth of the distance left, so 60 away moves 6, but
        // at least 1. The flight therefore ends when d drops below 1, which also keeps the
        // division by d from reaching zero.
        const float step = d < kSlowDistance ? std::max(1.0f, d / 10.0f) : kFlightStep;
        if (d < step)
        {
            mFlying.erase(mFlying.begin() + static_cast<std::ptrdiff_t>(i));
            Land(*item);
            continue;
        }
        item->MoveTo(at.x + (target.x - at.x) / d * step, at.y + (target.y - at.y) / d * step);
        ++i;
    }
}

void HiddenObjectsList::Land(Item& item)
{
    item.StopOverParticle();
    for (sHiddenType& entry : mEntries)
    {
        if (entry.mObjectName == item.msType)
        {
            // Counted on landing and not in TryCollect, so a line is struck out when its item
            // arrives.
            ++entry.miFound;
            --miRemaining;
        }
    }
    if (miRemaining == 0)
        Finish(true);
}

void HiddenObjectsList::OnWrongClick()
{
    const boost::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!mbActive || !mbShown || !owner)
        return;
    Scene* active = ActiveScene(*owner);
    if (active == nullptr || mScene.lock().get() != active)
        return;
    const float now = Plox::GetGameTimeSeconds();
    // A click after a longer pause opens a new series and is not counted itself, so the penalty
    // falls on the fifth quick click; if the clicking goes on, the next takes four more.
    if (now - mfLastClickTime > kWrongClickGap)
    {
        mfLastClickTime = now;
        miWrongClicks = 0;
        return;
    }
    mfLastClickTime = now;
    if (++miWrongClicks < kWrongClicksBeforePenalty)
        return;
    miWrongClicks = 0;
    ThrowCursor(*owner);
}

void HiddenObjectsList::ThrowCursor(TakeUseGamesBase& owner)
{
    const Plox::PloxVector2 p0(owner.GetMouseX(), owner.GetMouseY());
    float dx = static_cast<float>((NextRandom() % 8) * 10 + 220);
    float dy = static_cast<float>((NextRandom() % 8) * 10 + 220);
    // Towards the centre of the 1024 x 768 screen.
    if (p0.x >= 512.0f)
        dx = -dx;
    if (p0.y >= 384.0f)
        dy = -dy;
    // The throw is 220 to 290 on each axis towards the centre, so from a point on the screen the
    // end stays on it: from (600, 200) with 250 and 230 it is (350, 430).
    const Plox::PloxVector2 p3(p0.x + dx, p0.y + dy);
    const float left = std::min(p0.x, p3.x);
    const float top = std::min(p0.y, p3.y);
    const float width = std::fabs(dx);
    const float height = std::fabs(dy);
    const auto drawPoint = [&](const std::vector<Plox::PloxVector2>& others)
    {
        Plox::PloxVector2 point;
        // Draws whole percents of the rectangle, 0 to 99, until the point lies at least 20 from
        // each given one; after the last attempt the latest draw is used.
        for (int attempt = 0; attempt < kMaxControlDraws; ++attempt)
        {
            point.x = left + static_cast<float>(NextRandom() % 100) * width / 100.0f;
            point.y = top + static_cast<float>(NextRandom() % 100) * height / 100.0f;
            if (std::all_of(others.begin(), others.end(),
                            [&](const Plox::PloxVector2& o)
                            { return Distance(point, o) >= kMinControlDistance; }))
                break;
        }
        return point;
    };
    const Plox::PloxVector2 p1 = drawPoint({p0, p3});
    const Plox::PloxVector2 p2 = drawPoint({p0, p3, p1});
    boost::shared_ptr<cBezierPath> path(new cBezierPath);
    for (const Plox::PloxVector2& point : {p0, p1, p2, p3})
        path->AddPoint(point.x, point.y);
    owner.StartMouseMove(path, kPenaltySeconds);
    owner.PlaySoundNamed(kPenaltySound, 0, 1.0, false, 0.0f, false);
}
