#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

// Writes one fuzz input to a temporary file of this process (the readers under
// test open files by name) and returns its path; empty when it cannot be written.
inline std::string WriteFuzzInput(const std::uint8_t* data, std::size_t size, const char* extension)
{
    static const std::string stem =
        (std::filesystem::temp_directory_path() / ("plox_fuzz_" + std::to_string(std::random_device{}())))
            .string();
    const std::string path = stem + extension;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return {};
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}
