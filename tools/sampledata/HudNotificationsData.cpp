#include "HudNotificationsData.h"

namespace
{
std::string Element(const char* kind, const std::string& name, const std::string& path, int x, int y,
                    const std::string& extra = "")
{
    return "<" + std::string(kind) + " name=\"" + name + "\" Path=\"" + path + "\" transx=\"" +
           std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"" + extra + "/>\n";
}

std::string EmptyClip(const std::string& name, int x, int y, const std::string& inner = "")
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + inner + "</clip>\n";
}
} // namespace

std::string HudNotificationClips()
{
    // Segments fade in once each (no looping) when a recharge starts; till then they wait out, so
    // a charged compass shows none (a fader of the scene left to itself pulses for ever).
    std::string segments;
    for (int i = 1; i <= 8; ++i)
        segments += Element("InfFader", std::to_string(i), "IMAGE_GUI_COMPASS_LOAD_" + std::to_string(i), 0,
                            0,
                            " fFadeInTime=\"0.3\" fFadeOutTime=\"0.3\" bFadeInFirst=\"false\" Looping=\"false\" "
                            "fBeginTime=\"0.3\"");
    // Over the compass and the notebook button of the HUD (tools/sampledata/HudData.cpp).
    std::string xml = EmptyClip("CompassIm", kCompassX, kCompassY, EmptyClip("Load", 0, 0, segments));
    xml += Element("InfFader", "HintRefFader", "IMAGE_GUI_HINT_GLOW2", kCompassX, kCompassY);
    xml +=
        Element("InfFader", "HintText", "IMAGE_GUI_HINT_BACKGROUND", kCompassX, kCompassY, " visible=\"0\"");
    // Sparks burst round the compass when it is charged again (A) and when it is used (B).
    xml += Element("particle", "HintParticleA", "PARTICLE_GUI_HINT_READY", kCompassX, kCompassY);
    xml += Element("particle", "HintParticleB", "PARTICLE_GUI_HINT_USED", kCompassX, kCompassY);
    xml += Element("ImageEx", "NoteOpen", "IMAGE_GUI_NOTE_OPEN", 60, 710);
    xml += Element("ImageEx", "NoteClosed", "IMAGE_GUI_NOTE_CLOSE", 60, 710, " visible=\"0\"");
    xml += EmptyClip("ObsParticleA", 0, 0) + EmptyClip("ObsParticleB", 0, 0);
    xml += EmptyClip("HoleParticles", 0, 0, EmptyClip("1", 0, 0) + EmptyClip("2", 0, 0));
    return xml;
}

std::string HudNotificationVariables()
{
    // The in-game menu's question asks what its YES does: Exit's leaves for the main menu, the
    // window's close request's saves and ends the game.
    return "<var name=\"TrophyTutorial\" value=\"You have won your first trophy! Click the hat to see "
           "all of them.\"/>\n"
           "<var name=\"ExitQuestion\" value=\"Leave for the main menu?\"/>\n"
           "<var name=\"QuitQuestion\" value=\"Save your game and quit?\"/>\n";
}
