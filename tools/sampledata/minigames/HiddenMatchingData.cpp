#include "HiddenMatchingData.h"

#include "../SamplePictures.h"
#include "../locations/SceneXml.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr const char* kPrefix = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_";
// A cell picture's side; the game draws it at this size on boards of up to 4 x 4.
constexpr int kCell = 120;
constexpr int kPlateRadius = 58;
constexpr int kSymbolRadius = 50;
constexpr int kSymbols = 12;
// The stage counters stand right of the board.
constexpr int kCounterX = 880;
constexpr int kCounterY[2] = {200, 330};
constexpr int kCounterWidth = 160;
constexpr int kCounterHeight = 60;

// Twelve colours a player tells apart.
constexpr std::uint32_t kSymbolColours[kSymbols] = {
    0xFFD03030u, 0xFF30A030u, 0xFF3050D0u, 0xFFD0A020u, 0xFFA030C0u, 0xFF20A0A0u,
    0xFFE07020u, 0xFF806040u, 0xFFE060A0u, 0xFF60C060u, 0xFF6080E0u, 0xFF909090u,
};

// A disc of the colour with a white rim on a clear square, the label across its middle (none for a
// picture the board draws turned, whose label would turn with it).
ImageLib::ImagePtr Disc(int side, int radius, std::uint32_t colour, const std::string& label)
{
    ImageLib::ImagePtr picture = Solid(side, side, 0x00000000u);
    const float centre = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            if (distance <= float(radius))
                picture->GetBits()[y * side + x] = distance > float(radius) - 2.0f ? 0xFFFFFFFFu : colour;
        }
    if (!label.empty())
        WriteName(*picture, label);
    return picture;
}

// The board lays its centre disc turned by this many degrees (clockwise on the screen).
constexpr float kCentreTurn = 45.0f;

// A disc whose label is written turned back by the board's turn, so that it reads level where the
// board lays the disc. The label is written level on a clear picture first, then each pixel of the
// disc takes the label's pixel it comes from once turned.
ImageLib::ImagePtr TurnedDisc(int side, int radius, std::uint32_t colour, const std::string& label, float degrees)
{
    ImageLib::ImagePtr picture = Disc(side, radius, colour, "");
    ImageLib::ImagePtr level = Solid(side, side, 0x00000000u);
    WriteName(*level, label);
    const float centre = float(side) / 2.0f;
    const float angle = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - centre;
            const float dy = float(y) + 0.5f - centre;
            if (std::hypot(dx, dy) > float(radius) - 2.0f)
                continue;
            // Where the pixel lands once the board turns the disc: its label pixel is there.
            const int fromX = int(std::floor(centre + dx * c - dy * s));
            const int fromY = int(std::floor(centre + dx * s + dy * c));
            if (fromX < 0 || fromY < 0 || fromX >= side || fromY >= side)
                continue;
            const std::uint32_t ink = level->GetBits()[fromY * side + fromX] & 0x00FFFFFFu;
            if (ink != 0)
                picture->GetBits()[y * side + x] = 0xFF000000u | ink;
        }
    // The level picture goes: its name with it.
    ForgetWrittenName(*level);
    return picture;
}

// A square of the colour with a dark frame: the board lays it turned, a diamond, so it has no label.
ImageLib::ImagePtr Square(int side, std::uint32_t colour)
{
    ImageLib::ImagePtr picture = Solid(side, side, colour);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (x < 2 || y < 2 || x >= side - 2 || y >= side - 2)
                picture->GetBits()[y * side + x] = 0xFF101010u;
    return picture;
}

// A dark gold panel in a white frame, no name.
ImageLib::ImagePtr LitPanel(int width, int height)
{
    ImageLib::ImagePtr picture = Solid(width, height, 0xFF9A6E10u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2)
                picture->GetBits()[y * width + x] = 0xFFFFFFFFu;
    return picture;
}

// The picture of a counter before it lights, which the tutorial points at.
std::string UnlitCounter(int stage)
{
    return "IMAGE_SAMPLE_HIDDEN_MATCH_COUNTER_" + std::to_string(stage);
}

std::string Scene()
{
    // Each counter: its unlit picture, which shows from the start, and over it its lit part, a lit
    // panel that names its stage: it blinks as the points of a pair land on it (the last pair of
    // the first stage lands on the second counter, the first stage over by then) and stays lit once
    // its stage is done, so its words say only which stage it counts, never that the stage is done.
    std::string counters;
    for (int stage = 1; stage <= 2; ++stage)
        counters += "      <clip name=\"" + std::to_string(stage) + "\" transx=\"" +
                    std::to_string(kCounterX) + "\" transy=\"" + std::to_string(kCounterY[stage - 1]) +
                    "\"><ImageEx name=\"unlit\" Path=\"" + UnlitCounter(stage) +
                    "\"/><clip name=\"image\"><ImageEx name=\"lit\" Path=\"" + kPrefix + "STAGE_COUNTER_" +
                    std::to_string(stage) + "\"/><text name=\"words\" sText=\"Stage " + std::to_string(stage) +
                    "\" sFont=\"FONT_DEFAULT\" transy=\"-10\"/></clip><clip name=\"particle\"/></clip>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneHiddenMatchingElements\">\n"
           "  <root>\n"
           "    <clip name=\"Background\" transx=\"512\" transy=\"384\"><ImageEx name=\"im\" Path=\"" +
           std::string(kPrefix) +
           "BACKGROUND\"/></clip>\n"
           "    <clip name=\"Board\"/>\n"
           "    <clip name=\"StageCounter\">\n" +
           counters +
           "    </clip>\n"
           "    <clip name=\"Picked\"/><clip name=\"Menu\"/>\n"
           "  </root>\n"
           "  <variables>\n"
           "    <var name=\"BoardSize\" value=\"480\"/>\n"
           "  </variables>\n"
           "</scene>\n";
}

// The board's tutorial, a step at a time.
std::string Strings()
{
    return StringTableXml({{"HIDDEN_MATCH_EL_TUTORIAL_2", "Click a plate to open it."},
                           {"HIDDEN_MATCH_EL_TUTORIAL_3", "Now find its twin."},
                           {"HIDDEN_MATCH_EL_TUTORIAL_4", "A pair! Both stay uncovered."},
                           {"HIDDEN_MATCH_EL_TUTORIAL_5", "Not a pair: both turn back."},
                           {"HIDDEN_MATCH_EL_TUTORIAL_6",
                            "This counter lights up once its board is cleared. Match every pair before the "
                            "time runs out."}});
}
} // namespace

std::string HiddenMatchingLevelsFile()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<HiddenMatchingElements>\n"
           "  <Level nr=\"1\" row=\"2\" col=\"2\"/>\n"
           "  <Level nr=\"2\" row=\"3\" col=\"3\"/>\n"
           "</HiddenMatchingElements>\n";
}

std::vector<std::pair<std::string, std::string>> HiddenMatchingPropertyFiles()
{
    return {{"SceneHiddenMatchingElements.xml", Scene()},
            {"localized\\HiddenMatchingElements.xml", Strings()},
            {"MinigameInstances\\HiddenMatchingElements\\LevelsDefinition.xml", HiddenMatchingLevelsFile()}};
}

ImageLib::ImagePtr HiddenMatchingPicture(const std::string& name)
{
    const std::string prefix = kPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const std::string rest = name.substr(prefix.size());
    if (rest == "BACKGROUND")
        return KindPicture(PictureKind::Background, name, 1024, 768);
    if (rest == "GOLDEN_PLATE")
        return Disc(kCell, kPlateRadius, 0xFFC8A030u, "Plate");
    if (rest == "BACKGROUND_HOLE")
        return Square(kCell, 0xFF303848u);
    // The centre piece: the board turns it, so its label is written turned back.
    if (rest == "FACE")
        return TurnedDisc(kCell, kPlateRadius, 0xFF8B4A2Eu, "Face", -kCentreTurn);
    // A counter's lit panel: the scene writes its words on it.
    for (int stage = 1; stage <= 2; ++stage)
        if (rest == "STAGE_COUNTER_" + std::to_string(stage))
            return LitPanel(kCounterWidth, kCounterHeight);
    for (int n = 1; n <= kSymbols; ++n)
        if (rest == "SYMBOL_" + std::to_string(n))
            return Disc(kCell, kSymbolRadius, kSymbolColours[n - 1], "SYMBOL " + std::to_string(n));
    return nullptr;
}

std::vector<LocationObjectPicture> HiddenMatchingCounterPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (int stage = 1; stage <= 2; ++stage)
        pictures.push_back({UnlitCounter(stage), "COUNTER " + std::to_string(stage), kCounterWidth, kCounterHeight,
                            LocationObjectPicture::Scenery});
    return pictures;
}

std::string HiddenMatchingParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* particle : {"PARTICLE_HIDDEN_EL_CHEST_MATCH", "PARTICLE_HIDDEN_EL_CHEST_POINTS",
                                 "PARTICLE_HIDDEN_EL_CHEST_COUNTER", "PARTICLE_9NC"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
