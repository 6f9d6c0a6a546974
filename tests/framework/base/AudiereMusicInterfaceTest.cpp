/*
 * Steps the music player through Update calls against short generated songs and checks which song
 * is current, how loud it is and how much time is left. The fixture gives the player a lookup from
 * resource ids to files in a temporary directory and a set list reader that hands over the setList
 * member, so a test fills setList, calls LoadSetList, selects a set and then counts updates. No
 * test waits for real time: the expected counts take one update as a hundredth of a second. The
 * last tests cover the plain interface and the file wrapper.
 */
#include "framework/base/AudiereMusicInterface.h"

#include "framework/base/TAudiereFile.h"
#include "platform/MusicStream.h"
#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace
{

// Music files by resource id.
class FakeMusicLookup : public Plox::MusicResourceLookup
{
public:
    // Throws for an id that is not in the map. The tests rely on this with MISSING and NOPE, which
    // are never added, and expect the player to absorb the exception by dropping the song or
    // returning false.
    std::string GetMusicOrThrow(const std::string& id) override
    {
        auto it = files.find(id);
        if (it == files.end())
            throw std::runtime_error("unknown music " + id);
        return it->second;
    }
    std::map<std::string, std::string> files;
};

class MusicPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called on the class and not on this fixture's mixer, so that a test does not start with
        // a volume left by the one before it.
        Platform::AudioMixer::ResetProcessVolume();
        // One-second and three-second songs at 8000 Hz.
        lookup.files["SONG_A"] =
            dir.Write("a.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 8000)));
        lookup.files["SONG_B"] =
            dir.Write("b.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 8000)));
        // 24000 frames at 8000 Hz last three seconds, which leaves room for a two-second fade
        // inside a single play.
        lookup.files["LONG_A"] =
            dir.Write("la.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 24000)));
        lookup.files["LONG_B"] =
            dir.Write("lb.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 24000)));
        // Unlike a missing id this one resolves to a file, so it fails only later, when the player
        // tries to open the contents as a song.
        lookup.files["BROKEN"] = dir.Write("broken.wav", "RIFF....WAVEjunk");
        player.SetResourceLookup(&lookup);
        // The lambda reads setList at the time of the call, so a test can assign a new list and
        // call LoadSetList again.
        player.SetSetListReader(
            [this](const std::string& file, std::vector<Plox::MusicSetDesc>& sets)
            {
                if (file != "properties\\SetList.xml")
                    return false;
                sets = setList;
                return true;
            });
    }

    // Ids are handed out while the set list loads, so call this only after LoadSetList. An unknown
    // set or index throws from at() and fails the test.
    int IdOf(const std::string& set, size_t index) { return player.GetSets().at(set).songs.at(index).id; }
    // Returns the largest absolute sample of the next mixed frames; 0 means silence. A frame holds
    // two samples, and each is widened to int first so that -32768 has a valid absolute value.
    int Peak(size_t frames)
    {
        std::vector<int16_t> out(2 * frames);
        mixer->Mix(out.data(), frames);
        int peak = 0;
        for (int16_t v : out)
            peak = std::max(peak, std::abs(int(v)));
        return peak;
    }

    PloxTest::TempDir dir;
    FakeMusicLookup lookup;
    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();
    // Declared after mixer because it is built from it, and after lookup because it is given that
    // object's address; members are destroyed in reverse order, so the player goes first.
    Plox::AudiereMusicInterface player{std::make_shared<Platform::MusicDevice>(mixer)};
    std::vector<Plox::MusicSetDesc> setList;
};

} // namespace

TEST_F(MusicPlayerTest, SetListLoadsSongsPlayCountsAndFlags)
{
    // The two flags are shuffle, then fade. The numbers after each song id are its minimum and
    // maximum plays.
    setList = {
        {"TMenuScreen",
         true,
         true,
         {{"SONG_A", 3, 2}, {"SONG_B", 0, 0}, {"MISSING", 0, 0}, {"BROKEN", 0, 0}}},
        {"Intro", false, false, {{"SONG_B", 1, 4}}},
    };
    player.LoadSetList("properties\\SetList.xml");
    ASSERT_EQ(player.GetSets().size(), 2u);
    const auto& menu = player.GetSets().at("TMenuScreen");
    // MISSING and BROKEN are left out without failing the rest of the set.
    ASSERT_EQ(menu.songs.size(), 2u);
    EXPECT_EQ(menu.songs[0].minPlays, 3);
    // A maximum below the minimum is raised to it, so 3 and 2 become 3 and 3; below, 0 and 0
    // become one play.
    EXPECT_EQ(menu.songs[0].maxPlays, 3);
    EXPECT_EQ(menu.songs[1].minPlays, 1);
    EXPECT_EQ(menu.songs[1].maxPlays, 1);
    EXPECT_TRUE(menu.shuffle);
    const auto& intro = player.GetSets().at("Intro");
    EXPECT_FALSE(intro.shuffle);
    EXPECT_FALSE(intro.fade);
    EXPECT_EQ(intro.songs[0].maxPlays, 4);
    // Set songs get ids from a high range, apart from small ones such as the 7 that a caller picks
    // for LoadMusicResource.
    EXPECT_GE(menu.songs[0].id, 100000);
    EXPECT_NE(menu.songs[0].id, intro.songs[0].id);
    EXPECT_DOUBLE_EQ(player.GetMusicLength(menu.songs[0].id), 1.0);
    EXPECT_DOUBLE_EQ(player.GetMusicLength(12345), 0.0);
}

TEST_F(MusicPlayerTest, SelectSetFadesBetweenSongsAndCountsPlays)
{
    setList = {{"TMenuScreen", false, true, {{"LONG_A", 3, 0}, {"LONG_B", 0, 0}}}, {"Other", true, true, {}}};
    player.LoadSetList("properties\\SetList.xml");
    const int a = IdOf("TMenuScreen", 0);
    const int b = IdOf("TMenuScreen", 1);

    player.SelectSet("TMenuScreen");
    EXPECT_EQ(player.GetCurrentSong(), a);
    EXPECT_TRUE(player.IsSetPlaying());
    EXPECT_TRUE(player.IsPlaying(a));
    EXPECT_FLOAT_EQ(player.GetTimeLeft(), 9.0f); // three plays of three seconds
    // With fade on, the song is already playing but starts silent.
    EXPECT_FLOAT_EQ(player.GetSongVolume(a), 0.0f);

    // Fading in at 0.005 per update (two seconds to full volume) and playing
    // on until two seconds are left.
    int updates = 0;
    // IsSetPlaying turns false when the fade-out begins, not when the song ends. The cap of 2000
    // keeps a player that never gets there from looping forever.
    while (player.IsSetPlaying() && updates < 2000)
    {
        player.Update();
        ++updates;
        if (updates == 100)
        {
            EXPECT_NEAR(player.GetSongVolume(a), 0.5f, 0.01f);
        }
    }
    // Nine seconds less the last two are seven, or 700 updates; the tolerance allows for rounding
    // in the summed float steps.
    EXPECT_NEAR(updates, 700, 2);
    EXPECT_FLOAT_EQ(player.GetSongVolume(a), 1.0f);
    // Once the fade-out has begun there is no time left to report, and -1 stands for that.
    EXPECT_FLOAT_EQ(player.GetTimeLeft(), -1.0f);
    EXPECT_GT(Peak(256), 0);

    // Fading out over two seconds; the next song starts only once the first
    // is silent, so the two never sound together.
    float last = player.GetSongVolume(a);
    const int fadeStart = updates;
    while (player.GetCurrentSong() == a && updates < 2000)
    {
        EXPECT_FALSE(player.IsPlaying(b));
        player.Update();
        ++updates;
        if (player.GetCurrentSong() == a)
        {
            EXPECT_LT(player.GetSongVolume(a), last);
            last = player.GetSongVolume(a);
        }
    }
    // Full volume falls by 0.005 per update, so 1.0 / 0.005 gives 200 updates.
    EXPECT_NEAR(updates - fadeStart, 200, 2);
    EXPECT_FALSE(player.IsPlaying(a));
    EXPECT_FLOAT_EQ(player.GetSongVolume(a), 0.0f);
    EXPECT_EQ(player.GetCurrentSong(), b);
    EXPECT_TRUE(player.IsPlaying(b));
    EXPECT_TRUE(player.IsSetPlaying());
    // The update that starts the song also counts against it: 3.00 - 0.01 = 2.99.
    EXPECT_NEAR(player.GetTimeLeft(), 2.99f, 0.001f); // one play of three seconds
    player.Update();
    EXPECT_GT(player.GetSongVolume(b), 0.0f);

    // Selecting the current set again changes nothing.
    player.SelectSet("TMenuScreen");
    EXPECT_EQ(player.GetCurrentSong(), b);
    EXPECT_TRUE(player.IsSetPlaying());

    // Another set fades the song out first.
    setList = {{"Intro", false, true, {{"SONG_A", 0, 0}}}};
    player.LoadSetList("properties\\SetList.xml");
    player.SelectSet("Intro");
    // The new set is only pending here: the old song stays current until it has faded out, and the
    // set does not count as playing before that.
    EXPECT_FALSE(player.IsSetPlaying());
    EXPECT_EQ(player.GetCurrentSong(), b);
    for (int i = 0; i < 300 && player.GetCurrentSong() == b; ++i)
        player.Update();
    EXPECT_EQ(player.GetCurrentSong(), IdOf("Intro", 0));
}

TEST_F(MusicPlayerTest, InOrderSetWithoutFadeStartsAtOnceAndSteps)
{
    setList = {{"Cut", false, false, {{"SONG_A", 0, 0}, {"SONG_B", 0, 0}}}};
    player.LoadSetList("properties\\SetList.xml");
    const int a = IdOf("Cut", 0);
    const int b = IdOf("Cut", 1);
    player.SetVolume(0.5);
    player.SelectSet("Cut");
    EXPECT_EQ(player.GetCurrentSong(), a);
    // The song's own volume stays at 1.0 although the player's volume is 0.5; the two are kept
    // apart.
    EXPECT_FLOAT_EQ(player.GetSongVolume(a), 1.0f);
    EXPECT_GT(Peak(512), 0);
    // One play of one second takes 100 updates, and the extra one allows for rounding.
    for (int i = 0; i < 101 && player.GetCurrentSong() == a; ++i)
        player.Update();
    EXPECT_EQ(player.GetCurrentSong(), b);
    EXPECT_FALSE(player.IsPlaying(a));
    // The song after the last is the first again.
    for (int i = 0; i < 101 && player.GetCurrentSong() == b; ++i)
        player.Update();
    EXPECT_EQ(player.GetCurrentSong(), a);

    // With false the song stops within this call, with no Update needed, and -1 then means that no
    // song is current.
    player.StopCurrentSet(false);
    EXPECT_EQ(player.GetCurrentSong(), -1);
    EXPECT_FALSE(player.IsPlaying(a));
}

TEST_F(MusicPlayerTest, OneSongShuffledSetReplaysIt)
{
    setList = {{"Solo", true, false, {{"SONG_A", 0, 0}}}};
    player.LoadSetList("properties\\SetList.xml");
    const int a = IdOf("Solo", 0);
    player.SelectSet("Solo");
    // 150 updates go past the end of the first play at about 100, so the shuffle has to choose a
    // next song when the only candidate is the one just played.
    for (int i = 0; i < 150; ++i)
        player.Update();
    EXPECT_EQ(player.GetCurrentSong(), a);
    EXPECT_TRUE(player.IsSetPlaying());
    EXPECT_TRUE(player.IsPlaying(a));
}

TEST_F(MusicPlayerTest, PauseAndTimedResume)
{
    ASSERT_TRUE(player.LoadMusicResource(7, lookup, "SONG_A"));
    // The lookup throws for this id, and the player reports false instead of letting the exception
    // through.
    EXPECT_FALSE(player.LoadMusicResource(8, lookup, "NOPE"));
    player.PlayMusic(7, -1, false);
    EXPECT_TRUE(player.IsPlaying(7));
    player.PauseAllMusic();
    EXPECT_FALSE(player.IsPlaying(7));
    // 0.05 seconds are five updates: after four the music is still paused, and after six it must
    // be running again.
    player.ResumeAllMusicAfter(0.05f);
    for (int i = 0; i < 4; ++i)
        player.Update();
    EXPECT_FALSE(player.IsPlaying(7));
    for (int i = 0; i < 2; ++i)
        player.Update();
    EXPECT_TRUE(player.IsPlaying(7));
    player.UnloadMusic(7);
    EXPECT_FALSE(player.IsPlaying(7));
}

// The base class can be used by itself as a player without sound: queries give false or zero, and
// the last two calls only have to return.
TEST(MusicInterface, PlainInterfaceDoesNothing)
{
    Plox::MusicInterface plain;
    EXPECT_FALSE(plain.LoadMusic(1, "x"));
    EXPECT_FALSE(plain.IsPlaying(1));
    EXPECT_EQ(plain.GetMusicLength(1), 0.0);
    plain.SelectSet("TMenuScreen");
    plain.Update();
}

TEST(TAudiereFile, SeeksFromTheEndWithTheOffsetAsGiven)
{
    PloxTest::TempDir dir;
    Plox::TAudiereFile file(dir.Write("data.bin", "0123456789"));
    ASSERT_TRUE(file.IsOpen());
    // The offset is added to the end as it is, so -3 in ten bytes lands on position 7, where the
    // digit is also '7'. Reading it moves the position to 8.
    EXPECT_TRUE(file.Seek(-3, Platform::ByteSource::FromEnd));
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(file.Tell(), 8);
    // A file that cannot be opened does not throw from the constructor; the object stays closed,
    // reads give 0 bytes and seeks fail.
    Plox::TAudiereFile missing(dir.File("none.bin"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Read(&c, 1), 0u);
    EXPECT_FALSE(missing.Seek(0, Platform::ByteSource::FromStart));
}
