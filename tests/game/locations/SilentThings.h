#pragma once

// The green things of a location's current sub-scene that a player sees and that would answer a
// click with nothing: an object whose own picture is drawn in the frame and that says nothing when
// clicked (no click text and no click handler), or that is switched off (it takes no click at all).
// A thing the sample data draws as scenery once it is switched off for good is named in
// `drawnAsScenery`. Tests of each location look at their scenes with it, fresh and after the steps
// that change what things say.

#include "game/core/ActiveObject.h"
#include "game/core/TakeUseGamesBase.h"

#include "tests/game/locations/DrawnItems.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GameAppTest
{

// `pictureId` gives the id of an object's own picture from its name.
template <class PictureId>
std::vector<std::string> SilentGreenThings(Plox::PloxAppBase& app, const TakeUseGamesBase::sSubGame& subGame,
                                           const PictureId& pictureId,
                                           const std::vector<std::string>& drawnAsScenery = {})
{
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(app);
    std::vector<std::string> silent;
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
    {
        if (!object)
            continue;
        const std::string id = pictureId(object->GetName());
        bool shown = false;
        for (const Plox::DrawnPicture& picture : drawn)
            shown = shown || PictureIs(picture.name, id);
        if (!shown)
            continue;
        if (!object->mbActive &&
            std::find(drawnAsScenery.begin(), drawnAsScenery.end(), object->GetName()) == drawnAsScenery.end())
            silent.push_back(object->GetName() + " is drawn but takes no click");
        else if (object->mbActive && object->mwsHint.empty() && !object->mOnClick)
            silent.push_back(object->GetName() + " says nothing when clicked");
    }
    return silent;
}

// Whether a picture of the id is drawn in the frame now.
inline bool Drawn(Plox::PloxAppBase& app, const std::string& id)
{
    return !DrawnMiddlesOf(app, id).empty();
}

} // namespace GameAppTest
