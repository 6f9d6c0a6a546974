#include "MemoData.h"

#include "../locations/SceneXml.h"
#include "../locations/ThingWords.h"
#include "game/minigames/memo/MemoRules.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// The gate is tall enough that the holes of a fallen gate lie above the jewels on the floor,
// and the jewels small enough that one never covers two holes.
constexpr int kBoardWidth = 320;
constexpr int kBoardHeight = 400;
constexpr int kJewelSize = 32;
constexpr int kHoleSize = 30;
constexpr std::uint32_t kHoleColour = 0xFF181410u;
constexpr int kBoardX = 509;
constexpr int kBoardY = 285;
// The crystal of the chink: one picture for the chink, the hand and the inventory, where it lies
// whole inside a cell (60 x 48) at its own size.
constexpr const char* kCrystalPicture = "IMAGE_MEMO_BIG_CRYSTAL_IN_HOLE";
constexpr int kCrystalWidth = 60;
constexpr int kCrystalHeight = 44;

// One clickable area of the scene: its clip, where it is, its record and hover text.
struct Area
{
    const char* name;
    const char* record;
    int x;
    int y;
    int width;
    int height;
    const char* hint;
};

// Laid out left and right of the gate, clear of the HUD at the bottom.
const Area kAreas[] = {
    {"Column1", "Column1", 320, 330, 40, 400, "An old column."},
    {"Column2", "Column2", 700, 330, 40, 400, "An old column."},
    {"Chink", "Chink", 150, 300, 90, 70, "A chink in the rock."},
    {"HiddenCrystalSlot", "HiddenCrystalSlot", 860, 220, 70, 70, "A slot for a crystal."},
    {"M2", "M2Def", 860, 340, 80, 80, "The gate's mechanism."},
    {"Gate", "Gate", kBoardX, kBoardY, kBoardWidth, kBoardHeight, "A stone gate with holes."},
    {"AcceptButton", "AcceptButtonDef", kBoardX - 3, kBoardY - 47, 60, 40, "Check the jewels in the holes."},
    // Above the gate, where the reset tutorial points (at 506, 65): the point lies on the button,
    // not on the edge below it.
    {"ResetButton", "ResetButtonDef", 506, 55, 90, 40, "Start the stage again."},
    {"Exit", "ExitDef", 80, 380, 100, 200, "The way on."},
};

std::string Picture(const std::string& name, const std::string& id, bool visible = true)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\"" + (visible ? "" : " visible=\"0\"") + "/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "    <clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + content + "</clip>\n";
}

// The picture of a clickable thing the resource table names no picture for: the crystal's slot,
// and the launcher beside it, drawn all the time; it takes clicks once the crystal is set, when its
// minigame pointer shows.
std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_MEMO_" + object;
}
// The launcher's minigame pointer, shown once the launcher takes clicks.
constexpr const char* kPointerPicture = "IMAGE_SAMPLE_MEMO_POINTER";
constexpr int kPointerSize = 48;
constexpr const char* kSlotObject = "HiddenCrystalSlot";
constexpr const char* kLauncherObject = "M2";
// The board's reset button: the resource table names only its glow, shown while the pointer is on
// it, so the button itself gets a picture of its own, or a player sees nothing to press.
constexpr const char* kResetObject = "ResetButton";

std::string Flash(const std::string& name, const std::string& id)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id +
           "\" fFadeInTime=\"0.3\" fFadeOutTime=\"0.3\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"1\" "
           "visible=\"0\"/>";
}

std::string Scene()
{
    std::string root = Clip("Background", 512, 384, Picture("im", "IMAGE_BACKGROUND_1a"));
    root += Clip("Floor", 512, 660, Picture("im", "IMAGE_BACKGROUND_FLOOR"));
    root += Clip("shake1", 0, 0, Clip("Liana1", 250, 100, Picture("im", "IMAGE_LIANA_MEMO_1")));
    root += Clip("shake2", 0, 0, Clip("Liana2", 780, 100, Picture("im", "IMAGE_LIANA_MEMO_2")));
    // The stage signs either side of the gate, lit stage by stage.
    std::string signs;
    const char* const kSigns[] = {"GOLD", "GREEN", "RED"};
    for (int stage = 1; stage <= 3; ++stage)
        for (const char* side : {"a", "b"})
        {
            const bool left = side[0] == 'a';
            signs += "<ImageEx name=\"stage" + std::to_string(stage) + side + "\" Path=\"IMAGE_MEMO_" +
                     kSigns[stage - 1] + "_SIGN_" + (left ? "LEFT" : "RIGHT") + "\" transx=\"" +
                     std::to_string(left ? 250 : 770) + "\" transy=\"" + std::to_string(200 + 70 * stage) +
                     "\" visible=\"0\"/>";
        }
    root += Clip("shake3", 0, 0, signs);
    // The crystal in the chink, hidden until the board's set-up shows it while the crystal is not placed.
    root += Clip("Chink", 150, 300, Picture("hiddenCrystal", kCrystalPicture, false));
    root += "    <particle name=\"WaterParticle\" Path=\"PARTICLE_MEMO_WATER\" transx=\"150\" transy=\"560\"/>\n";
    root += Clip("MemoBoard", 0, 0);
    root += Clip("BoardBangParticle", 0, 0);
    for (int j = 0; j < MemoRules::kHoleCount; ++j)
    {
        const MemoRules::Point offset = MemoRules::kHoleOffsets[std::size_t(j)];
        root += Clip("Hole" + std::to_string(j), kBoardX + offset.x, kBoardY + offset.y);
    }
    for (int kind = 1; kind <= MemoRules::kJewelKinds; ++kind)
        root += Clip("Glow" + std::to_string(kind), 0, 0, Flash("glow", "IMAGE_MEMO_CRYSTAL_GLOW"));
    root += Clip("MemoItems", 0, 0);
    root += Clip("AcceptButton", kBoardX - 3, kBoardY - 47,
                 Picture("buttonImage", "IMAGE_BUTTON_ACCEPT_NORMAL") +
                     Picture("glow", "IMAGE_BUTTON_ACCEPT_OVER", false) +
                     Flash("good", "IMAGE_BOARD_HEIGHLIGHT") + Flash("bad", "IMAGE_BOARD_HEIGHLIGHT_WRONG"));
    for (const Area& area : kAreas)
    {
        const std::string name = area.name;
        if (name == "AcceptButton" || name == "Chink" || name == "Gate")
            continue;
        std::string content;
        if (name == kResetObject)
            content = Picture("ResetButtonImage", ObjectPictureId(name)) +
                      Picture("ResetButtonGlowImage", "IMAGE_RESET_GLOW", false);
        else if (name == kSlotObject)
            content = Picture("slot", ObjectPictureId(name));
        else if (name == kLauncherObject)
            content = Picture("launcher", ObjectPictureId(name));
        root += Clip(area.name, area.x, area.y, content);
    }
    root += Clip("Gate", kBoardX, kBoardY);
    // The launcher's minigame pointer at its upper right, clear of its picture and of the slot's;
    // the way out's arrow, and where the items appear.
    root += Clip("M1", 934, 300) + Clip("MacroD", 80, 380);
    root += Clip("HiddenCrystal", 150, 300) + Clip("Machete", 300, 600);
    root += Clip("Spider1", 0, 0) + Clip("Spider2", 0, 0) + Clip("FlyingBat", 0, 0);
    root += Clip("DraggingItem", 0, 0);
    root += "    <clip name=\"Items\"/><clip name=\"Picked\"/><clip name=\"Menu\"/>\n";
    // The inventory a little right of the camp's: the machete the board gives lies in its first
    // slot, clear of the HUD's notebook button.
    root += Clip("Inventory", 200, 704);

    std::string variables;
    for (const Area& area : kAreas)
        variables += "    <struct name=\"" + std::string(area.record) + "\" Width=\"" + std::to_string(area.width) +
                     "\" Height=\"" + std::to_string(area.height) + "\" Hint=\"" + area.hint + "\"/>\n";
    variables += "    <struct name=\"Hole\" Width=\"" + std::to_string(kHoleSize) + "\" Height=\"" +
                 std::to_string(kHoleSize) + "\" Hint=\"A hole in the gate, for a jewel.\"/>\n";
    variables += SceneItemRecord("HiddenCrystalDef", kCrystalPicture, "A big crystal, found in a chink.");
    variables += "    <struct name=\"MacheteDef\" Tex=\"IMAGE_CAMP_MACHETE\" Icon=\"IMAGE_CAMP_MACHETE\" "
                 "Lay=\"IMAGE_CAMP_MACHETE\" Hint=\"" +
                 std::string(kMacheteWords) + "\"/>\n";
    variables += SceneTexts(
        {{"LocationStartHint", "A stone board with holes. Its jewels must go home."}, kCantUseWords});

    std::string library = Clip("ArrowL", 0, 0, Picture("im", "IMAGE_ARROW"));
    for (int direction = 0; direction < 4; ++direction)
        library += Clip("Minigame" + std::to_string(direction), 0, 0, Picture("im", kPointerPicture));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneMemo\">\n  <library>\n" + library +
           "  </library>\n  <root>\n" + root +
           "  </root>\n  <variables>\n" + variables + "  </variables>\n</scene>\n";
}

// The board's tutorial, a step at a time.
std::string Strings()
{
    return StringTableXml(
        {{"MEMO_TUT_LAUNCH", "Press Accept on the gate: the gate falls and the jewels tumble out."},
         {"MEMO_TUT_PICKUP_GEMS", "Click a jewel to pick it up, then click the hole it came from."},
         {"MEMO_TUT_VERIFY", "This button checks the jewels. Press it now; when every jewel is home, press it again."},
         // The reset button lies at the top of the screen's middle, so the message goes down under
         // it and the arrow comes up through its box from its picture of the mouse, lower right:
         // two short lines left of both.
         {"MEMO_TUT_RESET", "Wrong?\\nStart again here."}});
}

bool IsJewel(const std::string& name)
{
    return name.size() == 11 && name.rfind("IMAGE_ITEM", 0) == 0 && name[10] >= '1' && name[10] <= '7';
}
} // namespace

std::vector<std::pair<std::string, std::string>> MemoPropertyFiles()
{
    return {{"SceneMemo.xml", Scene()}, {"localized\\C.xml", Strings()}};
}

bool MemoPictureSize(const std::string& name, int& width, int& height)
{
    if (IsJewel(name))
    {
        width = kJewelSize;
        height = kJewelSize;
        return true;
    }
    if (name == "IMAGE_BOARD_ITEM")
    {
        width = kBoardWidth;
        height = kBoardHeight;
        return true;
    }
    if (name == "IMAGE_BACKGROUND_1a")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name.rfind("IMAGE_BUTTON_ACCEPT_", 0) == 0)
    {
        width = 60;
        height = 40;
        return true;
    }
    if (name == "IMAGE_RESET_GLOW")
    {
        width = 90;
        height = 40;
        return true;
    }
    if (name == kCrystalPicture)
    {
        width = kCrystalWidth;
        height = kCrystalHeight;
        return true;
    }
    return false;
}

bool MemoPictureKind(const std::string& name, PictureKind& kind)
{
    if (IsJewel(name) || name == "IMAGE_MEMO_BIG_CRYSTAL_IN_HOLE")
        kind = PictureKind::Item;
    // The gate is the board the jewels lie on, and the signs either side of it light stage by
    // stage: no things to click.
    else if (name == "IMAGE_BOARD_ITEM" || (name.rfind("IMAGE_MEMO_", 0) == 0 && name.find("_SIGN_") != std::string::npos))
        kind = PictureKind::Scenery;
    else
        return false;
    return true;
}

bool MemoPictureLabel(const std::string& name, std::string& label)
{
    if (name == kCrystalPicture)
    {
        label = "Crystal";
        return true;
    }
    if (name.rfind("IMAGE_BUTTON_ACCEPT_", 0) == 0)
    {
        label = "Accept";
        return true;
    }
    // The signs either side of the gate, gold, green and red, light at stages 1, 2 and 3.
    for (const auto& [colour, stage] : {std::pair{"GOLD", "1"}, std::pair{"GREEN", "2"}, std::pair{"RED", "3"}})
        if (name.rfind(std::string("IMAGE_MEMO_") + colour + "_SIGN_", 0) == 0)
        {
            label = std::string("Stage ") + stage;
            return true;
        }
    if (!IsJewel(name))
        return false;
    // Seven kinds of jewel, each by a colour's word short enough for the jewel's letters.
    constexpr const char* kJewelNames[] = {"Red", "Tan", "Jet", "Sky", "Sea", "Sun", "Ice"};
    label = kJewelNames[name[10] - '1'];
    return true;
}

ImageLib::ImagePtr MemoPicture(const std::string& name)
{
    if (name != "IMAGE_BOARD_ITEM")
        return nullptr;
    // A short name in the lower left corner, clear of the holes and of the tutorials' arrows, which
    // point at the check button on the gate from below on the right.
    ImageLib::ImagePtr picture =
        KindPicture(PictureKind::Scenery, "Gate", kBoardWidth, kBoardHeight, NamePlace::BottomLeft);
    const WrittenName* written = FindWrittenName(*picture);
    const auto underName = [written](int x, int y)
    {
        if (written == nullptr)
            return false;
        for (const WrittenName::Line& line : written->lines)
            if (x >= line.x && y >= line.y && x < line.x + line.width && y < line.y + line.height)
                return true;
        return false;
    };
    constexpr int kRadius = kHoleSize / 2;
    for (const MemoRules::Point& offset : MemoRules::kHoleOffsets)
    {
        const int cx = kBoardWidth / 2 + offset.x;
        const int cy = kBoardHeight / 2 + offset.y;
        for (int y = cy - kRadius; y <= cy + kRadius; ++y)
            for (int x = cx - kRadius; x <= cx + kRadius; ++x)
            {
                const int dx = x - cx;
                const int dy = y - cy;
                if (x < 0 || y < 0 || x >= kBoardWidth || y >= kBoardHeight || dx * dx + dy * dy > kRadius * kRadius ||
                    underName(x, y))
                    continue;
                // A dark hole with a pale rim, so it reads as a hole on the stone.
                const bool rim = dx * dx + dy * dy > (kRadius - 2) * (kRadius - 2);
                picture->GetBits()[y * kBoardWidth + x] = rim ? 0xFFD8D0B0u : kHoleColour;
            }
    }
    return picture;
}

std::vector<LocationObjectPicture> MemoObjectPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const Area& area : kAreas)
        if (std::string(area.name) == kSlotObject)
            pictures.push_back({ObjectPictureId(area.name), ThingWords(area.name), area.width, area.height,
                                LocationObjectPicture::Thing});
        // The reset button takes clicks only while a stage is played, where the tutorial points
        // at it: scenery that says what it does.
        else if (std::string(area.name) == kResetObject)
            pictures.push_back({ObjectPictureId(area.name), "Reset", area.width, area.height,
                                LocationObjectPicture::Scenery});
        // The launcher wakes once the crystal is set, and its pointer shows beside it then.
        else if (std::string(area.name) == kLauncherObject)
            pictures.push_back({ObjectPictureId(area.name), "Launcher", area.width, area.height,
                                LocationObjectPicture::Thing});
    pictures.push_back({kPointerPicture, "Play", kPointerSize, kPointerSize, LocationObjectPicture::Exit});
    return pictures;
}

std::string MemoParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* id :
         {"PARTICLE_HOLE_HINT", "PARTICLE_BOARD_BANG", "PARTICLE_ITEM_BANG", "PARTICLE_JEWEL_SPARKLE",
          "PARTICLE_CRYSTALS_APPEAR", "PARTICLE_SIGN_SPARKLE2", "PARTICLE_JEWEL_GOOD", "PARTICLE_JEWEL_BAD",
          "PARTICLE_CRYSTALS_DISAPPEAR", "PARTICLE_MEMO_WATER"})
        xml += "    <Particle id=\"" + std::string(id) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
