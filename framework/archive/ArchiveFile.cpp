/*
 * Saves and loads archives around a body the caller supplies, and turns the exceptions it throws
 * into a false result with a message. Saving runs the body against a string stream, and only the
 * finished bytes go to disk. Loading opens a stored-pointer scope first, then builds the archive
 * and runs the body inside the same catching helper.
 */
#include "framework/archive/ArchiveFile.h"

#include "framework/archive/StoredPointer.h"
#include "platform/AtomicFile.h"

#include <boost/archive/archive_exception.hpp>

#include <fstream>
#include <sstream>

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
    // The archive_exception handler must stand before the std::exception one: it is a derived
    // class, and its messages would otherwise lose their prefix.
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

bool BuildArchiveBytes(const std::function<void(BinaryOArchive&)>& body, std::string& bytes, std::string* error)
{
    bytes.clear();
    std::ostringstream stream(std::ios::binary);
    const bool built = RunCaught(
        [&]
        {
            // The archive lives only inside the lambda, so it is destroyed before the stream's
            // bytes are taken out.
            BinaryOArchive archive(stream);
            body(archive);
        },
        error);
    if (built)
        bytes = std::move(stream).str();
    return built;
}

bool SaveArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryOArchive&)>& body,
                     std::string* error)
{
    // The whole archive is built in memory first, so a body that fails leaves
    // no file behind at all.
    std::string bytes;
    if (!BuildArchiveBytes(body, bytes, error))
        return false;
    std::string reason;
    if (!Platform::WriteFileAtomically(path.string(), bytes.data(), bytes.size(), &reason))
    {
        SetError(error, reason);
        return false;
    }
    return true;
}

bool LoadArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryIArchive&)>& body,
                     std::string* error)
{
    // Declared outside the caught call, so the scope outlives the archive and the body even when
    // the body throws.
    StoredPointerScope scope;
    return RunCaught(
        [&]
        {
            std::ifstream stream(path, std::ios::binary);
            if (!stream)
                throw std::runtime_error("cannot open " + path.string());
            BinaryIArchive archive(stream);
            // When the body throws, the archive's destructor deletes the objects it built that no
            // shared pointer owns, so raw pointers the body stored elsewhere dangle after a false
            // result.
            body(archive);
        },
        error);
}

bool LoadArchiveBytes(const std::string& bytes, const std::function<void(BinaryIArchive&)>& body,
                      std::string* error)
{
    StoredPointerScope scope;
    return RunCaught(
        [&]
        {
            std::istringstream stream(bytes, std::ios::binary);
            BinaryIArchive archive(stream);
            body(archive);
        },
        error);
}
} // namespace Plox
