#include "framework/base/ImageFile.h"

#include <cstdio>

namespace ImageLib
{

int ReadByte(ByteSource& source)
{
    std::uint8_t byte = 0;
    return source.Read(&byte, 1) == 1 ? byte : -1;
}

bool ReadAll(ByteSource& source, std::vector<std::uint8_t>& out, std::size_t limit)
{
    out.clear();
    std::uint8_t chunk[16384];
    for (;;)
    {
        const std::size_t got = source.Read(chunk, sizeof(chunk));
        if (got == 0)
        {
            return true;
        }
        if (out.size() + got > limit)
        {
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

namespace
{

// An open file; closed with the source.
class FileByteSource : public ByteSource
{
public:
    explicit FileByteSource(std::FILE* file) : mFile(file) {}
    ~FileByteSource() override { std::fclose(mFile); }
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override { return std::fread(buffer, 1, size, mFile); }
    bool Seek(std::int64_t offset, Origin origin) override
    {
        const int whence = origin == FromStart ? SEEK_SET : origin == FromCurrent ? SEEK_CUR : SEEK_END;
        return std::fseek(mFile, long(offset), whence) == 0;
    }
    std::int64_t Tell() override { return std::ftell(mFile); }

private:
    std::FILE* mFile;
};

} // namespace

std::unique_ptr<ByteSource> OpenImageFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return nullptr;
    }
    return std::make_unique<FileByteSource>(file);
}

} // namespace ImageLib
