#pragma once

// The entrance's tables: its click areas, the items it sets out, the four eye sockets and the
// hint list, each walked by one loop of the scene loader or the script.

#include "game/locations/B/TLocationB.h"

#include <boost/shared_ptr.hpp>

namespace LocationB
{
using UseTest = eUseResult (TLocationB::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationB::*)(ActiveObject&);
using SocketHandler = void (TLocationB::*)(ItemSlot&, boost::shared_ptr<Item>&, bool);

// A click area under "_root": its description record, its handlers and the member that keeps it.
struct SceneArea
{
    const char* name;
    const char* record;
    ClickHandler click;
    UseTest useTest;
    boost::shared_ptr<ActiveObject> TLocationB::*member;
};

inline constexpr SceneArea kSceneAreas[] = {
    {"GateButt", "GateButtDef", &TLocationB::gateclick, nullptr, &TLocationB::mGate},
    {"Snake_1", "Snake1Def", &TLocationB::leftsnakeclick, nullptr, &TLocationB::mSnake1},
    {"Snake_2", "Snake2Def", &TLocationB::rightsnakeclick, nullptr, &TLocationB::mSnake2},
    {"Tooth_Place", "ToothPlaceDef", nullptr, &TLocationB::leftsnakeint, nullptr},
    {"Scale", "ScaleDef", nullptr, &TLocationB::rightsnakeinit, nullptr},
    {"StoneLocker", "StoneLockerDef", nullptr, &TLocationB::wallholeuse, nullptr},
    {"ChildrenTrace", "ChildrenTraceDef", &TLocationB::childrentrace, nullptr, &TLocationB::mChildrenTrace},
};

// The two click areas made after the green socket; the script never addresses them again.
struct ClickArea
{
    const char* name;
    const char* record;
    ClickHandler click;
};

inline constexpr ClickArea kLateAreas[] = {
    {"UseTrunk_ShowOrCrystal", "TrunkDef", &TLocationB::trunkuse},
    {"UseStatue_ShowTooth", "SmallStatDef", &TLocationB::statuteuse},
};

// An item's description record: name, type and the description clip of the scene.
struct ItemRecord
{
    const char* name;
    const char* type;
    const char* description;
};

// The items lying in the scene at the start, up to the empty record.
inline constexpr ItemRecord kSetupItems[] = {{"BlCrys", "Crystal", "BlCrysDef"},
                                             {"StoneL", "Game", "StoneLDef"},
                                             {"Rock", "Game", "RockDef"},
                                             {"Stick", "Game", "StickDef"},
                                             {nullptr, nullptr, nullptr}};

// The items that the script makes later.
inline constexpr ItemRecord kStoneK = {"StoneK", "Game", "StoneKDef"};
inline constexpr ItemRecord kOrangeCrystal = {"OrCrys", "Crystal", "OrCrysDef"};
inline constexpr ItemRecord kWhiteCrystal = {"WhCrys", "Crystal", "WhCrysDef"};

// One eye socket: its slot, the crystal it is made for, its handler, the member keeping it, its
// "first" flag, its glow and the lines it logs.
struct Socket
{
    const char* object;
    const char* record;
    const char* crystal;
    SocketHandler handler;
    boost::shared_ptr<ItemSlot> TLocationB::*member;
    bool TLocationB::*first;
    const char* glow;
    const char* inLine;
    const char* outLine;
};

inline constexpr int kBlueSocket = 0;
inline constexpr int kGreenSocket = 1;
inline constexpr int kOrangeSocket = 2;
inline constexpr int kWhiteSocket = 3;

inline constexpr Socket kSockets[] = {
    {"Eye_Blue", "EyeBDef", "BlCrys", &TLocationB::blueeye, &TLocationB::mEyeBlue, &TLocationB::mbBlueEyeFirst,
     "_root.EyeBGlow", " Oko lewego węża ok", " Niebieski kamien wyciagniety"},
    {"Eye_Green", "EyeGDef", "GreenCrys", &TLocationB::greenEye, &TLocationB::mEyeGreen,
     &TLocationB::mbGreenEyeFirst, "_root.EyeGGlow", " Oko zielony kamien ok", " Zielony kamien wyciagniety"},
    {"Eye_Orange", "EyeODef", "OrCrys", &TLocationB::orangeEye, &TLocationB::mEyeOrange,
     &TLocationB::mbOrangeEyeFirst, "_root.EyeOGlow", " Oko pomarańczowy kamien ok",
     " Pomaranczowy kamien wyciagniety"},
    {"Eye_White", "EyeWDef", "WhCrys", &TLocationB::whiteEye, &TLocationB::mEyeWhite,
     &TLocationB::mbWhiteEyeFirst, "_root.EyeWGlow", " Oko biały kamień OK", " Biały kamien wyciagniety"},
};

enum class HintKind
{
    Pick,
    Click,
    Use
};

// One hint: what the player must do (pick the item, click the object, use the item on the
// object), how often, and the hint that must be done first (0: none).
struct HintRow
{
    int id;
    HintKind kind;
    const char* item;
    const char* object;
    int count;
    int after;
};

inline constexpr HintRow kHints[] = {
    {2, HintKind::Pick, "BlCrys", "", 1, 0},
    {3, HintKind::Pick, "OrCrys", "", 1, 0},
    {4, HintKind::Pick, "WhCrys", "", 1, 0},
    {10, HintKind::Pick, "BlCrys", "", 1, 0},
    {20, HintKind::Pick, "StoneL", "", 1, 0},
    {30, HintKind::Pick, "Rock", "", 1, 0},
    {40, HintKind::Pick, "Stick", "", 1, 0},
    {50, HintKind::Click, "", "UseStatue_ShowTooth", 1, 0},
    {60, HintKind::Pick, "StoneK", "", 1, 50},
    {70, HintKind::Use, "StoneK", "Tooth_Place", 1, 60},
    {80, HintKind::Use, "BlCrys", "Eye_Blue", 1, 70},
    {90, HintKind::Use, "StoneL", "Scale", 1, 20},
    {100, HintKind::Click, "", "UseTrunk_ShowOrCrystal", 1, 0},
    {110, HintKind::Pick, "OrCrys", "", 1, 0},
    {120, HintKind::Use, "OrCrys", "Eye_Orange", 1, 110},
    {130, HintKind::Use, "Rock", "StoneLocker", 1, 30},
    {140, HintKind::Use, "Stick", "StoneLocker", 1, 130},
    {150, HintKind::Pick, "WhCrys", "", 1, 140},
    {160, HintKind::Use, "WhCrys", "Eye_White", 1, 150},
    {170, HintKind::Click, "", "GateButt", 999, 160},
};
} // namespace LocationB
