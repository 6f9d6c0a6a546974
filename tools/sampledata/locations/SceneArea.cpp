#include "SceneArea.h"

#include "SceneXml.h"

std::string SceneAreaRecords(std::span<const SceneArea> areas)
{
    std::string records;
    for (const SceneArea& area : areas)
        records += SceneAreaRecord(area.record, area.width, area.height, area.name);
    return records;
}

LocationObjectPicture SceneAreaPicture(const SceneArea& area, const std::string& id)
{
    return {id, area.name, area.width, area.height,
            area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing};
}
