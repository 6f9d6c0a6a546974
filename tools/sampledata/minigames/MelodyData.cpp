#include "MelodyData.h"

namespace
{
// Eight stalactites across the cave, three basins below them.
constexpr int kStalactites = 8;
constexpr int kFirstX = 112;
constexpr int kStepX = 114;
constexpr int kStalactiteY = 260;
constexpr int kStalactiteWidth = 100;
constexpr int kStalactiteHeight = 260;
constexpr int kBasinY = 560;
constexpr int kBasinWidth = 180;
constexpr int kBasinHeight = 90;
// A C major scale, in samples per period at 22050 Hz.
constexpr int kNotePeriods[kStalactites] = {84, 75, 67, 63, 56, 50, 45, 42};

std::string Picture(const std::string& id)
{
    return "<ImageEx name=\"im\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "    <clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
           std::to_string(y) + "\">" + content + "</clip>\n";
}

std::string Var(const std::string& name, const std::string& value)
{
    return "    <var name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

std::string Scene()
{
    std::string stalactites;
    std::string areas;
    for (int i = 1; i <= kStalactites; ++i)
    {
        const std::string n = std::to_string(i);
        const int x = kFirstX + (i - 1) * kStepX;
        stalactites += Clip("Stal" + n + "Img", x, kStalactiteY, Picture("IMAGE_ORDER_MG_STAL" + n));
        stalactites += Clip("Stal" + n, x, kStalactiteY);
        areas += "    <struct name=\"Stal" + n + "Def\" Width=\"" + std::to_string(kStalactiteWidth - 10) +
                 "\" Height=\"" + std::to_string(kStalactiteHeight - 20) + "\"/>\n";
    }
    // The basins in the order the melodies fill them, left to right: the cover "Stal3Bkg" sinks
    // when the first melody is repeated, "Stal1Bkg" after the third. Under each cover the basin
    // says in words which melody filled it.
    std::string basins;
    for (int melody = 1; melody <= 3; ++melody)
    {
        const int x = 512 + (melody - 2) * 240;
        basins += "    <text name=\"Filled" + std::to_string(melody) + "\" sText=\"Melody " + std::to_string(melody) +
                  " repeated\" sFont=\"FONT_DEFAULT\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                  std::to_string(kBasinY - 10) + "\"/>\n";
        basins += Clip("Stal" + std::to_string(4 - melody) + "Bkg", x, kBasinY,
                       Picture("IMAGE_ORDER_MG_BKG_STAL" + std::to_string(4 - melody)));
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneH_Order\">\n"
           "  <root>\n" +
           Clip("Background", 512, 384, Picture("IMAGE_ORDER_MG_BACKGROUND")) + basins + stalactites +
           Clip("Items", 0, 0) + Clip("Picked", 0, 0) + Clip("Menu", 0, 0) +
           // The inventory strip, where every scene has it, and the clip of the stone a player
           // brings from the cave (the inventory draws it).
           Clip("Inventory", 152, 704) + Clip("Stone", 0, 0) +
           "  </root>\n"
           "  <variables>\n" +
           areas +
           // Short melodies, growing by a note each, every note on one of the eight stalactites.
           Var("Sequence1", "0:0.6  3:0.6  5:0.6") + Var("Sequence2", "1:0.5 2:0.5 7:0.5 4:0.5") +
           Var("Sequence3", "6:0.4 0:0.4 1:0.4 3:0.4 2:0.4") + Var("WaterLevel", "640") +
           Var("TutorialHint1", "Listen to the stalactites, then strike them in the same order.") +
           Var("TutorialHint2", "Click the first stalactite to hear the melody.") +
           Var("TutorialHint3", "Now strike the stalactites in the order you heard.") +
           "  </variables>\n"
           "</scene>\n";
}

const char* const kStrings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
                             "  <String id=\"ORDER_HINT_4\">Each melody you repeat fills a basin.</String>\n"
                             "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> MelodyPropertyFiles()
{
    return {{"SceneH_Order.xml", Scene()}, {"localized\\Order.xml", kStrings}};
}

bool MelodyPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_ORDER_MG_BACKGROUND")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name.rfind("IMAGE_ORDER_MG_BKG_STAL", 0) == 0)
    {
        width = kBasinWidth;
        height = kBasinHeight;
        return true;
    }
    if (name.rfind("IMAGE_ORDER_MG_STAL", 0) == 0)
    {
        width = kStalactiteWidth;
        height = kStalactiteHeight;
        return true;
    }
    return false;
}

bool MelodyPictureKind(const std::string& name, PictureKind& kind)
{
    if (name.rfind("IMAGE_ORDER_MG_STAL", 0) == 0)
        kind = PictureKind::Object;
    else if (name.rfind("IMAGE_ORDER_MG_BKG_STAL", 0) == 0)
        kind = PictureKind::Scenery;
    else
        return false;
    return true;
}

std::string MelodySoundPath(const std::string& name, const std::string& common)
{
    const std::string prefix = "SND_ORDER_SOUND";
    if (name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 1)
        return "sounds\\order" + name.substr(prefix.size());
    return common;
}

std::vector<std::pair<std::string, int>> MelodyNoteSounds()
{
    std::vector<std::pair<std::string, int>> sounds;
    for (int i = 0; i < kStalactites; ++i)
        sounds.emplace_back("sounds\\order" + std::to_string(i + 1), kNotePeriods[i]);
    return sounds;
}

const char* const kMelodyRightParticleFile = "particles\\SparkleRight.psi";
const char* const kMelodyWrongParticleFile = "particles\\SparkleWrong.psi";

std::string MelodyParticleResources(const std::string& particleFile)
{
    // A right strike bursts green at its stalactite, a wrong one red.
    return "    <Particle id=\"PARTICLE_MARCO_H_SOUND_EFFECT_GOOD\" path=\"" + std::string(kMelodyRightParticleFile) +
           "\"/>\n"
           "    <Particle id=\"PARTICLE_MARCO_H_SOUND_EFFECT_BAD\" path=\"" +
           std::string(kMelodyWrongParticleFile) +
           "\"/>\n"
           "    <Particle id=\"PARTICLE_MARCO_H_WATER_SPARKLE\" path=\"" +
           particleFile + "\"/>\n";
}
