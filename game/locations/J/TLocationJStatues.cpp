// Location J's hall: which statue a name means and the counts a saved state may hold, the pieces
// fitted to their statues (the tenth wakes the gate), the notes of the reliefs and the statues,
// and the children's trace.

#include "game/locations/J/TLocationJ.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/RecordGuard.h"
#include "game/locations/J/TLocationJTables.h"

#include <boost/bind/bind.hpp>

#include <charconv>

namespace
{
constexpr float kMessageFade = 0.2f;
// The trace's picture fades in this long after the trace is revealed.
constexpr float kTracePictureDelay = 2.0f;
constexpr int kGateCursor = 13;

Plox::PloxVector2 WorldPosition(const BaseObject& object)
{
    return object.GetTransform() ? object.GetTransform()->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
}
} // namespace

// --- statues and pieces ---

int TLocationJ::StatueIndex(const std::string& name)
{
    // The statue's number follows the prefix; anything else is no statue of the hall, whose
    // number would index past the tables.
    const std::string prefix = LocationJ::kStatuePrefix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < 1 || number > kStatueCount)
        return -1;
    return number - 1;
}

void TLocationJ::CheckLoadedProgress(Plox::BinaryIArchive& ar) const
{
    // Each statue holds at most the pieces it takes, and every piece is either fitted or still
    // missing from its statue: other counts would leave a gate that never wakes.
    int missing = 0;
    for (int statue = 0; statue < kStatueCount; ++statue)
    {
        const int left = miStatuePiecesLeft[statue];
        if (left < 0 || left > LocationJ::kStatuePieces[statue].count)
        {
            WriteLog("TLocationJ: posąg %d czeka na %d elementów w zapisanym stanie", statue + 1, left);
            FailRecordLoad(ar, "location J state: a statue count out of range");
        }
        missing += left;
    }
    if (miPiecesPlaced < 0 || miPiecesPlaced > kPieceCount || miPiecesPlaced + missing != kPieceCount)
    {
        WriteLog("TLocationJ: %d wstawionych elementów w zapisanym stanie, brakuje %d", miPiecesPlaced, missing);
        FailRecordLoad(ar, "location J state: pieces placed out of range");
    }
}


eUseResult TLocationJ::mJ1StatUse(ActiveObject& statue, boost::shared_ptr<Item>& item)
{
    if (ShowReactionIfNamed(item, "Machete", "MacheteStatuteWarning", false))
        return eUseFailure;
    const int index = StatueIndex(statue.GetName());
    if (index < 0)
        return eUseIgnored;
    for (const int piece : LocationJ::kStatuePieces[index].pieces)
        if (piece != 0 && mJ1PieceFun(item, piece, index))
            return eUseSuccess;
    return eUseIgnored;
}

bool TLocationJ::mJ1PieceFun(boost::shared_ptr<Item>& item, int piece, int statue)
{
    // Both numbers may come from a saved callback: outside the tables nothing fits.
    if (piece < 1 || piece > kPieceCount || statue < 0 || statue >= kStatueCount)
        return false;
    if (!item || item->msName != "Piece" + std::to_string(piece))
        return false;
    const Plox::PloxVector2 at = WorldPosition(*item);
    SpawnParticle("PAR_MACRO_J_ELEMENT_FIT", at.x, at.y, true);
    item.reset();
    ResetFaderIn("_root.PieceEnd" + std::to_string(piece), mSubGameJ1.mScene.get(), 0.0f, false);

    ++miPiecesPlaced;
    if (miPiecesPlaced == kPieceCount)
        WakeGate();
    if (--miStatuePiecesLeft[statue] == 0)
    {
        ResetFaderIn("_root.Color" + std::to_string(statue), mScene, 0.0f, false);
        if (mpJ1Gate)
            mpJ1Gate->mwsHint.clear();
    }
    PlaySoundNamed("SND_COMMON_SCALE_OK", 0, 1.0, false, -1.0f, false);
    return true;
}

void TLocationJ::WakeGate()
{
    Scene* scene = mSubGameJ1.mScene.get();
    SetClipEnabledIn("_root.Gate1", scene, true);
    ResetFaderIn("_root.Gate1", scene, 0.0f, false);
    if (mpJ1Gate && mpJ1Gate->GetButton())
        mpJ1Gate->GetButton()->SetHoverCursor(kGateCursor);
    if (mpHintScene)
        ShowHintScene(mpHintScene);
}

// --- observations ---

void TLocationJ::mJ1ReliefClick(ActiveObject& relief)
{
    if (mbReliefsObserved)
        return;
    mbReliefsObserved = true;
    const Plox::PloxVector2 at = WorldPosition(relief);
    RevealObservable(at.x, at.y, "J", "J1_OBS_NOTE_RELIEFS", StringText("J1_OBS_NOTE_RELIEFS"),
                     StringText("J1_RELIEFS_HINT1"), kMessageFade);
}

void TLocationJ::mJ1Observation(ActiveObject& statue)
{
    const int index = StatueIndex(statue.GetName());
    if (index < 0)
        return;
    // Statues 1 and 2 share note 1, statues 3 and 4 note 2, and so on.
    const int note = index / 2;
    if (mbObservationMade[note])
    {
        ShowTimedMessage(ObservationText(index), kMessageFade);
        return;
    }
    const std::string noteName = "J1_OBS_NOTE_" + std::to_string(note + 1);
    const Plox::PloxVector2 at = WorldPosition(statue);
    RevealObservable(at.x, at.y, "J", noteName, StringText(noteName), ObservationText(index), kMessageFade);
    mbObservationMade[note] = true;
}

// --- the children's trace ---

void TLocationJ::mJ1TraceClick(ActiveObject& trace)
{
    mJ1ShowTrace(trace, false);
}

void TLocationJ::mJ1ShowTrace(ActiveObject& trace, bool silent)
{
    trace.mOnClick.clear();
    trace.mSetActive(false);
    trace.mbHovered = false;
    mbTraceFound = true;
    const Plox::PloxVector2 at = WorldPosition(trace);
    RevealTrace(at.x, at.y, "J", "J_SignHint0", StringText("J_NOTE_TRACE_1"), SceneText("Trace1Hint"), kMessageFade,
                silent);
    AddCommand(boost::bind(&TLocationJ::mJ1StartButtonFader, this), kTracePictureDelay);
}

void TLocationJ::mJ1StartButtonFader()
{
    ResetFaderIn("_root.ChildrenTraceImg", mScene, 0.0f, false);
}
