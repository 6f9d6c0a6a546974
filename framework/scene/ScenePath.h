#pragma once

#include <string>
#include <vector>

// Splits a clip path ("_root.Fish.jumpIn") at every "." into its parts: the
// number of dots plus one, minus one when the path ends with "."; an empty path
// has no parts, and an empty part stays (it matches only a child with an empty
// name). False, with no parts, for a path of more than kMaxScenePathParts parts.
constexpr int kMaxScenePathParts = 100;
bool SplitScenePath(const std::string& path, std::vector<std::string>& parts);
