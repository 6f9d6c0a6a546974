#pragma once

// The user folder of a bench program that runs the game: a folder of this process alone under
// the temporary folder, so two bench programs run at once never share profiles, settings or the
// one-copy lock, and neither empties the other's folder. It is removed when the process ends.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace BenchUserFolder
{

namespace Detail
{

inline std::filesystem::path MakeProcessFolder()
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;)
    {
        // create_directory is false when the name exists: another process has it.
        const std::filesystem::path folder = base / ("plox-bench-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

} // namespace Detail

// This process's folder, made on first use. The path is never destroyed, so the removal at exit
// (which runs after the destructors of statics made later) still has it.
inline const std::filesystem::path& ProcessFolder()
{
    static const std::filesystem::path* const folder = []
    {
        const auto* made = new std::filesystem::path(Detail::MakeProcessFolder());
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(ProcessFolder(), ignored);
            });
        return made;
    }();
    return *folder;
}

// SDL's dummy drivers (unless the caller chose others) and the process's user folder, emptied:
// the game's data and settings folders point into it.
inline void Fresh()
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path& folder = ProcessFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "config");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
}

} // namespace BenchUserFolder
