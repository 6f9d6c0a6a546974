#include "MenuData.h"

namespace
{
std::string Label(const std::string& name)
{
    return "<text name=\"label\" sText=\"" + name + "\" sFont=\"FONT_DEFAULT\" transy=\"-20\"/>";
}

// A clip at (x, y) with the picture, labelled with its name, holding the inner elements.
std::string Clip(const std::string& name, int x, int y, const std::string& image,
                 const std::string& inner = "", bool visible = true)
{
    std::string xml = "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                      std::to_string(y) + "\"" + (visible ? "" : " visible=\"0\"") + ">";
    if (!image.empty())
        xml += "<Image name=\"picture\" Path=\"" + image + "\"/>";
    return xml + Label(name) + inner + "</clip>\n";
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

std::string MainMenuScene()
{
    const std::string glow = "<InfFader name=\"menu_glow\" Path=\"IMAGE_MM_MENU_GLOW\"/>"
                             "<InfFader name=\"button1_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\" transy=\"-60\"/>"
                             "<InfFader name=\"button2_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\"/>"
                             "<InfFader name=\"button3_glow\" Path=\"IMAGE_MM_BUTTON_GLOW\" transy=\"60\"/>";
    const std::string menu = Clip("NewGameImg", 0, -60, "IMAGE_MM_NEWGAME") + Clip("button1", 0, -60, "") +
                             Clip("button2", 0, 0, "") + Clip("button3", 0, 60, "") + glow;
    const std::string frame = "<Image name=\"picture\" Path=\"IMAGE_MM_PLAYER_NAME_FRAME\"/>"
                              "<text name=\"nameShadow\" sText=\"Player\" sFont=\"FONT_PLAYER_NAME_FRAME\" "
                              "transx=\"1\" transy=\"1\" "
                              "color=\"FF000000\"/>"
                              "<text name=\"name\" sText=\"Player\" sFont=\"FONT_PLAYER_NAME_FRAME\"/>" +
                              Clip("Button", 90, 0, "");
    // The background covers the whole frame: the menu draws only its scene, so a part that no
    // picture covers keeps whatever was drawn there before (sliding bars, closed dialogs).
    std::string root = Clip("Background", 512, 384, "IMAGE_MM_TREES_BKG");
    root += Clip("Frame1", 60, 384, "IMAGE_MM_FRAME");
    root += Clip("Frame2", 512, 40, "IMAGE_MM_FRAME");
    root += Clip("Frame3", 960, 384, "IMAGE_MM_FRAME");
    root += Clip("Menu", 760, 330, "IMAGE_MM_MENU", menu);
    root += Clip("Bar", 512, 700, "", Clip("button4", -120, 0, "") + Clip("button5", 120, 0, ""));
    root += Clip("PlayerNameFrame", 200, 80, "", frame, false);
    for (const char* name : {"Square", "Profile"})
        root += Clip(name, 512, 400, name == std::string("Square") ? "IMAGE_MM_SQUARE" : "IMAGE_MM_PROFILE");
    root += Clip("OKButt", 740, 430, "IMAGE_OK_SIGN");
    root += Clip("FailButt", 300, 430, "IMAGE_FAIL_SIGN");
    root += Clip("OK_DISABLED", 740, 430, "IMAGE_OK_SIGN_DISABLED");
    root += Clip("FAIL_DISABLED", 300, 430, "IMAGE_FAIL_SIGN_DISABLED");
    root += Clip("OKButtH", 740, 430, "");
    root += Clip("FailButtH", 300, 430, "");
    root += Clip("YESNO", 512, 384, "IMAGE_MM_SQUARE",
                 "<text name=\"question\" sText=\"Do you really want to quit?\" sFont=\"FONT_DEFAULT\" "
                 "transy=\"-50\"/>" +
                     Clip("YES_CLIP", -80, 0, "", Clip("YesBtn", 0, 0, "")) +
                     Clip("NO_CLIP", 80, 0, "", Clip("NoBtn", 0, 0, "")),
                 false);
    return Scene("MainMenu", root);
}

std::string OptionsScene()
{
    std::string root = Clip("background", 512, 384, "IMAGE_MM_OPTIONS_BACKGROUND");
    root += Clip("musicVolumeSlider", 512, 300, "");
    root += Clip("soundVolumeSlider", 512, 380, "");
    root += Clip("cursorCheckbox", 600, 460, "");
    root += Clip("fullscreenCheckbox", 600, 520, "");
    root += Clip("FullscreenDisable", 600, 520, "IMAGE_FAIL_SIGN_DISABLED", "", false);
    root += Clip("FullscreenWarning", 512, 600, "IMAGE_HINT_FRAME", "", false);
    root += Clip("exit", 512, 660, "");
    return Scene("Options", root);
}

std::string ProfilesScene()
{
    std::string root = Clip("list", 512, 384, "IMAGE_MM_PROFILES_LIST");
    root += Clip("ProfileButtons", 512, 170, "");
    root += Clip("BUTTONS", 512, 640, "", Clip("New", -90, 0, "") + Clip("Delete", 90, 0, ""));
    root += Clip("Ok", 700, 700, "");
    root += Clip("Exit", 320, 700, "");
    root += Clip("YESNO", 512, 384, "IMAGE_MM_SQUARE", "", false);
    return Scene("Profiles", root);
}
} // namespace

std::vector<std::pair<std::string, std::string>> MenuPropertyFiles()
{
    return {
        {"SceneMainMenu.xml", MainMenuScene()},
        {"SceneOptions.xml", OptionsScene()},
        {"ProfilesWidget.xml", ProfilesScene()},
        {"localized\\MainMenu.xml", Strings({{"COMMON_CREATE_PROFILE", "Enter your name"}})},
        {"localized\\Cutscenes.xml", Strings({{"CUTSCENE_SKIP", "Skip"}})},
        {"Cutscenes\\Credits.xml",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Credits\">\n  <frame time=\"4\">\n"
         "    <text sText=\"Credits\" positionX=\"512\" positionY=\"384\"/>\n  </frame>\n</cutscene>\n"},
        {"localized\\CritMoments.xml", Strings({{"CRIT_MOMENT_SAMPLE", "A critical moment"}})},
    };
}
