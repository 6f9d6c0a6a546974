#pragma once

#include "game/minigames/trap/TrapBoard.h"
#include "game/minigames/trap/TrapLevelReader.h"
#include "support/TempDir.h"
#include "RecordingTrapEffects.h"

#include <string>

// A trap stage file with the given dimension and children of the root.
inline std::string TrapLevelXml(int dimension, const std::string& children, int stagesLeft = 3)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TrapLevelDefinition dimention=\"" +
           std::to_string(dimension) + "\" stages_left=\"" + std::to_string(stagesLeft) + "\">\n" + children +
           "</TrapLevelDefinition>\n";
}

// A board with a recording screen, loaded from level text written to a temporary file.
struct TrapTestStage
{
    RecordingTrapEffects effects;
    TrapBoard board{effects};
    PloxTest::TempDir dir;
    std::string error;

    bool Load(const std::string& xml)
    {
        TrapLevelReader reader(board);
        const bool ok = reader.LoadLevel(dir.Write("TrapMinigameLevel_T_Stage_1.xml", xml));
        error = reader.GetError();
        return ok;
    }
    // Loads the level and begins the stage; the recorder starts empty afterwards.
    bool Start(const std::string& xml)
    {
        const bool ok = Load(xml);
        board.BeginStage();
        effects.calls.clear();
        effects.blocks = RecordingTrapEffects::BlockNames(board);
        return ok;
    }
};
