#include "framework/base/ByteSource.h"

#include <cstdio>

namespace ImageLib
{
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
