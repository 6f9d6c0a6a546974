// Mounts arbitrary bytes as a pack and reads every entry through the file layer.
#include "framework/base/PakInterface.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".pak");
    if (path.empty())
        return 0;

    PakInterface layer;
    if (layer.AddPakFile(path, "p\\"))
    {
        PakFindData found;
        PakFindState* search = layer.FindFirst("p\\*", &found);
        while (search != nullptr)
        {
            // The prefix goes back in front of the found name, because the pack is mounted under
            // it.
            PakFile* file = layer.FOpen(("p\\" + found.fileName).c_str(), "rb");
            if (file != nullptr)
            {
                char buffer[64];
                // 64 / 3 gives 21 items of 3 bytes, so one request is at most 63 bytes and fits
                // the buffer.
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
            // This step also runs for an entry that did not open, so the search moves on. When
            // FindNext fails, the search is closed and nulled, which ends the outer loop.
            if (!layer.FindNext(search, &found))
            {
                layer.FindClose(search);
                search = nullptr;
            }
        }
    }
    return 0;
}
