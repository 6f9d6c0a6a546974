#pragma once

// The names on a location's screen that a named picture drawn later cuts, as the screens check
// finds them (ScreenLayout::OverlappingNameFaults), for a location's tests to look at once its
// handlers have moved, shown or lit its pictures.

#include "framework/app/PloxAppBase.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <string>
#include <vector>

namespace GameAppTest
{

// The pointers and arrows bounce on their objects for a few seconds when they show (the bounce
// is damped as frames are drawn, and a location's tests draw none); `onPurpose` names more
// pictures laid over others on purpose (an item held on its slot).
inline std::vector<std::string> CutNames(Plox::PloxAppBase& app, std::vector<std::string> onPurpose = {})
{
    static const ScreenLayout::NameList names = ScreenLayout::ReadNameList(SampleDataFolder() + "/PictureNames.txt");
    onPurpose.push_back("_POINTER.png");
    onPurpose.push_back("_ARROW.png");
    const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(app);
    std::vector<std::string> faults = ScreenLayout::OverlappingNameFaults(pictures, names, onPurpose);
    // The HUD's compass stands in the top left corner, over the corner a backdrop writes its name in.
    std::erase_if(faults, [&pictures](const std::string& fault)
                  { return ScreenLayout::CompassOnTheBackdropsName(fault, pictures); });
    return faults;
}

} // namespace GameAppTest
