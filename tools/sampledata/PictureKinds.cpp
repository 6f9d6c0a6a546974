#include "PictureKinds.h"

#include <string_view>

namespace
{

bool Has(std::string_view id, std::string_view part)
{
    return id.find(part) != std::string_view::npos;
}

bool EndsWith(std::string_view id, std::string_view end)
{
    return id.size() >= end.size() && id.substr(id.size() - end.size()) == end;
}

bool HasAny(std::string_view id, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts)
        if (Has(id, part))
            return true;
    return false;
}

// The pictures of the screens without the HUD along the bottom (main menu, title, trophy room,
// notebook).
bool MenuScreen(std::string_view id)
{
    return id.rfind("IMAGE_MM_", 0) == 0 || id.rfind("IMAGE_TROP_", 0) == 0 ||
           id.rfind("IMAGE_LOAD_SCR_", 0) == 0 || id.rfind("IMAGE_NOTE_", 0) == 0;
}

// The button pictures several buttons share: the scenes write what each of them does.
constexpr std::string_view kSharedFaces[] = {
    "IMAGE_MM_BUTTON",        "IMAGE_MM_BUTTON_G",        "IMAGE_MM_BUTTON_O",
    "IMAGE_MM_PLAYER_BUTT",   "IMAGE_MM_PLAYER_BUTT_H",   "IMAGE_MM_PLAYER_BUTT_O",
    "IMAGE_MM_PROFILES_BUTT", "IMAGE_MM_PROFILES_BUTT_H", "IMAGE_MM_PROFILES_BUTT_O",
    "IMAGE_TROP_CVBUTT",      "IMAGE_TROP_CVBUTT_H",      "IMAGE_TROP_CVBUTT_O",
    "IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP",
    "IMAGE_MM_NEWGAME",
    // The answers of the questions (yes and no; the profile chooser's OK and cancel), the name
    // entry's OK and cancel signs in their three looks and the exit of the in-game menu and of the
    // options: their names tell a player nothing, the words of what they do are written on them
    // (MenuSignWords).
    "IMAGE_MM_OK_SIGN",       "IMAGE_MM_OK_SIGN_H",       "IMAGE_MM_OK_SIGN_O",
    "IMAGE_MM_FAIL_SIGN",     "IMAGE_MM_FAIL_SIGN_H",     "IMAGE_MM_FAIL_SIGN_O",
    "IMAGE_OK_SIGN",          "IMAGE_OK_SIGN_H",          "IMAGE_OK_SIGN_DISABLED",
    "IMAGE_FAIL_SIGN",        "IMAGE_FAIL_SIGN_H",        "IMAGE_FAIL_SIGN_DISABLED",
    "IMAGE_GUI_IGM_EXIT",     "IMAGE_GUI_IGM_EXIT_O",     "IMAGE_GUI_IGM_EXIT_P"};

// The pictures the game shows as the mouse pointer, each drawn centred on it.
constexpr std::string_view kPointerPictures[] = {"IMAGE_GAME_CURSOR", "IMAGE_GAME_LEGS_CURSOR",
                                                 "IMAGE_GAME_MAGNIFY_CURSOR", "IMAGE_HAND_CURSOR",
                                                 "IMAGE_DRAGGING_CURSOR"};

} // namespace

bool IsPointerPicture(const std::string& id)
{
    for (std::string_view pointer : kPointerPictures)
        if (id == pointer)
            return true;
    return false;
}

PictureKind KindOfPicture(const std::string& id, int width, int height)
{
    const std::string_view name = id;
    if (IsPointerPicture(id))
        return PictureKind::Cursor;
    // The arrow the tutorials and hints point with: a tip, and its name turning with it.
    if (name == "IMAGE_ARROW")
        return PictureKind::Pointer;
    // The trap's move arrows lie on the board's cells one around the character, turned the way
    // each move goes; the glow its arrow buttons light over them.
    if (name == "IMAGE_MINIGAME_TRAP_ARROW")
        return PictureKind::BoardArrow;
    if (name == "IMAGE_MINIGAME_TRAP_ARROW_GLOW")
        return PictureKind::Glow;
    // Drawn turned (wheels, the shadow that swings with the light, a block laid upright, the
    // kidnapper's waving hand, the trap's fire figure facing the way it shoots, the trap's bolts
    // and crystal beams laid along a post or a barrier) or moving across the screen's edges (the
    // sky, the glow worm, the bat), and location K's small heads, which turn towards the target: no
    // name.
    if (name == "IMAGE_ROTATE_WHEEL" || name == "IMAGE_WHEELS2D_WHEEL" ||
        name == "IMAGE_MINIGAME_TRAP_STATUE_4" || name.rfind("IMAGE_MINIGAME_TRAP_BOLT", 0) == 0 ||
        name == "IMAGE_LIGHTNING" ||
        name == "IMAGE_MD1_SHADOW" || name == "IMAGE_MD1_SUN1" || name == "IMAGE_CAMP_SKY" || name == "IMAGE_NETOPEREK" ||
        name == "IMAGE_MINIGAME_SLIDERS_BLOCK_2" || name == "IMAGE_MK2_KIDNAPPER_HAND" ||
        name == "IMAGE_MK2_HEADS_B" || name == "IMAGE_MK3_HEADS_B" ||
        (name.rfind("IMAGE_MD1_WHEEL", 0) == 0 && !Has(name, "GLOW")))
        return PictureKind::Moving;
    if (EndsWith(name, "_PIXEL"))
        return PictureKind::Fill;
    // The loading bar, the trophies' progress bars and the minigame bar's time bar fill their
    // frames (whose names they would cover as they grow); the trophies' frames lie under the texts
    // the list writes above them.
    if (name == "IMAGE_LOAD_SCR_LOAD_BAR" || name == "IMAGE_TROP_BAR" || name == "IMAGE_TIME_PROGRESSBAR_FG")
        return PictureKind::Progress;
    // The plates the fish of the two-matching game lie on (on the board and in the slots): the
    // fish's own name shows over them.
    if (name == "IMAGE_TROP_BAR_BKG" || name == "IMAGE_MINIGAME_TWOMATCHING_SUPPORT" ||
        name == "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT")
        return PictureKind::Backdrop;
    // Glows, the pictures that light up or change a button's look over it, the flashes that
    // light location F's masks, the colours that light J's completed statues, the aura round
    // E's opened gates and the memo board's verdict flashes (whose ids spell "HEIGHLIGHT").
    if (HasAny(name, {"GLOW", "HIGHTLIGHT", "HEIGHLIGHT", "COMPASS_LOAD", "GUI_NOTE_OPEN", "GUI_NOTE_CLOSE", "HINT_BACKGROUND",
                      "MF_FLASH_ANIM", "MJ_STAT_COLOR", "E_1_DOOR_AURA"}))
        return PictureKind::Glow;
    // The frames messages are written on.
    if (name == "IMAGE_HINT_FRAME" || name == "IMAGE_HINT_FRAME2" || name == "IMAGE_GUI_MAJOR_HINT_FRAME" ||
        name == "IMAGE_GUI_POINTING_FRAME" || name == "IMAGE_GUI_QUESTION_MARK_FRAME")
        return PictureKind::Backdrop;
    for (std::string_view face : kSharedFaces)
        if (name == face)
            return PictureKind::ButtonFace;
    // The notebook's bookmarks, whose texts the notebook writes on them, and the thumb of the
    // volume sliders, on which each slider writes its value.
    if (name.rfind("IMAGE_NOTE_BOOKMARK_", 0) == 0 || name == "IMAGE_MM_SLIDER_THUMB")
        return PictureKind::ButtonFace;
    // The volume sliders' track: its thumb travels along it and the options write its name beside
    // it; the track is cut in three and its middle tiled, which would cut a name up.
    if (name == "IMAGE_MM_SLIDERS_BCKG")
        return PictureKind::Backdrop;
    // (An arrowhead is a thing the camp's search finds, no arrow.)
    if ((HasAny(name, {"ARROW", "MINIGAME_POINTER", "_EXIT_SIGN"}) && !Has(name, "ARROWHEAD")) ||
        name == "IMAGE_CAMP_MEW" || name == "IMAGE_CAMP_JUNGLE")
        return PictureKind::Exit;
    if (EndsWith(name, "_ICO") || EndsWith(name, "_ICON") || EndsWith(name, "_LAY") ||
        HasAny(name, {"CHEST_KEY", "SHED_KEY", "MACHETE"}))
        return PictureKind::Item;
    // The labyrinth's rock lies over the field with the corridors cut out of it: its name goes in
    // its top left corner, above the field, not across the corridors.
    if (name == "IMAGE_LAB_ROCK")
        return PictureKind::Panel;
    // The hidden-object bar is a frame round the list written in it: no name.
    if (name == "IMAGE_GUI_BACKGROUND1")
        return PictureKind::Backdrop;
    if (name == "IMAGE_GUI_STUFFS")
        return PictureKind::InventoryBar;
    if (name == "IMAGE_GUI_BACKGROUND2" || name == "IMAGE_GUI_BACKGROUND3")
        return PictureKind::HudBar;
    if (Has(name, "BACKGROUND") || HasAny(name, {"_BKG", "BCKG"}))
        return width < 1024 || height < 600 ? PictureKind::Panel
               : MenuScreen(name)           ? PictureKind::MenuBackground
                                            : PictureKind::Background;
    // A trophy row's signs of a trophy won and not yet say how it stands; no button.
    if (name == "IMAGE_TROP_OK_SIGN" || name == "IMAGE_TROP_FAIL_SIGN")
        return PictureKind::Scenery;
    // The HUD's compass is the hint button; the notebook's map icons open their chapters.
    // The pipes' reset area is a button of the board.
    if (name == "IMAGE_GUI_COMPASS" || name.rfind("IMAGE_NOTE_ICON_", 0) == 0 || name == "IMAGE_ROTATE_TOP")
        return PictureKind::Button;
    if (HasAny(name, {"BUTT", "_SIGN", "CHECKBOX", "SLIDER_THUMB", "LIST_SLID", "_MENU_B", "IGM_CONTINUE",
                      "IGM_EXIT", "IGM_SETTINGS", "MINIGAME_END_B", "CUTSCENE_SKIP", "CHANGE_PRF",
                      "MM_NEWGAME", "MM_CONTINUE", "MM_EXIT", "MM_TROPHIES", "MM_CREDITS", "MM_OPTIONS"}) ||
        name == "IMAGE_GUI_QUESTION" || name == "IMAGE_GUI_QUESTION_H" || name == "IMAGE_GUI_NOTE" ||
        name == "IMAGE_GUI_NOTE_H" || name == "IMAGE_GUI_HAT" || name == "IMAGE_GUI_HAT_H")
        return PictureKind::Button;
    if (width >= 1024 && height >= 600)
        return MenuScreen(name) ? PictureKind::MenuBackground : PictureKind::Background;
    // The notebook's chapter regions hold their locations' icons below their names.
    if (HasAny(name, {"FRAME", "SQUARE", "PROFILES_LIST", "GUI_STUFFS", "TROP_BAR"}) ||
        name == "IMAGE_MM_MENU" || name.rfind("IMAGE_NOTE_MAP_", 0) == 0)
        return PictureKind::Panel;
    return PictureKind::Scenery;
}
