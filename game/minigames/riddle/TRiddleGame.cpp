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
#include <tuple>

namespace
{
constexpr const char* kFirstTooth = "IMAGE_DUNGEON_RIDDLE_TOOTH_%02d";
constexpr const char* kSceneFile = "properties\\SceneRiddle_%s.xml";
constexpr int kTeeth = 8;
// The letters of the answer row: x = position x pitch + 32 in the row.
constexpr float kLetterX = 32.0f;
// The given and the revealed letters are golden.
const Plox::Color kFixedLetter(254, 254, 98, 255);
const Plox::Color kShadow(0, 0, 0, 255);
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
    mChest = std::make_unique<RiddleChest>(static_cast<RiddleChestEffects&>(*this), mCommands, mShuffle,
                                           mPick, ReadRiddles(host, riddleFile, set));
    InitProgress(ProgressKey(set), FindMinigameInfo(kClassName)->defaultProgress);
    mChest->SetProgress(GetProgress());
}

TRiddleGame::~TRiddleGame()
{
    DropLetterButtons();
}

std::string TRiddleGame::ProgressKey(const std::string& set)
{
    return RiddleProgressKey(set);
}

void TRiddleGame::RemovedFromManager(Plox::WidgetManager* manager)
{
    SetProgress(mChest->GetStoredProgress());
    DropLetterButtons();
    MinigameBase::RemovedFromManager(manager);
}

int TRiddleGame::LetterPitch() const
{
    Plox::Image* const tooth =
        mHost != nullptr ? mHost->FindImage(Plox::FormatText(kFirstTooth, 1)) : nullptr;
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
    mChest->SetUp(firstSetUp);
    if (mHud)
    {
        mHud->SetHudMode(0);
        mHud->SwitchHudMode(2, boost::bind(&TRiddleGame::StartMinigameTimer, this));
    }
    PrepareOverlays(false);
    SetHudExitControl(true);
    TutorialStep(0);
    LoadQuestionHintPage(kQuestionHints);
    mbTextsBuilt = true;
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
}

void TRiddleGame::ShowSignsLit()
{
    for (int i = 0; i < std::min(mChest->GetRiddleIndex(), 3); ++i)
    {
        const auto sign =
            mSubGame.mScene->FindContentAs<Plox::TFaderInf>(Plox::FormatText("_root.Sign%d", i + 1));
        if (!sign)
            continue;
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
        const boost::shared_ptr<Plox::ButtonEx> button(
            new Plox::ButtonEx(RiddleChest::kFirstLetterId + k, this));
        button->SetShowsHandCursor(true);
        if (Plox::WidgetManager* manager = GetManager())
            manager->InsertChild(button.get());
        button->SetShown(false);
        button->SetHitWhenHidden(true);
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
        mQuestionTexts.emplace_back(make(Plox::Color(255, 255, 255, 255)), make(kShadow));
    }
}

void TRiddleGame::RiddleStarted(int /*index*/)
{
    ReportMinigameEvent();
}

void TRiddleGame::ShowQuestion(int index)
{
    if (index < 0 || index >= int(mQuestionTexts.size()))
        return;
    const auto& [text, shadow] = mQuestionTexts[std::size_t(index)];
    for (const auto& [path, name, content] : {std::tuple{"_root.Question", "Question", text},
                                              std::tuple{"_root.QuestionShadow", "QuestionShadow", shadow}})
    {
        const auto clip = mSubGame.mScene->GetClipAs(path);
        if (!clip)
            continue;
        clip->RemoveChild(name);
        clip->CreateChild(Clip::ContentPtr(content), name);
    }
}

std::wstring TRiddleGame::GetShownRow() const
{
    std::wstring row;
    const RiddleWheels& wheels = mChest->GetWheels();
    for (int i = 0; i < wheels.GetLength(); ++i)
        row += wheels.GetShown(i);
    return row;
}

void TRiddleGame::ShowAnswer()
{
    const RiddleWheels& wheels = mChest->GetWheels();
    const int pitch = LetterPitch();
    Plox::Font* const font = Res::FONT_DUNGEON_RIDDLE_ANSWER;
    for (const auto& [path, name, black] : {std::tuple{"_root.Answer", "Answer", false},
                                            std::tuple{"_root.AnswerShadow", "AnswerShadow", true}})
    {
        const auto parent = mSubGame.mScene->GetClipAs(path);
        if (!parent)
            continue;
        parent->RemoveChild(name);
        const auto row = parent->CreateChild(Clip::ContentPtr(), name);
        for (int i = 0; i < wheels.GetLength(); ++i)
        {
            const boost::shared_ptr<Plox::TRenderableString> letter(
                new Plox::TRenderableString(std::wstring(1, wheels.GetShown(i)), font, false));
            letter->SetWidth(pitch, false);
            letter->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
            const bool fixed = i == 0 || wheels.IsLocked(i);
            letter->SetOwnColor(black ? kShadow : fixed ? kFixedLetter : Plox::Color(255, 255, 255, 255));
            const auto node = row->CreateChild(Clip::ContentPtr(letter), "");
            node->SetPosition(float(i * pitch) + kLetterX, 0.0f);
        }
        row->SetPosition(float(mChest->GetFirstSlot() * pitch), 0.0f);
    }
}

void TRiddleGame::LetterSwitched()
{
    PlaySoundNamed("SOUND_ANCIENT_CHEST_SWITCH_LETTER", 0, 1.0, false, -1.0f, false);
}

void TRiddleGame::LightSign(int index)
{
    const std::string sign = Plox::FormatText("_root.Sign%d", index + 1);
    if (const auto fader = mSubGame.mScene->FindContentAs<Plox::TFaderInf>(sign))
    {
        fader->SetEnabled(true);
        fader->Restart();
    }
    if (const auto at = mSubGame.mScene->GetClipAs(Plox::FormatText("_root.SignParticle%d", index + 1)))
    {
        const Plox::PloxVector2 position = at->GetAbsolutePosition();
        SpawnParticle(Plox::FormatText("PARTICLE_ANCIENT_CHEST_SIGN%d_WIN", index + 1), position.x,
                      position.y, true);
    }
}

void TRiddleGame::RiddleSolved(int index, bool last)
{
    LightSign(index);
    if (last)
    {
        PlaySoundNamedDelayed(0.5f, kFinishSound, 0, 1.0, false, -1.0f, false);
        return;
    }
    PlaySoundNamedDelayed(0.5f, "SOUND_ANCIENT_CHEST_LEVEL_FINISHED", 0, 1.0, false, -1.0f, false);
    ReportMinigameResult(true);
}

void TRiddleGame::NextRiddle()
{
    if (const auto letters = mSubGame.mScene->GetClipAs("_root.ParticleLetters"))
    {
        const Plox::PloxVector2 at = letters->GetAbsolutePosition();
        for (const char* particle :
             {"PARTICLE_ANCIENT_CHEST_A", "PARTICLE_ANCIENT_CHEST_X", "PARTICLE_ANCIENT_CHEST_Z"})
            SpawnParticle(particle, at.x, at.y, true);
    }
    PlaySoundNamed("SOUND_ANCIENT_CHEST_NEW_RIDDLE", 0, 1.0, false, -1.0f, false);
}

void TRiddleGame::OpenChest(bool won)
{
    if (mOnSolved)
    {
        OnSolved onSolved;
        onSolved.swap(mOnSolved);
        onSolved(true);
    }
    if (TMenuWidget* hud = GetMenuWidget())
    {
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
        hud->PauseTimer();
    }
    PlayFinale();
    SetWon(won);
    SetEnded(won);
}

float TRiddleGame::PlayFinale()
{
    constexpr float kTeethTime = 4.5f;
    constexpr float kTeethStep = 47.0f;
    for (int k = 0; k < kTeeth / 2; ++k)
    {
        const float speed = float(k + 1) * kTeethStep / kTeethTime;
        for (const int tooth : {k, kTeeth - 1 - k})
            if (tooth < int(mTeeth.size()))
                AddMoveController(mTeeth[std::size_t(tooth)]->GetTransform(), 0.0f, speed, kTeethTime, 0.0f,
                                  false);
    }
    PlaySoundNamed("SOUND_ANCIENT_CHEST_TEETH_MOVE", 0, 1.0, false, -1.0f, false);
    for (const char* path : {"_root.Question", "_root.QuestionShadow", "_root.TextOverlay"})
        SetClipEnabled(path, false);

    const auto item = mSubGame.mScene->GetClipAs("_root.ItemClip");
    const auto root = mSubGame.mScene->GetClipAs("_root");
    if (!item || !root)
    {
        WriteLog("TRiddleGame: brak klipu '_root.ItemClip'");
        return RiddleChest::kFinaleTime;
    }
    const auto copy = item->CloneTree();
    copy->SetName("ItemClipCopy");
    if (root->AttachChild(copy))
    {
        if (const auto image = ClipPicture(copy))
        {
            image->GetFader()->SetAlpha(0.0f);
            AddFadeCommand(image->GetFader(), mCommands, true, 1.0f, kTeethTime);
        }
        AddScaleController(copy->GetTransform(), 0.3f, 1.0f, kTeethTime, false);
    }
    if (const auto image = ClipPicture(item))
    {
        image->GetFader()->SetAlpha(1.0f);
        AddFadeCommand(image->GetFader(), mCommands, false, 0.5f, kTeethTime);
    }
    return RiddleChest::kFinaleTime;
}

void TRiddleGame::RevealLetter(int position)
{
    const int pitch = LetterPitch();
    const Plox::PloxVector2 at = AnswerPosition();
    const float x = at.x + float((mChest->GetFirstSlot() + position) * pitch) + 30.0f;
    const float y = at.y + 27.0f;
    const auto system = CreateParticleSystem("PARTICLE_ANCIENT_CHEST_HINT", 0.0f, 0.0f);
    const auto root = mSubGame.mScene->GetClipAs("_root");
    if (!system || !root)
        return;
    const auto node = root->CreateChild(Clip::ContentPtr(new Plox::TParticleControler(system, false)), "");
    node->SetPosition(x, y);
    // Five half circles, narrowing, at 40 px/s.
    constexpr std::pair<float, float> kCircles[] = {
        {25.0f, 0.0f}, {25.0f, 180.0f}, {20.0f, 0.0f}, {15.0f, 180.0f}, {10.0f, 0.0f}};
    const boost::shared_ptr<PathWalker> walker(new PathWalker(node));
    for (const auto& [radius, direction] : kCircles)
        walker->AddCirclePath(CirclePath(radius, direction, 180.0f, 40.0f));
    AddPathWalkerCommand(walker, mCommands, 0.0f);
}

void TRiddleGame::Exit(bool won)
{
    SetWon(won);
    SetEnded(won);
    MinigameBase::Exit();
}

void TRiddleGame::Exit()
{
    MinigameBase::Exit();
}

void TRiddleGame::ResetGame()
{
    mChest->Skip();
}

bool TRiddleGame::IsHintAvailable()
{
    return mChest->ShowHint();
}

void TRiddleGame::OnButtonPress(int id, int clicks)
{
    MinigameBase::OnButtonPress(id, clicks);
    mChest->PressLetter(id);
}

void TRiddleGame::StartMinigameTimer()
{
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
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish](bool won) { onFinish(won); });
    }
    return game;
}

[[maybe_unused]] const bool kRegistered = RegisterRiddleGame();
} // namespace

bool RegisterRiddleGame()
{
    return RegisterMinigameClass(TRiddleGame::kClassName, &ConstructRiddleGame);
}
