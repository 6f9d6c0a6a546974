/*
 * Reads a song through the pak layer, holding one handle from constructor to destructor. A failed
 * open leaves the handle null, and reading, seeking and telling then return their failure values.
 */
#include "framework/base/TAudiereFile.h"

#include "framework/base/PakInterface.h"

#include <climits>
#include <cstdio>

namespace Plox
{

TAudiereFile::TAudiereFile(const std::string& name) : mFile(pak_fopen(name.c_str(), "rb")) {}

TAudiereFile::~TAudiereFile()
{
    if (mFile != nullptr)
        pak_fclose(mFile);
}

size_t TAudiereFile::Read(void* buffer, size_t size)
{
    if (mFile == nullptr)
        return 0;
    return pak_fread(buffer, 1, size, mFile);
}

bool TAudiereFile::Seek(int64_t offset, Origin origin)
{
    // The offset is narrowed to long below, which has 32 bits on Windows; a value outside its
    // range is refused instead of cut.
    if (mFile == nullptr || offset < LONG_MIN || offset > LONG_MAX)
        return false;
    int whence = SEEK_SET;
    switch (origin)
    {
    case FromStart:
        whence = SEEK_SET;
        break;
    case FromCurrent:
        whence = SEEK_CUR;
        break;
    case FromEnd:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    return pak_fseek(mFile, long(offset), whence) == 0;
}

int64_t TAudiereFile::Tell()
{
    return mFile == nullptr ? -1 : int64_t(pak_ftell(mFile));
}

} // namespace Plox
