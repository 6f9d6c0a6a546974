#pragma once

// The entrance's tables: its click areas, the items it sets out, the four eye sockets and the
// hint list, each walked by one loop of the scene loader or the script.

#include "game/locations/B/TLocationB.h"
#include "game/locations/frame/LocationHints.h"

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

inline constexpr LocationHintRow kHints[] = {
    {2, HintRowKind::Pick, 0, "BlCrys", "", 1, -1, {}, {}, {}},
    {3, HintRowKind::Pick, 0, "OrCrys", "", 1, -1, {}, {}, {}},
    {4, HintRowKind::Pick, 0, "WhCrys", "", 1, -1, {}, {}, {}},
    {10, HintRowKind::Pick, 0, "BlCrys", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Pick, 0, "StoneL", "", 1, -1, {}, {}, {}},
    {30, HintRowKind::Pick, 0, "Rock", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Pick, 0, "Stick", "", 1, -1, {}, {}, {}},
    {50, HintRowKind::Click, 0, "UseStatue_ShowTooth", "", 1, -1, {}, {}, {}},
    {60, HintRowKind::Pick, 0, "StoneK", "", 1, -1, {50}, {}, {}},
    {70, HintRowKind::Use, 0, "StoneK", "Tooth_Place", 1, -1, {60}, {}, {}},
    {80, HintRowKind::Use, 0, "BlCrys", "Eye_Blue", 1, -1, {70}, {}, {}},
    {90, HintRowKind::Use, 0, "StoneL", "Scale", 1, -1, {20}, {}, {}},
    {100, HintRowKind::Click, 0, "UseTrunk_ShowOrCrystal", "", 1, -1, {}, {}, {}},
    {110, HintRowKind::Pick, 0, "OrCrys", "", 1, -1, {}, {}, {}},
    {120, HintRowKind::Use, 0, "OrCrys", "Eye_Orange", 1, -1, {110}, {}, {}},
    {130, HintRowKind::Use, 0, "Rock", "StoneLocker", 1, -1, {30}, {}, {}},
    {140, HintRowKind::Use, 0, "Stick", "StoneLocker", 1, -1, {130}, {}, {}},
    {150, HintRowKind::Pick, 0, "WhCrys", "", 1, -1, {140}, {}, {}},
    {160, HintRowKind::Use, 0, "WhCrys", "Eye_White", 1, -1, {150}, {}, {}},
    {170, HintRowKind::Click, 0, "GateButt", "", 999, -1, {160}, {}, {}},
};
} // namespace LocationB
