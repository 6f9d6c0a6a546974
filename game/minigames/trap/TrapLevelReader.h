#pragma once

#include "game/minigames/trap/TrapTypes.h"

#include <string>

namespace Plox
{
class XMLItem;
class XMLParser;
} // namespace Plox

class TrapBoard;
struct TrapPiece;

// Reads one trap stage file ("TrapLevelDefinition") into a board: the
// dimension, the stages left, the pieces with their constraints, the fire
// lines and the solution moves. Every value is checked; an error is logged,
// kept in GetError and makes LoadLevel false, and what was read before it
// stays on the board (the screen plays on with it).
class TrapLevelReader
{
public:
    explicit TrapLevelReader(TrapBoard& board) : mBoard(board) {}

    // "properties\MinigameInstances\Trap\TrapMinigameLevel_" + set + "_Stage_" + stage + ".xml".
    static std::string LevelFileName(const std::string& levelSet, int stage);

    // True when the root and all its children were read and the board is whole.
    bool LoadLevel(const std::string& fileName);
    // The text of the last error; empty after a clean read.
    const std::string& GetError() const { return mError; }

    // A place is exactly two whole numbers "column,row", 1-based; stored 0-based.
    static bool ParsePlace(const std::wstring& text, TrapPlace& place);

private:
    bool ReadLevel(Plox::XMLParser& parser);
    void ReadRoot(const Plox::XMLItem& item);
    void ReadSection(Plox::XMLParser& parser);
    void ReadCell(const Plox::XMLItem& item, TrapPiece& piece);
    void ReadMove(const Plox::XMLItem& item, bool nested);
    // The checks that need the whole file: one character, whole crystal pairs.
    void CheckBoard() const;

    TrapBoard& mBoard;
    std::string mError;
};
