#include "WheelsData.h"

#include "../SamplePictures.h"

#include <cstdint>

namespace
{
// The table's centre and the distance of a wheel from it.
constexpr int kTableX = 512;
constexpr int kTableY = 330;
constexpr int kWheelDistance = 200;
constexpr int kWheelSize = 112;
// A wheel's glows (at the target, under the pointer) lie round the wheel: a glow lights only its
// rim, 10 pixels on a picture this size, so the rim runs just outside the wheel's edge and the
// wheel's quarters show through its clear middle in their own colours. A glow the wheel's size
// lit the wheel's outer band, which read as a second wheel a little apart.
constexpr int kGlowRim = 10;
constexpr int kGlowSize = kWheelSize + 2 * kGlowRim;
constexpr int kCentreSize = 128;
constexpr int kArms = kWheelsMaxWheels;

// The colours by number (a target position + 1), which are also the words a player reads for
// them, and their paint (the game tints a wheel at the target with the same colour).
const char* const kColours[4] = {"YELLOW", "VIOLET", "BLUE", "GREEN"};
constexpr std::uint32_t kColourPaint[4] = {0xFFFCD25Au, 0xFFDC00EFu, 0xFF21FAF2u, 0xFF8AE106u};
// The quarter of the wheel picture (0 top left, 1 top right, 2 bottom right, 3 bottom left) that
// faces the middle of the table when the wheel stands at a position: a wheel stands at
// (position + 0.5) quarter turns on its arm, so a corner of the picture points along the arm,
// and the quarter at that corner is the one the wheel shows.
constexpr int kQuarterFacingMiddle[4] = {3, 0, 1, 2};

std::string Number(int value)
{
    return std::to_string(value);
}

std::string Clip(const std::string& name, int x, int y, const std::string& content, const std::string& extra = "")
{
    return "<clip name=\"" + name + "\" transx=\"" + Number(x) + "\" transy=\"" + Number(y) + "\"" + extra + ">" +
           content + "</clip>";
}

std::string Picture(const std::string& name, const std::string& id, bool visible = true)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\"" + (visible ? "" : " visible=\"0\"") + "/>";
}

// A fader that fades in once when restarted and stays; a visible one starts shown in full. It
// does not loop (a fader loops unless told not to): a looping one pulsed for good, the new centre
// colour over the one before and the new wheel see-through.
std::string FadeIn(const std::string& name, const std::string& id, bool visible)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id + "\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" " +
           "bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"0\" " + (visible ? "fBeginTime=\"0.5\" Paused=\"1\" visible=\"1\"" : "visible=\"0\"") +
           "/>";
}

// A fader that lights up once and goes out again: the rise, then one half cycle more, not looping.
std::string Flash(const std::string& name, const std::string& id, int x, int y)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Number(x) + "\" transy=\"" +
           Number(y) + "\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" bFadeInFirst=\"1\" Looping=\"0\" " +
           "Cycles=\"1\" visible=\"0\"/>";
}

std::string Particle(const std::string& name, const std::string& id, int x, int y)
{
    return "<particle name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Number(x) + "\" transy=\"" + Number(y) +
           "\"/>";
}

// Arm n among four at the start (45, 135, 225 and 315 degrees); the fifth waits where it is added.
std::string Arm(int arm)
{
    const int angle = arm <= 4 ? 90 * arm - 45 : 360 - 180 / arm;
    const std::string wheel = FadeIn("WheelFader", "IMAGE_WHEELS2D_WHEEL", arm <= 4) +
                              Picture("Glow", "IMAGE_WHEELS2D_WHEEL_GLOW", false) +
                              Picture("GoodGlow", "IMAGE_WHEELS2D_WHEEL_GOOD_GLOW", false) +
                              Particle("Dust", "PARTICLE_WHEELS2D_DUST", 0, 0) +
                              Particle("CreateEffect", "PARTICLE_WHEELS2D_CREATE", 0, 0);
    return "      " + Clip("Arm" + Number(arm), 0, 0, Clip("Wheel", 0, -kWheelDistance, wheel),
                           " rotate=\"" + Number(angle) + "\"") +
           "\n";
}

std::string Scene()
{
    std::string table;
    for (int colour = 1; colour <= 4; ++colour)
    {
        const std::string id = std::string(kColours[colour - 1]);
        // The first stage's target (violet) is shown from the start.
        table += "      " + FadeIn("CenterWheel" + Number(colour), "IMAGE_WHEELS2D_WHEEL_CENTER_" + id, colour == 2) +
                 "\n";
        table += "      " + Flash("CenterGlow" + Number(colour), "IMAGE_WHEELS2D_GLOW_" + id, 0, 0) + "\n";
        const int signX = -220 + 110 * (colour - 1);
        for (const char* part : {"a", "b", "c"})
            table += "      " + Particle("Sign" + Number(colour) + part, "PARTICLE_WHEELS2D_SIGN", signX, -260) + "\n";
    }
    for (int arm = 1; arm <= kArms; ++arm)
        table += Arm(arm);
    std::string fires;
    for (int fire = 1; fire <= 12; ++fire)
        fires += "    " + Particle("Fire_" + Number(fire), "PARTICLE_WHEELS2D_FIRE", fire <= 6 ? 40 : 984,
                                   100 + 80 * ((fire - 1) % 6)) +
                 "\n";
    std::string eyes;
    for (int colour = 1; colour <= 4; ++colour)
        eyes += "    " + Flash("Eyes" + Number(colour), "IMAGE_WHEELS2D_HIGHLIGHTED_EYES", 512, 60) + "\n";
    std::string lava = Picture("img", "IMAGE_WHEELS2D_LAVA") + Particle("LavaFire_1", "PARTICLE_WHEELS2D_LAVA_FIRE", -300, 0) +
                       Particle("LavaFire_2", "PARTICLE_WHEELS2D_LAVA_FIRE", 300, 0);
    // The blows burst either side of the lava's name in its middle, which they would hide.
    const int blowX[] = {-450, -250, 250, 450};
    for (int blow = 1; blow <= 4; ++blow)
        lava += Particle("LavaBlow_" + Number(blow), "PARTICLE_WHEELS2D_LAVA_BLOW", blowX[blow - 1], 0);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneWheels2D\">\n"
           "  <root>\n"
           "    " +
           Clip("background1", 512, 384, Picture("im", "IMAGE_WHEELS2D_BACKGROUND")) + "\n    " +
           Clip("background2", 512, 384, Picture("im", "IMAGE_WHEELS2D_BACKGROUND_2")) + "\n" + fires +
           "    " + Clip("lava", 512, 620, lava) + "\n" + eyes + "    <clip name=\"Table\" transx=\"" +
           Number(kTableX) + "\" transy=\"" + Number(kTableY) + "\">\n" + table +
           // The reset button's place: the centre wheel, which shows it.
           "      <clip name=\"ResetButton\"/>\n"
           "    </clip>\n"
           "    <clip name=\"Items\"/><clip name=\"Picked\"/><clip name=\"Menu\"/>\n"
           "    <clip name=\"Inventory\" transx=\"152\" transy=\"704\"/>\n"
           "  </root>\n"
           "  <variables>\n"
           "    <var name=\"MaxWheels\" value=\"" +
           Number(kWheelsMaxWheels) +
           "\"/>\n"
           "    <var name=\"WheelsRotationTime\" value=\"0.5\"/>\n"
           "    <var name=\"NextStageTime\" value=\"1.0\"/>\n"
           "    <var name=\"Complexity\" value=\"3\"/>\n"
           "    <var name=\"ResetTime\" value=\"1.0\"/>\n"
           "    <struct name=\"WheelButtonDef\" Width=\"" +
           Number(kWheelSize) + "\" Height=\"" + Number(kWheelSize) +
           "\"/>\n"
           "    <struct name=\"ResetButtonDef\" Width=\"" +
           Number(kCentreSize) + "\" Height=\"" + Number(kCentreSize) +
           "\"/>\n"
           "  </variables>\n"
           "</scene>\n";
}

const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"WHEELS2D_TUT_LAUNCH\">Turn the wheels until each shows the middle's colour on its quarter nearest the middle.</String>\n"
    "  <String id=\"WHEELS2D_TUT_MOVE_WHEEL\">Click a wheel: it turns a quarter, and another wheel turns with it. Right-click first to turn back.</String>\n"
    "  <String id=\"WHEELS2D_TUT_RESET\">The middle of the table mixes the wheels again.</String>\n"
    "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> WheelsPropertyFiles()
{
    return {{"SceneWheels2D.xml", Scene()}, {"localized\\Wheels2D.xml", kStrings}};
}

ImageLib::ImagePtr WheelsPicture(const std::string& name)
{
    const std::string centre = "IMAGE_WHEELS2D_WHEEL_CENTER_";
    for (int colour = 0; colour < 4; ++colour)
        if (name == centre + kColours[colour])
            return NamedSolid(kColours[colour], kCentreSize, kCentreSize, kColourPaint[colour]);
    if (name != "IMAGE_WHEELS2D_WHEEL")
        return nullptr;
    constexpr int kHalf = kWheelSize / 2;
    ImageLib::ImagePtr wheel = Solid(kWheelSize, kWheelSize, 0xFF000000u);
    std::uint32_t* bits = wheel->GetBits();
    for (int position = 0; position < 4; ++position)
    {
        // The quarter is its colour with the colour's word, a dark line round it; the word turns
        // with the wheel.
        const ImageLib::ImagePtr quarter =
            NamedSolid(kColours[position], kHalf - 2, kHalf - 2, kColourPaint[position]);
        const int at = kQuarterFacingMiddle[position];
        const int left = (at == 1 || at == 2) ? kHalf + 1 : 1;
        const int top = at >= 2 ? kHalf + 1 : 1;
        const std::uint32_t* from = quarter->GetBits();
        for (int y = 0; y < kHalf - 2; ++y)
            for (int x = 0; x < kHalf - 2; ++x)
                bits[(top + y) * kWheelSize + left + x] = from[y * (kHalf - 2) + x];
        ForgetWrittenName(*quarter);
    }
    return wheel;
}

bool WheelsPictureSize(const std::string& name, int& width, int& height)
{
    const std::string prefix = "IMAGE_WHEELS2D_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    width = kWheelSize;
    height = kWheelSize;
    if (rest == "BACKGROUND" || rest == "BACKGROUND_2")
    {
        width = 1024;
        height = 768;
    }
    else if (rest == "LAVA")
    {
        width = 1024;
        height = 40;
    }
    else if (rest == "HIGHLIGHTED_EYES")
    {
        width = 200;
        height = 64;
    }
    else if (rest.compare(0, 13, "WHEEL_CENTER_") == 0 || rest.compare(0, 5, "GLOW_") == 0)
        width = height = kCentreSize;
    else if (rest == "WHEEL_GLOW" || rest == "WHEEL_GOOD_GLOW")
        width = height = kGlowSize;
    return true;
}

std::string WheelsParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* particle :
         {"PARTICLE_WHEELS2D_ARROW", "PARTICLE_WHEELS2D_DUST", "PARTICLE_WHEELS2D_CREATE", "PARTICLE_WHEELS2D_SIGN",
          "PARTICLE_WHEELS2D_FIRE", "PARTICLE_WHEELS2D_LAVA_FIRE", "PARTICLE_WHEELS2D_LAVA_BLOW"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
