// Loading a player profile whose wide-strings file holds a hostile name of about 10 MB: the
// wide-strings file is over its size limit, so the load is refused before the file is read.
// Beside it, the same profile with a name of 100,000 characters (within the limit) loads with
// the name cut to what the name entry allows. Run one case alone under /usr/bin/time -v to see
// its peak memory.
#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

// A profile saved under the name in a folder of its own; the folder is the user data folder.
void SaveProfileWithName(const std::string& folder, std::size_t nameLength)
{
    std::filesystem::create_directories(folder);
    SetUserDataDir(folder);
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->SetPlayerName(std::wstring(nameLength, L'x'));
    SetCurrentProfile(profile);
    SaveProfileFiles("Profile_01");
    ClearCurrentProfile();
}

void LoadRepeatedly(benchmark::State& state, std::size_t nameLength, bool expectLoaded)
{
    ::SetLogSink([](const char*) {});
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("plox_bench_profile_" + std::to_string(nameLength)))
                                   .string();
    SaveProfileWithName(folder, nameLength);
    for (auto _ : state)
    {
        if (LoadProfileFiles("Profile_01") != expectLoaded)
            state.SkipWithError("unexpected load result");
        ClearCurrentProfile();
    }
    state.counters["wide_file_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder + "/Profile_01_wide_strings.xml"));
    std::filesystem::remove_all(folder);
}

void BM_ProfileWithTenMegabyteName(benchmark::State& state)
{
    LoadRepeatedly(state, 10u << 20, false);
}
BENCHMARK(BM_ProfileWithTenMegabyteName)->Unit(benchmark::kMillisecond);

void BM_ProfileWithLongNameCut(benchmark::State& state)
{
    LoadRepeatedly(state, 100000, true);
}
BENCHMARK(BM_ProfileWithLongNameCut)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
