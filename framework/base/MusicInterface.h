#pragma once

namespace Plox
{

// The application's music player: streams grouped in sets, played through the
// audio device's music side. The application keeps one and drives it through
// these operations; the sets themselves are the player's business.
class MusicInterface
{
public:
    virtual ~MusicInterface() = default;

    // The volume every stream plays at, 0 to 1 (0 while the game is muted).
    virtual void SetVolume(double volume) = 0;
    // Per-update work (fades, set changes).
    virtual void Update() = 0;
    virtual void PauseAllMusic() = 0;
    virtual void ResumeAllMusic() = 0;
    virtual void StopAllMusic() = 0;
};

} // namespace Plox
