#pragma once

#include "framework/base/PakInterface.h"

#include <string>
#include <vector>

namespace PloxTest
{

// Every file of the pack under the folder whose name ends in ".xml", by its full path.
inline std::vector<std::string> XmlFilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    PakFindData data;
    PakFindState* search = GetPakInterface()->FindFirst((folder + "*.xml").c_str(), &data);
    if (search == nullptr)
        return files;
    do
        if (!search->inDisk)
            files.push_back(search->lastKey);
    while (GetPakInterface()->FindNext(search, &data));
    GetPakInterface()->FindClose(search);
    return files;
}

} // namespace PloxTest
