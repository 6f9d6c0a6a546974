#include "JData.h"

#include "HoSceneData.h"
#include "SceneXml.h"

#include <iterator>

namespace
{
// One clickable area under "_root" of the hall: where it is, its description record, the text a
// click on it shows (none: empty) and whether it is a way out (drawn red).
struct Area
{
    std::string name;
    int x;
    int y;
    int width;
    int height;
    const char* hint;
    bool exit;
};

// The reliefs along the top beside the gate, the third under it, the trace on the right. Each
// relief says what it shows at every click: the first click's note replaces its words, and the
// later clicks give no note.
const Area kFixedAreas[] = {
    {"J1Relief1", 250, 110, 120, 60, "A relief of hunters with spears and bows.", false},
    {"J1Relief2", 774, 110, 120, 60, "A relief of women carrying jars and baskets.", false},
    {"J1Relief3", 512, 265, 160, 40, "A relief of a king wearing his crown.", false},
    {"J1Gate", 512, 150, 160, 140, "A barred gate.", true},
    {"J1Trace", 930, 215, 110, 50, "Something on the ground.", false},
};

// The twelve statues in two rows of six under the gate, clear of the pieces and the HUD.
constexpr int kStatueWidth = 120;
constexpr int kStatueHeight = 90;
Area Statue(int number)
{
    const int column = (number - 1) % 6;
    const int row = (number - 1) / 6;
    return {"J1Statute" + std::to_string(number), 112 + 160 * column, 340 + 130 * row, kStatueWidth, kStatueHeight,
            "A stone statue.", false};
}

// Which statue (number) each piece fits, and where on it the fitted piece shows.
struct PieceEnd
{
    int piece;
    int statue;
    int dx;
};
const PieceEnd kPieceEnds[] = {{1, 1, -30}, {10, 1, 30}, {3, 2, -30}, {8, 2, 30}, {2, 3, -30},
                               {4, 3, 30},  {5, 4, 0},   {6, 5, 0},   {7, 6, 0},   {9, 7, 0}};
constexpr int kPieceEndWidth = 52;
constexpr int kPieceEndHeight = 30;
// A fitted piece shows in the statue's bottom band, below the statue's name across its middle.
constexpr int kPieceEndDrop = 28;
// The statues' glows, by statue index 0 to 6: the group's pictures are numbered 1 to 4 and 7 to 9.
const char* const kStatueGlows[] = {"IMAGE_MJ_STAT_COLOR_1", "IMAGE_MJ_STAT_COLOR_2", "IMAGE_MJ_STAT_COLOR_3",
                                    "IMAGE_MJ_STAT_COLOR_4", "IMAGE_MJ_STAT_COLOR_7", "IMAGE_MJ_STAT_COLOR_8",
                                    "IMAGE_MJ_STAT_COLOR_9"};

// The pieces lie in a row along the bottom, clear of the HUD's compass on the right; each
// picture fits an inventory cell (60 pixels).
constexpr int kPieceCount = 10;
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 40;
int PieceX(int piece)
{
    return 130 + 84 * (piece - 1);
}
constexpr int kPieceY = 580;
// What each piece is, by its number: the statues' texts name them (kPieceEnds says which fits where).
const char* const kPieceNames[kPieceCount] = {"Spear", "Bow", "Jar", "Arrows", "Mask",
                                              "Bird", "Crown", "Basket", "Net", "Shield"};

// A piece's words: what it is, and that a statue's hand holds it.
std::string PieceWords(int piece)
{
    std::string name;
    for (const char c : std::string(kPieceNames[piece - 1]))
        name += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return "A stone " + name + ", made for a statue's hand.";
}

// The gate: its closed bars along its foot, and its glow over it once the pieces are in.
constexpr int kGateBarsHeight = 30;

// The search behind the gate: six things to find.
const std::vector<HoSceneElement> kElements = {
    {"Bone", "Bone", "IMAGE_MJHO_BONE", 180, 220},       {"Bowl", "Bowl", "IMAGE_MJHO_BOWL", 760, 260},
    {"Butterfly", "Butterfly", "IMAGE_MJHO_BUTTERFLY", 600, 120}, {"Diadem", "Diadem", "IMAGE_MJHO_DIADEM", 320, 480},
    {"Fish", "Fish", "IMAGE_MJHO_FISH", 860, 520},       {"Sword", "Sword", "IMAGE_MJHO_SWORD", 480, 360}};

std::string Num(int value)
{
    return std::to_string(value);
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_J_" + object;
}

// A piece fitted to its statue, its name on it.
std::string FittedPieceId(int piece)
{
    return "IMAGE_SAMPLE_J_FITTED_" + Num(piece);
}

// A picture that waits, dark, until a handler restarts it: then it fades in and stays.
std::string Glow(const std::string& name, int x, int y, const std::string& id)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"1\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"1\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\" fWaitTimeHigh=\"1000000\" fMinFade=\"0\" fMaxFade=\"1\"/>\n";
}

std::vector<Area> Areas()
{
    std::vector<Area> areas(std::begin(kFixedAreas), std::end(kFixedAreas));
    for (int n = 1; n <= 12; ++n)
        areas.push_back(Statue(n));
    return areas;
}

// What a player reads at each statue, by its number.
const TextWords kObservations[] = {
    {"Observation1", "A warrior, his hands empty: a spear and a shield would fit them."},
    {"Observation2", "A woman, her hands empty: a jar and a basket would fit them."},
    {"Observation3", "A hunter, his hands empty: a bow and arrows would fit them."},
    {"Observation4", "A priest, his hands raised: a mask would fit them."},
    {"Observation5", "A child, a hand held out: a bird would fit it."},
    {"Observation6", "A king on a throne, bareheaded: a crown would fit him."},
    {"Observation7", "A fisher, his hands empty: a net would fit them."},
    {"Observation8", "A dancer."},
    {"Observation9", "A farmer with a hoe."},
    {"Observation10", "An old man with a staff."},
    {"Observation11", "A drummer."},
    {"Observation12", "A jaguar."},
};

std::string SceneJ1()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + ScenePicture("IMAGE_SAMPLE_J_POINTER") +
                   "</clip>\n";

    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MJ_BACKGROUND"));
    for (const Area& area : Areas())
        root += SceneClip(area.name, area.x, area.y, ScenePicture(ObjectPictureId(area.name)));
    // The gate's bars, which go when the search is done, and its glow, which the tenth piece
    // lights and which slides up with the open gate.
    const Area& gate = kFixedAreas[3];
    root += "    <ImageEx name=\"Gate2\" Path=\"IMAGE_MJ_GATE2\" transx=\"" + Num(gate.x) + "\" transy=\"" +
            Num(gate.y + (gate.height - kGateBarsHeight) / 2) + "\" visible=\"1\"/>\n";
    root += Glow("Gate1", gate.x, gate.y, "IMAGE_MJ_GATE1");
    for (int index = 0; index < 7; ++index)
    {
        const Area statue = Statue(index + 1);
        root += Glow("Color" + Num(index), statue.x, statue.y, kStatueGlows[index]);
    }
    // Each hand that takes a piece shows that it is empty until its piece fades in over it,
    // showing the piece's name.
    for (const PieceEnd& end : kPieceEnds)
    {
        const Area statue = Statue(end.statue);
        root += "    <ImageEx name=\"EmptyHand" + Num(end.piece) + "\" Path=\"IMAGE_SAMPLE_J_EMPTY_HAND\" transx=\"" +
                Num(statue.x + end.dx) + "\" transy=\"" + Num(statue.y + kPieceEndDrop) + "\" visible=\"1\"/>\n";
        root += Glow("PieceEnd" + Num(end.piece), statue.x + end.dx, statue.y + kPieceEndDrop,
                     FittedPieceId(end.piece));
    }
    const Area& trace = kFixedAreas[4];
    root += Glow("ChildrenTraceImg", trace.x, trace.y, "IMAGE_SAMPLE_J_TRACE_IMG");
    // Where the pieces lie before they are picked up (each item's clip is named after it), and
    // the minigame pointer's place on the gate.
    for (int piece = 1; piece <= kPieceCount; ++piece)
        root += SceneClip("Piece" + Num(piece), PieceX(piece), kPieceY);
    root += SceneClip("Mini1", gate.x, gate.y);
    // The items a player brings in or gets here: each needs a root clip.
    root += CarriedItemClips(root, {"Machete"});
    // The item in the hand over everything, the HUD and the inventory too.
    root += "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
            "    <clip name=\"Picked\"/>\n";

    std::string variables;
    for (const Area& area : Areas())
    {
        variables += "    <struct name=\"" + area.name + "Def\" Width=\"" + Num(area.width) + "\" Height=\"" +
                     Num(area.height) + "\"";
        if (area.hint[0] != '\0')
            variables += " Hint=\"" + std::string(area.hint) + "\"";
        variables += "/>\n";
    }
    for (int piece = 1; piece <= kPieceCount; ++piece)
        variables += SceneItemRecord("Piece" + Num(piece) + "Def", ObjectPictureId("PIECE" + Num(piece)),
                                     PieceWords(piece));
    variables += SceneItemRecord("MacheteDef", ObjectPictureId("MACHETE"), kMacheteWords);
    variables += SceneTexts({{"LocationStartHint", "A hall of statues under a barred gate."},
                             kCantUseWords,
                             {"MacheteStatuteWarning", "The machete does nothing to the statue."},
                             {"MacheteGateWarning", "The machete will not open the gate."},
                             {"Trace1Hint", "Small footprints by the gate."}});
    variables += SceneTexts(kObservations);

    return SceneFileXml("SceneJ1", library, root, variables);
}

std::string Strings()
{
    return StringTableXml(
        {{"J1_RELIEFS_HINT1", "The statues, each with its piece."},
         {"J1_OBS_NOTE_RELIEFS", "The reliefs in the hall of statues show where each piece belongs."},
         {"J_NOTE_TRACE_1", "Small footprints in the hall of statues lead to the gate."},
         {"J1_OBS_NOTE_1", "A warrior and a hunter stand side by side in the hall of statues."},
         {"J1_OBS_NOTE_2", "A woman with a jar faces the gate."},
         {"J1_OBS_NOTE_3", "A priest raises his hands toward the mosaic."},
         {"J1_OBS_NOTE_4", "A child with a bird looks at the king."},
         {"J1_OBS_NOTE_5", "A fisher and a farmer share one pedestal."},
         {"J1_OBS_NOTE_6", "An old man leans on his staff by the drummer."}});
}

// Shown when the tenth piece is in: the mosaic of the statues.
std::string CriticalScene()
{
    return CriticalSceneXml("CryticMomentsJ", "Mosaic", "CRIT_MOM_MOSAIC");
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationJPropertyFiles()
{
    return {{"SceneJ1.xml", SceneJ1()},
            {"SceneJ_HO.xml", HoSceneXml("SceneJ_HO", "IMAGE_MJHO_BACKGROUND", kElements)},
            {"localized\\J1.xml", Strings()},
            {"CryticMoments\\J.xml", CriticalScene()}};
}

bool LocationJPictureSize(const std::string& name, int& width, int& height)
{
    struct FixedSize
    {
        const char* name;
        int width;
        int height;
    };
    const FixedSize kFixedSizes[] = {{"IMAGE_MJ_BACKGROUND", 1024, 768},
                                     {"IMAGE_MJHO_BACKGROUND", 1024, 768},
                                     {"IMAGE_MJ_GATE1", kFixedAreas[3].width, kFixedAreas[3].height},
                                     {"IMAGE_MJ_GATE2", kFixedAreas[3].width, kGateBarsHeight},
                                     {"CRIT_MOM_MOSAIC", 600, 400}};
    for (const FixedSize& fixed : kFixedSizes)
        if (name == fixed.name)
        {
            width = fixed.width;
            height = fixed.height;
            return true;
        }
    if (name.rfind("IMAGE_MJ_STAT_COLOR_", 0) == 0)
    {
        width = kStatueWidth;
        height = kStatueHeight;
        return true;
    }
    if (name.rfind("IMAGE_MJ_PIECE_END_", 0) == 0)
    {
        width = kPieceEndWidth;
        height = kPieceEndHeight;
        return true;
    }
    return false;
}

bool LocationJPictureKind(const std::string& name, PictureKind& kind)
{
    if (!IsHoElementPicture(kElements, name))
        return false;
    kind = PictureKind::Object;
    return true;
}

bool LocationJPictureLabel(const std::string& name, std::string& label)
{
    return HoElementPictureLabel(kElements, name, label);
}

std::vector<LocationObjectPicture> LocationJPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const Area& area : Areas())
        pictures.push_back({ObjectPictureId(area.name), area.name, area.width, area.height,
                            area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    const Area& trace = kFixedAreas[4];
    pictures.push_back({"IMAGE_SAMPLE_J_TRACE_IMG", "Trace", trace.width, trace.height, LocationObjectPicture::Thing});
    pictures.push_back({"IMAGE_SAMPLE_J_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    // The statues' hands: an empty one, and each piece as it shows once fitted.
    pictures.push_back(
        {"IMAGE_SAMPLE_J_EMPTY_HAND", "Empty", kPieceEndWidth, kPieceEndHeight, LocationObjectPicture::Scenery});
    for (int piece = 1; piece <= kPieceCount; ++piece)
        pictures.push_back({FittedPieceId(piece), kPieceNames[piece - 1], kPieceEndWidth, kPieceEndHeight,
                            LocationObjectPicture::Scenery});
    // Each piece shows what it is; the statue it fits says what its hands lack (its click text).
    for (int piece = 1; piece <= kPieceCount; ++piece)
        pictures.push_back({ObjectPictureId("PIECE" + Num(piece)), kPieceNames[piece - 1], kItemWidth, kItemHeight,
                            LocationObjectPicture::Item});
    pictures.push_back({ObjectPictureId("MACHETE"), "Machete", kItemWidth, 28, LocationObjectPicture::Item});
    return pictures;
}
