/*
 * Builds the stone board sample in memory: its property files as pairs of path and text, its
 * pictures, and the manifest lines that declare them. StonesPictures draws each picture and
 * records its id, path and row count together; StonesResources then writes the manifest from that
 * same list, so the two agree as long as the caller passes the list on unchanged. Nothing here
 * writes to disk.
 */
#include "StonesData.h"

#include "../PictureKinds.h"
#include "../SamplePictures.h"
#include "../locations/SceneXml.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kStoneCel = 100;
constexpr int kPicturesPerStone = 4;
constexpr const char* kFolder = "images\\wheelsboard\\";

// Two names tie this text to the code below: the background's id must be one that StonesPictures
// makes, and the key after "L#" must be the one in Strings().
const char* const kScene = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<scene name=\"SceneWheels\">\n"
                           "  <root>\n"
                           "    <clip name=\"Background\" transx=\"512\" transy=\"384\">"
                           "<ImageEx name=\"im\" Path=\"IMAGE_WHEELS_BACKGROUND\"/></clip>\n"
                           "    <clip name=\"Wheels\"/>\n"
                           "    <clip name=\"FlysParticle\"/>\n"
                           "    <clip name=\"FlyingBat\"/>\n"
                           "    <clip name=\"Menu\"/>\n"
                           "  </root>\n"
                           "  <variables>\n"
                           "    <var name=\"LocationStartHint\" value=\"L#WHEELS_BOARD_START_HINT\"/>\n"
                           "  </variables>\n"
                           "</scene>\n";

// The board's string table, "properties\\localized\\D.xml": the start hint its scene names.
std::string Strings()
{
    return StringTableXml(
        {{"WHEELS_BOARD_START_HINT", "Turn the stones until each shows the sign of the board."}});
}

// A picture of two cels, one above the other, each showing the name with its row's step.
ImageLib::ImagePtr TwoRowPicture(const std::string& name)
{
    ImageLib::ImagePtr picture = std::make_unique<ImageLib::Image>(kStoneCel, 2 * kStoneCel);
    const char* const steps[2] = {"_HALF", "_WHOLE"};
    for (int row = 0; row < 2; ++row)
    {
        const ImageLib::ImagePtr cel = KindPicture(PictureKind::Object, name + steps[row], kStoneCel, kStoneCel);
        // Both pictures are 100 pixels wide with no gap between lines, so a whole cel is one
        // contiguous run: row 1 starts at pixel 1 * 100 * 100 = 10000. A picture wider than its
        // cel would have to be copied line by line.
        std::memcpy(picture->GetBits() + row * kStoneCel * kStoneCel, cel->GetBits(),
                    sizeof(std::uint32_t) * kStoneCel * kStoneCel);
    }
    return picture;
}

StonesPicture Named(const std::string& id, PictureKind kind, int width, int height)
{
    // The file name comes from the id, so unique ids give unique paths. The final 1 is the row
    // count of a plain picture.
    return {id, kFolder + id + ".png", KindPicture(kind, id, width, height), 1};
}
} // namespace

std::vector<std::pair<std::string, std::string>> StonesPropertyFiles()
{
    return {{"SceneWheels.xml", kScene}, {"localized\\D.xml", Strings()}};
}

std::vector<StonesPicture> StonesPictures()
{
    std::vector<StonesPicture> pictures;
    pictures.push_back(Named("IMAGE_WHEELS_BACKGROUND", PictureKind::Background, 1024, 768));
    // A monument is ruled like a panel with its name in the bottom left corner, as a bar's is:
    // the top stones stand over its top edge.
    for (int monument = 1; monument <= 3; ++monument)
        pictures.push_back(
            Named("IMAGE_WHEELS_MONUMENT_" + std::to_string(monument), PictureKind::HudBar, 520, 420));
    for (int symbol = 1; symbol <= 4; ++symbol)
        pictures.push_back(Named("IMAGE_WHEELS_MIDDLE_SYMBOL_" + std::to_string(symbol), PictureKind::Scenery, 80, 80));
    // The boards have 4 + 5 + 6 = 15 stones, each with four two-row pictures and one highlight,
    // which adds 75 entries to the list.
    for (int stones = 4; stones <= 6; ++stones)
        for (int stone = 1; stone <= stones; ++stone)
        {
            const std::string board = std::to_string(stones) + "_" + std::to_string(stone);
            for (int j = 1; j <= kPicturesPerStone; ++j)
            {
                const std::string id = "IMAGE_WHEELS_STONE_" + board + "_" + std::to_string(j);
                // The 2 must match the cels TwoRowPicture stacks, since the manifest takes its row
                // count from here.
                pictures.push_back({id, kFolder + id + ".png", TwoRowPicture(id), 2});
            }
            pictures.push_back(Named("IMAGE_WHEELS_STONE_BUTTON_OVER_" + board, PictureKind::Glow, kStoneCel, kStoneCel));
        }
    return pictures;
}

std::string StonesResources(const std::vector<StonesPicture>& pictures, const std::string& particleFile)
{
    std::string xml;
    // A stone's picture gets rows="2", while a picture of one row gets no such attribute. Ids and
    // paths go in unescaped, so they must hold no quotes, ampersands or angle brackets.
    for (const StonesPicture& picture : pictures)
        xml += "    <Image id=\"" + picture.id + "\" path=\"" + picture.path + "\"" +
               (picture.rows > 1 ? " rows=\"" + std::to_string(picture.rows) + "\"" : std::string()) + "/>\n";
    for (const char* particle : {"PARTICLE_FLYS", "PARTICLE_SIGN1_WIN", "PARTICLE_SIGN2_WIN", "PARTICLE_SIGN3_WIN",
                                 "PARTICLE_SIGN4_WIN", "PARTICLE_SPARKLE_STARS"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
