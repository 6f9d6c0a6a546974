#pragma once

// Where the game's two data packs lie in the data folder and where their files appear in the
// file layer. The game pack's files are named as they lie in the original data tree, one folder
// up from the data folder and down into "2dGame\data\game": the manifests, the splash list and
// the particle descriptions name them that way ("..\2dGame\data\game\images\x.png"), and loose
// copies are found at "2dGame/data/game/..." in the data folder once the readers drop the leading
// "../". The properties pack holds the files under "properties\".
namespace DataPacks
{
inline constexpr const char* kGamePack = "2dGame\\data\\Game.pak";
inline constexpr const char* kGamePackPrefix = "..\\2DGAME\\DATA\\GAME\\";
// The folder the data files name the game pack's files by (any letter case matches the prefix).
inline constexpr const char* kGameFolder = "..\\2dGame\\data\\game\\";

inline constexpr const char* kPropertiesPack = "Properties.pak";
inline constexpr const char* kPropertiesPackPrefix = "properties\\";
} // namespace DataPacks
