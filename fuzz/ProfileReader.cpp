// Loads arbitrary bytes as the two files of a player profile: the bytes before the first NUL are
// the profile file (narrow XML archive with polymorphic trophies), the rest the wide-strings file
// (UTF-8 wide XML archive). A loaded profile is saved and loaded again.

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileArchives.h"
#include "game/core/ProfileFiles.h"

#include "framework/archive/ExportKey.h"

#include <boost/serialization/base_object.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace ProfileFuzz
{
struct CountTrophy : Trophy
{
    void DrawProgress(int, int, Plox::Graphics*) override {}
    void Announce() override {}
    std::wstring GetNameText() override { return L""; }
    int GetID() override { return mId; }
    void Fail() override {}
    void Finish() override {}
    void ResetProgress() override {}
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<Trophy>(*this));
        ar& boost::serialization::make_nvp("iID", mId);
        ar& boost::serialization::make_nvp("sName", mName);
    }
    int mId = 0;
    std::string mName;
};

struct NamedTrophy : CountTrophy
{
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<CountTrophy>(*this));
        ar& boost::serialization::make_nvp("sMinigame", mMinigame);
    }
    std::string mMinigame;
};
} // namespace ProfileFuzz

PLOX_EXPORT_CLASS(ProfileFuzz::CountTrophy, "CountTrophy")
PLOX_EXPORT_CLASS(ProfileFuzz::NamedTrophy, "NamedTrophy")

namespace
{
std::string gFolder;

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::SetLogSink([](const char*) {});
    gFolder = (std::filesystem::temp_directory_path() /
               ("plox_fuzz_profile_" + std::to_string(std::random_device{}())))
                  .string();
    std::filesystem::create_directories(gFolder);
    SetUserDataDir(gFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    WriteFile(ProfileFilePath("Fuzz"), data, split);
    const std::size_t wideStart = split < size ? split + 1 : size;
    WriteFile(WideStringsFilePath("Fuzz"), data + wideStart, size - wideStart);
    if (LoadProfileFiles("Fuzz"))
    {
        // What was read must write and read back.
        if (!SaveProfileIfActive() || !LoadProfileFiles("Fuzz"))
            __builtin_trap();
    }
    ClearCurrentProfile();
    return 0;
}
