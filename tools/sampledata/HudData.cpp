#include "HudData.h"
#include "HudNotificationsData.h"
#include "SamplePictures.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace
{
struct Picture
{
    int width;
    int height;
    const char* attributes;
};

// The part of the time bar the HUD shows whatever the time left.
constexpr int kProgressAlwaysShown = 190;

// The HUD's torch: its picture, and the height of its flame at the picture's top.
constexpr int kTorchWidth = 52;
constexpr int kTorchHeight = 120;
constexpr int kTorchFlameHeight = 44;
// Its middle on the screen.
constexpr int kTorchX = 34;
constexpr int kTorchY = 552;

// The bars are 600 x 64 along the bottom edge (the inventory's bar as wide as its twelve cells of
// 60 pixels, from x 152 to 872, where the locations put the inventory, and the hidden-object bar
// as wide and 70 high, a frame round the list the location draws in its window, the list's panel of
// 710 x 50 from (157, 700)); the buttons
// sit beside them, clear of every cell, each picture the size of its button and large enough to
// show its name: the notebook with the help above it on the left, the trophies on the right, the
// compass (the hint) in the top left corner, the in-game menu at the top right.
const std::map<std::string, Picture> kPictures = {
    // The inventory's bar rises above the cells (from y 704) by a strip that holds its name clear
    // of the items.
    {"IMAGE_GUI_STUFFS", {720, 90, ""}},
    {"IMAGE_GUI_BACKGROUND1", {720, 70, ""}},
    {"IMAGE_GUI_BACKGROUND2", {600, 64, ""}},
    {"IMAGE_GUI_BACKGROUND3", {600, 64, ""}},
    {"IMAGE_GUI_CIRCLE_BKG", {600, 64, ""}},
    {"IMAGE_GUI_CIRCLE_TOP", {140, 52, ""}},
    // The time bar: thinner than a line of letters, so it is lit whole (a bar that high is lit
    // along its edges only).
    {"IMAGE_TIME_PROGRESSBAR_FG", {490, 10, ""}},
    {"IMAGE_GUI_NOTE", {96, 56, ""}},
    {"IMAGE_GUI_NOTE_H", {96, 56, ""}},
    {"IMAGE_GUI_HAT", {96, 56, ""}},
    {"IMAGE_GUI_HAT_H", {96, 56, ""}},
    {"IMAGE_GUI_COMPASS", {80, 80, ""}},
    {"IMAGE_GUI_HINT_GLOW", {88, 88, ""}},
    {"IMAGE_GUI_HINT_GLOW2", {88, 88, ""}},
    {"IMAGE_GUI_HINT_BACKGROUND", {88, 88, ""}},
    // The recharge segments fade in one by one round the compass: rims, like its glows, that
    // leave the compass's name clear.
    {"IMAGE_GUI_COMPASS_LOAD_1", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_2", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_3", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_4", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_5", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_6", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_7", {88, 88, ""}},
    {"IMAGE_GUI_COMPASS_LOAD_8", {88, 88, ""}},
    {"IMAGE_GUI_NOTE_OPEN", {96, 56, ""}},
    {"IMAGE_GUI_NOTE_CLOSE", {96, 56, ""}},
    {"IMAGE_GUI_QUESTION", {96, 48, ""}},
    {"IMAGE_GUI_QUESTION_H", {96, 48, ""}},
    {"IMAGE_GUI_MENU_B", {100, 52, ""}},
    {"IMAGE_GUI_MENU_B_ON", {100, 52, ""}},
    {"IMAGE_GUI_MENU_B_PRESS", {100, 52, ""}},
    // The end button waits 54 pixels below the bar's middle (y 790), wholly below the screen's edge.
    // It shares its pictures with the exit button: no name on them, the HUD's words over each.
    {"IMAGE_GUI_MINIGAME_END_B", {150, 44, ""}},
    {"IMAGE_GUI_MINIGAME_END_BO", {150, 44, ""}},
    {"IMAGE_GUI_MINIGAME_END_BP", {150, 44, ""}},
    {"IMAGE_GUI_IGM_BACKGROUND", {420, 400, ""}},
    {"IMAGE_GUI_IGM_SQUARE", {360, 280, ""}},
    {"IMAGE_GUI_IGM_CONTINUE", {240, 48, ""}},
    {"IMAGE_GUI_IGM_CONTINUE_O", {240, 48, ""}},
    {"IMAGE_GUI_IGM_CONTINUE_P", {240, 48, ""}},
    {"IMAGE_GUI_IGM_EXIT", {240, 48, ""}},
    {"IMAGE_GUI_IGM_EXIT_O", {240, 48, ""}},
    {"IMAGE_GUI_IGM_EXIT_P", {240, 48, ""}},
    {"IMAGE_GUI_IGM_SETTINGS", {240, 48, ""}},
    {"IMAGE_GUI_IGM_SETTINGS_O", {240, 48, ""}},
    {"IMAGE_GUI_IGM_SETTINGS_P", {240, 48, ""}},
    {"IMAGE_NETOPEREK", {128, 48, " cols=\"2\""}},
    // The line a search list strikes through a found entry: stretched along the entry's word, as
    // thin as a stroke, so the word stays legible under it.
    {"IMAGE_GUI_CRUSH_LINE", {64, 6, ""}},
    // The arrow the hints and tutorials point with, drawn turned so that its top end (its tip) points
    // at the thing: its tip, and its name across it behind the tip. The arrow is the lowest 52
    // pixels of the picture; the game draws the picture's middle 32 to 64 pixels before the point,
    // so its tip stays 26 to 58 pixels short of the point, off a line of the name written across
    // the middle of the thing pointed at, and its tail reaches hardly farther than the longer arrow
    // without the gap did (a tutorial's message can lie close below the point).
    {"IMAGE_ARROW", {44, 92, ""}},
    // The camp's torch, in the strip left of the camp's excavation, below its statues and above the
    // help button.
    {"IMAGE_GUI_TORCH", {kTorchWidth, kTorchHeight, ""}},
    // The message box's frame holds a message wrapped as on the hint frame; the portrait beside
    // it stands over the HUD's left corner, its name clear of the buttons' names below it.
    {"IMAGE_GUI_MAJOR_HINT_FRAME", {482, 100, ""}},
    // The rim that lights round the trophy popup's panel while a click may close it.
    {"IMAGE_GUI_CRYS_GLOW", {500, 118, ""}},
    {"IMAGE_GUI_TESK_FULL", {160, 200, ""}},
    // A help page's frame, in the middle of the screen, large enough for the page's title, text
    // and pictures.
    {"IMAGE_GUI_QUESTION_MARK_FRAME", {640, 400, ""}},
};

std::string Image(const std::string& name, const std::string& path, int x, int y)
{
    return "<Image name=\"" + name + "\" Path=\"" + path + "\" transx=\"" + std::to_string(x) +
           "\" transy=\"" + std::to_string(y) + "\"/>\n";
}

// A clip at (x, y) holding the inner elements.
std::string Clip(const std::string& name, int x, int y, const std::string& inner = "", bool visible = true)
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\"" + (visible ? "" : " visible=\"0\"") + ">" + inner + "</clip>\n";
}

// A clip at (x, y) showing the picture; hidden ones are switched on by the HUD.
std::string Picture(const std::string& name, const std::string& path, int x, int y, bool visible = true)
{
    return Clip(name, x, y, Image("picture", path, 0, 0), visible);
}

// The words a button shares its picture with others by, over its middle (a text's place is the
// middle of its top edge).
std::string ButtonWords(const std::string& name, const std::string& words)
{
    return "<text name=\"" + name + "\" sText=\"" + words + "\" sFont=\"FONT_DEFAULT\" transy=\"-12\"/>";
}

std::string Scene(const std::string& name, const std::string& root, const std::string& variables = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + name + "\">\n<root>\n" + root +
           "</root>\n<variables>\n" + variables + "</variables>\n</scene>\n";
}

// The HUD: the three bars (I inventory, E hidden objects, S minigame), the cover C and the
// closing ring RC shown around a switch, the nine transitions (old letter, then new letter), the
// buttons' clips (the buttons draw themselves), the compass, the gears, the progress bar, the
// minigame buttons, the trophy popup and the in-game menu (in the middle of the screen, its
// three buttons one under the other on its square) with its YES/NO box.
std::string MenuLayout()
{
    std::string root;
    root += Picture("I", "IMAGE_GUI_STUFFS", 512, 723);
    root += Picture("E", "IMAGE_GUI_BACKGROUND1", 512, 733, false);
    root += Picture("S", "IMAGE_GUI_BACKGROUND2", 512, 736, false);
    root += Picture("C", "IMAGE_GUI_BACKGROUND3", 512, 736, false);
    // Above the progress bar, so their names stay apart, and above the hidden-object bar's window.
    root += Picture("RC", "IMAGE_GUI_CIRCLE_TOP", 512, 672, false);
    for (const char* transition : {"EE", "ES", "SE", "SS", "SI", "EI", "II", "IS", "IE"})
        root += "<ImageEx name=\"" + std::string(transition) +
                "\" Path=\"IMAGE_GUI_CIRCLE_BKG\" transx=\"512\" transy=\"736\" visible=\"0\"/>\n";
    // The progress bar is the picture itself, so the HUD cuts its visible part to the time left
    // (an ImageEx: the HUD cuts only those); the HUD hides it. It lies below the inventory bar's
    // name strip (to y 701) and the ring above it.
    root += "<ImageEx name=\"Progress\" Path=\"IMAGE_TIME_PROGRESSBAR_FG\" transx=\"512\" transy=\"714\"/>\n";
    root += Clip("Note", 60, 710);
    // The blink of a new note: the opening's rim round the button pulsing, the button's name clear
    // inside it (the hover face, another picture with its own name, would overprint it as it fades).
    root += "<InfFader name=\"NoteFader\" Path=\"IMAGE_GUI_NOTE_OPEN\" transx=\"60\" transy=\"710\" "
            "visible=\"0\"/>\n";
    root += Clip("Reset", 924, 710);
    root += Clip("Compass", kCompassX, kCompassY, "<InfFader name=\"Glow\" Path=\"IMAGE_GUI_HINT_GLOW\"/>");
    root += Clip("Hint", kCompassX, kCompassY);
    root += Clip("Question", 60, 650);
    // The camp's torch, shown once the player has it: above the help button, inside the screen's
    // left edge and clear of the camp's excavation and statues. The clip stands in its flame, where
    // the torch's sparks come up when the player gets it.
    root += Clip("Torch", kTorchX, kTorchY - kTorchHeight / 2 + kTorchFlameHeight / 2,
                 Image("picture", "IMAGE_GUI_TORCH", 0, kTorchHeight / 2 - kTorchFlameHeight / 2), false);
    root += Clip("Menu", 960, 30);
    for (const char* gear : {"Wheel1_1", "Wheel1_2", "Wheel3_1", "Wheel3_2"})
        root += "<rotator name=\"" + std::string(gear) +
                "\" transx=\"0\" transy=\"0\" fRotationSpeed=\"10\" fRotationMinSpeed=\"10\"/>\n";
    // Right of the messages' frame (to x 753 at the top), left of the menu button. The exit and the
    // end button share their picture: the words over each say what it does (the exit leaves the
    // game as it stands; the end button, shown when the time is up, ends it as done, its words by
    // the game's choice of finishing or skipping).
    root += Clip("ExMin", 835, 40, Clip("Button", 0, 0) + ButtonWords("Words", "Leave game"), false);
    // The end button comes up over the right part of the minigame bar, clear of the bar's name
    // in its left corner.
    root += Clip("MinigameEndButt", 700, 790,
                 Clip("ButtonClip", 0, 0,
                      Clip("Button", 0, 0) + Clip("FinishText", 0, 0, ButtonWords("Words", "Finish it for me")) +
                          Clip("SkipText", 0, 0, ButtonWords("Words", "Skip this game"))));
    // The trophy popup: the new trophy's name on its panel, and round the panel the rim "Frame1" that
    // says a click closes it, in words under the name. A first trophy's popup goes without the rim (the player is pointed at
    // the trophy button instead), its name still on the panel.
    root += Clip("Trophy", 312, 300,
                 Image("panel", "IMAGE_GUI_MAJOR_HINT_FRAME", 0, 12) +
                     Clip("Frame1", 0, 0,
                          Image("rim", "IMAGE_GUI_CRYS_GLOW", 0, 12) +
                              "<text name=\"ClickWords\" sText=\"Click to close\" sFont=\"FONT_DEFAULT\" "
                              "transy=\"30\"/>") +
                     "<text name=\"TrophyName\" sText=\"Trophy\" sFont=\"FONT_DEFAULT\"/>",
                 false);
    root += "<Fader name=\"ControlFader\" Path=\"IMAGE_GUI_IGM_SQUARE\" visible=\"0\"/>\n";
    root += Picture("MenuImg", "IMAGE_GUI_IGM_BACKGROUND", 512, 384, false);
    root += Picture("MenuSquare", "IMAGE_GUI_IGM_SQUARE", 512, 400, false);
    root += Picture("continueIm", "IMAGE_GUI_IGM_CONTINUE", 512, 330, false);
    root += Picture("settingsIm", "IMAGE_GUI_IGM_SETTINGS", 512, 410, false);
    root += Picture("exitIm", "IMAGE_GUI_IGM_EXIT", 512, 490, false);
    root += Clip("continue", 512, 330);
    root += Clip("settings", 512, 410);
    // The exit's picture and the answers' pictures say what they do (the exit's is the options'
    // way back as well, the answers' those of the other questions).
    root += Clip("exit", 512, 490);
    root +=
        Clip("YESNO", 512, 400,
             Image("frame", "IMAGE_GUI_IGM_SQUARE", 0, 0) +
                 "<text name=\"question\" sText=\"Leave for the main menu?\" sFont=\"FONT_DEFAULT\" "
                 "transy=\"-20\"/>" +
                 Clip("YES_CLIP", -80, 60, Clip("YesBtn", 0, 0)) + Clip("NO_CLIP", 80, 60, Clip("NoBtn", 0, 0)),
             false);
    root += HudNotificationClips();
    return Scene("Menu", root, HudNotificationVariables());
}

// A pond with three places a fish jumps from, the middle one to the left.
std::string Decorations()
{
    const std::string fish = Clip("imClip", 0, 0, Image("im", "IMAGE_NETOPEREK", 0, 0)) +
                             Clip("jumpOut", 0, 0) + Clip("jumpIn", 0, 0);
    const std::string variables = "<var name=\"FishJumpCount\" value=\"3\"/>\n"
                                  "<struct name=\"FishJumpPos_1\" x=\"200\" y=\"500\"/>\n"
                                  "<struct name=\"FishJumpPos_2\" x=\"520\" y=\"540\"/>\n"
                                  "<struct name=\"FishJumpPos_3\" x=\"800\" y=\"480\"/>\n"
                                  "<var name=\"FishJumpLeft_2\" value=\"true\"/>\n"
                                  "<var name=\"FishJumpDist_1\" value=\"90\"/>\n"
                                  "<var name=\"FishJumpDist_2\" value=\"120\"/>\n"
                                  "<var name=\"FishJumpDist_3\" value=\"70\"/>\n"
                                  "<var name=\"FishShowRounds\" value=\"true\"/>\n"
                                  "<var name=\"FishJumpNextTime\" value=\"5\"/>\n";
    return Scene("HudDecorations", Clip("Fish", -100, -100, fish), variables);
}
} // namespace

std::vector<std::pair<std::string, std::string>> HudPropertyFiles()
{
    return {{"Menu.xml", MenuLayout()}, {"HudDecorations.xml", Decorations()}};
}

bool HudPicture(const std::string& id, int& width, int& height, std::string& attributes)
{
    const auto found = kPictures.find(id);
    if (found == kPictures.end())
        return false;
    width = found->second.width;
    height = found->second.height;
    attributes = found->second.attributes;
    return true;
}

bool HudPictureWindow(const std::string& id, int& x, int& y, int& width, int& height)
{
    if (id == "IMAGE_GUI_TESK_FULL")
    {
        // A message box draws the portrait with its bottom edge at y 713, over the HUD's left
        // corner, where the inventory's first cells begin at y 704: the rows that would lie over
        // the cells are left clear, so an item arriving in its cell under a message box shows whole.
        constexpr int kPortraitBottom = 713;
        constexpr int kCellsTop = 704;
        const auto found = kPictures.find(id);
        x = 0;
        width = found->second.width;
        height = kPortraitBottom - kCellsTop;
        y = found->second.height - height;
        return true;
    }
    if (id == "IMAGE_TIME_PROGRESSBAR_FG")
    {
        // The HUD shows the bar's first 190 pixels and, at full time, 190 more (its last 110 never):
        // the first part is left clear, so the bar shows just the time left, none once it is up.
        x = 0;
        y = 0;
        width = kProgressAlwaysShown;
        height = kPictures.find(id)->second.height;
        return true;
    }
    if (id != "IMAGE_GUI_BACKGROUND1")
        return false;
    // The list's panel: the bar lies at (152, 698), the panel at (157, 700); the window is high
    // enough for two rows of the list's letters (a list of two entries per column).
    x = 5;
    y = 2;
    width = 710;
    height = 64;
    return true;
}

ImageLib::ImagePtr HudTorchPicture(const std::string& id)
{
    if (id != "IMAGE_GUI_TORCH")
        return nullptr;
    constexpr std::uint32_t kSlot = 0xFF2C2C3Au;
    constexpr std::uint32_t kSlotEdge = 0xFF000000u;
    constexpr std::uint32_t kHandle = 0xFFD8A420u;
    constexpr std::uint32_t kHandleEdge = 0xFF5A3A08u;
    constexpr std::uint32_t kFlame = 0xFFE8641Cu;
    constexpr std::uint32_t kFlameCore = 0xFFFFD84Au;
    ImageLib::ImagePtr picture = Solid(kTorchWidth, kTorchHeight, kSlot);
    std::uint32_t* bits = picture->GetBits();
    const float middle = float(kTorchWidth) / 2.0f;
    for (int y = 0; y < kTorchHeight; ++y)
        for (int x = 0; x < kTorchWidth; ++x)
        {
            std::uint32_t& pixel = bits[y * kTorchWidth + x];
            const float across = std::abs(float(x) + 0.5f - middle);
            if (x == 0 || y == 0 || x == kTorchWidth - 1 || y == kTorchHeight - 1)
            {
                pixel = kSlotEdge;
                continue;
            }
            if (y < kTorchFlameHeight)
            {
                // A flame: a point at the top, widest a little above the handle.
                const float down = float(y) / float(kTorchFlameHeight);
                const float half = 20.0f * std::sqrt(down) * (1.0f - 0.25f * down * down);
                if (across <= half * 0.5f && down > 0.3f)
                    pixel = kFlameCore;
                else if (across <= half)
                    pixel = kFlame;
                continue;
            }
            // The handle, narrowing towards its foot.
            const float along = float(y - kTorchFlameHeight) / float(kTorchHeight - kTorchFlameHeight);
            const float half = 12.0f - 5.0f * along;
            if (across <= half - 1.0f)
                pixel = kHandle;
            else if (across <= half)
                pixel = kHandleEdge;
        }
    WriteName(*picture, "TORCH");
    return picture;
}
