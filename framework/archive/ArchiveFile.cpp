#include "framework/archive/ArchiveFile.h"

#include "framework/archive/StoredPointer.h"

#include <boost/archive/archive_exception.hpp>

#include <fstream>
#include <system_error>

namespace Plox
{
namespace
{
void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
        *error = std::move(text);
}

// Runs the body and turns every failure into a message.
template <class F> bool RunCaught(F&& body, std::string* error)
{
    try
    {
        body();
        return true;
    }
    catch (const boost::archive::archive_exception& e)
    {
        SetError(error, std::string("archive error: ") + e.what());
    }
    catch (const std::exception& e)
    {
        SetError(error, e.what());
    }
    catch (int)
    {
        SetError(error, "the save refused a record");
    }
    catch (...)
    {
        SetError(error, "unknown error");
    }
    return false;
}
} // namespace

bool SaveArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryOArchive&)>& body,
                     std::string* error)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const bool written = RunCaught(
        [&]
        {
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            if (!stream)
                throw std::runtime_error("cannot create " + temporary.string());
            {
                BinaryOArchive archive(stream);
                body(archive);
            }
            stream.flush();
            if (!stream)
                throw std::runtime_error("cannot write " + temporary.string());
        },
        error);
    std::error_code code;
    if (!written)
    {
        std::filesystem::remove(temporary, code);
        return false;
    }
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        SetError(error, "cannot replace " + path.string() + ": " + code.message());
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

bool LoadArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryIArchive&)>& body,
                     std::string* error)
{
    StoredPointerScope scope;
    return RunCaught(
        [&]
        {
            std::ifstream stream(path, std::ios::binary);
            if (!stream)
                throw std::runtime_error("cannot open " + path.string());
            BinaryIArchive archive(stream);
            body(archive);
        },
        error);
}
} // namespace Plox
