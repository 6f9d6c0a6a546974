/*
 * Puts the riddle chest on screen: it reads the riddles from the host's text tables, builds the
 * teeth, letter buttons and question texts over the scene, and passes input to RiddleChest. The
 * chest answers through the RiddleChestEffects methods this screen implements, some of them while
 * SetUp is still running. Progress is read once in the constructor and written back when the
 * screen leaves its manager. The end of the code registers the screen with the minigame factory.
 */
#include "game/minigames/riddle/TRiddleGame.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/common/ClipPicture.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/riddle/RiddleReader.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kFirstTooth = "IMAGE_DUNGEON_RIDDLE_TOOTH_%02d";
constexpr const char* kSceneFile = "properties\\SceneRiddle_%s.xml";
const Plox::Color kQuestionShadow(0, 0, 0, 255);
constexpr int kQuestionLineWidth = 510;
// The seed of the wheels' shuffles: the chest's own generator, so a replay draws the same wheels.
constexpr std::uint32_t kShuffleSeed = 6531u;

// The riddle texts through the application's text table (an empty text is a missing one).
class HostTexts : public RiddleTextSource
{
public:
    explicit HostTexts(ScreenHost* host) : mHost(host) {}
    std::optional<std::wstring> LookupText(const std::string& id) const override
    {
        // Without a host every text counts as missing, so the riddle list comes out empty.
        std::wstring text = mHost != nullptr ? mHost->LookupText(id) : std::wstring();
        if (text.empty())
            return std::nullopt;
        return text;
    }

private:
    ScreenHost* mHost;
};

std::vector<Riddle> ReadRiddles(ScreenHost* host, const std::string& riddleFile, const std::string& set)
{
    if (host != nullptr)
    {
        // Both tables must be loaded before Read, which looks its ids up through the same host.
        host->LoadTextProperties("properties\\localized\\" + riddleFile + ".xml", false);
        host->LoadTextProperties(TRiddleGame::kCommonTable, false);
    }
    return RiddleReader::Read(HostTexts(host), set);
}
} // namespace

TRiddleGame::TRiddleGame(ScreenHost* host, const std::string& riddleFile, const std::string& set,
                         bool ownsGroup)
    : MinigameBase(host, set, ownsGroup ? kGroup : "", GroupTaking::InConstructor), msRiddleFile(riddleFile),
      msSet(set), mShuffle(kShuffleSeed)
{
    // The chest keeps references to this screen and to both random generators, so they must
    // outlive it. Its riddles are read here because SetProgress below limits the stored value to
    // their count.
    mChest = std::make_unique<RiddleChest>(static_cast<RiddleChestEffects&>(*this), mCommands, mShuffle,
                                           mPick, ReadRiddles(host, riddleFile, set));
    InitProgress(ProgressKey(set), FindMinigameInfo(kClassName)->defaultProgress);
    mChest->SetProgress(GetProgress());
}

TRiddleGame::~TRiddleGame()
{
    // Covers a screen destroyed while it still has buttons; after RemovedFromManager the list is
    // already empty.
    DropLetterButtons();
}

std::string TRiddleGame::ProgressKey(const std::string& set)
{
    return RiddleProgressKey(set);
}

void TRiddleGame::RemovedFromManager(Plox::WidgetManager* manager)
{
    // Only solved riddles count: leaving during the second riddle stores 1, and that riddle starts
    // afresh next time.
    SetProgress(mChest->GetStoredProgress());
    DropLetterButtons();
    MinigameBase::RemovedFromManager(manager);
}

int TRiddleGame::LetterPitch() const
{
    Plox::Image* const tooth =
        mHost != nullptr ? mHost->FindImage(Plox::FormatText(kFirstTooth, 1)) : nullptr;
    // The width of one tooth is the step from slot to slot. Without the image it is 0, which
    // leaves the letter buttons with no width.
    return tooth != nullptr ? tooth->GetCelWidth() : 0;
}

Plox::PloxVector2 TRiddleGame::AnswerPosition() const
{
    if (const auto answer = mSubGame.mScene->GetClipAs("_root.Answer"))
        return answer->GetAbsolutePosition();
    return Plox::PloxVector2(0.0f, 0.0f);
}

void TRiddleGame::SetupScene()
{
    Scene& scene = *mSubGame.mScene;
    scene.mpGameBase = this;
    // The set-up can run more than once on a screen, so the old clips go before the file is loaded
    // again.
    scene.Clear();
    if (!LoadMinigameScene(std::string(), Plox::FormatText(kSceneFile, msSet.c_str()), false))
        return;
    ShowSignsLit();
    PlaceTeeth();
    CreateLetterButtons();
    // Only the screen's first set-up makes new wheels: a chest pushed again keeps its letters.
    const bool firstSetUp = !mbTextsBuilt;
    if (firstSetUp)
        BuildQuestionTexts();
    // SetUp calls ShowAnswer and ShowQuestion before it returns, so the teeth, buttons and
    // question texts have to exist by now.
    mChest->SetUp(firstSetUp);
    if (mHud)
    {
        mHud->SetHudMode(0);
        // The timer start is handed to the HUD's mode switch as its callback instead of being
        // called here.
        mHud->SwitchHudMode(2, boost::bind(&TRiddleGame::StartMinigameTimer, this));
    }
    PrepareOverlays(false);
    SetHudExitControl(true);
    TutorialStep(0);
    LoadQuestionHintPage(kQuestionHints);
    // Set only after the scene has loaded, so a set-up that failed to load does not count as the
    // first one.
    mbTextsBuilt = true;
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
}

void TRiddleGame::ShowSignsLit()
{
    // The riddle index equals the number solved: at index 2, Sign1 and Sign2 are lit. The limit of
    // 3 matters once the fourth riddle is solved.
    for (int i = 0; i < std::min(mChest->GetRiddleIndex(), 3); ++i)
    {
        const auto sign =
            mSubGame.mScene->FindContentAs<Plox::TFaderInf>(Plox::FormatText("_root.Sign%d", i + 1));
        if (!sign)
            continue;
        // Puts the fader straight into its finished state at full alpha, since these riddles were
        // solved before this set-up.
        sign->SetEnabled(true);
        sign->SetFinished(true);
        sign->SetAlpha(1.0f);
    }
}

void TRiddleGame::PlaceTeeth()
{
    mTeeth.clear();
    const auto teeth = mSubGame.mScene->GetClipAs("_root.Teeth");
    if (!teeth || mHost == nullptr)
        return;
    for (int k = 0; k < kTeeth; ++k)
    {
        const std::string name = Plox::FormatText(kFirstTooth, k + 1);
        Plox::Image* const image = mHost->FindImage(name);
        if (image == nullptr)
        {
            WriteLog("TRiddleGame: brak obrazka '%s'", name.c_str());
            continue;
        }
        const auto tooth = teeth->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(image)), "");
        // The place comes from k, so a missing image leaves a gap and does not shift the later
        // teeth. mTeeth holds only the teeth found, so its indices can then differ from k.
        tooth->SetPosition(float(k * image->GetCelWidth()), 0.0f);
        mTeeth.push_back(tooth);
    }
}

void TRiddleGame::DropLetterButtons()
{
    // The manager holds its children by plain pointer: every button leaves it before it goes.
    for (const auto& button : mLetterButtons)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->DetachChild(button.get());
    mLetterButtons.clear();
}

void TRiddleGame::CreateLetterButtons()
{
    DropLetterButtons();
    const int pitch = LetterPitch();
    const Plox::PloxVector2 at = AnswerPosition();
    const int height =
        Res::FONT_DUNGEON_RIDDLE_ANSWER != nullptr ? Res::FONT_DUNGEON_RIDDLE_ANSWER->GetHeight() : 0;
    for (int k = 0; k < RiddleChest::kSlots; ++k)
    {
        // The ids run from 6531 in slot order, which is what PressLetter turns back into a
        // position.
        const boost::shared_ptr<Plox::ButtonEx> button(
            new Plox::ButtonEx(RiddleChest::kFirstLetterId + k, this));
        button->SetShowsHandCursor(true);
        // Without a manager the button is still made and kept; DropLetterButtons skips buttons
        // that have no parent.
        if (Plox::WidgetManager* manager = GetManager())
            manager->InsertChild(button.get());
        button->SetShown(false);
        // The buttons are never drawn and serve only as click areas over the letter row.
        button->SetHitWhenHidden(true);
        // Each button is 4 pixels narrower than the pitch: at a pitch of 60, slot 2 starts 120 to
        // the right of the answer and is 56 wide. The max keeps the width from going negative when
        // the pitch is 0.
        button->Resize(int(at.x) + k * pitch, int(at.y), std::max(pitch - 4, 0), height);
        mLetterButtons.push_back(button);
    }
}

void TRiddleGame::BuildQuestionTexts()
{
    mQuestionTexts.clear();
    Plox::Font* const font = Res::FONT_DUNGEON_RIDDLE_QUESTION;
    for (int i = 0; i < mChest->GetRiddleCount(); ++i)
    {
        const std::wstring& question = mChest->GetRiddle(i).question;
        const auto make = [&](const Plox::Color& color)
        {
            const boost::shared_ptr<Plox::TRenderableString> text(
                new Plox::TRenderableString(question, font, false));
            text->SetOwnColor(color);
            text->SetWidth(kQuestionLineWidth, true);
            text->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
            text->SetJustification(Plox::TRenderableString::kLeft);
            return text;
        };
        // One pair per riddle, the white text first and its black shadow second, at the same index
        // as the riddle in the chest.
        mQuestionTexts.emplace_back(make(Plox::Color(255, 255, 255, 255)), make(kQuestionShadow));
    }
}

void TRiddleGame::RiddleStarted(int /*index*/)
{
    // Sent on every start, so setting up the screen again during a riddle reports it again.
    ReportMinigameEvent();
}

void TRiddleGame::Exit(bool won)
{
    // The chest calls this 6 s after it opens, and the screen may already be leaving by then. The
    // result is set before Exit() so that the leave can use it.
    if (IsLeaving())
        return;
    SetWon(won);
    SetEnded(won);
    Exit();
}

void TRiddleGame::ResetGame()
{
    if (IsLeaving())
        return;
    // The screen does not leave at once: the chest opens without a win, and Exit(false) follows
    // after the finale. Another call meanwhile changes nothing, as the chest opens only once.
    mChest->Skip();
}

bool TRiddleGame::IsHintAvailable()
{
    // More than a query: each call that returns true also carries out the hint, so it must not be
    // used just to test whether one is available.
    return mChest->ShowHint();
}

void TRiddleGame::OnButtonPress(int id, int clicks)
{
    MinigameBase::OnButtonPress(id, clicks);
    // Every id can be passed on, since PressLetter ignores those outside 6531 to 6538.
    mChest->PressLetter(id);
}

void TRiddleGame::StartMinigameTimer()
{
    // No timer runs until the tutorial flag is recorded.
    if (mHud && IsGameCompleted(kTutorialFlag))
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

namespace
{
boost::shared_ptr<GamesBase> ConstructRiddleGame(ScreenHost* host, const MinigameRequest& request)
{
    // "Riddle_D" is set "D"; location D holds the chest's group itself.
    const std::string set =
        request.instance.empty() ? std::string() : request.instance.substr(request.instance.size() - 1);
    const boost::shared_ptr<TRiddleGame> game(new TRiddleGame(host, request.instance, set, set != "D"));
    if (request.onFinish)
    {
        // The callback is copied, as the game can outlive the request it came in.
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish](bool won) { onFinish(won); });
    }
    return game;
}

// Initialising this constant performs the registration at start-up; its value is not used.
[[maybe_unused]] const bool kRegistered = RegisterRiddleGame();
} // namespace

bool RegisterRiddleGame()
{
    return RegisterMinigameClass(TRiddleGame::kClassName, &ConstructRiddleGame);
}
