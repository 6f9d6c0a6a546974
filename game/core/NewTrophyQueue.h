#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// One pending trophy announcement: the text the HUD shows and the seconds left before it does
// (1.0 when queued, 0 once shown).
struct sNewTrophyInfo
{
    float fTimer = 1.0f;
    std::wstring sText;
};

using NewTrophyList = std::vector<boost::shared_ptr<sNewTrophyInfo>>;

// The process-wide announcement queue: appended at the end; only the first entry is counted
// down, shown and removed.
NewTrophyList& NewTrophyQueue();
