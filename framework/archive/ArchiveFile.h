#pragma once

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Plox
{
// Writes an archive file: the archive is built in memory, then written to a new private
// temporary file in the same folder that is synced and renamed over the old file only when the
// whole archive was written (Platform::WriteFileAtomically). A failed save leaves the earlier file
// as it was, and two saves to one file at once each leave a complete file.
// Every failure of the body (archive errors, the int refusals of the registry, other exceptions)
// is caught: the result is false and the reason goes to error when given.
bool SaveArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryOArchive&)>& body,
                     std::string* error = nullptr);

// Builds the archive of the body in memory, as SaveArchiveFile writes it; every failure of the body
// is caught: false with the reason, and `bytes` is left empty.
bool BuildArchiveBytes(const std::function<void(BinaryOArchive&)>& body, std::string& bytes,
                       std::string* error = nullptr);

// Reads an archive file. The stored-pointer list is emptied on every way out, and every failure
// of the body is caught: false with the reason. The file itself is never changed.
bool LoadArchiveFile(const std::filesystem::path& path, const std::function<void(BinaryIArchive&)>& body,
                     std::string* error = nullptr);
// Reads an archive held in memory, as LoadArchiveFile reads a file.
bool LoadArchiveBytes(const std::string& bytes, const std::function<void(BinaryIArchive&)>& body,
                      std::string* error = nullptr);
} // namespace Plox
