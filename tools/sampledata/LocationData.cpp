#include "LocationData.h"

#include <utility>

std::string SampleLocationResources(const std::string& sound)
{
    std::string xml = "  <Resources id=\"SampleLocation\">\n";
    using Names = std::pair<const char*, const char*>; // the id's word and the file's
    for (const auto& [itemId, itemFile] : {Names{"KEY", "Key"}, Names{"COIN", "Coin"}, Names{"ROPE", "Rope"}})
        for (const auto& [kind, file] : {Names{"TEX", "Tex"}, Names{"ICON", "Icon"}, Names{"LAY", "Lay"}})
            xml += "    <Image id=\"IMAGE_SAMPLE_" + std::string(itemId) + "_" + kind +
                   "\" path=\"images\\location\\" + itemFile + file + ".png\"/>\n";
    xml += "    <Sound id=\"SND_SAMPLE_START\" path=\"" + sound + "\"/>\n";
    for (const char* particle :
         {"PARTICLE_COMMON_ITEM_PICK_UP", "PARTICLE_ITEM_FLOATING", "PARTICLE_COMMON_GLIMMERING"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"particles\\none.psi\"/>\n";
    return xml + "  </Resources>\n";
}
