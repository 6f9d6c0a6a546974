#pragma once

// The names on a location's screen that a named picture drawn later cuts, as the screens check
// finds them (ScreenLayout::OverlappingNameFaults), for a location's tests to look at once its
// handlers have moved, shown or lit its pictures.

#include "framework/app/PloxAppBase.h"
#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/DrawnItems.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <string>
#include <utility>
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

// The names that a way out's arrow or a minigame's pointer (their pictures' ids in `marks`) cuts
// where it lies on its thing. A mark is drawn scaled, for the bounce it comes with, which the
// check above passes over as drawn turned (it cannot tell where a turned picture lands): here
// each mark is taken as the box it lands in, so a mark laid over a name is found however it is
// drawn.
inline std::vector<std::string> NamesUnderMarks(Plox::PloxAppBase& app, const std::vector<std::string>& marks)
{
    static const ScreenLayout::NameList names = ScreenLayout::ReadNameList(SampleDataFolder() + "/PictureNames.txt");
    const auto isMark = [&marks](const std::string& file)
    {
        return std::any_of(marks.begin(), marks.end(), [&file](const std::string& id) { return PictureIs(file, id); });
    };
    std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(app);
    for (Plox::DrawnPicture& picture : pictures)
        if (isMark(picture.name) && picture.turned)
        {
            picture.turned = false;
            picture.mirrored = false;
            picture.destination = picture.bounds;
        }
    std::vector<std::string> faults = ScreenLayout::OverlappingNameFaults(pictures, names, {});
    // "name covered by <picture above>: <picture below> at (x, y)": only what a mark covers.
    const std::string lead = "name covered by ";
    std::erase_if(faults,
                  [&](const std::string& fault)
                  { return !isMark(fault.substr(lead.size(), fault.find(": ") - lead.size())); });
    return faults;
}

// The names cut while the location shows a critical moment's picture over its scene, once the
// picture has come (`update` runs one update); `onPurpose` as for CutNames, and the portrait a
// message shows over the HUD's corner. The picture lights the thing the moment is about: it lies
// over that thing, hiding its name whole, and clear of every other name.
template <class Update>
std::vector<std::string> NamesCutByTheMoment(Plox::PloxAppBase& app, GamesBase& location,
                                             const boost::shared_ptr<Scene>& moment, const Update& update,
                                             std::vector<std::string> onPurpose = {})
{
    location.ShowHintScene(moment);
    for (int i = 0; i < 100; ++i)
        update();
    onPurpose.push_back("IMAGE_GUI_TESK_FULL");
    return CutNames(app, std::move(onPurpose));
}

} // namespace GameAppTest
