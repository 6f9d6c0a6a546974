// Reads arbitrary bytes as a resource manifest, once plainly and once with
// redefinition allowed, then lists and counts what was read.
#include "framework/resources/DefaultResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;

    Plox::DefaultResourceHost host;
    Plox::ResourceManager manager(&host);
    manager.ReadResourceManifest(path);
    manager.ReadResourceManifestRedefining(path);
    std::string listing;
    manager.ListCurrentGroup(listing);
    manager.CountGroupResources("");
    manager.GetImageAttributeMap("a");
    return 0;
}
