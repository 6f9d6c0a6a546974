#include "LocationData.h"

#include "framework/archive/BinaryOArchive.h"
#include "framework/scene/TPfxParticleSystemInfo.h"

#include <initializer_list>
#include <numbers>
#include <sstream>
#include <utility>

const char* const kSampleParticleFile = "particles\\Sparkle.psi";
const char* const kSampleParticleTexture = "particles\\Sparkle.png";
const char* const kSampleParticleName = "Sparkle";
const char* const kSampleHintParticleFile = "particles\\HintSparks.psi";
const char* const kSampleTrailParticleFile = "particles\\Trail.psi";

std::string SampleLocationResources(const std::string& sound)
{
    std::string xml = "  <Resources id=\"SampleLocation\">\n";
    using Names = std::pair<const char*, const char*>; // the id's word and the file's
    for (const auto& [itemId, itemFile] : {Names{"KEY", "Key"}, Names{"COIN", "Coin"}, Names{"ROPE", "Rope"}})
        for (const auto& [kind, file] : {Names{"TEX", "Tex"}, Names{"ICON", "Icon"}, Names{"LAY", "Lay"}})
            xml += "    <Image id=\"IMAGE_SAMPLE_" + std::string(itemId) + "_" + kind +
                   "\" path=\"images\\location\\" + itemFile + file + ".png\"/>\n";
    xml += "    <Sound id=\"SND_SAMPLE_START\" path=\"" + sound + "\"/>\n";
    // The hint compass's sparks too: at the thing to click or pick, and round the item to use; the
    // sparkle over an observation's thing; and the pipes game's burst where its reset lays the pipes
    // anew (the camp, the hall H, the lake I and the yard L all play it).
    xml += SampleParticleResources({"PARTICLE_COMMON_ITEM_PICK_UP", "PARTICLE_ITEM_FLOATING",
                                    "PARTICLE_COMMON_GLIMMERING", "PARTICLE_COMMON_OBSERVABLE",
                                    "PARTICLE_ROT_RESET"});
    for (const char* id : {"PARTICLE_COMMON_HINT", "PARTICLE_COMMON_HINT_PICK", "PARTICLE_COMMON_HINT_ON_INVENTORY",
                           "PARTICLE_COMMON_HINT_ON_MINIGAME"})
        xml += "    <Particle id=\"" + std::string(id) + "\" path=\"" + kSampleHintParticleFile + "\"/>\n";
    return xml + "  </Resources>\n";
}

std::string SampleParticleResources(std::initializer_list<const char*> ids)
{
    std::string xml;
    for (const char* id : ids)
        xml += "    <Particle id=\"" + std::string(id) + "\" path=\"" + kSampleParticleFile + "\"/>\n";
    return xml;
}

namespace
{
std::string DescriptionBytes(const PFX::TPfxParticleSystemInfo& info)
{
    std::ostringstream bytes;
    {
        Plox::BinaryOArchive archive(bytes);
        archive << info;
    }
    return bytes.str();
}
} // namespace

std::string SampleParticleDescription()
{
    PFX::TPfxParticleSystemInfo info;
    // Relative to the description's folder.
    info.mTextureName = std::string(kSampleParticleName) + ".png";
    info.mEmission = 24.0f;
    info.mLifetime = 0.5f;
    info.mParticleLifeMin = 0.6f;
    info.mParticleLifeMax = 1.0f;
    info.mSpread = 2.0f * std::numbers::pi_v<float>;
    info.mSpeedMin = 1.5f; // pixels per 30 Hz step
    info.mSpeedMax = 3.0f;
    info.mSizeStart = 0.8f;
    info.mSizeEnd = 0.3f;
    info.mSpinStart = 1.0f;
    info.mSpinEnd = -1.0f;
    info.mColorKeys[0] = {1.0f, 1.0f, 0.85f, 1.0f};
    info.mColorKeys[1] = {1.0f, 0.9f, 0.4f, 0.0f};
    info.mKeyPositions[0] = 1.0f / 3.0f;
    info.mKeyPositions[1] = 0.5f;
    info.mKeyCount = 2;
    return DescriptionBytes(info);
}

std::string SampleParticleDescription(float red, float green, float blue)
{
    PFX::TPfxParticleSystemInfo info;
    info.mTextureName = std::string(kSampleParticleName) + ".png";
    // The sample burst, denser, larger and in one colour from start to end.
    info.mEmission = 60.0f;
    info.mLifetime = 0.5f;
    info.mParticleLifeMin = 0.6f;
    info.mParticleLifeMax = 1.0f;
    info.mSpread = 2.0f * std::numbers::pi_v<float>;
    info.mSpeedMin = 1.5f;
    info.mSpeedMax = 3.0f;
    info.mSizeStart = 1.5f;
    info.mSizeEnd = 0.8f;
    info.mSpinStart = 1.0f;
    info.mSpinEnd = -1.0f;
    info.mColorKeys[0] = {red, green, blue, 1.0f};
    info.mColorKeys[1] = {red, green, blue, 0.0f};
    info.mKeyPositions[0] = 0.5f;
    info.mKeyPositions[1] = 0.5f;
    info.mKeyCount = 2;
    return DescriptionBytes(info);
}

namespace
{
// The hint compass's sparks: as long as the hint's spiral (about 6.3 s) and the minigame hint's six
// turns, a trail of large, slow sparks that follows the emitter round the thing all the way.
PFX::TPfxParticleSystemInfo HintSparks()
{
    PFX::TPfxParticleSystemInfo info;
    info.mTextureName = std::string(kSampleParticleName) + ".png";
    info.mEmission = 40.0f;
    info.mLifetime = 6.6f;
    info.mParticleLifeMin = 0.8f;
    info.mParticleLifeMax = 1.2f;
    info.mSpread = 2.0f * std::numbers::pi_v<float>;
    info.mSpeedMin = 0.2f;
    info.mSpeedMax = 0.6f;
    info.mSizeStart = 1.5f;
    info.mSizeEnd = 0.6f;
    info.mSpinStart = 1.0f;
    info.mSpinEnd = -1.0f;
    // White with a touch of blue: it stands out on the gold of items and the green of things alike.
    info.mColorKeys[0] = {0.85f, 1.0f, 1.0f, 1.0f};
    info.mColorKeys[1] = {0.6f, 0.9f, 1.0f, 0.0f};
    info.mKeyPositions[0] = 0.5f;
    info.mKeyPositions[1] = 0.5f;
    info.mKeyCount = 2;
    return info;
}
} // namespace

std::string SampleHintParticleDescription()
{
    return DescriptionBytes(HintSparks());
}

std::string SampleTrailParticleDescription()
{
    // The hint's sparks, slower and in gold, with a life of their own: they come while the effect
    // is not stopped, for at most 2.5 seconds from its start, longer than any move of a board 450
    // pixels wide takes its trail (200 pixels a second), so a trail whose stop never comes dies
    // away by itself.
    PFX::TPfxParticleSystemInfo info = HintSparks();
    info.mLifetime = 2.5f;
    info.mEmission = 60.0f;
    info.mSpeedMin = 0.1f;
    info.mSpeedMax = 0.4f;
    info.mColorKeys[0] = {1.0f, 1.0f, 0.6f, 1.0f};
    info.mColorKeys[1] = {1.0f, 0.7f, 0.2f, 0.0f};
    return DescriptionBytes(info);
}
