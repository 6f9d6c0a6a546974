#include "MenuData.h"

#include "CreditsData.h"
#include "PictureKinds.h"

namespace
{
// A text at (x, y) of its clip: what a button does, or what a control sets.
std::string Text(const std::string& name, const std::string& text, int x, int y)
{
    return "<text name=\"" + name + "\" sText=\"" + text + "\" sFont=\"FONT_DEFAULT\" transx=\"" +
           std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"/>";
}

// A clip at (x, y) with the picture (none when empty), holding the inner elements.
std::string Clip(const std::string& name, int x, int y, const std::string& image,
                 const std::string& inner = "", bool visible = true)
{
    std::string xml = "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                      std::to_string(y) + "\"" + (visible ? "" : " visible=\"0\"") + ">";
    if (!image.empty())
        xml += "<Image name=\"picture\" Path=\"" + image + "\"/>";
    return xml + inner + "</clip>\n";
}

std::string Scene(const std::string& name, const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + name + "\">\n<root>\n" + root +
           "</root>\n</scene>\n";
}

std::string Strings(const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    for (const auto& [id, text] : texts)
        xml += "  <String id=\"" + id + "\">" + text + "</String>\n";
    return xml + "</Properties>\n";
}

// The main menu on its background: the menu panel on the right with Play, Options and Quit one
// under the other (each button a clip the game puts its button on, the picture naming the button
// drawn over it), Trophies and Credits on the bar at the bottom, the player's name frame at the
// top left, and the name entry with its OK and cancel signs in the middle left, clear of the
// menu. The button glows are nameless, so no text lies over another.
// The play button starts a new player's game and goes on with a saved one: its picture carries
// the word that says both, not its name, which read as "new game" over a player's saved game.
const std::string kPlayWords = "<text name=\"words\" sText=\"Play\" sFont=\"FONT_PLAYER_NAME_FRAME\" transy=\"-14\"/>";

std::string MainMenuScene()
{
    const std::string glow = "<InfFader name=\"menu_glow\" Path=\"IMAGE_MM_MENU_GLOW\"/>"
                             "<InfFader name=\"button1_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\" transy=\"-80\"/>"
                             "<InfFader name=\"button2_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\"/>"
                             "<InfFader name=\"button3_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\" transy=\"80\"/>";
    const std::string menu = Clip("button1", 0, -80, "") + Clip("button2", 0, 0, "") +
                             Clip("button3", 0, 80, "") + Clip("NewGameImg", 0, -80, "IMAGE_MM_NEWGAME", kPlayWords) +
                             Clip("OptionsImg", 0, 0, "IMAGE_MM_OPTIONS") +
                             Clip("ExitImg", 0, 80, "IMAGE_MM_EXIT") + glow;
    const std::string bar = Clip("button4", -120, 0, "") + Clip("button5", 120, 0, "") +
                            Clip("TrophiesImg", -120, 0, "IMAGE_MM_TROPHIES") +
                            Clip("CreditsImg", 120, 0, "IMAGE_MM_CREDITS");
    const std::string frame = "<Image name=\"picture\" Path=\"IMAGE_MM_PLAYER_NAME_FRAME\"/>"
                              "<text name=\"nameShadow\" sText=\"Player\" sFont=\"FONT_PLAYER_NAME_FRAME\" "
                              "transx=\"-139\" transy=\"16\" color=\"FF000000\"/>"
                              "<text name=\"name\" sText=\"Player\" sFont=\"FONT_PLAYER_NAME_FRAME\" "
                              "transx=\"-140\" transy=\"15\"/>" +
                              Clip("Button", 95, 12, "");
    // The background covers the whole frame: the menu draws only its scene, so a part that no
    // picture covers keeps whatever was drawn there before (sliding bars, closed dialogs).
    std::string root;
    root += Clip("Background", 512, 384, "IMAGE_MM_TREES_BKG");
    root += Clip("Frame1", 70, 600, "IMAGE_MM_FRAME");
    root += Clip("Frame2", 512, 30, "IMAGE_MM_FRAME");
    root += Clip("Frame3", 954, 600, "IMAGE_MM_FRAME");
    root += Clip("Menu", 870, 340, "IMAGE_MM_MENU", menu);
    root += Clip("Bar", 512, 700, "", bar);
    root += Clip("PlayerNameFrame", 205, 90, "", frame, false);
    // The name entry's panel and its signs are off until the entry opens (a player without a
    // profile): the menu shows them only while the entry is open.
    root += Clip("Square", 480, 400, "IMAGE_MM_SQUARE", "", false);
    root += Clip("Profile", 480, 490, "IMAGE_MM_PROFILE", "", false);
    // The signs the name entry's buttons cover when they are shown: below the ends of the name
    // field (330..690 x 380..430, where the game puts it), inside the square and clear of the menu
    // panel on the right. Each sign's picture says what it does, also while it is disabled (OK
    // before a name is typed, cancel on the first start).
    root += Clip("OKButt", 690, 470, "", "", false);
    root += Clip("FailButt", 290, 470, "", "", false);
    root += Clip("OK_DISABLED", 690, 470, "IMAGE_OK_SIGN_DISABLED", "", false);
    root += Clip("FAIL_DISABLED", 290, 470, "IMAGE_FAIL_SIGN_DISABLED", "", false);
    root += Clip("OKButtH", 690, 470, "");
    root += Clip("FailButtH", 290, 470, "");
    root += Clip("YESNO", 512, 384, "IMAGE_MM_SQUARE",
                 "<text name=\"question\" sText=\"Do you really want to quit?\" sFont=\"FONT_DEFAULT\" "
                 "transy=\"-50\"/>" +
                     Clip("YES_CLIP", -80, 20, "", Clip("YesBtn", 0, 0, "")) +
                     Clip("NO_CLIP", 80, 20, "", Clip("NoBtn", 0, 0, "")),
                 false);
    return Scene("MainMenu", root);
}

// The options on their panel: each control with a text saying what it sets, to its left on the
// control's middle line and clear of it (the sliders' tracks start at x 440, the thumbs write
// their values on themselves).
std::string OptionsScene()
{
    std::string root = Clip("background", 512, 384, "IMAGE_MM_OPTIONS_BACKGROUND");
    root += Clip("labels", 0, 0, "",
                 Text("music", "Music volume", 300, 304) + Text("sound", "Sound volume", 300, 384) +
                     Text("cursor", "Custom cursor", 300, 464) + Text("fullscreen", "Full screen", 300, 524));
    root += Clip("musicVolumeSlider", 560, 300, "");
    root += Clip("soundVolumeSlider", 560, 380, "");
    root += Clip("cursorCheckbox", 560, 460, "");
    root += Clip("fullscreenCheckbox", 560, 520, "");
    // The sign that the full-screen mode cannot be left: a word between the control's text (to
    // about x 350) and its check box (from x 560).
    root += Clip("FullscreenDisable", 560, 520, "", Text("Words", "Locked", -105, -10), false);
    root += Clip("FullscreenWarning", 512, 590, "IMAGE_HINT_FRAME", "", false);
    root += Clip("exit", 512, 600, "");
    return Scene("Options", root);
}

// The profile chooser: the list panel with its rows (the game adds them under ProfileButtons,
// 45 pixels apart, and writes each player's name on its row; the panel's picture shows a box
// where each row lies), New and Delete under the list
// with their texts over their shared picture, OK and the way back at the bottom corners.
// The list panel and the rows on it: the panel's middle, the first row's middle, the rows' step
// and count (the chooser's), the row's size (its picture's).
constexpr int kListX = 512;
constexpr int kListY = 384;
constexpr int kListWidth = 440;
constexpr int kListHeight = 540;
constexpr int kFirstRowY = 160;
constexpr int kRowStep = 45;
constexpr int kRowCount = 10;
constexpr int kRowWidth = 320;
constexpr int kRowHeight = 40;

std::string ProfilesScene()
{
    std::string root = Clip("list", kListX, kListY, "IMAGE_MM_PROFILES_LIST");
    root += Clip("ProfileButtons", kListX, kFirstRowY, "");
    root += Clip("BUTTONS", 512, 620, "",
                 Clip("New", -90, 0, "") + Clip("Delete", 90, 0, "") + Text("NewText", "New", -90, -10) +
                     Text("DeleteText", "Delete", 90, -10));
    // Their pictures say what each does (while the delete question shows, OK deletes and Cancel
    // keeps the player).
    root += Clip("Ok", 794, 620, "");
    root += Clip("Exit", 230, 620, "");
    root += Clip("YESNO", 512, 384, "IMAGE_MM_SQUARE", "", false);
    return Scene("Profiles", root);
}

// The sizes of the pictures of the menu screens (the main menu, options, profiles, trophy room): the screens'
// backgrounds fill the screen, each button's picture is the button's size, the panels hold what sits on them.
struct SizedPicture
{
    const char* name;
    int width;
    int height;
};

const SizedPicture kMenuPictures[] = {
    {"IMAGE_MM_TREES_BKG", 1024, 768},
    {"IMAGE_LOAD_SCR_BACKGROUND", 1024, 768},
    {"IMAGE_LOAD_SCR_LOAD_BAR", 320, 32},
    {"IMAGE_LOAD_SCR_LOAD_BAR_BORDER", 320, 32},
    // The title animation's sun and name, over the loading screen's background.
    {"IMAGE_MM_MEGA_SUN", 128, 128},
    {"IMAGE_LOAD_SCR_LOGO", 480, 120},
    {"IMAGE_MM_MENU", 240, 300},
    {"IMAGE_MM_MENU_GLOW", 240, 300},
    {"IMAGE_MM_BUTTON", 200, 50},
    {"IMAGE_MM_BUTTON_G", 200, 50},
    {"IMAGE_MM_BUTTON_O", 200, 50},
    {"IMAGE_MM_BUTTON_GLOW", 200, 50},
    {"IMAGE_MM_NEWGAME", 170, 30},
    {"IMAGE_MM_CONTINUE", 170, 30},
    {"IMAGE_MM_OPTIONS", 170, 30},
    {"IMAGE_MM_EXIT", 170, 30},
    {"IMAGE_MM_TROPHIES", 170, 30},
    {"IMAGE_MM_CREDITS", 170, 30},
    {"IMAGE_MM_PLAYER_NAME_FRAME", 380, 100},
    {"IMAGE_MM_CHANGE_PRF", 170, 36},
    {"IMAGE_MM_CHANGE_PRF_OVER", 170, 36},
    {"IMAGE_MM_CHANGE_PRF_ON", 170, 36},
    {"IMAGE_MM_SQUARE", 560, 240},
    {"IMAGE_MM_PROFILE", 240, 24},
    {"IMAGE_OK_SIGN", 80, 80},
    {"IMAGE_OK_SIGN_H", 80, 80},
    {"IMAGE_OK_SIGN_DISABLED", 80, 80},
    {"IMAGE_FAIL_SIGN", 80, 80},
    {"IMAGE_FAIL_SIGN_H", 80, 80},
    {"IMAGE_FAIL_SIGN_DISABLED", 80, 80},
    {"IMAGE_MM_OK_SIGN", 80, 80},
    {"IMAGE_MM_OK_SIGN_H", 80, 80},
    {"IMAGE_MM_OK_SIGN_O", 80, 80},
    {"IMAGE_MM_FAIL_SIGN", 80, 80},
    {"IMAGE_MM_FAIL_SIGN_H", 80, 80},
    {"IMAGE_MM_FAIL_SIGN_O", 80, 80},
    {"IMAGE_MM_PROFILES_LIST", kListWidth, kListHeight},
    {"IMAGE_MM_PROFILES_BUTT", kRowWidth, kRowHeight},
    {"IMAGE_MM_PROFILES_BUTT_H", kRowWidth, kRowHeight},
    {"IMAGE_MM_PROFILES_BUTT_O", kRowWidth, kRowHeight},
    {"IMAGE_MM_PLAYER_BUTT", 160, 40},
    {"IMAGE_MM_PLAYER_BUTT_H", 160, 40},
    {"IMAGE_MM_PLAYER_BUTT_O", 160, 40},
    {"IMAGE_MM_OPTIONS_BACKGROUND", 640, 540},
    // The volume sliders: the track long enough to drag, the thumb wide enough for the value the
    // slider writes on it.
    {"IMAGE_MM_SLIDERS_BCKG", 240, 32},
    {"IMAGE_MM_SLIDER_THUMB", 44, 32},
    {"IMAGE_MM_CHECKBOX_ON", 200, 32},
    {"IMAGE_MM_CHECKBOX_OFF", 200, 32},
    // Messages wrap at the hint frame's width less 32: a frame as narrow as its name wrapped
    // them a syllable to a line.
    {"IMAGE_HINT_FRAME", 482, 96},
    {"IMAGE_TROP_BCK", 1024, 768},
    {"IMAGE_TROP_CVBUTT", 110, 40},
    {"IMAGE_TROP_CVBUTT_H", 110, 40},
    {"IMAGE_TROP_CVBUTT_O", 110, 40},
    {"IMAGE_TROP_LIST_LINE", 160, 24},
    // The list's thumb: as narrow as its slider, tall enough for the end of its name written one
    // letter to a line.
    {"IMAGE_TROP_LIST_SLID", 24, 80},
};

// The signs' words. A sign's picture serves every button the game gives it, so its words fit
// them all: the OK sign answers a question yes, confirms a chosen or deleted player and takes a
// typed name; the fail sign answers no, leaves the profile chooser and drops a typed name; the exit
// leaves the game for the main menu (asking first) and closes the options. A disabled sign says
// the same in grey.
struct SignWords
{
    const char* picture;
    const char* words;
};
const SignWords kSignWords[] = {
    {"IMAGE_OK_SIGN", "OK"},          {"IMAGE_OK_SIGN_H", "OK"},          {"IMAGE_OK_SIGN_DISABLED", "OK"},
    {"IMAGE_FAIL_SIGN", "Cancel"},    {"IMAGE_FAIL_SIGN_H", "Cancel"},    {"IMAGE_FAIL_SIGN_DISABLED", "Cancel"},
    {"IMAGE_MM_OK_SIGN", "OK"},       {"IMAGE_MM_OK_SIGN_H", "OK"},       {"IMAGE_MM_OK_SIGN_O", "OK"},
    {"IMAGE_MM_FAIL_SIGN", "Cancel"}, {"IMAGE_MM_FAIL_SIGN_H", "Cancel"}, {"IMAGE_MM_FAIL_SIGN_O", "Cancel"},
    {"IMAGE_GUI_IGM_EXIT", "Exit"},   {"IMAGE_GUI_IGM_EXIT_O", "Exit"},   {"IMAGE_GUI_IGM_EXIT_P", "Exit"},
};
} // namespace

std::vector<std::pair<std::string, std::string>> MenuPropertyFiles()
{
    return {
        {"SceneMainMenu.xml", MainMenuScene()},
        {"SceneOptions.xml", OptionsScene()},
        {"ProfilesWidget.xml", ProfilesScene()},
        {"localized\\MainMenu.xml",
         Strings({{"COMMON_CREATE_PROFILE", "Enter your name"},
                  {"PROFILE_UNREADABLE", "This player's profile is damaged and could not be read. "
                                         "Its file was kept as:"}})},
        {"localized\\Cutscenes.xml", Strings({{"CUTSCENE_SKIP", "Skip"}})},
        {"Cutscenes\\Credits.xml", CreditsCutscene()},
        {"localized\\CritMoments.xml", Strings({{"CRIT_MOMENT_SAMPLE", "A critical moment"}})},
    };
}

bool MenuSignWords(const std::string& name, std::string& words)
{
    for (const SignWords& sign : kSignWords)
        if (name == sign.picture)
        {
            words = sign.words;
            return true;
        }
    return false;
}

bool MenuPictureSize(const std::string& name, int& width, int& height)
{
    for (const SizedPicture& picture : kMenuPictures)
        if (name == picture.name)
        {
            width = picture.width;
            height = picture.height;
            return true;
        }
    return false;
}

ImageLib::ImagePtr MenuPicture(const std::string& name)
{
    if (name != "IMAGE_MM_PROFILES_LIST")
        return nullptr;
    ImageLib::ImagePtr panel = KindPicture(KindOfPicture(name, kListWidth, kListHeight), name, kListWidth, kListHeight);
    std::uint32_t* bits = panel->GetBits();
    const int left = (kListWidth - kRowWidth) / 2;
    for (int row = 0; row < kRowCount; ++row)
    {
        const int top = kFirstRowY + row * kRowStep - kRowHeight / 2 - (kListY - kListHeight / 2);
        for (int y = top; y < top + kRowHeight; ++y)
            for (int x = left; x < left + kRowWidth; ++x)
            {
                const bool edge = y == top || y == top + kRowHeight - 1 || x == left || x == left + kRowWidth - 1;
                if (edge && y >= 0 && y < kListHeight)
                    bits[y * kListWidth + x] = 0xFFC8C8D8u;
            }
    }
    return panel;
}
