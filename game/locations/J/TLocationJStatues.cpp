// Location J's hall: the pieces fitted to their statues (the tenth wakes the gate), the notes of
// the reliefs and the statues, and the children's trace.

#include "game/locations/J/TLocationJ.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/locations/J/TLocationJTables.h"

#include <boost/bind/bind.hpp>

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
