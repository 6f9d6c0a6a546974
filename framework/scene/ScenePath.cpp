/*
 * Cuts a dotted path from left to right, so "a..b" gives "a", an empty part and "b".
 */
#include "framework/scene/ScenePath.h"

bool SplitScenePath(const std::string& path, std::vector<std::string>& parts)
{
    parts.clear();
    size_t start = 0;
    while (start < path.size())
    {
        const size_t dot = path.find('.', start);
        const size_t end = dot == std::string::npos ? path.size() : dot;
        // Tested before adding: a hundredth part is accepted, a hundred-and-first empties the list
        // and fails.
        if (parts.size() == size_t(kMaxScenePathParts))
        {
            parts.clear();
            return false;
        }
        parts.push_back(path.substr(start, end - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
        // A path may start with "." or hold ".." and so name empty parts.
        if (start == path.size())
            break;
    }
    return true;
}
