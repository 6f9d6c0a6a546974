#include "framework/base/SoundFile.h"

#include <algorithm>
#include <cstdio>

namespace Plox
{

namespace
{

// A file read with the C library. Stands in until sound files are read
// through the pack-aware file layer.
class StdioByteSource : public ByteSource
{
public:
    explicit StdioByteSource(std::FILE* file) : mFile(file) {}
    ~StdioByteSource() override { std::fclose(mFile); }
    StdioByteSource(const StdioByteSource&) = delete;
    StdioByteSource& operator=(const StdioByteSource&) = delete;

    size_t Read(void* buffer, size_t size) override { return std::fread(buffer, 1, size, mFile); }
    bool Seek(int64_t offset, Origin origin) override
    {
        const int whence = origin == FromCurrent ? SEEK_CUR : origin == FromEnd ? SEEK_END : SEEK_SET;
        return std::fseek(mFile, long(offset), whence) == 0;
    }
    int64_t Tell() override { return std::ftell(mFile); }

private:
    std::FILE* mFile;
};

} // namespace

std::shared_ptr<ByteSource> OpenSoundFile(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    return std::make_shared<StdioByteSource>(file);
}

} // namespace Plox
