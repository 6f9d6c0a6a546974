// The entrance's puzzles: the two snakes that open their eye sockets for the right stone, the four
// sockets and their crystals, the statue, the tree trunk and the hiding place in the wall. Every use
// test answers "not handled" for an item it does not know, so the objects below it (and the
// scene's "DefaultCantUse") get their turn; the snakes refuse any other item as a failure, without
// a word.

#include "game/locations/B/TLocationB.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/HintConditions.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/B/TLocationBTables.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

namespace
{
// Four matching crystals open the gate.
constexpr int kAllStones = 4;
// The gate's hover cursor once it can be opened.
constexpr int kOpenGateCursor = 13;
// The fade of the entrance's messages.
constexpr float kMessageFade = 0.2f;
// A hint the player must not be offered, and one offered until done.
constexpr int kHintDone = 0;
// eyeInOut passes one of these two counts to a crystal hint's SetCount, so a hint is switched
// between off and on offer rather than counted down here.
constexpr int kHintOffered = 9999;
// The statue slides aside for 2 s.
constexpr float kStatueSeconds = 2.0f;
// Units a second along x: -20 for 2 s shifts the statue by -40 in x, with no change in y.
constexpr float kStatueSpeed = -20.0f;
constexpr const char* kSignSparkle = "PARTICLE_ENTRANCE_SIGN_SPARKLE";

// An empty pointer matches no name, so the use tests can call this without checking the item
// first.
bool IsItem(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}

// An object without a transform yields (0, 0), so whatever is placed or spawned there lands at the
// origin.
Plox::PloxVector2 WorldPosition(const BaseObject& object)
{
    return object.GetTransform() ? object.GetTransform()->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
}

void Deactivate(ActiveObject& object)
{
    object.mSetActive(false);
}

// One snake's opening: which item it takes, what it shows and which sockets it opens.
struct SnakeOpening
{
    // Compared with the item's msName, so it must be the item's exact name.
    const char* stone;
    const char* sound;
    // Indices into LocationB::kSockets; -1 fills the place of a socket this snake does not have,
    // and OpenSnake skips it.
    int sockets[2];
    const char* poles[2];
    // Runs parallel to symbolRecords: symbols[i] is created from symbolRecords[i], so the two must
    // stay in the same order.
    const char* symbols[2];
    const char* symbolRecords[2];
    const char* okImage;
    const char* particles[2];
    const char* logLine;
};

// Indexed by side, in the same order as the eye clips of BlinkSnakeEyes: 0 is the left snake, 1
// the right. The left one opens the blue socket alone, the right one the orange and the white.
constexpr SnakeOpening kSnakes[2] = {{"StoneK",
                                     "SND_COMMON_SNAKE_TOOTH_IN",
                                     {LocationB::kBlueSocket, -1},
                                     {"_root.Sign_Pole_1", "_root.Sign_Pole_2"},
                                     {"StoneSymbol_1", "StoneSymbol_2"},
                                     {"StoneSymbol4Def", "StoneSymbol4Def"},
                                     "_root.SnakeToothOK",
                                     {"_root.Sign_Particle_1", "_root.Sign_Particle_2"},
                                     " Oczy lewego węża się otwierają ;]"},
                                     {"StoneL",
                                      "SND_COMMON_SNAKE_SCALE_IN",
                                      {LocationB::kOrangeSocket, LocationB::kWhiteSocket},
                                      {"_root.Sign_Pole_3", "_root.Sign_Pole_4"},
                                      {"StoneSymbol_3", "StoneSymbol_4"},
                                      {"StoneSymbol3Def", "StoneSymbol4Def"},
                                      "_root.SnakeScaleOK",
                                      {"_root.Sign_Particle_3", "_root.Sign_Particle_4"},
                                      " Oczy prawego węża się otwierają ;]"}};
} // namespace

// --- helpers ---

std::wstring TLocationB::SceneText(const char* id) const
{
    // Reads from the main sub-game's scene whichever sub-game is active. Without that scene the
    // text is empty.
    return mMainSubGame.mScene ? mMainSubGame.mScene->GetWideString(id, L"") : std::wstring();
}

std::wstring TLocationB::LocalizedText(const char* id) const
{
    // Unlike SceneText this asks the host, so it needs no scene; without a host the text is empty.
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationB::ShowImage(const std::string& path, bool visible)
{
    // A missing scene or an unknown path is passed over in silence, so callers need no check of
    // their own.
    if (mScene == nullptr)
        return;
    if (const auto image = mScene->FindContentAs<Plox::TImageExRenderable>(path))
        image->mSetVisible(visible);
}

// Returns the new item, or an empty pointer when it could not be created, in which case nothing is
// placed.
boost::shared_ptr<Item> TLocationB::PlaceNewItem(const char* name, const char* type, const char* record)
{
    const boost::shared_ptr<Item> item = CreateItem(name, type, record);
    if (item)
        PlaceItem(item, 0.0f, 0.0f, true);
    return item;
}

boost::shared_ptr<Item> TLocationB::PlaceNewItemAt(const char* name, const char* type, const char* record,
                                                   const ActiveObject& at)
{
    const boost::shared_ptr<Item> item = CreateItem(name, type, record);
    if (!item)
        return item;
    // The object serves only to give the position. Its active state is not looked at, so trunkuse
    // may deactivate it first.
    const Plox::PloxVector2 where = WorldPosition(at);
    PlaceItem(item, where.x, where.y, false);
    return item;
}

void TLocationB::SparkleAt(const char* particle, const ActiveObject& object)
{
    const Plox::PloxVector2 at = WorldPosition(object);
    SpawnParticle(particle, at.x, at.y, true);
}

// --- the snakes ---

void TLocationB::FlashSnakeGlow(const boost::shared_ptr<ActiveObject>& snake, const char* glowPath)
{
    // OpenSnake clears the click handler of an opened snake, so an empty handler here means there
    // is nothing left to hint at.
    if (!snake || snake->mOnClick.empty() || mScene == nullptr)
        return;
    // A glow still running is left to finish, so quick repeated clicks do not start it over.
    const auto glow = mScene->FindContentAs<Plox::TFaderInf>(glowPath);
    if (!glow || glow->IsRunning())
        return;
    // Direction and repeat count are set before Restart, so that the new run begins with them.
    glow->SetFadeInDirection(true);
    glow->SetRepeatCount(1);
    glow->Restart();
}

void TLocationB::leftsnakeclick(ActiveObject& /*object*/)
{
    FlashSnakeGlow(mSnake1, "_root.ToothGlow");
}

void TLocationB::rightsnakeclick(ActiveObject& /*object*/)
{
    FlashSnakeGlow(mSnake2, "_root.ScaleGlow");
}

// Shared by both snakes. The side must be 0 or 1, as it indexes kSnakes directly. All tests come
// before the first change, so a refused item leaves the item, the place and the scene as they
// were.
eUseResult TLocationB::OpenSnake(int side, ActiveObject& place, boost::shared_ptr<Item>& item)
{
    const SnakeOpening& snake = kSnakes[side];
    if (!IsItem(item, snake.stone) || mActiveSubGame == nullptr)
        return eUseFailure;
    PlaySoundNamed(snake.sound, 0, 1.0, false, -1.0f, false);
    // The item is held by reference: the reset empties the caller's pointer too, which uses the
    // stone up.
    item.reset();
    Deactivate(place);
    // Each new socket goes into the location member its table row names. RestartChainsAfterLoad
    // tests those members to decide which eyes blink after a load, so they must be filled here.
    for (const int socket : snake.sockets)
        if (socket >= 0)
            this->*LocationB::kSockets[socket].member = CreateSocket(socket);
    for (const char* pole : snake.poles)
        ShowImage(pole, true);
    for (int i = 0; i < 2; ++i)
        CreateActiveObject("_root", snake.symbols[i], snake.symbolRecords[i]);
    // The snake is a different object from the place the stone was used on: the place is
    // deactivated above, the snake only loses its reactions.
    const boost::shared_ptr<ActiveObject>& snakeObject = side == 0 ? mSnake1 : mSnake2;
    if (snakeObject)
    {
        // The snake no longer reacts: no words, no handler (it stays active).
        snakeObject->mwsHint.clear();
        snakeObject->mOnClick.clear();
    }
    ShowImage(snake.okImage, true);
    for (const char* at : snake.particles)
        SpawnParticleAtClip(kSignSparkle, at, true);
    // Starts the blinking chain for this side; from then on it posts its own next steps.
    BlinkSnakeEyes(side);
    WriteLog("%s", snake.logLine);
    return eUseSuccess;
}

eUseResult TLocationB::leftsnakeint(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return OpenSnake(0, object, item);
}

eUseResult TLocationB::rightsnakeinit(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    const eUseResult result = OpenSnake(1, object, item);
    // Only a successful opening brings up the help hint. ShowHelpHint keeps its own flag, so
    // nothing appears if the idle countdown has already shown it.
    if (result == eUseSuccess)
        ShowHelpHint();
    return result;
}

// --- the statue, the trunk and the hiding place ---

void TLocationB::statuteuse(ActiveObject& object)
{
    Deactivate(object);
    PlaceNewItem(LocationB::kStoneK.name, LocationB::kStoneK.type, LocationB::kStoneK.description);
    if (mScene != nullptr)
        if (const auto statue = mScene->GetClip("_root.Statue"))
            AddMoveController(statue, kStatueSpeed, 0.0f, kStatueSeconds, 0.0f, false);
    PlaySoundNamed("SOUND_STONE_MOVE", 0, 1.0, true, kStatueSeconds, false);
    // Delayed by the length of the slide, so the closing sound comes as the statue stops.
    PlaySoundNamedDelayed(kStatueSeconds, "SOUND_STONE_MOVE_END", 0, 1.0, false, -1.0f, false);
    WriteLog(" Statuetka przewrócona ");
}

void TLocationB::trunkuse(ActiveObject& object)
{
    Deactivate(object);
    PlaceNewItemAt(LocationB::kOrangeCrystal.name, LocationB::kOrangeCrystal.type,
                   LocationB::kOrangeCrystal.description, object);
    ShowImage("_root.TreeTrunk_1", false);
    ShowImage("_root.TreeTrunk_2", true);
    PlaySoundNamed("SOUND_WOOD", 0, 1.0, false, -1.0f, false);
    WriteLog(" Pień ");
}

// Works in two stages kept apart by mbHoleOpened: the rock opens the hole, then the stick gets the
// crystal out. A stick used too early, or a second rock, matches neither test and is ignored
// without being used up.
eUseResult TLocationB::wallholeuse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsItem(item, "Rock") && !mbHoleOpened)
    {
        item.reset();
        mbHoleOpened = true;
        // The object stays active after this stage, with new words, because the stick must still
        // be used on it.
        object.mwsHint = SceneText("Holehint2");
        SparkleAt("PARTICLE_JEWEL_SPARKLE", object);
        ShowImage("_root.Temple_Hole", false);
        PlaySoundNamed("SOUND_WALL_EXPLO", 0, 1.0, false, -1.0f, false);
        WriteLog(" skrytka otwarta ! ");
        return eUseSuccess;
    }
    if (IsItem(item, "Stick") && mbHoleOpened)
    {
        item.reset();
        // The last stage: the hole is spent and takes no more items.
        Deactivate(object);
        PlaceNewItemAt(LocationB::kWhiteCrystal.name, LocationB::kWhiteCrystal.type,
                       LocationB::kWhiteCrystal.description, object);
        PlaySoundNamed("SOUND_WOOD", 0, 1.0, false, -1.0f, false);
        WriteLog(" kamyk wyciagniety ! ");
        return eUseSuccess;
    }
    return eUseIgnored;
}

// --- the sockets ---

boost::shared_ptr<ItemSlot> TLocationB::CreateSocket(int index)
{
    // The index must be a real row of kSockets; the -1 of a snake's table is filtered out by
    // OpenSnake.
    const LocationB::Socket& socket = LocationB::kSockets[index];
    // The two conditions differ in scope: the first goes by the type "Crystal", the second by the
    // name of this socket's own crystal. A wrong crystal can therefore sit here, which eyeInOut
    // handles.
    const boost::shared_ptr<ItemSlot> slot =
        CreateItemSlot("_root", socket.object, socket.record, boost::make_shared<ItemTypeCondition>("Crystal"),
                       boost::make_shared<ItemNameCondition>(socket.crystal),
                       boost::bind(socket.handler, this, boost::placeholders::_1, boost::placeholders::_2,
                                   boost::placeholders::_3));
    // A failed creation is handed back as an empty pointer, which is why CountStone checks each
    // socket before touching it.
    if (!slot)
        return slot;
    // The slot carries two callbacks: the socket's own handler from the table, which leads to
    // SocketChanged and the count of matching stones, and eyeInOut, which counts crystals of
    // either kind.
    slot->SetCallback(boost::bind(&TLocationB::eyeInOut, this, boost::placeholders::_1, boost::placeholders::_2,
                                  boost::placeholders::_3));
    slot->mbSwap = true;
    return slot;
}

void TLocationB::SocketChanged(int index, ItemSlot& slot, bool inserted)
{
    const LocationB::Socket& socket = LocationB::kSockets[index];
    // A reference to the location's own flag, so clearing it below lasts beyond this call. The
    // veto must be worked out before that: on a first insertion first is still true and mbVetoed
    // becomes false; on any later one it becomes true.
    bool& first = this->*socket.first;
    // Only the first time a crystal goes into its own socket earns the player anything.
    slot.mbVetoed = !first || !inserted;
    if (inserted)
    {
        first = false;
        WriteLog("%s", socket.inLine);
        ResetFader(socket.glow, 0.0f, true);
        SparkleAt(kSignSparkle, slot);
        slot.mbLocked = true;
    }
    else
    {
        WriteLog("%s", socket.outLine);
        SetClipEnabled(socket.glow, false);
    }
    // Called for removals as well, so that miStonesInserted goes down again when a crystal leaves.
    CountStone(inserted);
}

// The four handlers differ only in the index they pass on; the item itself is not needed.
void TLocationB::blueeye(ItemSlot& slot, boost::shared_ptr<Item>& /*item*/, bool inserted)
{
    SocketChanged(LocationB::kBlueSocket, slot, inserted);
}

void TLocationB::greenEye(ItemSlot& slot, boost::shared_ptr<Item>& /*item*/, bool inserted)
{
    SocketChanged(LocationB::kGreenSocket, slot, inserted);
}

void TLocationB::orangeEye(ItemSlot& slot, boost::shared_ptr<Item>& /*item*/, bool inserted)
{
    SocketChanged(LocationB::kOrangeSocket, slot, inserted);
}

void TLocationB::whiteEye(ItemSlot& slot, boost::shared_ptr<Item>& /*item*/, bool inserted)
{
    SocketChanged(LocationB::kWhiteSocket, slot, inserted);
}

// Everything after the count runs only when it stands at exactly four: going from 3 to 4 readies
// the gate, while 2 to 3 or 4 to 3 just logs. gateclick tests the same number before it lets the
// player go on.
void TLocationB::CountStone(bool inserted)
{
    miStonesInserted += inserted ? 1 : -1;
    WriteLog("Wsadzonych kamieni: %d\n", miStonesInserted);
    if (miStonesInserted != kAllStones)
        return;
    for (const boost::shared_ptr<ItemSlot>& slot : {mEyeGreen, mEyeBlue, mEyeOrange, mEyeWhite})
        if (slot)
            slot->mbLocked = true;
    // The gate drops its hover words and changes its cursor here, but does not move: the next
    // click on it leads to the hidden-object search.
    if (mGate)
    {
        mGate->mwsHint.clear();
        if (const boost::shared_ptr<Plox::ButtonEx>& button = mGate->GetButton())
            button->SetHoverCursor(kOpenGateCursor);
    }
    if (mCriticalMomentScene)
        ShowHintScene(mCriticalMomentScene);
    StartGateGlow();
}

void TLocationB::StartGateGlow()
{
    ResetFader("_root.Gate.GateGlow", 0.0f, false);
}

void TLocationB::eyeInOut(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted)
{
    // Counts every crystal put in, right or wrong, while miStonesInserted counts the matching
    // ones. With three right and one wrong the numbers are 4 and 3, and the player is told that
    // the crystals are incorrect.
    miCrystalsInSockets += inserted ? 1 : -1;
    if (inserted && item)
    {
        const Plox::PloxVector2 at = WorldPosition(slot);
        item->SetPosition(at.x, at.y);
        // Only a wrong crystal sparkles here; a matching one gets its sparkle and glow from
        // SocketChanged.
        if (!slot.mbCorrect)
            SparkleAt("PARTICLE_ENTRANCE_CRYS_BAD", slot);
        if (miStonesInserted != kAllStones && miCrystalsInSockets == kAllStones)
            ShowTimedMessage(SceneText("CristalsIncorect"), kMessageFade);
    }
    // The crystal count above is kept up even without an item; only the hints need its name.
    if (!item)
        return;
    // Points at the location's own hint member, so one piece of code serves three crystals. Any
    // other name gives a null pointer and leaves the hints alone.
    boost::shared_ptr<cHintBase>* hint = item->msName == "BlCrys"   ? &mCrystalHintBlue
                                         : item->msName == "WhCrys" ? &mCrystalHintWhite
                                         : item->msName == "OrCrys" ? &mCrystalHintOrange
                                                                    : nullptr;
    // What follows compares two flags. A right crystal put in, or a wrong one taken out, sets the
    // count to 0; a wrong one put in, or a right one taken out, sets it to 9999.
    if (hint == nullptr || !*hint)
        return;
    // A crystal in a wrong socket brings back the hint that tells the player to pick it up again.
    const bool matches = slot.mbCorrect;
    (*hint)->SetCount(matches == inserted ? kHintDone : kHintOffered);
}
