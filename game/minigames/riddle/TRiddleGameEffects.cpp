// The riddle chest's pictures and sounds: the question and the letter row, the signs that light
// up, the hint's circling particle, and the finale in which the teeth part and the content comes
// up.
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
#include "game/core/GameStats.h"
#include "game/minigames/common/ClipPicture.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/TMenuWidget.h"

#include <tuple>

namespace
{
// The letters of the answer row: x = position x pitch + 32 in the row.
constexpr float kLetterOffset = 32.0f;
// The given and the revealed letters are golden; shadows are black.
const Plox::Color kFixedLetter(254, 254, 98, 255);
const Plox::Color kLetterShadow(0, 0, 0, 255);
} // namespace

// An index outside the prebuilt texts, including any index while the list is still empty, leaves
// the screen as it was.
void TRiddleGame::ShowQuestion(int index)
{
    if (index < 0 || index >= int(mQuestionTexts.size()))
        return;
    const auto& [text, shadow] = mQuestionTexts[std::size_t(index)];
    // Text and shadow are handled independently, so a scene without one of the two clips still
    // gets the other.
    for (const auto& [path, name, content] : {std::tuple{"_root.Question", "Question", text},
                                              std::tuple{"_root.QuestionShadow", "QuestionShadow", shadow}})
    {
        const auto clip = mSubGame.mScene->GetClipAs(path);
        if (!clip)
            continue;
        // The new node takes the same name, so the previous question has to go first or both would
        // hang under the clip.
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

// Rebuilds the whole row from the wheels, once in colour and once in black, instead of updating
// single letters. A wheel that has turned or been locked therefore looks different only after the
// next call.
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
        // The letters hang under one empty node, so the RemoveChild above clears them all by a
        // single name on the next call.
        const auto row = parent->CreateChild(Clip::ContentPtr(), name);
        for (int i = 0; i < wheels.GetLength(); ++i)
        {
            const boost::shared_ptr<Plox::TRenderableString> letter(
                new Plox::TRenderableString(std::wstring(1, wheels.GetShown(i)), font, false));
            letter->SetWidth(pitch, false);
            letter->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
            // Position 0 is the given letter and counts as fixed without asking the wheels; the
            // others turn golden once locked.
            const bool fixed = i == 0 || wheels.IsLocked(i);
            letter->SetOwnColor(black   ? kLetterShadow
                                : fixed ? kFixedLetter
                                        : Plox::Color(255, 255, 255, 255));
            const auto node = row->CreateChild(Clip::ContentPtr(letter), "");
            node->SetPosition(float(i * pitch) + kLetterOffset, 0.0f);
        }
        // Shifting the row leaves the letter offsets relative to the answer. With a pitch of 60
        // and a first slot of 2, letter 1 stands at 60 + 32 = 92 in the row and at 120 + 92 = 212
        // in the parent.
        row->SetPosition(float(mChest->GetFirstSlot() * pitch), 0.0f);
    }
}

void TRiddleGame::LetterSwitched()
{
    PlaySoundNamed("SOUND_ANCIENT_CHEST_SWITCH_LETTER", 0, 1.0, false, -1.0f, false);
}

// Riddles count from 0 but the clips and particles from 1, so index 0 lights "_root.Sign1". The
// fader and the particle are looked up separately, and either may be absent without stopping the
// other.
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
    // The last riddle takes the finish sound and returns before the report, so
    // ReportMinigameResult is called here only for the riddles before it.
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
    // Without the clip only the three particles are dropped; the sound below still plays.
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
    Finish(won);
}

void TRiddleGame::DoFinish(bool won)
{
    if (mOnSolved)
    {
        OnSolved onSolved;
        // Swapping empties the member before the call, so a second finish, even one started from
        // inside the callback, finds nothing to call. The local copy also keeps the function alive
        // while it runs.
        onSolved.swap(mOnSolved);
        // The location gets true even when won is false, since a skipped chest opens too; the
        // difference is kept by SetWon below.
        onSolved(true);
    }
    if (TMenuWidget* hud = GetMenuWidget())
    {
        // The flag is read before the hide and written back after it, so it ends with its earlier
        // value whatever the hide does to it.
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
        // Speed times time gives each pair its own travel, growing towards the middle: teeth 0 and
        // 7 cover 47 in 4.5 s, teeth 3 and 4 cover 4 x 47 = 188. All pairs stop together.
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
    // By now the teeth are moving and the sound has been started, so without the content clip the
    // finale just lacks its picture and reports the same length.
    if (!item || !root)
    {
        WriteLog("TRiddleGame: brak klipu '_root.ItemClip'");
        return RiddleChest::kFinaleTime;
    }
    const auto copy = item->CloneTree();
    // Both clips end up under the root, and a name of its own leaves the path "_root.ItemClip" to
    // the original.
    copy->SetName("ItemClipCopy");
    if (root->AttachChild(copy))
    {
        if (const auto image = ClipPicture(copy))
        {
            // The copy starts fully transparent and the original, further down, fully opaque,
            // before their opposite fades are queued.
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
    // The position counts within the answer, so the first slot is added to get the place on the
    // teeth: position 3 of an answer starting in slot 2 lies 5 pitches from the row's origin.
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
    // A half circle is pi x radius long, so the first takes about 78.5 / 40 = 2 s, and all five,
    // with radii adding up to 95, about 7.5 s.
    for (const auto& [radius, direction] : kCircles)
        walker->AddCirclePath(CirclePath(radius, direction, 180.0f, 40.0f));
    AddPathWalkerCommand(walker, mCommands, 0.0f);
}
