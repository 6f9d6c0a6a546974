/*
 * Finds a picture's id in a fixed table and copies out the words paired with it.
 */
#include "CriticalMomentLabels.h"

namespace
{
// Both members point at string literals, which last as long as the program, so a row owns nothing.
struct MomentWords
{
    const char* id;
    const char* words;
};

// Each critical moment's picture lights the thing the moment is about.
const MomentWords kMoments[] = {
    {"CRIT_MOM_SHINY_GATE", "Gate shines"},
    {"CRIT_MOM_WHEEL_PERS", "Wheels glow"},
    {"CRIT_MOM_TABLE_E1", "Table glows"},
    {"CRIT_MOM_AXE", "Axe glows"},
    {"CRIT_MOM_KEY_ROUND", "Round key glows"},
    {"CRIT_MOM_ROPE", "Rope glows"},
    {"CRIT_MOM_POSTUMENT", "Pedestals glow"},
    {"CRIT_MOM_RAFT", "Raft glows"},
    {"CRIT_MOM_PLANK", "Plank glows"},
    {"CRIT_MOM_MOSAIC", "Mosaic glows"},
    {"CRIT_MOM_CRYSTAL_LEFT", "Left crystal glows"},
    {"CRIT_MOM_CRYSTAL_RIGHT", "Right crystal glows"},
};
} // namespace

bool CriticalMomentPictureLabel(const std::string& name, std::string& label)
{
    // Whole ids are compared, case included: "CRIT_MOM_AXE" gives "Axe glows", "CRIT_MOM_AXE_2"
    // matches no row.
    for (const MomentWords& moment : kMoments)
        if (name == moment.id)
        {
            label = moment.words;
            return true;
        }
    // On a miss label keeps the caller's value.
    return false;
}
