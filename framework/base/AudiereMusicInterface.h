#pragma once

#include "framework/base/MTRand.h"
#include "framework/base/MusicInterface.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
class MusicDevice;
class OutputStream;
} // namespace Platform

namespace Plox
{

// The music player over the platform's music streams: one stream per loaded
// song, per-song fades and a master volume, and sets of songs from the set
// list played in order or shuffled, each song for a random number of plays,
// with a two-second fade-out and fade-in between songs when the set fades.
class AudiereMusicInterface : public MusicInterface
{
public:
    struct SetSong
    {
        int id = 0;
        int minPlays = 1;
        int maxPlays = 1;
    };
    struct MusicSet
    {
        std::vector<SetSong> songs;
        bool shuffle = true;
        bool fade = true;
        std::string name;
    };
    // Reads a set list file into set descriptions; false when it cannot.
    using SetListReader = std::function<bool(const std::string& fileName, std::vector<MusicSetDesc>& sets)>;

    // Plays through the device (the process's audio output when none is given;
    // without one nothing loads and Update does nothing). The set list is
    // read through the reader, and its songs are found through the lookup.
    explicit AudiereMusicInterface(std::shared_ptr<Platform::MusicDevice> device = {});
    // Without a device and without looking for one (the caller found no audio output): nothing
    // loads and Update does nothing.
    struct Silent
    {
    };
    explicit AudiereMusicInterface(Silent);
    ~AudiereMusicInterface() override;

    void SetSetListReader(SetListReader reader) { mSetListReader = std::move(reader); }
    void SetResourceLookup(MusicResourceLookup* lookup) { mLookup = lookup; }
    MTRand& Random() { return mRandom; }

    bool LoadMusic(int id, const std::string& fileName) override;
    bool LoadMusicResource(int id, MusicResourceLookup& resources, const std::string& name) override;
    void PlayMusic(int id, int offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    double GetMusicLength(int id) override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void ResumeAllMusicAfter(float seconds) override { mResumeCountdown = seconds; }
    void FadeInMusic(int id, int offset, double step, bool noLoop) override;
    void FadeOutMusic(int id, bool stopWhenFaded, double step) override;
    void FadeOutAllMusic(bool stopWhenFaded, double step) override;
    void SetSongVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    void SetVolume(double volume) override;
    void Update() override;
    int AddSongToCurrentSet(const std::string& resource, MusicResourceLookup& resources) override;
    void AddSongIdToCurrentSet(int id) override;
    void PlayCurrentSet(int startId) override;
    void StopCurrentSet(bool fade) override;
    void SelectSet(const std::string& name) override;
    void LoadSetList(const std::string& fileName) override;

    // State, for the screens and tests.
    int GetCurrentSong() const { return mCurrentSong; }
    bool IsSetPlaying() const { return mSetPlaying; }
    float GetTimeLeft() const { return mTimeLeft; }
    float GetSongVolume(int id) const;
    const MusicSet& GetCurrentSet() const { return mCurrentSet; }
    const std::map<std::string, MusicSet>& GetSets() const { return mSets; }

private:
    struct Music
    {
        std::unique_ptr<Platform::OutputStream> stream;
        float volume = 0.0f;
        float step = 0.0f;
        float cap = 1.0f;
        bool stopWhenFaded = false;
        uint32_t sampleRate = 0;
        bool paused = false;
    };

    Music* Find(int id);
    void ApplyVolume(Music& music);
    void PlayEntry(size_t index);
    void PlayNextSong();
    void FadeOutCurrent();
    // A free id: 100000 + a random number below 2147383647.
    int NewMusicId();

    std::shared_ptr<Platform::MusicDevice> mDevice;
    std::map<int, Music> mSongs;
    float mMasterVolume = 1.0f;
    float mResumeCountdown = 0.0f;
    MusicSet mCurrentSet;
    bool mSetPlaying = false;
    int mCurrentSong = -1;
    float mTimeLeft = 0.0f;
    std::map<std::string, MusicSet> mSets;
    MTRand mRandom;
    SetListReader mSetListReader;
    MusicResourceLookup* mLookup = nullptr;
};

} // namespace Plox
