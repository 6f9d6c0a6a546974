#include "SceneArea.h"

std::string SceneAreaRecords(std::span<const SceneArea> areas, std::span<const TextWords> hints)
{
    std::string records;
    for (const SceneArea& area : areas)
        records += SceneAreaRecord(area.record, area.width, area.height, WordsOf(hints, area.name));
    return records;
}

LocationObjectPicture SceneAreaPicture(const SceneArea& area, const std::string& id)
{
    return {id, area.name, area.width, area.height,
            area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing};
}
