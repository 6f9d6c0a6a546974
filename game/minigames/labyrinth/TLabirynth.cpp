/*
 * Runs the labyrinth's screen around the rules in cLabLevel. SetupScene loads the scene, builds
 * the field, reads the level and makes the start button; after that Tick passes the mouse and
 * advances the level, and a mouse release acts on the half-cell under it. The level answers
 * through three callbacks: exit reached with all keys, exit reached without them, and walk back
 * done. A win and a skip both run through DoFinish and then DoExit, which hangs the next location,
 * the leave and the statistics on the fade-out.
 */
#include "game/minigames/labyrinth/TLabirynth.h"

#include "framework/base/Log.h"
#include "framework/base/ProcessValues.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/labyrinth/LabFieldNode.h"
#include "game/minigames/labyrinth/cLabLevel.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
constexpr const char* kTileSet = "IMAGE_LAB_TILESET";
constexpr const char* kRock = "IMAGE_LAB_ROCK";
constexpr const char* kCharacter = "IMAGE_LAB_CHAR";
constexpr const char* kSoundHint = "SOUND_LAB_HINT";
constexpr const char* kParticleArrow = "PARTICLE_LAB_ARROW";
constexpr const char* kNotEnoughKeys = "LABIRYNTH_NOT_ENOUGH_KEYS";

// The game clock's seconds of the last "not enough keys" message, one value for the program.
float gLastKeysMessage = 0.0f;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gLastKeysMessage = 0.0f;
});

// A particle system of the screen's manager as the labyrinth's rules see it.
class ScreenParticle : public LabParticle
{
public:
    // Shares ownership of the system, so it stays alive for as long as the rules keep this
    // wrapper.
    explicit ScreenParticle(boost::shared_ptr<PFX::pfxParticleSystem> system) : mSystem(std::move(system)) {}
    void MoveTo(float x, float y) override { mSystem->MoveEmitterTo(x, y, true); }
    void StopEmitting() override { mSystem->StopEmitting(); }
    bool HasLiveParticles() const override { return mSystem->GetParticleCount() > 0; }

private:
    boost::shared_ptr<PFX::pfxParticleSystem> mSystem;
};
} // namespace

TLabirynth::TLabirynth(ScreenHost* host) : MinigameBase(host, "", kGroup, GroupTaking::InConstructor)
{
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
}

TLabirynth::~TLabirynth()
{
    // Does nothing when RemovedFromManager has already dropped the button.
    DropStartButton();
}

// Either kind of slash marks a path: "2.bin" gets kLevelFolder in front, while "maps/2.bin" is
// kept as given. A level already on screen does not change, because the name is read only in
// SetupScene.
void TLabirynth::SetLevelFile(const std::string& path)
{
    // A bare file name is one of the labyrinth's own levels.
    msLevelFile = path.find_first_of("\\/") == std::string::npos ? kLevelFolder + path : path;
}

bool TLabirynth::IsTutorialPending()
{
    return !IsGameCompleted(kClassName);
}

float TLabirynth::LastKeysMessageTime()
{
    return gLastKeysMessage;
}

void TLabirynth::ResetKeysMessageTime()
{
    gLastKeysMessage = 0.0f;
}

// The hit-when-hidden flag doubles as the state of the run: OnStartClicked clears it when the
// character sets off, and EnableStartButton sets it again after the walk back.
bool TLabirynth::IsStartClickable() const
{
    return mStartButton && mStartButton->GetHitWhenHidden();
}

void TLabirynth::DropStartButton()
{
    // The manager holds its children by plain pointer: the button leaves it before it goes.
    if (mStartButton)
        if (Plox::WidgetContainer* parent = mStartButton->GetParent())
            parent->DetachChild(mStartButton.get());
    mStartButton.reset();
}

void TLabirynth::AddedToManager(Plox::WidgetManager* manager)
{
    // Being added again counts as a new first entry; SetupScene uses the flag for the HUD and the
    // timer and then clears it.
    mbFirstEntry = true;
    MinigameBase::AddedToManager(manager);
}

void TLabirynth::RemovedFromManager(Plox::WidgetManager* manager)
{
    // A run may still be under way when the screen goes, so its sounds are stopped by name.
    StopSound(LabNames::kSoundMoving);
    StopSound(LabNames::kSoundReset);
    DropStartButton();
    MinigameBase::RemovedFromManager(manager);
}

void TLabirynth::Tick()
{
    MinigameBase::Tick();
    // mField is empty after a set-up that failed, so the level stands still then, as it does
    // during a pause. The mouse goes in first so that the step works with this tick's position.
    if (mLevel && mField && !IsPaused())
    {
        mLevel->SetMousePosition(GetMouseX(), GetMouseY());
        mLevel->Update();
    }
}

void TLabirynth::OnMouseDownButton(int x, int y, int button, int clicks)
{
    mbMouseHeld = true;
    mbSingleClick = clicks == 1;
    MinigameBase::OnMouseDownButton(x, y, button, clicks);
}

void TLabirynth::OnMouseUpAt(int x, int y)
{
    // Blocked input keeps the release from the level only; the base class still gets it. The
    // tutorial places its arrow through this method too, and lifts the block just for that click.
    if (!mbInputBlocked && mLevel && mField)
    {
        // The release point itself: the half-cell of the last tick may lag behind a fast click.
        mLevel->SetMousePosition(float(x), float(y));
        mLevel->OnCellClicked();
    }
    mbMouseHeld = false;
    MinigameBase::OnMouseUpAt(x, y);
}

// The level object is kept from one set-up to the next, while the field and the start button are
// dropped and built anew with the scene. Both early returns leave mField empty, which keeps Tick
// and the mouse away from the level.
void TLabirynth::SetupScene()
{
    StopSound(LabNames::kSoundMoving);
    StopSound(LabNames::kSoundReset);
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
    ReportMinigameEvent();

    if (!mLevel)
        mLevel.reset(new cLabLevel(*this));
    mField.reset();
    DropStartButton();
    if (!LoadMinigameScene(kStringTable, kSceneFile, false))
        return;
    Scene& scene = *mSubGame.mScene;
    mScene = &scene;

    Plox::Image* const tileSet = mHost != nullptr ? mHost->FindImage(kTileSet) : nullptr;
    // A null host ends up here as well, so the later FindImage calls can use mHost without a test.
    if (tileSet == nullptr)
    {
        WriteLog("Nie mogę załadować %s", kTileSet);
        return;
    }
    // The rock shows only where the level has walls: everything clear, then each load opens the
    // wall blocks again.
    Plox::Image* const rock = mHost->FindImage(kRock);
    // The cast gives null for a missing rock or another kind of image; the clearing is then
    // skipped and the level gets a null overlay.
    auto* const rockPixels = dynamic_cast<Plox::MemoryImage*>(rock);
    if (rockPixels != nullptr && rockPixels->GetBits() != nullptr)
    {
        std::uint32_t* bits = rockPixels->GetBits();
        const std::size_t count = std::size_t(rockPixels->GetWidth()) * std::size_t(rockPixels->GetHeight());
        // The mask zeroes the top byte of each pixel and keeps the other three, so 0xFF804020
        // becomes 0x00804020 and the colour is still there when a block is opened again.
        for (std::size_t i = 0; i < count; ++i)
            bits[i] &= 0x00FFFFFFu;
        rockPixels->MarkPixelsChanged();
    }
    mLevel->SetWallOverlay(rockPixels);

    LabFieldNode::Pictures pictures;
    pictures.tileSet = tileSet;
    pictures.wallOverlay = rock;
    pictures.character = mHost->FindImage(kCharacter);
    pictures.key = scene.GetClipAs("_root.FancyKey");
    pictures.arrow = scene.GetClipAs("_root.FancyArrow");
    mField.reset(new LabFieldNode(mLevel, pictures));
    // The field keeps the place of the node it replaces: its middle is the field's middle.
    scene.CallOnClip("_root.Lab", mField, "Lab", true);
    if (const auto lab = scene.GetClipAs("_root.Lab"))
    {
        const Plox::PloxVector2 centre = lab->GetAbsolutePosition();
        mLevel->SetOriginFromCentre(centre.x, centre.y);
    }

    // One handler serves both outcomes at the exit; the bound flag tells it whether all keys were
    // collected.
    mLevel->mOnFinished = boost::bind(&TLabirynth::OnExitReached, this, true);
    mLevel->mOnNotEnoughKeys = boost::bind(&TLabirynth::OnExitReached, this, false);
    mLevel->mOnWalkBackDone = boost::bind(&TLabirynth::EnableStartButton, this);
    if (const auto shift = scene.GetClipAs("_root.PlayerShift"))
    {
        const Plox::PloxVector2 at = shift->GetPosition();
        mLevel->SetCharacterShift(at.x, at.y);
    }
    // The walk and the arrows of an earlier showing are gone with the new read.
    mLevel->Load(msLevelFile);
    // Set again after the read: with a fixed middle, the field's corner depends on its size, and
    // the file may have brought a new one.
    if (const auto lab = scene.GetClipAs("_root.Lab"))
    {
        const Plox::PloxVector2 centre = lab->GetAbsolutePosition();
        mLevel->SetOriginFromCentre(centre.x, centre.y);
    }

    PrepareOverlays(mbFirstEntry);
    LoadQuestionHintPage(kQuestionHints);
    // A first entry starts in mode 0 and is switched to mode 2 further down; a repeated set-up
    // starts in mode 2 at once.
    if (mHud)
        mHud->SetHudMode(mbFirstEntry ? 0 : 2);
    TMenuWidget* const hud = GetMenuWidget();
    // The timer has three cases. With the tutorial pending it waits for the last tutorial step; on
    // a first entry without the tutorial it begins when the HUD's switch reports back; on a
    // repeated set-up it is not started here.
    if (IsTutorialPending())
    {
        if (mHud)
            mHud->SwitchHudMode(2, Callback());
        if (hud != nullptr)
            hud->SetButtonsEnabled(true);
        AddScreenCommand([this] { TutorialStep(1); }, 0.0f, 0.1f);
    }
    else if (mbFirstEntry && mHud)
        mHud->SwitchHudMode(2, boost::bind(&TLabirynth::BeginTimer, this));
    mbFirstEntry = false;
    SetHudExitControl(false);

    mStartButton = SpawnButton("StartButton", "StartBtnDef");
    mStartButton->SetClickCallback(boost::bind(&TLabirynth::OnStartClicked, this));
    mStartButton->SetHitWhenHidden(true);
}

void TLabirynth::BeginTimer()
{
    if (mHud)
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

// A click counts only between runs and while input is not blocked, so a second click cannot send
// the character off twice.
void TLabirynth::OnStartClicked()
{
    if (!mLevel || !mStartButton || !mStartButton->GetHitWhenHidden() || mbInputBlocked)
        return;
    mLevel->StartWalk();
    mStartButton->SetHitWhenHidden(false);
}

void TLabirynth::EnableStartButton()
{
    if (mStartButton)
        mStartButton->SetHitWhenHidden(true);
}

// With all keys, the IsWon test keeps a repeated call from finishing the game again. Without them,
// the message is held back until more than kMessageInterval has passed: after one at 10.0 s, an
// arrival at 11.5 s is silent and one at 12.1 s shows it again. The time is shared by all
// labyrinth screens of the process.
void TLabirynth::OnExitReached(bool allKeys)
{
    if (allKeys)
    {
        if (!IsWon())
            Finish(true);
        PlaySoundNamed(kFinishSound, 0, 1.0, false, -1.0f, false);
        return;
    }
    const float now = Plox::GetGameTimeSeconds();
    if (now - gLastKeysMessage > kMessageInterval)
    {
        const std::wstring text = mHost != nullptr ? mHost->LookupText(kNotEnoughKeys) : std::wstring();
        ShowTimedMessage(text, 0.2f);
        RestartParticle("_root.FancyKey.Sparkle");
        gLastKeysMessage = now;
    }
}

// Carries out the hint as well as answering: it plays the sound, starts the sparkle and returns
// true even without a level. Spawn may return an empty pointer, which goes to ShowHint as it is.
bool TLabirynth::IsHintAvailable()
{
    PlaySoundNamed(kSoundHint, 0, 1.0, false, -1.0f, false);
    if (mLevel)
        mLevel->ShowHint(Spawn(kParticleArrow, 0.0f, 0.0f));
    return true;
}

void TLabirynth::ResetGame()
{
    // Without this test, a second press during the fade would run the on-win callback again.
    if (!IsLeaving())
        Finish(false);
}

// The on-win callback runs for a skip too, and before the flags change, so it cannot learn the
// result from IsWon. The flags have to be set before Exit, because DoExit and the leave callback
// use them to tell a win or a skip from a plain leave.
void TLabirynth::DoFinish(bool won)
{
    if (GetOnWin())
        GetOnWin()();
    if (!won)
    {
        if (mLevel)
            mLevel->GetCharacter().Stop();
        mbSkipped = true;
        mbInputBlocked = true;
    }
    SetWon(won);
    SetEnded(won);
    Exit();
}

void TLabirynth::DoExit()
{
    BeforeExit();
    // Copied now because the callbacks below run only when the fade ends. A skip has won == false,
    // so it still pushes the next location but is reported as not won.
    const bool won = IsWon();
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    if ((won || mbSkipped) && mNextLocation)
    {
        // The captured copy keeps the next screen alive until the fade is over, even if
        // mNextLocation is changed meanwhile.
        const boost::shared_ptr<GamesBase> next = mNextLocation;
        command->AddOnFinish(
            [this, next]
            {
                if (mHost != nullptr)
                    mHost->PushScreen(next);
            });
    }
    command->AddOnFinish(boost::bind(&GamesBase::FinishExit, this));
    command->AddOnFinish([won] { ReportMinigameResult(won); });
    command->AddOnFinish([won] { ReportMinigameEnd(won); });
    // Called right away, while the fade is still to run, and not from the command's end.
    if (mOnExit)
        mOnExit();
}

// --- what the rules ask of the screen ---

void TLabirynth::PlaySound(const char* name, bool looped)
{
    // A looped sound runs until it is stopped by name.
    PlaySoundNamed(name, 0, 1.0, looped, -1.0f, false);
}

void TLabirynth::StopSound(const char* name)
{
    StopSoundNamed(name, false);
}

// Returns an empty pointer when the system could not be made, so callers have to test the result
// before using it.
boost::shared_ptr<LabParticle> TLabirynth::Spawn(const char* name, float x, float y)
{
    const boost::shared_ptr<PFX::pfxParticleSystem> system = SpawnParticle(name, x, y, true);
    if (!system)
        return {};
    return boost::shared_ptr<LabParticle>(new ScreenParticle(system));
}

namespace
{
boost::shared_ptr<GamesBase> ConstructLabirynth(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TLabirynth> game(new TLabirynth(host));
    // An empty instance leaves msLevelFile at kDefaultLevel.
    if (!request.instance.empty())
        game->SetLevelFile(request.instance);
    if (request.onFinish)
    {
        const auto onFinish = request.onFinish;
        // Passes true without asking for the result, since DoFinish calls this for a win and for a
        // skip alike.
        game->SetOnWin([onFinish] { onFinish(true); });
    }
    if (request.onLeave)
    {
        // The callback is held by the game, so the game outlives every call of it.
        TLabirynth* const raw = game.get();
        const auto onLeave = request.onLeave;
        // A shared pointer captured here would make the game own itself, and it would never be
        // freed. The leave callback is meant for exits without a win or a skip; those have already
        // been announced through onFinish.
        game->mOnExit = [raw, onLeave]
        {
            if (!raw->IsWon() && !raw->IsSkipped())
                onLeave();
        };
    }
    return game;
}

// Initialising this constant performs the registration at program start; its value is not used.
[[maybe_unused]] const bool kRegistered = RegisterLabirynth();
} // namespace

bool RegisterLabirynth()
{
    return RegisterMinigameClass(TLabirynth::kClassName, &ConstructLabirynth);
}
