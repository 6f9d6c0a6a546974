// Generates the sample game data: placeholder pictures, the splash list, a sound, a music
// file, an image font, the resource manifests, the common and trophy string
// tables, the cutscenes with their skip-button scene and their pictures (which
// show their names) and the trophy definitions (left out with --no-trophy-definitions),
// packed into "2dGame/data/Game.pak" and "Properties.pak" under the output
// folder, and the splash list "Splashscreen.xml" beside them. The game pack's
// files are named under "..\\2dGame\\data\\game\\" where it mounts (the
// manifests set that path prefix first); Properties.pak mounts under "properties\\".
//
//   sampledata <output folder> [--no-trophy-definitions]
#include "HoData.h"
#include "HudData.h"
#include "LocationData.h"
#include "MenuData.h"
#include "NotebookData.h"
#include "PictureKinds.h"
#include "PointedPictureNames.h"
#include "PointingPictures.h"
#include "QuestionHintsData.h"
#include "SamplePictures.h"
#include "TrophyRoomData.h"
#include "framework/base/ImageLib.h"
#include "framework/base/PakWriter.h"
#include "game/resources/DataPacks.h"
#include "game/resources/ResourceTables.h"
#include "locations/AData.h"
#include "locations/BData.h"
#include "locations/CriticalMomentLabels.h"
#include "locations/DData.h"
#include "locations/EData.h"
#include "locations/FData.h"
#include "locations/HData.h"
#include "locations/IData.h"
#include "locations/JData.h"
#include "locations/KData.h"
#include "locations/GData.h"
#include "locations/LData.h"
#include "locations/ThingWords.h"
#include "locations/ThingPictureWords.h"
#include "minigames/HiddenMatchingData.h"
#include "minigames/LabyrinthData.h"
#include "minigames/MelodyData.h"
#include "minigames/MemoData.h"
#include "minigames/PipesData.h"
#include "minigames/RiddleData.h"
#include "minigames/SlidersData.h"
#include "minigames/StonesData.h"
#include "minigames/TrapData.h"
#include "minigames/TwoMatchingData.h"
#include "minigames/WheelsData.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Files go into both the pack and a loose copy in the staging folder (the
// image writer writes files; the pack takes their bytes).
class DataSet
{
public:
    explicit DataSet(std::filesystem::path staging) : mStaging(std::move(staging)) {}

    bool AddFile(Plox::PakWriter& pack, const std::string& name, const std::string& bytes)
    {
        std::string error;
        if (!pack.AddFile(name, bytes, kFileTime, error))
        {
            std::fprintf(stderr, "sampledata: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        return true;
    }

    bool AddPicture(Plox::PakWriter& pack, const std::string& name, const ImageLib::Image& image)
    {
        const std::filesystem::path file = mStaging / "picture.png";
        std::filesystem::create_directories(mStaging);
        // Indexed where the picture allows: a quarter of the bytes to inflate when the game
        // loads it, the same pixels.
        if (!ImageLib::WritePNGImage(file.string(), image, ImageLib::PngLayout::kIndexedWhenFewColours))
        {
            std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (const WrittenName* written = FindWrittenName(image))
            mNameList += NameListLine(name, *written);
        ForgetWrittenName(image);
        if (const PictureKind* kind = FindPictureKind(image))
            mKindList += KindListLine(name, *kind);
        ForgetPictureKind(image);
        return AddFile(pack, name, bytes.str());
    }

    // Where each picture shows its name, for the screens check (NameListLine).
    const std::string& GetNameList() const { return mNameList; }
    // What kind of thing each picture shows, for the checks of what takes a click (KindListLine).
    const std::string& GetKindList() const { return mKindList; }

private:
    std::string mNameList;
    std::string mKindList;
    // A fixed time keeps the packs byte-identical from run to run.
    static constexpr std::uint64_t kFileTime = 132000000000000000ull;
    std::filesystem::path mStaging;
};

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV of a decaying square tone.
std::string Tone(int rate, int samples, int period)
{
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, samples * 2, 4);
    for (int i = 0; i < samples; ++i)
    {
        const int amplitude = 8000 * (samples - i) / samples;
        const int value = (i / (period / 2)) % 2 == 0 ? amplitude : -amplitude;
        PutLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return out;
}

// The trophy definitions: the threshold variables at their built-in values, so the file shows the
// format and the game reads it as it would read a tuned one. "TROPHIES_TUBE_TIME" is left out:
// its built-in value is no time limit.
const char* const kTrophyDefinitions[][2] = {{"TROPHIES_ARCH1", "7"},
                                             {"TROPHIES_ARCH2", "14"},
                                             {"TROPHIES_ARCH3", "30"},
                                             {"TROPHIES_TRAP", "2"},
                                             {"TROPHIES_SLIDERS", "3"},
                                             {"TROPHIES_LABIRYNTH_TIME", "120.0"},
                                             {"TROPHIES_LABIRYNTH_COUNT", "2"},
                                             {"TROPHIES_LABIRYNTH_OCCURS", "2"},
                                             {"TROPHIES_TUBE_COUNT", "1"},
                                             {"TROPHIES_TUBE_OCCURS", "3"},
                                             {"TROPHIES_RIDDLE_TIME", "80.0"},
                                             {"TROPHIES_RIDDLE_COUNT", "12"},
                                             {"TROPHIES_RIDDLE_OCCURS", "12"},
                                             {"TROPHIES_SOUNDS", "11"},
                                             {"TROPHIES_CRYS", "3"},
                                             {"TROPHIES_FISH", "8"},
                                             {"TROPHIES_FISH_OCCURS", "16"},
                                             {"TROPHIES_WHEEL_TIME", "300.0"},
                                             {"TROPHIES_WHEEL_COUNT", "1"},
                                             {"TROPHIES_HUNTER1", "60.0"},
                                             {"TROPHIES_HUNTER2_TIME", "300.0"},
                                             {"TROPHIES_HUNTER2_COUNT", "3"},
                                             {"TROPHIES_MAYA1", "10"},
                                             {"TROPHIES_MAYA2", "40"},
                                             {"TROPHIES_EAGLE", "4"},
                                             {"TROPHIES_RUNNER_TIME", "120.0"},
                                             {"TROPHIES_RUNNER_COUNT", "2"},
                                             {"TROPHIES_SPRINTER_TIME", "300.0"},
                                             {"TROPHIES_SPRINTER_COUNT", "5"}};

const char* kSysFace = "DejaVu Sans";
const char* kSound = "sounds\\click";
const char* kPictureFolder = "images\\ids\\";

// The size of a generated picture: the trophy room's icons, bar and signs at the sizes its rows
// are laid out for (rows 150 pixels apart, the icon centred 130 below a row's top, the bar from
// x 279 and the signs at x 650), everything else small but wide enough to show its name.
std::pair<int, int> PictureSize(const std::string& name)
{
    // Within the 128 x 128 area the game keeps for the pointer's picture, its name below the
    // middle and the middle clear for an item held there.
    if (IsPointerPicture(name))
        return {124, 124};
    if (int width = 0, height = 0; NotebookPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; CampPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; EntrancePictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationDPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; SlidersPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; PipesPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; TrapPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; TwoMatchingPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; WheelsPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; RiddlePictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; MelodyPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LabyrinthPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; MemoPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationEPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationFPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationHPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationIPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationJPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationGPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationKPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; LocationLPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; TrophyRoomPictureSize(name, width, height))
        return {width, height};
    if (int width = 0, height = 0; MenuPictureSize(name, width, height))
        return {width, height};
    // A plain pixel the game stretches over an area.
    if (KindOfPicture(name, 1, 1) == PictureKind::Fill)
        return {1, 1};
    return {WidthToShowName(name, 32), HeightToShowName(24)};
}

// Whether a picture of the kind shows a player a thing to click (a thing, an item, a button, a way
// out): such a picture says what it is in words, never by its id.
bool DrawnToBeClicked(PictureKind kind)
{
    return kind == PictureKind::Object || kind == PictureKind::Item || kind == PictureKind::Button ||
           kind == PictureKind::Exit;
}

// The group a resource is listed in: the table's, except for the entrance's critical-moment
// picture. The entrance reads its critical-moment scene whenever it resets, the first time before
// its own group is in: the picture comes with the common ones, which are always in.
std::string ManifestGroupOf(const std::string& name, const char* tableGroup)
{
    return name == "CRIT_MOM_SHINY_GATE" ? "CommonGame" : tableGroup;
}

// The manifest lines of one generated group: every id of its ranges, fonts as
// system fonts, sounds sharing one sound, images each with a picture of its own, then the extra
// lines.
std::string GroupResources(const std::string& group, Plox::PakWriter& game, DataSet& data, bool& ok,
                           const std::string& extra = std::string())
{
    std::string xml = "  <Resources id=\"" + group + "\">\n";
    for (const Res::ResourceRange& range : Res::kResourceRanges)
    {
        if (range.group == nullptr)
        {
            continue;
        }
        for (Res::ResourceId id = range.firstId; id <= range.lastId; ++id)
        {
            const std::string name = Res::kResourceNames[static_cast<std::size_t>(id)];
            if (group != ManifestGroupOf(name, range.group))
                continue;
            switch (Res::resourceKindOfName(name))
            {
            case Res::ResourceKind::Font:
                // The hint font also writes the search list on the HUD's 50 pixel bar: small
                // enough for two rows there, so a long list wraps instead of crowding one row.
                xml += "    <Font id=\"" + name + "\" path=\"!sys:" + kSysFace + "\" size=\"" +
                       std::to_string(name == "FONT_HINT_FONT" ? 15 : 14 + id % 8) + "\"/>\n";
                break;
            case Res::ResourceKind::Sound:
                xml += "    <Sound id=\"" + name + "\" path=\"" + MelodySoundPath(name, kSound) + "\"/>\n";
                break;
            case Res::ResourceKind::Image:
            {
                const std::string path = std::string(kPictureFolder) + name + ".png";
                auto [width, height] = PictureSize(name);
                std::string attributes;
                HudPicture(name, width, height, attributes);
                ImageLib::ImagePtr picture = HiddenMatchingPicture(name);
                if (!picture && name == "IMAGE_NETOPEREK")
                    picture = BatPicture(width, height, 2);
                if (!picture && name == "IMAGE_GUI_CRUSH_LINE")
                    picture = StrikeLinePicture(width, height);
                if (!picture)
                    picture = PipesPicture(name);
                if (!picture)
                    picture = WheelsPicture(name);
                if (!picture)
                    picture = TrapPicture(name);
                if (!picture)
                    picture = MenuPicture(name);
                if (!picture)
                    picture = TrophyRoomPicture(name);
                if (!picture)
                    picture = RiddlePicture(name);
                if (!picture)
                    picture = SlidersPicture(name);
                if (!picture)
                    picture = MemoPicture(name);
                if (!picture)
                    picture = PointingPicture(name);
                if (!picture)
                    picture = HudTorchPicture(name);
                if (!picture && !LabyrinthPicture(name, picture, attributes))
                {
                    PictureKind kind = KindOfPicture(name, width, height);
                    if (!RiddlePictureKind(name, kind) && !MemoPictureKind(name, kind) &&
                        !EntrancePictureKind(name, kind) && !LocationFPictureKind(name, kind) &&
                        !LocationLPictureKind(name, kind) && !CampPictureKind(name, kind) &&
                        !LocationDPictureKind(name, kind) && !LocationGPictureKind(name, kind) &&
                        !LocationHPictureKind(name, kind) && !LocationIPictureKind(name, kind) &&
                        !LocationJPictureKind(name, kind))
                        MelodyPictureKind(name, kind);
                    std::string label = name;
                    if (!ThingPictureWords(name, label) && !MemoPictureLabel(name, label) &&
                        !CampPictureLabel(name, label) &&
                        !NotebookPictureLabel(name, label) &&
                        !EntrancePictureLabel(name, label) && !LocationIPictureLabel(name, label) &&
                        !LocationFPictureLabel(name, label) && !CriticalMomentPictureLabel(name, label) &&
                        !LocationLPictureLabel(name, label) && !LocationGPictureLabel(name, label) &&
                        !LocationDPictureLabel(name, label) && !LocationHPictureLabel(name, label) &&
                        !LocationJPictureLabel(name, label) && !QuestionPictureLabel(name, label) &&
                        !LocationEPictureLabel(name, label) && DrawnToBeClicked(kind))
                        label = WordsOfId(name);
                    picture = KindPicture(kind, label, width, height);
                    int nameWidth = 0;
                    // A thing a tutorial's arrow points at writes its name where the arrow does not come.
                    if (NamePlace place = NamePlace::Middle; PointedPictureName(name, label, place, nameWidth))
                    {
                        ForgetWrittenName(*picture);
                        picture = KindPicture(kind, label, width, height, place, nameWidth);
                    }
                    // A sign carries the words of what it does on its face.
                    if (std::string words; MenuSignWords(name, words))
                        WriteName(*picture, words);
                }
                if (int x = 0, y = 0, w = 0, h = 0;
                    SlidersPictureWindow(name, x, y, w, h) || HudPictureWindow(name, x, y, w, h))
                    ClearWindow(*picture, x, y, w, h);
                ok = ok && data.AddPicture(game, path, *picture);
                xml += "    <Image id=\"" + name + "\" path=\"" + path + "\"" + attributes + "/>\n";
                break;
            }
            }
        }
    }
    return xml + extra + "  </Resources>\n";
}

PictureKind KindOf(const CampObjectPicture& object)
{
    return object.exit ? PictureKind::Exit : PictureKind::Object;
}
PictureKind KindOf(const EntranceObjectPicture& object)
{
    return object.exit ? PictureKind::Exit : PictureKind::Object;
}
PictureKind KindOf(const LocationObjectPicture& object)
{
    return object.kind == LocationObjectPicture::Exit      ? PictureKind::Exit
           : object.kind == LocationObjectPicture::Item    ? PictureKind::Item
           : object.kind == LocationObjectPicture::Scenery ? PictureKind::Scenery
                                                           : PictureKind::Object;
}

// A clickable thing's picture: its name on its kind's colour.
template <class Picture> ImageLib::ImagePtr ObjectPicture(const Picture& object)
{
    return KindPicture(KindOf(object), object.label, object.width, object.height);
}
// Likewise for a location's; one the scene turns half round shows its turned name upside down.
ImageLib::ImagePtr ObjectPicture(const LocationObjectPicture& object)
{
    if (!object.turned.empty())
        return TwoWayPicture(KindOf(object), object.label, object.turned, object.width, object.height);
    return KindPicture(KindOf(object), object.label, object.width, object.height);
}

// The pictures of a location's clickable things (a way out red, an item its own colour, any other
// object green), each showing its name, written into the folder: manifest lines for inside the
// group's element.
template <class Pictures>
std::string ObjectPictureResources(const Pictures& pictures, const std::string& folder, Plox::PakWriter& game,
                                   DataSet& data, bool& ok)
{
    std::string xml;
    for (const auto& object : pictures)
    {
        const std::string path = folder + object.id + ".png";
        ok = ok && data.AddPicture(game, path, *ObjectPicture(object));
        xml += "    <Image id=\"" + object.id + "\" path=\"" + path + "\"/>\n";
    }
    return xml;
}

// The pictures of a location's clickable things, each showing what the thing is in words, not the
// name its scene gives it ("Way to D2" on D1GotoD2).
template <class Pictures>
std::string LocationObjectResources(Pictures pictures, const std::string& folder, Plox::PakWriter& game,
                                    DataSet& data, bool& ok)
{
    for (auto& object : pictures)
        object.label = ThingWords(object.label);
    return ObjectPictureResources(pictures, folder, game, data, ok);
}

// The glyph strip of the sample image font: one filled box per character.
std::string FontDescriptor(const std::string& characters, int cellWidth, int cellHeight)
{
    std::string chars;
    std::string rects;
    std::string widths;
    for (std::size_t i = 0; i < characters.size(); ++i)
    {
        chars += (i ? " '" : "'") + std::string(1, characters[i]) + "'";
        rects += "(" + std::to_string(int(i) * cellWidth) + " 0 " + std::to_string(cellWidth) + " " +
                 std::to_string(cellHeight) + ") ";
        widths += std::to_string(cellWidth) + " ";
    }
    return "SetDefaultPointSize 12;\n"
           "CreateLayer Main;\n"
           "LayerSetImage Main 'SampleFont.png';\n"
           "LayerSetImageMap Main (" +
           chars + ") (" + rects + ");\n" + "LayerSetCharWidths Main (" + chars + ") (" + widths + ");\n" +
           "LayerSetAscent Main " + std::to_string(cellHeight - 2) + ";\n";
}

// The cutscene pictures: id and size.
const std::pair<const char*, std::pair<int, int>> kCutscenePictures[] = {
    {"IMAGE_CUTSCENE_SKY", {1024, 768}},     {"IMAGE_CUTSCENE_SUN", {128, 128}},
    {"IMAGE_CUTSCENE_BIRD", {96, 48}},       {"IMAGE_CUTSCENE_HERO", {160, 240}},
    {"IMAGE_CUTSCENE_TITLE", {480, 120}},    {"IMAGE_CUTSCENE_SKIP", {112, 40}},
    {"IMAGE_CUTSCENE_SKIP_PRESS", {112, 40}}};

// A cutscene file: the root named after the file, then the sections.
std::string CutsceneFile(const std::string& name, const std::string& sections)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"" + name + "\">\n" + sections +
           "</cutscene>\n";
}

// The cutscene files under "properties\\": the title animation, and one sample per kind of
// element under "Cutscenes\\".
const std::pair<const char*, const char*> kCutscenes[] = {
    // The title animation plays over the title screen while the common resources load, before any
    // other group is in: its pictures are those of the group "TitleScreen", shown to its end (a
    // picture's own time is a second unless it says), the sun rising (a turned name cannot be read).
    {"CutsceneMainMenu.xml",
     "  <defaults frameTime=\"6\"/>\n"
     "  <frame>\n"
     "    <image name=\"IMAGE_LOAD_SCR_BACKGROUND\" time=\"6\"/>\n"
     "    <image name=\"IMAGE_MM_MEGA_SUN\" positionX=\"900\" positionY=\"260\" fadeInTime=\"1\" time=\"5\">\n"
     "      <move speedY=\"-12\" time=\"6\"/>\n"
     "    </image>\n"
     "    <image name=\"IMAGE_LOAD_SCR_LOGO\" positionY=\"300\" fadeInTime=\"1.5\" delay=\"0.5\" time=\"4\"/>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleImage.xml", "  <frame time=\"4\">\n"
                                   "    <image name=\"IMAGE_CUTSCENE_SKY\"/>\n"
                                   "    <image name=\"IMAGE_CUTSCENE_HERO\" align=\"left\" valign=\"bottom\" "
                                   "positionX=\"40\" positionY=\"740\"\n"
                                   "           fadeInTime=\"0.5\" time=\"2\" fadeOutTime=\"0.5\"/>\n"
                                   "    <ImageEx name=\"IMAGE_CUTSCENE_SUN\" positionX=\"900\" "
                                   "positionY=\"120\" additive=\"1\" color=\"0xFFFFE080\"/>\n"
                                   "  </frame>\n"},
    {"Cutscenes\\SampleText.xml",
     "  <frame time=\"5\">\n"
     "    <text sText=\"L#CUTSCENE_SAMPLE_LINE\" positionX=\"512\" positionY=\"600\" wordWrap=\"600\"\n"
     "          fadingTime=\"0.5\" time=\"3\" darkBackground=\"true\" color=\"0xFFFFE8A0\"/>\n"
     "    <text sText=\"Left-aligned lines\" justification=\"left\" positionX=\"300\" positionY=\"200\" "
     "wordWrap=\"300\"/>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleClip.xml",
     "  <frame time=\"4\">\n"
     "    <clip transx=\"512\" transy=\"384\">\n"
     "      <image name=\"IMAGE_CUTSCENE_SUN\"/>\n"
     "      <image name=\"IMAGE_CUTSCENE_BIRD\" positionX=\"120\" positionY=\"0\"/>\n"
     "      <rotate angle=\"180\" time=\"4\"/>\n"
     "    </clip>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleMove.xml",
     "  <frame time=\"5\">\n"
     "    <image name=\"IMAGE_CUTSCENE_BIRD\" positionX=\"-50\" positionY=\"300\">\n"
     "      <move speedX=\"300\" speedY=\"-20\" accelTime=\"1\" time=\"2\" slowdownTime=\"1\"/>\n"
     "    </image>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleZoom.xml", "  <frame time=\"4\">\n"
                                  "    <image name=\"IMAGE_CUTSCENE_SUN\">\n"
                                  "      <zoom scale=\"3\" time=\"1.5\"/>\n"
                                  "      <zoom scale=\"1\" delay=\"2\" time=\"1.5\"/>\n"
                                  "    </image>\n"
                                  "  </frame>\n"},
    {"Cutscenes\\SampleRotate.xml", "  <frame time=\"4\">\n"
                                    "    <image name=\"IMAGE_CUTSCENE_TITLE\" rotate=\"-10\">\n"
                                    "      <rotate angle=\"20\" time=\"2\"/>\n"
                                    "      <rotate angle=\"-10\" delay=\"3\" time=\"0\"/>\n"
                                    "    </image>\n"
                                    "  </frame>\n"},
    {"Cutscenes\\SampleSound.xml",
     "  <frame time=\"4\">\n"
     "    <image name=\"IMAGE_CUTSCENE_SKY\"/>\n"
     "    <sound id=\"SOUND_CUTSCENE_WIND\" looping=\"true\" time=\"3\" fadeout=\"true\" volume=\"0.8\"/>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleFocus.xml",
     "  <frame time=\"3\">\n"
     "    <image name=\"IMAGE_CUTSCENE_SKY\"/>\n"
     "    <focus positionX=\"700\" positionY=\"300\" alpha=\"160\" fadeInTime=\"0.5\" time=\"2\"/>\n"
     "  </frame>\n"},
    {"Cutscenes\\SampleParts.xml", "  <defaults frameTime=\"2\"/>\n"
                                   "  <frame><image name=\"IMAGE_CUTSCENE_SKY\"/></frame>\n"
                                   "  <frame><image name=\"IMAGE_CUTSCENE_HERO\"/></frame>\n"
                                   "  <frame time=\"3\"><image name=\"IMAGE_CUTSCENE_SUN\"/></frame>\n"
                                   "  <skipRanges>\n"
                                   "    <skipRange begTime=\"0.5\" endTime=\"2\"/>\n"
                                   "    <skipRange begTime=\"2.5\" endTime=\"4\"/>\n"
                                   "  </skipRanges>\n"},
};

// The cutscene player's skip button: "_root.Skip" with its click area "SkipDef" and the
// highlight "_root.Skip.skipBtnPress".
const char* const kSkipScene = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<scene name=\"SceneCutscene\">\n"
                               "  <root>\n"
                               "    <clip name=\"Skip\" transx=\"950\" transy=\"730\">\n"
                               "      <ImageEx name=\"skipBtn\" Path=\"IMAGE_CUTSCENE_SKIP\"/>\n"
                               "      <ImageEx name=\"skipBtnPress\" Path=\"IMAGE_CUTSCENE_SKIP_PRESS\"/>\n"
                               "    </clip>\n"
                               "  </root>\n"
                               "  <variables>\n"
                               "    <struct name=\"SkipDef\" Width=\"112\" Height=\"40\"/>\n"
                               "  </variables>\n"
                               "</scene>\n";

} // namespace

int main(int argc, char** argv)
{
    // Without the definitions file the game runs on the trophies' built-in thresholds.
    const bool trophyDefinitions = !(argc == 3 && std::string(argv[2]) == "--no-trophy-definitions");
    if (argc != 2 && trophyDefinitions)
    {
        std::fprintf(stderr, "usage: sampledata <output folder> [--no-trophy-definitions]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    DataSet data(out / "staging");
    Plox::PakWriter game;
    Plox::PakWriter properties;
    bool ok = true;

    ok = ok && data.AddFile(game, std::string(kSound) + ".wav", Tone(22050, 2205, 40));
    ok = ok && data.AddFile(game, "music\\theme.wav", Tone(22050, 22050, 100));

    // The menu songs: the Ogg files the build encoded into <out>/songs, or
    // generated WAV tones when there is no encoder.
    std::string songManifest;
    for (const auto& [song, period] : {std::pair<std::string, int>{"SongA", 67}, {"SongB", 42}})
    {
        std::ifstream encoded(out / "songs" / (song + ".ogg"), std::ios::binary);
        std::stringstream bytes;
        bytes << encoded.rdbuf();
        const bool ogg = encoded.good() && !bytes.str().empty();
        const std::string file = "music\\" + song + (ogg ? ".ogg" : ".wav");
        ok = ok && data.AddFile(game, file, ogg ? bytes.str() : Tone(22050, 22050 * 3, period));
        songManifest += "    <Music id=\"MUSIC_" + song + "\" path=\"" + file + "\"/>\n";
    }

    // The sample scene's pictures (the manifest sets their own prefixes for them, then the game
    // pack's again: a prefix holds for everything read after it): an alpha image, an alpha grid and
    // an animation strip.
    ok = ok && data.AddPicture(game, "images\\sample\\Glow.png", *NamedPicture("Glow", 32, 32));
    ok = ok && data.AddPicture(game, "images\\sample\\GlowAlpha.png", *Solid(32, 32, 0xFF000080u));
    ok = ok && data.AddPicture(game, "images\\sample\\Tiles.png", *NamedPicture("Tiles", 64, 16));
    ok = ok && data.AddPicture(game, "images\\sample\\TileAlpha.png", *Solid(16, 16, 0xFF0000C0u));
    ok = ok && data.AddPicture(game, "images\\sample\\Spin.png", *NamedPicture("Spin", 128, 32));

    // The cutscenes' pictures show their own names; their sound is a slow low tone.
    std::string cutsceneManifest = "  <Resources id=\"Cutscenes\">\n";
    for (const auto& [id, size] : kCutscenePictures)
    {
        const std::string path = "images\\cutscenes\\" + std::string(id) + ".png";
        const bool common = std::string(id).rfind("IMAGE_CUTSCENE_SKIP", 0) == 0;
        ok = ok && data.AddPicture(
                       game, path,
                       *KindPicture(KindOfPicture(id, size.first, size.second), common ? "Skip" : id,
                                    size.first, size.second));
        if (!common)
            cutsceneManifest += "    <Image id=\"" + std::string(id) + "\" path=\"" + path + "\"/>\n";
    }
    ok = ok && data.AddFile(game, "sounds\\wind.wav", Tone(22050, 22050, 220));
    cutsceneManifest += "    <Sound id=\"SOUND_CUTSCENE_WIND\" path=\"sounds\\wind\"/>\n  </Resources>\n";

    const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int cellWidth = 10;
    const int cellHeight = 14;
    ImageLib::Image strip(cellWidth * int(characters.size()), cellHeight);
    for (int y = 0; y < strip.GetHeight(); ++y)
    {
        for (int x = 0; x < strip.GetWidth(); ++x)
        {
            const bool ink =
                x % cellWidth > 0 && x % cellWidth < cellWidth - 1 && y > 1 && y < cellHeight - 1;
            strip.GetBits()[y * strip.GetWidth() + x] = ink ? 0xFFFFFFFFu : 0x00000000u;
        }
    }
    ok = ok && data.AddPicture(game, "fonts\\SampleFont.png", strip);
    ok = ok && data.AddFile(game, "fonts\\SampleFont.txt", FontDescriptor(characters, cellWidth, cellHeight));

    // The splash sequence: two pictures on their own backgrounds in the game pack, listed in
    // "Splashscreen.xml", which the splash screen reads by that bare name from the data folder.
    ok = ok && data.AddPicture(game, "splash\\Maker.png", *NamedPicture("Maker", 400, 200));
    ok = ok && data.AddPicture(game, "splash\\Publisher.png", *NamedPicture("Publisher", 320, 240));
    const std::string splashFolder = std::string(DataPacks::kGameFolder) + "splash\\";
    const std::string splashList = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Splashscreens>\n"
                                   "  <Splashscreen path=\"" +
                                   splashFolder +
                                   "Maker.png\" FadeIn=\"0.5\" Stay=\"1\" FadeOut=\"0.5\" "
                                   "PosX=\"312\" PosY=\"284\" R=\"20\" G=\"20\" B=\"60\"/>\n"
                                   "  <Splashscreen path=\"" +
                                   splashFolder +
                                   "Publisher.png\" FadeIn=\"0.5\" Stay=\"1\" FadeOut=\"0.5\" "
                                   "PosX=\"352\" PosY=\"264\"/>\n"
                                   "</Splashscreens>\n";

    // Every file path of the manifests is under the game pack's folder: the prefix is set before
    // the first group of each manifest (a prefix holds until the next one sets it again).
    const std::string gamePackDefaults =
        "    <SetDefaults path=\"" + std::string(DataPacks::kGameFolder) + "\" idprefix=\"\"/>\n";
    std::string first = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n  <Resources id=\"Init\">\n" +
                        gamePackDefaults + "  </Resources>\n";
    // The cutscene player's skip button shows over every cutscene, so its pictures come with the
    // common ones.
    std::string commonExtras;
    for (const char* id : {"IMAGE_CUTSCENE_SKIP", "IMAGE_CUTSCENE_SKIP_PRESS"})
        commonExtras +=
            "    <Image id=\"" + std::string(id) + "\" path=\"images\\cutscenes\\" + id + ".png\"/>\n";
    // The hint compass's bursts of sparks round it, when it is charged again and when it is used.
    for (const char* id : {"PARTICLE_GUI_HINT_READY", "PARTICLE_GUI_HINT_USED"})
        commonExtras += "    <Particle id=\"" + std::string(id) + "\" path=\"" + kSampleParticleFile + "\"/>\n";
    // The HUD's burst where a timed minigame's time runs out comes with them too.
    const std::string commonGame = commonExtras + SampleParticleResources({"PARTICLE_COMMON_ON_TIME_END"});
    for (const char* group : {"Init", "TitleScreen", "CommonGame"})
    {
        first +=
            GroupResources(group, game, data, ok, group == std::string("CommonGame") ? commonGame : "");
    }
    // The camp and the minigame it opens (its scene files are written with the other properties);
    // the camp's objects have pictures of their own, which the resource table does not name.
    first += GroupResources("CampGame", game, data, ok,
                            LocationObjectResources(CampObjectPictures(), "images\\camp\\", game, data, ok));
    first += GroupResources("RotateGame", game, data, ok,
                            ObjectPictureResources(PipesMarkPictures(), "images\\rotate\\", game, data, ok));
    // The temple entrance, with the pictures of its clickable objects and its particles.
    first += GroupResources(
        "EntranceGame", game, data, ok,
        LocationObjectResources(EntranceObjectPictures(), "images\\entrance\\", game, data, ok) +
            SampleParticleResources({"PARTICLE_ENTRANCE_SIGN_SPARKLE", "PARTICLE_ENTRANCE_CRYS_BAD"}));
    // Location D: its group, and the pictures of its objects and items, which the resource table
    // does not name.
    first += GroupResources("MacroDGame", game, data, ok,
                            LocationObjectResources(LocationDPictures(), "images\\locationD\\", game, data, ok));
    ok = ok && data.AddPicture(game, kLabyrinthExitPath, *LabyrinthExitPicture());
    const std::vector<StonesPicture> stones = StonesPictures();
    for (const StonesPicture& stone : stones)
        ok = ok && data.AddPicture(game, stone.path, *stone.picture);
    ok = ok && data.AddPicture(game, "images\\sliders\\Reset.png",
                               *KindPicture(PictureKind::Button, "Reset", 96, 96));
    first +=
        SampleLocationResources(kSound) +
        GroupResources("SlidersGame", game, data, ok,
                       SlidersParticleResources(kSampleParticleFile, kSampleTrailParticleFile)) +
        GroupResources("TrapMiniGame", game, data, ok, TrapParticleResources(kSampleParticleFile)) +
        GroupResources("TwoMatchingMinigame", game, data, ok,
                       TwoMatchingParticleResources(kSampleParticleFile)) +
        GroupResources("WheelsMinigame2D", game, data, ok,
                       WheelsParticleResources(kSampleParticleFile) +
                           StonesResources(stones, kSampleParticleFile)) +
        GroupResources("RiddleMinigame", game, data, ok, RiddleParticleResources(kSampleParticleFile)) +
        GroupResources(
            "MacroHGame", game, data, ok,
            MelodyParticleResources(kSampleParticleFile) +
                LocationObjectResources(LocationHPictures(), "images\\locationH\\", game, data, ok)) +
        GroupResources("HiddenMatchingElements", game, data, ok,
                       HiddenMatchingParticleResources(kSampleParticleFile) +
                           ObjectPictureResources(HiddenMatchingCounterPictures(), "images\\hiddenmatching\\",
                                                  game, data, ok)) +
        GroupResources("Labirynth", game, data, ok, LabyrinthParticleResources(kSampleParticleFile)) +
        GroupResources("MemoGame", game, data, ok,
                       MemoParticleResources(kSampleParticleFile) +
                           ObjectPictureResources(MemoObjectPictures(), "images\\memo\\", game, data, ok)) +
        // Location E: its group, with the pictures of its objects and items and its particles.
        GroupResources("MacroEGame", game, data, ok,
                       LocationObjectResources(LocationEPictures(), "images\\locationE\\", game, data, ok) +
                           LocationEParticleResources(kSampleParticleFile)) +
        // Location F: its group, and the pictures of its objects and items.
        GroupResources("MacroFGame", game, data, ok,
                       LocationObjectResources(LocationFPictures(), "images\\locationF\\", game, data, ok)) +
        GroupResources("MacroIGame", game, data, ok,
                       LocationObjectResources(LocationIPictures(), "images\\locationI\\", game, data, ok) +
                           LocationIParticleResources(kSampleParticleFile)) +
        // Location J: its group, with the pictures of its objects and items.
        GroupResources("MacroJGame", game, data, ok,
                       LocationObjectResources(LocationJPictures(), "images\\locationJ\\", game, data, ok) +
                           SampleParticleResources({"PAR_MACRO_J_ELEMENT_FIT"})) +
        GroupResources("DungeonGame", game, data, ok,
                       LocationObjectResources(LocationGPictures(), "images\\locationG\\", game, data, ok) +
                           LocationGParticleResources(kSampleParticleFile)) +
        // Location K: its group, with the pictures of its objects and items and its particles.
        GroupResources("MacroKGame", game, data, ok,
                       LocationObjectResources(LocationKPictures(), "images\\locationK\\", game, data, ok) +
                           LocationKParticleResources(kSampleParticleFile)) +
        // Location L: its group, with the pictures of its objects and items.
        GroupResources("MacroLGame", game, data, ok,
                       LocationObjectResources(LocationLPictures(), "images\\locationL\\", game, data, ok)) +
        "</ResourceManifest>\n";
    ok = ok && data.AddFile(properties, "TeskVorl_res.xml", first);

    const std::string second =
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
        "  <Resources id=\"SampleScene\">\n" +
        gamePackDefaults +
        "    <Font id=\"FONT_SAMPLE_SYS\" path=\"!sys:DejaVu Sans\" size=\"14\" bold=\"1\"/>\n"
        "    <Font id=\"FONT_SAMPLE_IMAGE\" path=\"fonts\\SampleFont.txt\" tags=\"main\"/>\n"
        "    <Font id=\"FONT_SAMPLE_REF\" path=\"!ref:FONT_SAMPLE_SYS\"/>\n"
        "    <Sound id=\"SOUND_SAMPLE_CLICK\" path=\"sounds\\click\" volume=\"0.8\"/>\n"
        "    <Music id=\"MUSIC_SAMPLE_THEME\" path=\"music\\theme.wav\"/>\n"
        "    <SetDefaults path=\"" +
        std::string(DataPacks::kGameFolder) +
        "images\\sample\" idprefix=\"IMAGE_SAMPLE_\"/>\n"
        "    <Image path=\"Glow.png\" alphaimage=\"GlowAlpha.png\"/>\n"
        "    <Image path=\"Tiles.png\" cols=\"4\" alphagrid=\"TileAlpha.png\"/>\n"
        "    <Image path=\"Spin.png\" cols=\"4\" anim=\"pingpong\" framedelay=\"8\"/>\n"
        "    <Image path=\"!program\" id=\"SCREEN\"/>\n" +
        gamePackDefaults +
        "  </Resources>\n"
        "  <Resources id=\"Music\">\n" +
        songManifest + "  </Resources>\n" + cutsceneManifest + "</ResourceManifest>\n";
    ok = ok && data.AddFile(properties, "2DGame_res2.xml", second);

    const std::string strings =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
        "  <String id=\"PLEASE_SET_COLOR_DEPTH\">Please set your desktop color depth to "
        "16 bit.</String>\n"
        "  <String id=\"FAILED_INIT_DIRECTDRAW\">Failed to initialize DirectDraw: </String>\n"
        "  <String id=\"SAMPLE_GREETING\">Sample data</String>\n"
        "  <String id=\"COMMON_MINIGAME_POINTER_CONTEXT\">Play the puzzle</String>\n"
        // The HUD buttons' tooltips.
        "  <String id=\"COMMON_NOTE\">Notebook</String>\n"
        "  <String id=\"COMMON_TROPHIES\">Trophies</String>\n"
        "  <String id=\"COMMON_QUESTION\">Help</String>\n"
        "  <String id=\"COMMON_MENU\">Menu</String>\n"
        "  <String id=\"CUTSCENE_SAMPLE_LINE\">Long ago, in a camp at the edge of the jungle...</String>\n"
        // Told when the folder of the saved games was moved away or replaced while the game runs.
        "  <String id=\"USER_DATA_FOLDER_LOST\">Your progress cannot be saved: the folder of your saved games "
        "was moved away or replaced. Saving goes on once it is back in its place.</String>\n"
        // Told when a save of the player's progress fails, once for each run of failures, with its
        // reason; and once more when a save works again.
        "  <String id=\"SAVE_FAILED_DISK_FULL\">Your progress could not be saved: the disk is full. "
        "The game tries again at its next save.</String>\n"
        "  <String id=\"SAVE_FAILED_NO_PERMISSION\">Your progress could not be saved: the game may not "
        "write into the folder of your saved games. The game tries again at its next save.</String>\n"
        "  <String id=\"SAVE_FAILED\">Your progress could not be saved: the disk refused it. "
        "The game tries again at its next save.</String>\n"
        "  <String id=\"SAVING_WORKS_AGAIN\">Your progress is saved again.</String>\n"
        "</Properties>\n";
    ok = ok && data.AddFile(properties, "localized\\Common.xml", strings);

    // The trophy texts, and the thresholds unless this data set goes without them.
    std::string trophyStrings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    for (const TrophyText& trophy : TrophyTexts())
    {
        trophyStrings += "  <String id=\"" + std::string(trophy.nameId) + "\">" + trophy.name + "</String>\n";
        trophyStrings +=
            "  <String id=\"" + std::string(trophy.descId) + "\">" + trophy.description + "</String>\n";
    }
    trophyStrings += "</Properties>\n";
    ok = ok && data.AddFile(properties, "localized\\Trophies.xml", trophyStrings);
    if (trophyDefinitions)
    {
        std::string definitions = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Trophies\">\n"
                                  "  <root/>\n  <variables>\n";
        for (const auto& [name, value] : kTrophyDefinitions)
            definitions += "    <var name=\"" + std::string(name) + "\" value=\"" + value + "\"/>\n";
        definitions += "  </variables>\n</scene>\n";
        ok = ok && data.AddFile(properties, "Trophies.xml", definitions);
    }

    // The music sets: each child of the root is a set named after its screen,
    // each of its children a song (x and y the least and most plays) or a flag.
    // Every location selects the set of its class name on entry (K its second set
    // "TLocationK_2" after the cutscene of its second hall): each has one, the two
    // sample songs in turn, so a player hears the music change between locations.
    std::string setList = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<scene name=\"SetList\">\n"
                          "  <root>\n"
                          "    <clip name=\"TMenuScreen\">\n"
                          "      <clip name=\"MUSIC_SongA\" transx=\"1\" transy=\"2\"/>\n"
                          "      <clip name=\"MUSIC_SongB\"/>\n"
                          "    </clip>\n";
    const char* const locationSets[] = {"TLocationA", "TLocationB", "TLocationD", "TLocationE",
                                        "TLocationF", "TLocationG", "TLocationH", "TLocationI",
                                        "TLocationJ", "TLocationK", "TLocationK_2", "TLocationL"};
    bool songB = true;
    for (const char* set : locationSets)
    {
        setList += std::string("    <clip name=\"") + set + "\">\n      <clip name=\"" +
                   (songB ? "MUSIC_SongB" : "MUSIC_SongA") + "\"/>\n    </clip>\n";
        songB = !songB;
    }
    setList += "  </root>\n"
               "</scene>\n";
    ok = ok && data.AddFile(properties, "SetList.xml", setList);

    // The points scene: map positions and values read by name; every trophy's points key has a
    // value (a missing one reads as -66 points).
    const std::string pointsMap = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<scene name=\"PointsMap\">\n"
                                  "  <root>\n"
                                  "    <clip name=\"Points\">\n"
                                  "      <int name=\"Start\" value=\"0\" transx=\"100\" transy=\"200\"/>\n"
                                  "    </clip>\n"
                                  "  </root>\n"
                                  "  <variables>\n"
                                  "    <var name=\"PointsPerItem\" value=\"100\"/>\n"
                                  "    <var name=\"COMBO_LENGTH\" value=\"0\"/>\n"
                                  "    <var name=\"COMBO_DIVIDER\" value=\"3\"/>\n"
                                  "    <var name=\"COMBO_POINTS\" value=\"10\"/>\n"
                                  "    <var name=\"CORRECT_ACTION_POINTS\" value=\"50\"/>\n"
                                  "    <var name=\"OBSERVABLE_REVEALED\" value=\"200\"/>\n"
                                  "    <var name=\"TWO_MATCHING_ELEMENTS\" value=\"100\"/>\n"
                                  "    <var name=\"HIDDEN_MATCHING_ELEMENTS\" value=\"10\"/>\n"
                                  "    <var name=\"JUNIOR_ARCH_TROPHY\" value=\"500\"/>\n"
                                  "    <var name=\"EXPERIENCED_ARCH_TROPHY\" value=\"750\"/>\n"
                                  "    <var name=\"MASTER_ARCH_TROPHY\" value=\"1000\"/>\n"
                                  "    <var name=\"TRAP_MASTER_TROPHY\" value=\"1250\"/>\n"
                                  "    <var name=\"SLIDERS_MASTER_TROPHY\" value=\"500\"/>\n"
                                  "    <var name=\"LABIRYNTH_MASTER_TROPHY\" value=\"750\"/>\n"
                                  "    <var name=\"WHEEL_MASTER_TROPHY\" value=\"1000\"/>\n"
                                  "    <var name=\"RIDDLE_MASTER_TROPHY\" value=\"1250\"/>\n"
                                  "    <var name=\"SOUNDS_MASTER_TROPHY\" value=\"500\"/>\n"
                                  "    <var name=\"TUBE_DRAFTING_MASTER_TROPHY\" value=\"750\"/>\n"
                                  "    <var name=\"MAYA_JUNIOR_TROPHY\" value=\"1000\"/>\n"
                                  "    <var name=\"MAYA_MASTER_TROPHY\" value=\"1250\"/>\n"
                                  "    <var name=\"JUNIOR_TREASURE_HUNTER_TROPHY\" value=\"500\"/>\n"
                                  "    <var name=\"MASTER_TREASURE_HUNTER_TROPHY\" value=\"750\"/>\n"
                                  "    <var name=\"CRYSTAL_CANNOISSEUR_TROPHY\" value=\"1000\"/>\n"
                                  "    <var name=\"EAGLE_EYE_TROPHY\" value=\"1250\"/>\n"
                                  "    <var name=\"FISH_EXPERT_TROPHY\" value=\"500\"/>\n"
                                  "    <var name=\"RUNNER_TROPHY\" value=\"750\"/>\n"
                                  "    <var name=\"SPRINTER_TROPHY\" value=\"1000\"/>\n"
                                  "    <struct name=\"MapOrigin\" x=\"100\" y=\"200\"/>\n"
                                  "  </variables>\n"
                                  "</scene>\n";
    ok = ok && data.AddFile(properties, "PointsMap.xml", pointsMap);

    for (const auto& [file, sections] : kCutscenes)
    {
        const std::string name = std::filesystem::path(file).stem().string();
        ok = ok && data.AddFile(properties, file, CutsceneFile(name.substr(name.rfind('\\') + 1), sections));
    }
    ok = ok && data.AddFile(properties, "SceneCutscene.xml", kSkipScene);

    // The main menu: its scenes and string tables.
    for (const auto& [name, bytes] : MenuPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : NotebookPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : TrophyRoomPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : HudPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : QuestionHintFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : SlidersPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : PipesPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : TrapPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : TwoMatchingPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : WheelsPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : StonesPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : RiddlePropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : MelodyPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    // The stalactites' notes: a short tone each, higher from the first to the eighth.
    for (const auto& [file, period] : MelodyNoteSounds())
        ok = ok && data.AddFile(game, file + ".wav", Tone(22050, 22050 / 3, period));
    for (const auto& [name, bytes] : HiddenMatchingPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LabyrinthPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : MemoPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);

    // A small take-and-use location: a main view and a close-up, a door and a drawer, an item
    // slot, three items whose pictures carry real alpha (their group "SampleLocation" is in the
    // first manifest), the start-hint settings, the clips of the items container, the inventory
    // and the HUD, and the library clips of the minigame pointers and the location arrow.
    for (const char* item : {"Key", "Coin", "Rope"})
    {
        const std::string base = std::string("images\\location\\") + item;
        ok = ok && data.AddPicture(game, base + "Tex.png", *NamedSolid(item, 24, 24, 0xC0FFD700u));
        ok = ok && data.AddPicture(game, base + "Icon.png", *NamedSolid(item, 48, 48, 0x80FFD700u));
        // Lying in the scene the item is hit where its picture is solid: the middle, not the
        // faint rim.
        ImageLib::ImagePtr lay = Solid(24, 24, 0x40FFD700u);
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 20; ++x)
                lay->GetBits()[y * 24 + x] = 0xE0FFD700u;
        WriteName(*lay, item);
        ok = ok && data.AddPicture(game, base + "Lay.png", *lay);
    }
    // The locations' particle effects: one description and its texture, a glint.
    ok = ok && data.AddFile(game, kSampleParticleFile, SampleParticleDescription());
    ok = ok && data.AddFile(game, kSampleHintParticleFile, SampleHintParticleDescription());
    ok = ok && data.AddFile(game, kSampleTrailParticleFile, SampleTrailParticleDescription());
    ok = ok && data.AddFile(game, kMelodyRightParticleFile, SampleParticleDescription(0.3f, 1.0f, 0.3f));
    ok = ok && data.AddFile(game, kMelodyWrongParticleFile, SampleParticleDescription(1.0f, 0.15f, 0.1f));
    ok = ok && data.AddPicture(game, kSampleParticleTexture, *SparklePicture(24));
    const std::string locationMain =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<scene name=\"SampleLocation\">\n"
        "  <library>\n"
        "    <clip name=\"Minigame0\"/><clip name=\"Minigame1\"/><clip name=\"Minigame2\"/>"
        "<clip name=\"Minigame3\"/>\n"
        "    <clip name=\"Arrow\"><clip name=\"OVER\"/><clip name=\"OUT\"/></clip>\n"
        "  </library>\n"
        "  <root>\n"
        "    <clip name=\"Door\" transx=\"400\" transy=\"300\"/>\n"
        "    <clip name=\"Drawer\" transx=\"200\" transy=\"450\"/>\n"
        "    <clip name=\"Slot\" transx=\"600\" transy=\"420\"/>\n"
        "    <clip name=\"Key\" transx=\"120\" transy=\"200\"/>\n"
        "    <clip name=\"Coin\" transx=\"520\" transy=\"240\"/>\n"
        "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n"
        "    <clip name=\"Inventory\" transx=\"152\" transy=\"704\"/>\n"
        "  </root>\n"
        "  <variables>\n"
        "    <var name=\"LocationStartHint\" value=\"Find a way through the door.\"/>\n"
        "    <var name=\"MajorHintSnd\" value=\"SND_SAMPLE_START\"/>\n"
        "    <var name=\"MajorHintHighlight\" value=\"true\"/>\n"
        "    <struct name=\"HighlightPos\" x=\"400\" y=\"300\"/>\n"
        "    <var name=\"DefaultCantUse\" value=\"That does not work here.\"/>\n"
        "    <struct name=\"DoorDesc\" Width=\"120\" Height=\"200\" Hint=\"A locked door.\" "
        "Glimmering=\"true\"/>\n"
        "    <struct name=\"DrawerDesc\" Width=\"80\" Height=\"40\" Hint=\"A shallow drawer.\"/>\n"
        "    <struct name=\"SlotDesc\" Width=\"48\" Height=\"48\" ItemShiftY=\"-4\"/>\n"
        "    <struct name=\"KeyDesc\" Tex=\"IMAGE_SAMPLE_KEY_TEX\" Icon=\"IMAGE_SAMPLE_KEY_ICON\" "
        "Lay=\"IMAGE_SAMPLE_KEY_LAY\" Hint=\"An old key.\"/>\n"
        "    <struct name=\"CoinDesc\" Tex=\"IMAGE_SAMPLE_COIN_TEX\" Icon=\"IMAGE_SAMPLE_COIN_ICON\" "
        "Lay=\"IMAGE_SAMPLE_COIN_LAY\" Hint=\"A gold coin.\" Glimmering=\"true\"/>\n"
        "  </variables>\n"
        "</scene>\n";
    ok = ok && data.AddFile(game, "scenes\\SampleLocation.xml", locationMain);
    const std::string locationCloseUp =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<scene name=\"SampleLocationCloseUp\">\n"
        "  <root>\n"
        "    <clip name=\"Rope\" transx=\"300\" transy=\"300\"/>\n"
        "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n"
        "    <clip name=\"Inventory\" transx=\"152\" transy=\"704\"/>\n"
        "  </root>\n"
        "  <variables>\n"
        "    <var name=\"LocationStartHint\" value=\"A closer look.\"/>\n"
        "    <var name=\"mbNoWalkSnd\" value=\"false\"/>\n"
        "    <struct name=\"RopeDesc\" Tex=\"IMAGE_SAMPLE_ROPE_TEX\" Icon=\"IMAGE_SAMPLE_ROPE_ICON\" "
        "Lay=\"IMAGE_SAMPLE_ROPE_LAY\" Hint=\"A coil of rope.\"/>\n"
        "    <var name=\"DefaultCantUse\" value=\"That does not work here.\"/>\n"
        "  </variables>\n"
        "</scene>\n";
    ok = ok && data.AddFile(game, "scenes\\SampleLocationCloseUp.xml", locationCloseUp);
    for (const auto& [name, bytes] : CampPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : EntrancePropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationDPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationEPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationFPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationHPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationJPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : HoPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : HoGameFiles())
        ok = ok && data.AddFile(game, name, bytes);
    for (const SamplePicture& p : HoPictures())
        ok = ok && data.AddPicture(game, p.path, *NamedPicture(p.name, p.width, p.height));
    for (const auto& [name, bytes] : LocationIPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationGPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationKPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);
    for (const auto& [name, bytes] : LocationLPropertyFiles())
        ok = ok && data.AddFile(properties, name, bytes);

    std::string error;
    std::filesystem::create_directories(out / "2dGame" / "data");
    if (ok && !game.WriteFile((out / "2dGame" / "data" / "Game.pak").string(), error))
    {
        ok = false;
    }
    if (ok && !properties.WriteFile((out / "Properties.pak").string(), error))
    {
        ok = false;
    }
    // The lists beside the packs: where each picture writes its name, and the kind it is drawn as.
    for (const auto& [file, list, what] : {std::tuple{kNameListFile, data.GetNameList(), "name list"},
                                           std::tuple{kKindListFile, data.GetKindList(), "kind list"}})
    {
        if (!ok)
            break;
        std::ofstream written(out / file, std::ios::binary);
        written << list;
        if (!written.good())
        {
            ok = false;
            error = std::string("cannot write the ") + what;
        }
    }
    if (ok)
    {
        std::ofstream list(out / "Splashscreen.xml", std::ios::binary);
        list << splashList;
        if (!list.good())
        {
            ok = false;
            error = "cannot write Splashscreen.xml";
        }
    }
    std::filesystem::remove_all(out / "staging");
    if (!ok)
    {
        std::fprintf(stderr, "sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
