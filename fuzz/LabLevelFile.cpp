#include "game/minigames/labyrinth/LabLevelFile.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

class SilentEffects : public LabEffects
{
public:
    void PlaySound(const char*, bool) override {}
    void StopSound(const char*) override {}
    boost::shared_ptr<LabParticle> Spawn(const char*, float, float) override { return nullptr; }
};

} // namespace

// The level reader, then a short game on whatever it accepted: a hint, arrows
// placed from the last bytes, a run and enough ticks for steps, keys and the
// stop timer's walk back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LabLevelFile file;
    std::string error;
    if (!LabLevelFile::Parse(data, size, file, error))
    {
        return 0;
    }
    SilentEffects effects;
    cLabLevel level(effects);
    level.Apply(file);
    level.ShowHint(nullptr);
    for (std::size_t i = 0; i + 1 < size && i < 8; i += 2)
    {
        level.SetMousePosition(40.0f * float(data[size - 1 - i] % 130),
                               40.0f * float(data[size - 2 - i] % 130));
        level.OnCellClicked();
    }
    level.StartWalk();
    for (int tick = 0; tick < 400; ++tick)
    {
        level.Update();
    }
    return 0;
}
