// Reads arbitrary bytes as a trap stage file, then plays a few steps on whatever
// board came out of it (a reader error leaves a partial board that the screen
// still plays on).
#include "fuzz/FuzzInput.h"
#include "game/minigames/trap/TrapBoard.h"
#include "game/minigames/trap/TrapEffects.h"
#include "game/minigames/trap/TrapLevelReader.h"

#include <cstdint>
#include <deque>
#include <string>

namespace
{
// Runs every posted step at once, in order; records nothing.
class ImmediateEffects : public TrapEffects
{
public:
    bool IsBoardShown() const override { return true; }
    bool HasScene() const override { return true; }
    void Post(float, boost::function<void()> action) override { mPending.push_back(std::move(action)); }
    void PlaySound(const std::string&, float) override {}
    void AnimateMove(const TrapPieceMove&) override {}
    void ShowSceneText(const std::string&, float) override {}
    void ShowLocalizedText(const std::string&, float) override {}
    void FireAtCharacter(int, int) override {}
    void LightFireFigure(int, int) override {}
    void StopFlame(const TrapFireLine&) override {}
    void FlyFireball(const TrapFireLine&) override {}
    void FadeBlock(int, int) override {}
    void FadeBeam(const std::string&) override {}
    void Tremble() override {}
    void SpawnBlockParticle(const std::string&, int, int) override {}
    void CrystalPairDestroyed() override {}
    void ShowDeadEnd(int, int) override {}
    void SpawnHintParticle(int, int) override {}
    void StageWon() override {}

    void RunPending()
    {
        // Bursts post follow-ups that end once a line is quiet; the cap only
        // guards the fuzzer against a rule that never settles.
        for (int steps = 0; !mPending.empty() && steps < 10000; ++steps)
        {
            boost::function<void()> action = std::move(mPending.front());
            mPending.pop_front();
            action();
        }
        mPending.clear();
    }

private:
    std::deque<boost::function<void()>> mPending;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;

    ImmediateEffects effects;
    TrapBoard board(effects);
    TrapLevelReader reader(board);
    reader.LoadLevel(path);
    board.BeginStage();
    effects.RunPending();
    // The directions come from the input's last bytes.
    for (std::size_t i = 0; i < 16 && i < size; ++i)
    {
        board.TryMove(data[size - 1 - i] & 3);
        effects.RunPending();
        board.ShowHint();
        effects.RunPending();
    }
    return 0;
}
