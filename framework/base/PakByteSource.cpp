/*
 * Adapts a handle of the file layer to the Platform::ByteSource interface, so a reader need not
 * know whether its bytes come from a pack or the disk. OpenPakByteSource opens the handle and
 * gives it to the adapter, which owns it and closes it on destruction.
 */
#include "framework/base/PakByteSource.h"

#include "framework/base/PakInterface.h"

#include <cstdio>

namespace Plox
{

namespace
{

// A file of the file layer seen as a byte source.
class PakFileByteSource : public Platform::ByteSource
{
public:
    explicit PakFileByteSource(PakFile* file) : mFile(file) {}
    ~PakFileByteSource() override { pak_fclose(mFile); }
    // A copy would share the handle and close it a second time.
    PakFileByteSource(const PakFileByteSource&) = delete;
    PakFileByteSource& operator=(const PakFileByteSource&) = delete;

    size_t Read(void* buffer, size_t size) override { return pak_fread(buffer, 1, size, mFile); }
    bool Seek(int64_t offset, Origin origin) override
    {
        const int whence = origin == FromCurrent ? SEEK_CUR : origin == FromEnd ? SEEK_END : SEEK_SET;
        return pak_fseek(mFile, long(offset), whence) == 0;
    }
    int64_t Tell() override { return pak_ftell(mFile); }

private:
    PakFile* mFile;
};

} // namespace

std::unique_ptr<Platform::ByteSource> OpenPakByteSource(const std::string& path)
{
    PakFile* file = pak_fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return nullptr;
    }
    return std::make_unique<PakFileByteSource>(file);
}

} // namespace Plox
