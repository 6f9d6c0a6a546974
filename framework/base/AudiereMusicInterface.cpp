/*
 * Plays songs by id, each on its own platform stream, and chains the songs of the current set.
 * Everything timed happens in Update: it moves the volumes of fading songs, runs down the time
 * left of the current song and starts the next one. Sets read by LoadSetList wait in a map until
 * SelectSet copies one into the current set; PlayEntry then starts a song and computes its playing
 * time. In a fading set the handover has two stages: FadeOutCurrent starts the fade, and the
 * moment that song falls silent triggers PlayNextSong.
 */
#include "framework/base/AudiereMusicInterface.h"

#include "framework/base/SaturatingCast.h"
#include "framework/base/TAudiereFile.h"
#include "platform/MusicStream.h"

#include <exception>

namespace Plox
{

namespace
{
// One Update call counts as this much time, whatever the clock says, so fades and set times keep
// their length only when Update runs 100 times a second.
constexpr float kUpdateSeconds = 0.01f;
// From 1 to 0 this takes about 200 updates, which is the two seconds Update leaves for the fade.
constexpr double kSetFadeStep = 0.005;
} // namespace

AudiereMusicInterface::AudiereMusicInterface(std::shared_ptr<Platform::MusicDevice> device)
    : mDevice(device ? std::move(device) : Platform::MusicDevice::Open())
{
    mCurrentSet.name = "DEFAULT";
}

AudiereMusicInterface::AudiereMusicInterface(Silent)
{
    mCurrentSet.name = "DEFAULT";
}

AudiereMusicInterface::~AudiereMusicInterface()
{
    UnloadAllMusic();
}

AudiereMusicInterface::Music* AudiereMusicInterface::Find(int id)
{
    auto it = mSongs.find(id);
    return it == mSongs.end() ? nullptr : &it->second;
}

void AudiereMusicInterface::ApplyVolume(Music& music)
{
    music.stream->SetVolume(music.volume * mMasterVolume);
}

float AudiereMusicInterface::GetSongVolume(int id) const
{
    auto it = mSongs.find(id);
    return it == mSongs.end() ? 0.0f : it->second.volume;
}

bool AudiereMusicInterface::LoadMusic(int id, const std::string& fileName)
{
    if (!mDevice)
        return false;
    auto file = std::make_shared<TAudiereFile>(fileName);
    if (!file->IsOpen())
        return false;
    std::string error;
    std::unique_ptr<Platform::SampleSource> source = Platform::OpenSampleSource(file, error);
    if (!source)
        return false;
    const uint32_t rate = source->SampleRate();
    std::unique_ptr<Platform::OutputStream> stream = mDevice->OpenStream(std::move(source));
    if (!stream)
        return false;
    // An id already loaded keeps its stream and state; the stream just opened is dropped and the
    // call still reports success.
    if (mSongs.count(id) == 0)
    {
        Music& music = mSongs[id];
        music.stream = std::move(stream);
        music.sampleRate = rate;
    }
    return true;
}

bool AudiereMusicInterface::LoadMusicResource(int id, MusicResourceLookup& resources, const std::string& name)
{
    std::string file;
    try
    {
        file = resources.GetMusicOrThrow(name);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return LoadMusic(id, file);
}

void AudiereMusicInterface::PlayMusic(int id, int offset, bool noLoop)
{
    Music* music = Find(id);
    if (music == nullptr)
        return;
    // A fade left over from before would keep moving the volume in Update, so the step is cleared
    // along with the jump to the cap.
    music->volume = music->cap;
    music->step = 0.0f;
    ApplyVolume(*music);
    music->stream->SetRepeat(!noLoop);
    // An offset of -1 keeps the stream's position; other negative values start from 0.
    if (offset != -1)
        music->stream->SetPosition(uint64_t(offset < 0 ? 0 : offset));
    music->stream->Play();
}

void AudiereMusicInterface::StopMusic(int id)
{
    if (Music* music = Find(id))
    {
        music->stream->Stop();
        music->stream->Reset();
    }
}

void AudiereMusicInterface::PauseMusic(int id)
{
    Music* music = Find(id);
    // Only a song that is playing gets the mark, so ResumeAllMusic does not start songs that were
    // already stopped.
    if (music != nullptr && music->stream->IsPlaying())
    {
        music->stream->Stop();
        music->paused = true;
    }
}

void AudiereMusicInterface::ResumeMusic(int id)
{
    if (Music* music = Find(id))
    {
        music->stream->Play();
        music->paused = false;
    }
}

void AudiereMusicInterface::StopAllMusic()
{
    for (auto& [id, music] : mSongs)
    {
        music.volume = 0.0f;
        music.stream->Stop();
        music.stream->Reset();
    }
}

double AudiereMusicInterface::GetMusicLength(int id)
{
    Music* music = Find(id);
    if (music == nullptr || music->sampleRate == 0)
        return 0.0;
    return double(music->stream->GetLength()) / double(music->sampleRate);
}

void AudiereMusicInterface::UnloadMusic(int id)
{
    if (Music* music = Find(id))
    {
        music->stream->Stop();
        mSongs.erase(id);
    }
}

void AudiereMusicInterface::UnloadAllMusic()
{
    for (auto& [id, music] : mSongs)
        music.stream->Stop();
    mSongs.clear();
}

void AudiereMusicInterface::PauseAllMusic()
{
    for (auto& [id, music] : mSongs)
        if (music.stream->IsPlaying())
        {
            music.stream->Stop();
            music.paused = true;
        }
}

void AudiereMusicInterface::ResumeAllMusic()
{
    for (auto& [id, music] : mSongs)
        if (music.paused)
        {
            music.stream->Play();
            music.paused = false;
        }
}

void AudiereMusicInterface::FadeInMusic(int id, int offset, double step, bool noLoop)
{
    Music* music = Find(id);
    if (music == nullptr)
        return;
    // The fade starts from the song's current volume, so a song caught halfway through a fade-out
    // turns around at 0.5 instead of dropping to 0.
    music->step = float(step);
    ApplyVolume(*music);
    music->stream->SetRepeat(!noLoop);
    if (offset != -1)
        music->stream->SetPosition(uint64_t(offset < 0 ? 0 : offset));
    music->stream->Play();
}

// Only sets the fade up; Update lowers the volume. The step is passed as a positive amount and
// stored negative.
void AudiereMusicInterface::FadeOutMusic(int id, bool stopWhenFaded, double step)
{
    if (Music* music = Find(id))
    {
        music->stopWhenFaded = stopWhenFaded;
        music->step = -float(step);
    }
}

void AudiereMusicInterface::FadeOutAllMusic(bool stopWhenFaded, double step)
{
    for (auto& [id, music] : mSongs)
    {
        music.stopWhenFaded = stopWhenFaded;
        music.step = -float(step);
    }
}

void AudiereMusicInterface::SetSongVolume(int id, double volume)
{
    if (Music* music = Find(id))
    {
        music->volume = float(volume);
        ApplyVolume(*music);
    }
}

bool AudiereMusicInterface::IsPlaying(int id)
{
    Music* music = Find(id);
    return music != nullptr && music->stream->IsPlaying();
}

void AudiereMusicInterface::SetVolume(double volume)
{
    mMasterVolume = float(volume);
    for (auto& [id, music] : mSongs)
        ApplyVolume(music);
}

void AudiereMusicInterface::Update()
{
    if (!mDevice)
        return;
    bool startNext = false;
    for (auto& [id, music] : mSongs)
    {
        if (music.step == 0.0f)
            continue;
        music.volume += music.step;
        if (music.volume > music.cap)
        {
            music.volume = music.cap;
            music.step = 0.0f;
        }
        else if (music.volume < 0.0f)
        {
            music.volume = 0.0f;
            music.step = 0.0f;
            // Without stopWhenFaded the song plays on silently and can be faded in again from
            // where it is.
            if (music.stopWhenFaded && music.stream->IsPlaying())
            {
                music.stream->Stop();
                music.stream->Reset();
                // A stopping fade of the current song leads to the next one, whether the set or a
                // FadeOutMusic call began it.
                if (id == mCurrentSong)
                    startNext = true;
            }
        }
        ApplyVolume(music);
    }
    // The next song starts after the loop, so the map is not changed under it.
    if (startNext)
        PlayNextSong();

    // Looked up after PlayNextSong, so the countdown applies to the new song. A paused song keeps
    // its time.
    Music* current = Find(mCurrentSong);
    if (current != nullptr && !current->paused)
        mTimeLeft -= kUpdateSeconds;

    if (mSetPlaying)
    {
        if (mCurrentSet.fade)
        {
            // A playing time of 60 seconds reaches this window after about 5800 updates.
            // FadeOutCurrent clears mSetPlaying, so the fade is started once.
            if (mTimeLeft >= 0.0f && mTimeLeft <= 2.0f)
                FadeOutCurrent();
        }
        else if (mTimeLeft <= 0.0f)
        {
            StopMusic(mCurrentSong);
            PlayNextSong();
        }
    }

    // ResumeAllMusicAfter(0.5) keeps this counting for about 50 updates; at 0 no resume is
    // pending.
    if (mResumeCountdown > 0.0f)
    {
        mResumeCountdown -= kUpdateSeconds;
        if (mResumeCountdown <= 0.0f)
        {
            ResumeAllMusic();
            mResumeCountdown = 0.0f;
        }
    }
    mDevice->Update();
}

void AudiereMusicInterface::FadeOutCurrent()
{
    FadeOutMusic(mCurrentSong, true, kSetFadeStep);
    // The set counts as not playing until the fade ends and Update calls PlayNextSong. The
    // negative time makes a set without fading start its song at full volume.
    mSetPlaying = false;
    mTimeLeft = -1.0f;
}

void AudiereMusicInterface::PlayEntry(size_t index)
{
    const SetSong& entry = mCurrentSet.songs[index];
    mSetPlaying = true;
    mCurrentSong = entry.id;
    // mTimeLeft still belongs to the previous song here, so this test has to come before the new
    // value is set below.
    if (mCurrentSet.fade || mTimeLeft > 0.0f)
        FadeInMusic(entry.id, 0, kSetFadeStep, false);
    else
        PlayMusic(entry.id, 0, false);
    const int spread = entry.maxPlays - entry.minPlays;
    const int plays = entry.minPlays + (spread > 0 ? int(mRandom.NextInt(uint32_t(spread))) : 0);
    // The song loops on its stream, so its plays are counted as time: 30 seconds and 2 plays give
    // 60.
    mTimeLeft = float(GetMusicLength(entry.id) * plays);
}

void AudiereMusicInterface::PlayNextSong()
{
    mSetPlaying = false;
    const std::vector<SetSong>& songs = mCurrentSet.songs;
    if (songs.empty())
        return;
    size_t next = 0;
    if (mCurrentSet.shuffle)
    {
        // Draw until the song differs from the current one (a one-song set
        // takes that song; a set of one song repeated stops after a bound).
        next = mRandom.NextInt(uint32_t(songs.size()));
        for (int tries = 0; songs.size() > 1 && songs[next].id == mCurrentSong && tries < 1000; ++tries)
            next = mRandom.NextInt(uint32_t(songs.size()));
    }
    else
    {
        // Takes the song after the current one, wrapping from the last to the first. A current
        // song missing from this set, as can happen after SelectSet, leaves next at 0.
        for (size_t i = 0; i < songs.size(); ++i)
            if (songs[i].id == mCurrentSong)
            {
                next = i + 1 < songs.size() ? i + 1 : 0;
                break;
            }
    }
    PlayEntry(next);
}

int AudiereMusicInterface::NewMusicId()
{
    int id = 0;
    // The largest possible id is 100000 + 2147383646 = 2147483646, which still fits an int.
    do
        id = 100000 + int(mRandom.NextInt(2147383647u));
    while (mSongs.count(id) != 0);
    return id;
}

int AudiereMusicInterface::AddSongToCurrentSet(const std::string& resource, MusicResourceLookup& resources)
{
    const int id = NewMusicId();
    if (!LoadMusicResource(id, resources, resource))
        return -1;
    mCurrentSet.songs.push_back({id, 1, 1});
    return id;
}

void AudiereMusicInterface::AddSongIdToCurrentSet(int id)
{
    if (Find(id) != nullptr)
        mCurrentSet.songs.push_back({id, 1, 1});
}

void AudiereMusicInterface::PlayCurrentSet(int startId)
{
    if (mSetPlaying || mCurrentSet.songs.empty())
        return;
    for (size_t i = 0; i < mCurrentSet.songs.size(); ++i)
        if (mCurrentSet.songs[i].id == startId)
        {
            PlayEntry(i);
            return;
        }
    PlayEntry(mRandom.NextInt(uint32_t(mCurrentSet.songs.size())));
}

void AudiereMusicInterface::StopCurrentSet(bool fade)
{
    if (fade)
        FadeOutCurrent();
    else
        StopMusic(mCurrentSong);
    mSetPlaying = false;
    // Without a current song, Update lets the fading one end without starting a successor.
    mCurrentSong = -1;
}

void AudiereMusicInterface::SelectSet(const std::string& name)
{
    auto it = mSets.find(name);
    if (it == mSets.end() || mCurrentSet.name == name)
        return;
    // The new set goes in before the fade, so the song picked when the fade ends comes from it.
    // Being a copy, it can grow through AddSongToCurrentSet without changing mSets.
    mCurrentSet = it->second;
    if (mCurrentSong >= 0)
        FadeOutCurrent();
    else
        PlayNextSong();
}

void AudiereMusicInterface::LoadSetList(const std::string& fileName)
{
    std::vector<MusicSetDesc> sets;
    if (!mSetListReader || mLookup == nullptr || !mSetListReader(fileName, sets))
        return;
    for (const MusicSetDesc& desc : sets)
    {
        MusicSet set;
        set.name = desc.name;
        set.shuffle = desc.shuffle;
        set.fade = desc.fade;
        for (const MusicSetDesc::Song& song : desc.songs)
        {
            const int id = NewMusicId();
            if (!LoadMusicResource(id, *mLookup, song.resource))
                continue;
            SetSong entry{id, 1, 1};
            if (song.x > 0.0f)
                entry.minPlays = TruncateToInt(song.x);
            if (song.y > 0.0f)
                entry.maxPlays = TruncateToInt(song.y);
            // These two checks give 1 <= minPlays <= maxPlays: x = 3 with y = 0 leaves the maximum
            // at 1, and it is then raised to 3.
            if (entry.minPlays < 1)
                entry.minPlays = 1;
            if (entry.maxPlays < entry.minPlays)
                entry.maxPlays = entry.minPlays;
            set.songs.push_back(entry);
        }
        mSets[set.name] = set;
    }
}

} // namespace Plox
