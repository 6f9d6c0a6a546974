/*
 * Connects the melody rules to a minigame screen: it loads the scene, gives the rules their texts
 * and the stored count, forwards stalactite clicks to them and carries out the effects they call
 * back. Setup has to finish before the rules begin, because beginning may start a playback at
 * once. The remaining count held by the rules is the one source for filled basins, the stored
 * progress and whether leaving counts as won. A factory function, registered at start-up, builds
 * the screen and links its progress to the launcher.
 */
#include "game/minigames/melody/TH1OrderGame.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace
{
constexpr float kTutorialDelay = 0.1f;
constexpr float kFinishSoundDelay = 0.5f;
// Ids of the scene objects' buttons, which the listener leaves to the objects.
constexpr int kFirstObjectButton = 1000;
constexpr int kLastObjectButton = 1009;
// The basins' speeds are drawn from the game's own seeded generator.
constexpr std::uint32_t kBasinSeed = 840u;
} // namespace

// The rules get a reference to this object while it is still being constructed. That works because
// their constructor only stores it and parses default melodies, without calling an effect.
TH1OrderGame::TH1OrderGame(ScreenHost* host)
    : MinigameBase(host, std::string(), kGroup, GroupTaking::InConstructor), mBasinRandom(kBasinSeed),
      mGame(*this, mCommands)
{
    // No profile: three melodies and nothing stored.
    InitProgress(kOrderProgressKey, MelodyGame::kMelodies);
    mGame.SetRemaining(GetProgress());
}

TH1OrderGame::~TH1OrderGame()
{
    // The slot is emptied only while it still holds this screen's picture, so an image someone
    // else has put there since is left alone.
    if (mHost != nullptr && mMachete != nullptr && mHost->GetCursorImage(kCursorSlot) == mMachete)
        mHost->SetCursorImage(kCursorSlot, nullptr);
}

void TH1OrderGame::RemovedFromManager(Plox::WidgetManager* manager)
{
    // A skip does not lower the count, so melodies that were skipped are passed on here as still
    // to play.
    SetProgress(mGame.GetRemaining());
    MinigameBase::RemovedFromManager(manager);
    if (mHost != nullptr)
        mHost->SelectCursor(0);
}

void TH1OrderGame::SetupScene()
{
    Scene& scene = *mSubGame.mScene;
    scene.mpGameBase = this;
    scene.Clear();
    // Without a scene the setup ends before the rules begin, so no playback is posted.
    if (!LoadMinigameScene(kStringTable, kSceneFile, true))
        return;
    // The basins already filled.
    if (mGame.GetRemaining() <= 2)
        SetClipEnabled("_root.Stal3Bkg", false);
    // Basins fill from 3 down to 1. With 2 melodies left only cover 3 is hidden, with 1 left
    // covers 3 and 2 are.
    if (mGame.GetRemaining() <= 1)
        SetClipEnabled("_root.Stal2Bkg", false);

    std::array<std::optional<std::wstring>, MelodyGame::kMelodies> sequences;
    for (int i = 0; i < MelodyGame::kMelodies; ++i)
    {
        std::wstring text;
        // A variable the scene lacks leaves its entry unset, which selects the default melody
        // silently; one that is present but holds no note is logged first.
        if (scene.GetWideStringVar(Plox::FormatText("Sequence%d", i + 1), text, std::wstring()))
            sequences[std::size_t(i)] = text;
    }
    mGame.SetMelodies(sequences);
    scene.GetFloatVar("OscilationDamping", mfDamping, 0.05f);
    scene.GetFloatVar("OscilationScale", mfScale, 5.0f);
    scene.GetFloatVar("OscilationSpeed", mfSpeed, 100.0f);

    for (int i = 0; i < int(mStalactites.size()); ++i)
    {
        auto& stalactite = mStalactites[std::size_t(i)];
        stalactite = CreateActiveObject("_root", Plox::FormatText("Stal%d", i + 1),
                                        Plox::FormatText("Stal%dDef", i + 1));
        // The index is captured by value, since the handler runs long after the loop. Scene names
        // count from 1 and the rules from 0, so a click on "Stal1" arrives as 0.
        if (stalactite)
            ActiveObject::SetClickHandler(stalactite, [this, i](ActiveObject&) { OnStalactiteClicked(i); });
    }

    if (mHost != nullptr)
    {
        mMachete = mHost->FindImage(kCursorImage);
        mHost->SetCursorImage(kCursorSlot, mMachete);
    }
    LoadQuestionHintPage(kQuestionHints);
    ReportMinigameEvent();
    PrepareOverlays(true);
    SetHudExitControl(true);

    mbTutorial = mbTutorial && !IsGameCompleted(kClassName);
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
    if (mbTutorial)
    {
        if (mHud)
            mHud->SwitchHudMode(2, Callback());
        AddScreenCommand([this] { TutorialStep(1); }, 0.0f, kTutorialDelay);
    }
    else if (mHud)
        mHud->SwitchHudMode(2, boost::bind(&TH1OrderGame::StartMinigameTimer, this));
    // Comes last because it picks the current melody from the texts set above and, without a
    // tutorial, posts the first note.
    mGame.BeginScene(mbTutorial);
}

void TH1OrderGame::Tick()
{
    MinigameBase::Tick();
    if (mHost == nullptr || mMachete == nullptr)
        return;
    // Puts the machete back whenever the slot is found empty; a different image in it is not
    // overwritten.
    if (mHost->GetCursorImage(kCursorSlot) == nullptr)
        mHost->SetCursorImage(kCursorSlot, mMachete);
    const bool overHud = mHud && (mHud->IsVisible() || mHud->IsTemporarilyShown());
    mHost->SelectCursor(!overHud && mHost->UsesCustomCursors() ? kCursorSlot : 0);
}

void TH1OrderGame::OnButtonDown(int id, int button, int clicks)
{
    if (id >= kFirstObjectButton && id <= kLastObjectButton)
        return;
    MinigameBase::OnButtonDown(id, button, clicks);
}

void TH1OrderGame::OnStalactiteClicked(int stalactite)
{
    mGame.OnStalactiteClicked(stalactite);
}

void TH1OrderGame::NoteEntered(bool correct)
{
    ReportMoveToStats(correct);
    if (!correct)
        PlaySoundNamed("SND_ORDER_BAD_MOVE", 0, 1.0, false, -1.0f, false);
}

void TH1OrderGame::MelodyPlayedBack()
{
    if (mOnMelodyDone)
        mOnMelodyDone();
}

void TH1OrderGame::Progress(int remaining)
{
    if (mOnProgress)
        mOnProgress(remaining);
}

void TH1OrderGame::AllMelodiesDone()
{
    PlaySoundNamedDelayed(kFinishSoundDelay, kFinishSound, 0, 1.0, false, -1.0f, false);
}

void TH1OrderGame::Exit(bool /*won*/)
{
    Exit();
}

void TH1OrderGame::DoExit()
{
    // Decided by the count and not by how the screen is left: a skip with 2 melodies left leaves
    // as not won, although the launcher has heard the countdown to 0.
    const bool won = mGame.GetRemaining() < 1;
    SetWon(won);
    SetEnded(won);
    MinigameBase::DoExit();
}

void TH1OrderGame::ResetGame()
{
    // After the last melody the game is already leaving: the countdown was heard.
    if (IsLeaving() || mGame.GetRemaining() < 1)
        return;
    mGame.Skip();
}

bool TH1OrderGame::IsHintAvailable()
{
    // More than a query: when no melody is playing, the call itself starts the replay, and true
    // means that it has begun.
    return mGame.ShowHint();
}

void TH1OrderGame::StartMinigameTimer()
{
    if (mHud)
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

namespace
{
boost::shared_ptr<GamesBase> ConstructOrderGame(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TH1OrderGame> game(new TH1OrderGame(host));
    if (request.onFinish)
    {
        // The location hears of the last melody (a skip counts down through it too).
        const auto onFinish = request.onFinish;
        // Progress is reported before the count drops, so 1 stands for the last melody. A skip
        // from 3 reports 3, 2, 1, 0 and thus passes 1 once as well. The callback is copied because
        // the lambda outlives the request reference.
        game->SetOnWin(
            [onFinish](int remaining)
            {
                if (remaining == 1)
                    onFinish(true);
            });
    }
    return game;
}

// Initialising this constant performs the registration at start-up; its value is not read.
[[maybe_unused]] const bool kRegistered = RegisterOrderGame();
} // namespace

bool RegisterOrderGame()
{
    return RegisterMinigameClass(TH1OrderGame::kClassName, &ConstructOrderGame);
}
