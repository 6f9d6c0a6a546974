#include "SceneArea.h"

#include <set>

std::string SceneAreaRecords(std::span<const SceneArea> areas, std::span<const TextWords> hints)
{
    // One record per description: areas that share one (H's three keyholes) read the first.
    std::string records;
    std::set<std::string> written;
    for (const SceneArea& area : areas)
        if (written.insert(area.record).second)
            records += SceneAreaRecord(area.record, area.width, area.height, WordsOf(hints, area.name));
    return records;
}

LocationObjectPicture SceneAreaPicture(const SceneArea& area, const std::string& id)
{
    return {id, area.name, area.width, area.height,
            area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing};
}
