// The locations whose saved states name pictures by their paths (G, I and K): a state whose
// path names no picture of the packs (a flipped byte, a forged length, a picture that is not
// there) is refused as other damage is: the file is set aside with a log line, the location sets
// up fresh, and the resource manager is left without an error, so the next group load and the
// next location go on.
#include "game/locations/G/TLocationG.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/K/TLocationK.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace StatePicturePathsTest
{

struct LocationCase
{
    const char* className;
    std::vector<std::string> groups;
    // A location of the story after it, whose groups the program loads next.
    const char* nextClassName;
};

std::ostream& operator<<(std::ostream& out, const LocationCase& location)
{
    return out << location.className;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::uint32_t Le32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::string Le32(std::uint32_t value)
{
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return out;
}

// Where the first picture path of a state lies: the offset of its 32-bit length and the length.
struct PathAt
{
    std::size_t lengthAt = 0;
    std::uint32_t length = 0;
};

// A string of the archive that is a picture's path: its 32-bit length, then a relative path into
// the images folder, every character printable.
std::optional<PathAt> FirstPicturePath(const std::string& bytes)
{
    // Either separator: the paths are the data's own ("..\\data/images\\ids\\NAME.png").
    const std::string marker = "images";
    const auto printable = [&bytes](std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
            if (bytes[i] < ' ' || bytes[i] > '~')
                return false;
        return true;
    };
    for (std::size_t found = bytes.find(marker); found != std::string::npos; found = bytes.find(marker, found + 1))
    {
        for (std::size_t start = found; start >= 4 && found - start < 256; --start)
        {
            if (bytes[start] != '.')
                continue;
            const std::uint32_t length = Le32At(bytes, start - 4);
            if (start + length <= bytes.size() && start + length >= found + marker.size() &&
                printable(start, start + length))
                return PathAt{start - 4, length};
        }
    }
    return std::nullopt;
}

class StatePicturePathsFixture : public GameAppTest::LocationFixture,
                                 public ::testing::WithParamInterface<LocationCase>
{
protected:
    StatePicturePathsFixture() : LocationFixture(GetParam().groups, "StatePictures_") {}

    void SetUp() override
    {
        OverlayScreenFactory::Install();
        LocationFixture::SetUp();
        TLocationI::ResetAmbientFirstRun();
        // The test's name holds the parameter after a slash: the profile takes the class's name.
        if (profile)
            profile->SetFileName(std::string("StatePictures_") + GetParam().className);
    }
    void TearDown() override
    {
        LocationFixture::TearDown();
        SetOverlayFactory({});
    }

    boost::shared_ptr<TakeUseGamesBase> Enter(const char* className)
    {
        return EnterLocation<TakeUseGamesBase>(className, 60);
    }

    std::string StatePath() const { return LocationStateFilePath(profile->GetFileName()); }
};

TEST_P(StatePicturePathsFixture, AStateWhosePictureIsNotInThePacksIsRefusedAndTheProgramGoesOn)
{
    const LocationCase& location = GetParam();
    {
        boost::shared_ptr<TakeUseGamesBase> played = Enter(location.className);
        ASSERT_TRUE(played);
        // A mark of the played state that a fresh set-up does not have.
        played->SetCombo(7);
        played->SaveProgress();
        app->PopScreen();
    }
    const std::string good = ReadFile(StatePath());
    ASSERT_FALSE(good.empty()) << LogText();
    const std::optional<PathAt> path = FirstPicturePath(good);
    ASSERT_TRUE(path) << "the state names no picture by its path";
    const std::size_t textAt = path->lengthAt + 4;
    const std::string original = good.substr(textAt, path->length);

    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> damages;
    {
        // In the picture's name (a changed extension still names the picture: it is looked up
        // without its extension).
        std::string flipped = good;
        flipped[textAt + original.find_last_of("/\\") + 2] ^= 0x01;
        damages.push_back({"a flipped byte in the path", flipped});
    }
    {
        // The string ends three bytes early; the three are read as what follows it.
        std::string forged = good;
        forged.replace(path->lengthAt, 4, Le32(path->length - 3));
        damages.push_back({"a forged length", forged});
    }
    {
        const std::string elsewhere = original.substr(0, original.find_last_of("/\\") + 1) + "NOT_IN_THE_PACKS";
        std::string missing = good;
        missing.replace(path->lengthAt, 4 + path->length,
                        Le32(static_cast<std::uint32_t>(elsewhere.size())) + elsewhere);
        damages.push_back({"a picture that is not in the packs", missing});
    }

    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        std::filesystem::remove(StatePath() + ".unreadable");
        WriteFile(StatePath(), damage.bytes);
        log.clear();
        boost::shared_ptr<TakeUseGamesBase> back = Enter(location.className);
        ASSERT_TRUE(back);
        EXPECT_FALSE(Logged("Wczytano stan gry!")) << LogText();
        EXPECT_TRUE(Logged("uszkodzony plik")) << LogText();
        EXPECT_NE(back->GetCombo(), 7) << "the location set up fresh";
        EXPECT_TRUE(back->IsSceneReady());
        EXPECT_EQ(ReadFile(StatePath() + ".unreadable"), damage.bytes) << "the damaged file is kept aside";
        EXPECT_FALSE(app->GetResourceManager()->HadError()) << app->GetResourceManager()->GetErrorText();
        app->PopScreen();
        back.reset();

        // The next location's groups load and it sets up: the program goes on.
        const boost::shared_ptr<TakeUseGamesBase> next = Enter(location.nextClassName);
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->IsSceneReady()) << LogText();
        EXPECT_TRUE(app->dialogs.boxes.empty()) << "a message box was shown: " << LogText();
        EXPECT_FALSE(Logged("Failed to load image")) << LogText();
        app->PopScreen();
    }
    std::filesystem::remove(StatePath() + ".unreadable");

    // The undamaged state still loads.
    WriteFile(StatePath(), good);
    log.clear();
    const boost::shared_ptr<TakeUseGamesBase> back = Enter(location.className);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_EQ(back->GetCombo(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    LocationsWithPicturePaths, StatePicturePathsFixture,
    ::testing::Values(LocationCase{"TLocationG", {"DungeonGame", "RiddleMinigame"}, "TLocationH"},
                      LocationCase{"TLocationI", {"MacroIGame"}, "TLocationJ"},
                      LocationCase{"TLocationK",
                                   {"MacroKGame", "WheelsMinigame2D", "TwoMatchingMinigame", "SlidersGame"},
                                   "TLocationH"}),
    [](const ::testing::TestParamInfo<LocationCase>& instance) { return std::string(instance.param.className); });

} // namespace StatePicturePathsTest
