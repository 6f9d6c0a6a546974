// Mounts arbitrary bytes as a pack and reads every entry through the file layer.
#include "framework/base/PakInterface.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_pak_" + std::to_string(std::random_device{}()) + ".pak"))
                                        .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    PakInterface layer;
    if (layer.AddPakFile(path, "p\\"))
    {
        PakFindData found;
        PakFindState* search = layer.FindFirst("p\\*", &found);
        while (search != nullptr)
        {
            PakFile* file = layer.FOpen(("p\\" + found.fileName).c_str(), "rb");
            if (file != nullptr)
            {
                char buffer[64];
                while (layer.FRead(buffer, 3, sizeof buffer / 3, file) > 0)
                {
                }
                layer.FSeek(file, -5, SEEK_END);
                while (layer.FGetC(file) >= 0)
                {
                }
                layer.FSeek(file, 0, SEEK_SET);
                while (layer.FGetS(buffer, sizeof buffer, file) != nullptr)
                {
                }
                layer.FSeek(file, 0, SEEK_SET);
                while (layer.FGetWC(file) != PakInterface::kEndOfData)
                {
                }
                layer.FClose(file);
            }
            if (!layer.FindNext(search, &found))
            {
                layer.FindClose(search);
                search = nullptr;
            }
        }
    }
    return 0;
}
