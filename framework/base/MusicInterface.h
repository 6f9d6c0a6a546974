#pragma once

#include <string>
#include <vector>

namespace Plox
{

// Finds the file of a music resource by its id; throws (any std::exception)
// when the id is unknown. The resource manager supplies it.
class MusicResourceLookup
{
public:
    virtual ~MusicResourceLookup() = default;
    virtual std::string GetMusicOrThrow(const std::string& id) = 0;
};

// One music set as a set list describes it: its songs by resource name, each
// with the position of its clip (x the least, y the most plays).
struct MusicSetDesc
{
    struct Song
    {
        std::string resource;
        float x = 0.0f;
        float y = 0.0f;
    };
    std::string name;
    bool shuffle = true;
    bool fade = true;
    std::vector<Song> songs;
};

// Background music: songs by id with fades and a master volume, and named sets
// played one song after another. Every operation of this plain interface does
// nothing, so an application without sound uses it as it is.
class MusicInterface
{
public:
    virtual ~MusicInterface() = default;

    virtual bool LoadMusic(int /*id*/, const std::string& /*fileName*/) { return false; }
    virtual bool LoadMusicResource(int /*id*/, MusicResourceLookup& /*resources*/,
                                   const std::string& /*name*/)
    {
        return false;
    }
    virtual void PlayMusic(int /*id*/, int /*offset*/, bool /*noLoop*/) {}
    virtual void StopMusic(int /*id*/) {}
    virtual void PauseMusic(int /*id*/) {}
    virtual void ResumeMusic(int /*id*/) {}
    virtual void StopAllMusic() {}
    virtual double GetMusicLength(int /*id*/) { return 0.0; }
    virtual void UnloadMusic(int /*id*/) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    virtual void ResumeAllMusicAfter(float /*seconds*/) {}
    virtual void FadeInMusic(int /*id*/, int /*offset*/, double /*step*/, bool /*noLoop*/) {}
    virtual void FadeOutMusic(int /*id*/, bool /*stopWhenFaded*/, double /*step*/) {}
    virtual void FadeOutAllMusic(bool /*stopWhenFaded*/, double /*step*/) {}
    virtual void SetSongVolume(int /*id*/, double /*volume*/) {}
    virtual bool IsPlaying(int /*id*/) { return false; }
    virtual void SetVolume(double /*volume*/) {}
    // One step of fades, song timers and the resume countdown (every 10 ms).
    virtual void Update() {}
    virtual int AddSongToCurrentSet(const std::string& /*resource*/, MusicResourceLookup& /*resources*/)
    {
        return -1;
    }
    virtual void AddSongIdToCurrentSet(int /*id*/) {}
    virtual void PlayCurrentSet(int /*startId*/) {}
    virtual void StopCurrentSet(bool /*fade*/) {}
    virtual void SelectSet(const std::string& /*name*/) {}
    virtual void LoadSetList(const std::string& /*fileName*/) {}
};

} // namespace Plox
