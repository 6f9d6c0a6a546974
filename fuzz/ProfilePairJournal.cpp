// Splits arbitrary bytes as a profile pair journal: a journal that is accepted must give back
// contents that encode to the same bytes; anything else is refused with a reason.
#include "game/core/ProfilePairJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProfileSaveContents contents;
    std::string error;
    if (DecodeProfileSave(bytes, contents, error))
    {
        if (EncodeProfileSave(contents) != bytes)
            std::abort();
    }
    else if (error.empty())
    {
        std::abort();
    }
    return 0;
}
