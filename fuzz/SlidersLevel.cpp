// Reads arbitrary bytes as a sliding-blocks level file; a board that loads is
// played with every button and, when it is small, solved.
#include "fuzz/FuzzInput.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersLevelReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;

    SlidersBoardBuilder builder;
    LoadSlidersLevel(path, builder);
    SlidersBoard* board = builder.Board().get();
    if (board == nullptr)
        return 0;
    if (board->GetBlocks().size() <= 6)
        FindSliderSolution(*board);
    for (int id = 200; id < 200 + 2 * 200; id += 1)
    {
        int index = 0;
        int direction = 0;
        if (SlidersBoard::ButtonMove(id, index, direction) && index < SlidersBoard::kMaxBlocks)
            board->MoveSlider(index, direction);
    }
    return 0;
}
