#include "ThingPictureWords.h"

#include "SceneXml.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

constexpr TextWords kWords[] = {
    // The main menu's buttons of their own (the shared ones carry the words the scene writes) and
    // the options' check boxes.
    {"IMAGE_MM_OPTIONS", "Options"},
    {"IMAGE_MM_EXIT", "Quit"},
    {"IMAGE_MM_TROPHIES", "Trophies"},
    {"IMAGE_MM_CREDITS", "Credits"},
    {"IMAGE_MM_CHANGE_PRF", "Change player"},
    {"IMAGE_MM_CHANGE_PRF_OVER", "Change player"},
    {"IMAGE_MM_CHANGE_PRF_ON", "Change player"},
    // The options' check boxes, ticked and not.
    {"IMAGE_MM_CHECKBOX_ON", "On"},
    {"IMAGE_MM_CHECKBOX_OFF", "Off"},
    // The HUD's menu, notebook and hint buttons.
    {"IMAGE_GUI_MENU_B", "Menu"},
    {"IMAGE_GUI_MENU_B_ON", "Menu"},
    {"IMAGE_GUI_MENU_B_PRESS", "Menu"},
    {"IMAGE_GUI_NOTE", "Notebook"},
    {"IMAGE_GUI_NOTE_H", "Notebook"},
    {"IMAGE_GUI_COMPASS", "Compass"},
    // The notebook's page arrows, which share their picture.
    {"IMAGE_NOTE_ARROW", "Turn page"},
    // The trophy room: a row's signs of a trophy won and not yet, its list's thumb and arrow.
    {"IMAGE_TROP_OK_SIGN", "Won"},
    {"IMAGE_TROP_FAIL_SIGN", "Not yet"},
    {"IMAGE_TROP_LIST_SLID", "Slide"},
    {"IMAGE_TROP_LIST_ARROW_H", "Arrow"},
    // The in-game menu's buttons, in each of their looks.
    {"IMAGE_GUI_IGM_CONTINUE", "Continue"},
    {"IMAGE_GUI_IGM_CONTINUE_O", "Continue"},
    {"IMAGE_GUI_IGM_CONTINUE_P", "Continue"},
    {"IMAGE_GUI_IGM_SETTINGS", "Options"},
    {"IMAGE_GUI_IGM_SETTINGS_O", "Options"},
    {"IMAGE_GUI_IGM_SETTINGS_P", "Options"},
    // The minigames' pieces: the sliding blocks' arrows, the pipes' cells, their reset area and
    // the spout the oil comes from.
    {"IMAGE_MINIGAME_SLIDERS_ARROW", "Arrow"},
    {"IMAGE_MINIGAME_SLIDERS_ARROW2", "Arrow"},
    {"IMAGE_ROTATE_BASE", "Pipe cell"},
    {"IMAGE_ROTATE_TOP", "Reset pipes"},
    {"IMAGE_ROTATE_SPOUT", "Spout"},
    // The temple entrance: the gate's stone over its door, the lock of blocks, the snake's eyes,
    // the statue, the wall, the trunk, what the stones and the trunk show once used, the signs.
    {"IMAGE_SCENE_ENTERANCE_GATE", "Gate stone"},
    {"IMAGE_SCENE_ENTERANCE_SLIDERS", "Lock of blocks"},
    {"IMAGE_ENTERANCE_SNAKE_1_EYES_ON", "Snake's eyes"},
    {"IMAGE_ENTERANCE_SNAKE_2_EYES_ON", "Snake's eyes"},
    {"IMAGE_ENTERANCE_STATUE", "Small statue"},
    {"IMAGE_ENTERANCE_TEMPLE_HOLE", "Hole in wall"},
    {"IMAGE_ENTERANCE_TREETRUNK_1", "Hollow trunk"},
    {"IMAGE_ENTERANCE_TREETRUNK_2", "Trunk split open"},
    {"IMAGE_ENTERANCE_TOOTH_SNAKE", "Tooth in jaw"},
    {"IMAGE_ENTERANCE_SCALE_SNAKE", "Scale in place"},
    {"IMAGE_ENTERANCE_SIGN_POLE_1", "Sign 1"},
    {"IMAGE_ENTERANCE_SIGN_POLE_2", "Sign 2"},
    {"IMAGE_ENTERANCE_SIGN_POLE_3", "Sign 3"},
    {"IMAGE_ENTERANCE_SIGN_POLE_4", "Sign 4"},
    // What the children's trace shows once found.
    {"IMAGE_SCENE_ENTERANCE_CHILDREN_TRACE", "Footprints"},
    // The camp's machete, which the memo board gives too, the pointer of the path to the entrance
    // and the bushes on that path.
    {"IMAGE_CAMP_MACHETE", "Machete"},
    {"IMAGE_CAMP_MEW", "Go"},
    {"IMAGE_CAMP_JUNGLE", "Bushes"},
    // D: the hall's grille over its gate, the masks' eyes.
    {"IMAGE_MD1_GRILLE", "Grille"},
    {"IMAGE_MD2_BLACK_EYE", "Black eye"},
    {"IMAGE_MD2_RED_EYE", "Red eye"},
    // F: the gate's doors.
    {"IMAGE_MF_DOORS", "Gate doors"},
    // G: the riddle on its door, the stones closing the slots, the raft afloat.
    {"IMAGE_DUNGEON_RIDDLE", "Riddle"},
    {"IMAGE_SCENE_MG_HOLE_CLOSER", "Slot stone"},
    {"IMAGE_DUNGEON_RAFT_WATER", "Raft afloat"},
    // H: the statues on their pedestals, the rocks of the stairs, the keys in the gate, its masks.
    {"IMAGE_CAVES_1_STATUE1", "Statue 1"},
    {"IMAGE_CAVES_1_STATUE2", "Statue 2"},
    {"IMAGE_CAVES_1_STATUE3", "Statue 3"},
    {"IMAGE_CAVES_1_STATUE4", "Statue 4"},
    {"IMAGE_CAVES_2_ROCKS1", "Stair rocks 1"},
    {"IMAGE_CAVES_2_ROCKS2", "Stair rocks 2"},
    {"IMAGE_CAVES_2_ROCKS3", "Stair rocks 3"},
    {"IMAGE_CAVES_2_ROCKS4", "Stair rocks 4"},
    {"IMAGE_CAVES_3_KEY", "Key"},
    {"IMAGE_CAVES_3_MASKS", "Masks"},
    // I: the broken barrel, the gates, the big rock.
    {"IMAGE_MACRO_I_1_BARREL_CRASH", "Broken barrel"},
    {"IMAGE_MACRO_I_1_GATE1", "Gate 1"},
    {"IMAGE_MACRO_I_1_GATE2", "Gate 2"},
    {"IMAGE_MACRO_I_3_BIG_ROCK", "Big rock"},
    // J: the gate's bars.
    {"IMAGE_MJ_GATE2", "Gate bars"},
    // K: the pylons' crystals, the stones over the secret doors, the lightning sealing the gate.
    {"IMAGE_MK1_CRYS_L", "Left crystal"},
    {"IMAGE_MK1_CRYS_R", "Right crystal"},
    {"IMAGE_MK1_DOORS_L", "Left stone"},
    {"IMAGE_MK1_DOORS_R", "Right stone"},
    {"IMAGE_MK1_LIGHTNING", "Lightning"},
    // L: the second doors, the padlocks, the toolbox open.
    {"IMAGE_ML_DOORS2_CLOSED", "Second doors shut"},
    {"IMAGE_ML_PADLOCK1", "Padlock 1"},
    {"IMAGE_ML_PADLOCK2", "Padlock 2"},
    {"IMAGE_ML_TOOLBOX_OPEN", "Toolbox open"},
};

} // namespace

bool ThingPictureWords(const std::string& name, std::string& label)
{
    return FindWordsOf(kWords, name, label);
}

namespace
{
// The parts of an id that say where a picture belongs or which form of it this is, not what it
// shows: the table's prefixes, the folders of scenes and minigames, the icon and lying forms.
bool SaysNothingOfTheThing(const std::string& part)
{
    static const char* const kParts[] = {"IMAGE", "MACRO", "CAVES", "DUNGEON", "ORDER", "MG", "MINIGAME",
                                         "GUI", "MM", "TROP", "MEMO", "HIDDENMATCHINGELEMENTS", "HO",
                                         "SAMPLE", "CUTSCENE", "CAMP", "ENTERANCE", "SCENE", "ICO", "ICON",
                                         "LAY", "MF", "MJ", "ML", "MK", "MD", "ME"};
    for (const char* known : kParts)
        if (part == known)
            return true;
    // A scene's code: a letter or two with its number ("I", "1", "ME2", "MK1", "G2"); a one-letter
    // form ("H", "O", "P").
    const bool hasDigit = part.find_first_of("0123456789") != std::string::npos;
    return part.size() == 1 || (part.size() <= 3 && hasDigit && !std::isdigit(static_cast<unsigned char>(part[0])));
}
} // namespace

std::string WordsOfId(const std::string& name)
{
    std::vector<std::string> kept;
    std::string last;
    std::size_t start = 0;
    while (start <= name.size())
    {
        const std::size_t bar = std::min(name.find('_', start), name.size());
        const std::string part = name.substr(start, bar - start);
        if (!part.empty())
        {
            last = part;
            // A number after a word kept is the thing's own ("STAT_BUTTON_1"); one before is a
            // scene's ("MACRO_I_1_BARREL").
            const bool number = part.find_first_not_of("0123456789") == std::string::npos;
            if (number ? !kept.empty() : !SaysNothingOfTheThing(part))
                kept.push_back(part);
        }
        start = bar + 1;
    }
    if (kept.empty() && !last.empty())
        kept.push_back(last);
    std::string words;
    for (const std::string& part : kept)
    {
        if (!words.empty())
            words += ' ';
        for (std::size_t i = 0; i < part.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(part[i]);
            // A number stands apart from the word it ends ("STAL1": "stal 1").
            if (i > 0 && std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(part[i - 1])))
                words += ' ';
            words += char(std::tolower(c));
        }
    }
    if (!words.empty())
        words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}
