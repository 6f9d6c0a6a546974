#pragma once

#include "platform/ByteSource.h"

#include <string>

struct PakFile;

namespace Plox
{

// A song file read through the pack-aware file layer, for the music decoders.
// Offsets go to the file layer as they are, a negative one from the end too.
class TAudiereFile : public Platform::ByteSource
{
public:
    explicit TAudiereFile(const std::string& name);
    ~TAudiereFile() override;
    TAudiereFile(const TAudiereFile&) = delete;
    TAudiereFile& operator=(const TAudiereFile&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    // 0 without a file.
    size_t Read(void* buffer, size_t size) override;
    // False for an unknown origin, without a file, or when the layer refuses.
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() override;

private:
    PakFile* mFile = nullptr;
};

} // namespace Plox
