/*
 * Follows music sets from a scene file to audible sound. The test writes an XML list and two wave
 * files, checks the parsed sets, then has the player load the same list and play a song into a
 * mixer. Clips inside a set are either switches or song ids, and a song's translation gives its
 * play counts.
 */
#include "framework/scene/MusicSetList.h"

#include "framework/base/AudiereMusicInterface.h"
#include "platform/MusicStream.h"
#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace
{
// Resolves music ids to the paths the test puts in files; an unknown id throws with the id as its
// message.
class FileLookup : public Plox::MusicResourceLookup
{
public:
    std::string GetMusicOrThrow(const std::string& id) override
    {
        auto it = files.find(id);
        if (it == files.end())
            throw std::runtime_error(id);
        return it->second;
    }
    std::map<std::string, std::string> files;
};
} // namespace

TEST(MusicSetList, SetsFromASceneFileDriveThePlayer)
{
    PloxTest::TempDir dir;
    const std::string list = dir.Write("SetList.xml", R"(<scene><root>
      <clip name="TMenuScreen"><clip name="InOrder"/><clip name="SONG_A" transx="3" transy="2"/><clip name="SONG_B"/></clip>
      <clip name="Intro"><clip name="NoFade"/><clip name="nofade"/><clip name="SONG_B" transx="2" transy="5"/></clip>
    </root></scene>)");
    std::vector<Plox::MusicSetDesc> sets;
    ASSERT_TRUE(ReadMusicSetList(list, sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "TMenuScreen");
    EXPECT_FALSE(sets[0].shuffle);
    EXPECT_TRUE(sets[0].fade);
    ASSERT_EQ(sets[0].songs.size(), 2u);
    EXPECT_EQ(sets[0].songs[0].resource, "SONG_A");
    EXPECT_FLOAT_EQ(sets[0].songs[0].x, 3.0f);
    EXPECT_TRUE(sets[1].shuffle);
    EXPECT_FALSE(sets[1].fade);
    EXPECT_EQ(sets[1].songs.size(), 1u);
    std::vector<Plox::MusicSetDesc> none;
    EXPECT_FALSE(ReadMusicSetList(dir.File("missing.xml"), none));

    // The player gets only the address. Being declared first, lookup is destroyed after the
    // player.
    FileLookup lookup;
    lookup.files["SONG_A"] =
        dir.Write("a.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 8000)));
    lookup.files["SONG_B"] =
        dir.Write("b.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 8000)));
    auto mixer = std::make_shared<Platform::AudioMixer>();
    Plox::AudiereMusicInterface player(std::make_shared<Platform::MusicDevice>(mixer));
    player.SetResourceLookup(&lookup);
    // Lookup and reader are both in place before LoadSetList, which turns the list into playable
    // songs through them.
    player.SetSetListReader(ReadMusicSetList);
    player.LoadSetList(list);
    ASSERT_EQ(player.GetSets().size(), 2u);
    const auto& menu = player.GetSets().at("TMenuScreen");
    EXPECT_EQ(menu.songs[0].minPlays, 3);
    // transy is 2, below transx, so the upper count comes out as 3 as well; Intro's 2 and 5 are in
    // order and give 5.
    EXPECT_EQ(menu.songs[0].maxPlays, 3);
    EXPECT_EQ(player.GetSets().at("Intro").songs[0].maxPlays, 5);

    player.SelectSet("TMenuScreen");
    // The set is not shuffled, so its first song is certain to be the one chosen.
    EXPECT_EQ(player.GetCurrentSong(), menu.songs[0].id);
    for (int i = 0; i < 50; ++i)
        player.Update();
    // Two samples for each of the 512 frames.
    std::vector<int16_t> out(2 * 512);
    mixer->Mix(out.data(), 512);
    int peak = 0;
    for (int16_t v : out)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 0);
}
