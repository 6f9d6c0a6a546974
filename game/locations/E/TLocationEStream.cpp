// The stream E2 and the statues E3: the balance (the scale, the rock on it and five hammer blows
// that leave the BetterRock), the root that gives the RootStick, the stream that fills the bowl,
// the observations of the rim and the cabinet, and the two statues whose pairs of parts raise the
// table centre with the figure.

#include "game/locations/E/TLocationE.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"

#include <boost/bind/bind.hpp>

#include <cstdio>

namespace
{
// The statues' parts and the table take this long to move.
constexpr float kStatueMove = 4.0f;

// An empty pointer matches no name, so the handlers can test item without a null check of their
// own.
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}

// Builds a clip path or text key from a number: "_root.Rock%d" with 3 gives _root.Rock3. The
// format must hold exactly one int conversion, and a result longer than 63 characters is cut to
// fit the buffer.
std::string Numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
} // namespace

// --- tool warnings ---

eUseResult TLocationE::mE2TreeUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Machete", "MacheteTreeWarning"}});
}

eUseResult TLocationE::mE3CabinetUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Hammer", "HammerCabinetWarning"},
                       {"Machete", "MacheteCabinetWarning"},
                       {"Axe", "AxeCabinetWarning"}});
}

// The pedestal only warns. Statute is accepted by the first statue, in mE3Statute1Use.
eUseResult TLocationE::mE3PedestalUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Machete", "MachetePedestalWarning"}, {"Statute", "StatutePedestalWarning"}});
}

// --- the balance ---

eUseResult TLocationE::mE2Balance1Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // The steps must come in the order scale, rock, hammer. Two flags and miHammerHitsLeft hold
    // the progress, and a step tried too early shows a message, returns eUseFailure and leaves
    // item as it was.
    Scene* scene = mSceneE2.mScene.get();
    if (IsNamed(item, "Scale"))
    {
        // item is a reference, so this empties the caller's pointer too, and that is how the scale
        // is used up.
        item.reset();
        EnableClip(scene, "_root.Balance1", false);
        EnableClip(scene, "_root.Balance2", true);
        ShowSceneMessage("ScaleOkHint1");
        mbScaleOnBalance = true;
        object.mwsHint = SceneText("BalanceHint2");
        PlayEffect("SND_COMMON_SCALE_OK");
        return eUseSuccess;
    }
    if (IsNamed(item, "Rock"))
    {
        // Tested before item is reset, so a rock offered without the scale stays with the player.
        if (!mbScaleOnBalance)
        {
            ShowSceneMessage("NoScaleHint");
            return eUseFailure;
        }
        PlayEffect("SND_COMMON_ROCK_OK");
        item.reset();
        EnableClip(scene, "_root.Balance2", false);
        for (const char* clip : {"_root.Balance3", "_root.Rope3", "_root.Rock1"})
            EnableClip(scene, clip, true);
        mbRockOnBalance = true;
        ShowSceneMessage("TooHeavyHint");
        return eUseSuccess;
    }
    if (IsNamed(item, "Hammer"))
    {
        // The count is tested as well as the flags, so a blow after the last one cannot take it
        // below zero.
        if (!mbScaleOnBalance || !mbRockOnBalance || miHammerHitsLeft <= 0)
        {
            ShowSceneMessage("BalanceHammerWarning1");
            return eUseFailure;
        }
        // The sound waits the same half second as the command below, so that it falls together
        // with the change of the picture.
        PlaySoundNamedDelayed(0.5f, "SND_COMMON_HAMER_HIT", 0, 1.0, false, -1.0f, false);
        --miHammerHitsLeft;
        if (miHammerHitsLeft > 0)
        {
            // The bind copies the count as it is now. A second blow within the half second lowers
            // the member but does not alter the picture due for this one.
            AddCommand(boost::bind(&TLocationE::mE2RockHit, this, miHammerHitsLeft), 0.5f);
            return eUseSuccess;
        }
        // The last blow: the hammer goes, and no item can be used until the rock has broken.
        UseUpLater(item, 0.5f);
        // Set a moment later than the 0.5 s at which the hammer is used up, so the hammer goes
        // first and the breaking follows.
        AddCommand(boost::bind(&TLocationE::mE2RockHitLast, this), 0.501f);
        // mE2RockHitLast must run to lift this lock; dropping that command would leave item use
        // disabled.
        SetUseEnabled(false);
        object.mwsHint.clear();
        return eUseSuccess;
    }
    return Warn(item, {{"Machete", "MacheteBalanceWarning"}, {"Statute", "StatuteBalanceWarning"}});
}

// Delayed half of a blow that is not the last: swaps the rock's picture for the next, more broken
// one and repeats the hint that it is still too heavy.
void TLocationE::mE2RockHit(int hitsLeft)
{
    Scene* scene = mSceneE2.mScene.get();
    SpawnParticleAtClip("PARTICLE_MARCO_E_HAMMER", "_root.Rock1", false);
    if (hitsLeft >= 1 && hitsLeft <= 4)
    {
        // The picture number runs against the count. With 4 blows left Rock1 gives way to Rock2,
        // and with 1 left Rock4 gives way to Rock5, the picture that mE2RockHitLast then hides.
        EnableClip(scene, Numbered("_root.Rock%d", 5 - hitsLeft), false);
        EnableClip(scene, Numbered("_root.Rock%d", 6 - hitsLeft), true);
    }
    ShowSceneMessage("TooHeavyHint");
}

void TLocationE::mE2RockHitLast()
{
    SetUseEnabled(true);
    Scene* scene = mSceneE2.mScene.get();
    for (const char* clip : {"_root.Balance3", "_root.Rope3", "_root.Rock5"})
        EnableClip(scene, clip, false);
    EnableClip(scene, "_root.Balance4", true);
    EnableClip(scene, "_root.Rope4", true);
    SpawnParticleAtClip("PARTICLE_MARCO_E_HAMMER", "_root.BetterRock", false);
    ShowSceneMessage("WeightOkHint");
    // This item takes the place of the rock that was used up on the balance; the hint list next
    // sends it to E1Button.
    if (const boost::shared_ptr<Item> rock = CreateItem("BetterRock", "Rock", "BetterRockDef"))
        PlaceItem(rock, 0.0f, 0.0f, true);
}

// --- the root of E2 ---

eUseResult TLocationE::mE2RootUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // The machete is not reset in this branch, so it outlives the cut. A second cut only shows the
    // message and makes no further stick.
    if (IsNamed(item, "Machete"))
    {
        if (mbE2RootCut)
        {
            ShowSceneMessage("RootUseles");
            return eUseSuccess;
        }
        PlayEffect("SND_COMMON_LIANAS_CUT");
        EnableClip(mSceneE2.mScene.get(), "_root.RootImg", false);
        int x = 0;
        int y = 0;
        ObjectPosition(object, x, y);
        // The stick lies on the ground: the held machete is put aside while it is made.
        const boost::shared_ptr<Item> held = mHeldItem;
        // The local pointer keeps the tool alive while the member is empty. The member must be
        // restored after the stick is made, or the player would lose the machete.
        mHeldItem.reset();
        CreatePlacedItem("RootStick", "RootStick", "RootStickDef", x, y, true);
        mHeldItem = held;
        object.mwsHint = SceneText("RootUseles");
        mbE2RootCut = true;
        object.mbGlimmering = false;
        object.mSetActive(false);
        return eUseSuccess;
    }
    // The machete has returned above, so this concerns other items: the hammer earns a warning
    // while the root is whole, and after the cut they are ignored.
    if (!mbE2RootCut)
        return Warn(item, {{"Hammer", "HammerRootWarning"}});
    return eUseIgnored;
}

// --- the stream ---

eUseResult TLocationE::mE2StreamUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // Names are compared whole, so a bowl already filled, BowlWater, is not taken here a second
    // time.
    if (!IsNamed(item, "Bowl"))
        return Warn(item, {{"Scale", "ScaleStreamWarning"}, {"Statute", "StatuteStreamWarning"}});
    item.reset();
    PlayEffect("SND_COMMON_WATER_SPLASH");
    ShowSceneMessage("BowlWaterHint1");
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    // The full bowl is a new item under another name, laid at the stream's position. That name is
    // what mE3Statute1Use looks for.
    CreatePlacedItem("BowlWater", "BowlWater", "BowlWaterDef", x, y, true);
    return eUseSuccess;
}

// --- observations ---

void TLocationE::RevealObservation(ActiveObject& object, const char* location, const char* name, const char* note,
                                   const char* message)
{
    // Clearing the handler makes the observation a single event: later clicks on the object no
    // longer reach this code.
    object.mOnClick.clear();
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    RevealObservable(float(x), float(y), location, name, StringText(note), SceneText(message), 0.2f);
}

void TLocationE::mE2RimClick(ActiveObject& object)
{
    RevealObservation(object, "E2", "E2_RimHint1", "E2_S_NOTE_OBS_1", "RimHint1");
}

void TLocationE::mE3CabinetClick(ActiveObject& object)
{
    RevealObservation(object, "E3", "E3_CabinetObservation", "E3_S_NOTE_OBS_1", "CabinetObservation");
}

// --- the statues ---

void TLocationE::PlaceStatuePart(boost::shared_ptr<Item>& item, const char* sound, const char* particleVar,
                                 const char* clip, bool& flag)
{
    // The caller has already checked that the part fits and is still missing, since nothing here
    // tests it and the item is gone from this point.
    item.reset();
    PlayEffect(sound);
    Scene* scene = mSceneE3.mScene.get();
    // The particle's name comes from a variable of the scene, with an empty default, so a scene
    // without that variable shows the part with no particle.
    std::string particle;
    if (scene != nullptr)
        scene->GetStringVar(particleVar, particle, "");
    if (!particle.empty())
        SpawnParticleAtClip(particle, clip, false);
    ResetFaderIn(clip, scene, 0.0f, false);
    // flag refers to the caller's member. It is set here, before the caller looks at the other
    // statue to see whether a pair is complete.
    flag = true;
}

// The pairs run across the statues: hand with hat, bowl with fruits. Each handler checks the
// partner on the other statue, so the part placed second completes the pair, whichever it is. The
// flags let each part in once, so a pair cannot count twice.
eUseResult TLocationE::mE3Statute1Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Statute") && !mbStatue1Hand)
    {
        PlaceStatuePart(item, "SND_COMMON_SCALE_OK", "StatuteParticleEffect", "_root.S1.StatueHand", mbStatue1Hand);
        // With the bowl already there the statue is finished and its hint goes empty; otherwise
        // the hint asks for the rest.
        object.mwsHint = mbStatue1Bowl ? std::wstring() : SceneText("StatuteHint2");
        if (mbStatue2Hat)
            OnStatuePairComplete();
        return eUseSuccess;
    }
    if (IsNamed(item, "BowlWater") && !mbStatue1Bowl)
    {
        PlaceStatuePart(item, "SND_COMMON_SCALE_OK", "BowlParticleEffect", "_root.S1.StatueBowl", mbStatue1Bowl);
        if (mbStatue1Hand)
            object.mwsHint.clear();
        if (mbStatue2Fruits)
            OnStatuePairComplete();
        return eUseSuccess;
    }
    return Warn(item, {{"Bowl", "EmptyBowlWarning"},
                       {"Hat", "WrongMatchWarning"},
                       {"Hammer", "HammerStatuteWarning"},
                       {"Machete", "MacheteStatuteWarning"},
                       {"Fruits", "FruitsStatuteWarning"}});
}

eUseResult TLocationE::mE3Statute2Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // The hat's partner is the hand on the first statue. The fruits below look for the bowl in the
    // same way.
    if (IsNamed(item, "Hat") && !mbStatue2Hat)
    {
        PlaceStatuePart(item, "SND_COMMON_SCALE_OK", "HatParticleEffect", "_root.S2.StatueHat", mbStatue2Hat);
        ShowSceneMessage("HatOkHint1");
        object.mwsHint = mbStatue2Fruits ? std::wstring() : SceneText("StatuteHint2");
        if (mbStatue1Hand)
            OnStatuePairComplete();
        return eUseSuccess;
    }
    if (IsNamed(item, "Fruits") && !mbStatue2Fruits)
    {
        PlaceStatuePart(item, "SND_COMMON_FRUIT_PICKUP", "FruitsParticleEffect", "_root.S2.StatueFruits",
                        mbStatue2Fruits);
        if (mbStatue2Hat)
            object.mwsHint.clear();
        if (mbStatue1Bowl)
            OnStatuePairComplete();
        return eUseSuccess;
    }
    return Warn(item, {{"Statute", "WrongMatchWarning"},
                       {"BowlWater", "WaterStatuteBWarning"},
                       {"Bowl", "WaterStatuteBWarning"},
                       {"Machete", "MacheteStatuteWarning"}});
}

// Runs once for each completed pair, so twice in all: both runs move the table halves and the
// statues, and the second also raises the centre.
void TLocationE::OnStatuePairComplete()
{
    Scene* scene = mSceneE3.mScene.get();
    MoveClip(scene, "_root.TableLeft", -2.5f, 0.0f, kStatueMove);
    MoveClip(scene, "_root.TableRight", 2.5f, 0.0f, kStatueMove);
    MoveClip(scene, "_root.S1", 0.0f, 4.0f, kStatueMove);
    MoveClip(scene, "_root.S2", 0.0f, 4.0f, kStatueMove);
    PlayLooped("SOUND_GATE_MOVE", kStatueMove);
    for (const char* smoke : {"_root.Stat1Smoke", "_root.Stat2Smoke", "_root.Stat1SmokeB", "_root.Stat2SmokeB"})
        SetParticleStoppedIn(smoke, scene, false);
    // Counted before the hint is chosen, so the first pair gives PedestalHint1 and the second
    // PedestalHint2.
    ++miStatuePairsDone;
    if (mPedestal)
        mPedestal->mwsHint = SceneTextOf(mSceneE3, Numbered("PedestalHint%d", miStatuePairsDone));
    // The figure is freed through a command given the same time as the table's move, so picking is
    // tied to the end of the rise.
    if (miStatuePairsDone == 2)
    {
        MoveClip(scene, "_root.TableCenter", 0.0f, -13.0f, kStatueMove);
        AddScreenCommand(boost::bind(&TLocationE::mE3EnableFigure, this), 0.0f, kStatueMove);
    }
}

void TLocationE::mE3EnableFigure()
{
    // The reset at the end empties the pointer, so a repeated call stops here.
    if (!mFigureItem)
        return;
    mFigureItem->mbPickable = true;
    mFigureItem->SetDelegateFlag(false);
    mFigureItem.reset();
}
