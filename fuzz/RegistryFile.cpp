// Feeds arbitrary bytes to the settings-file reader; whatever it accepts must
// write back to the same bytes.
#include "platform/RegistryData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::RegistryKey root;
    std::string error;
    if (Platform::RegistryFormat::Parse(data, size, root, error))
    {
        const std::vector<std::uint8_t> again = Platform::RegistryFormat::Serialize(root);
        Platform::RegistryKey reparsed;
        if (!Platform::RegistryFormat::Parse(again.data(), again.size(), reparsed, error) ||
            !(reparsed == root))
            std::abort();
    }
    return 0;
}
