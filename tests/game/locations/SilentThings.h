#pragma once

// The green things of a location's current sub-scene that a player sees and that would answer a
// click with nothing: an active object whose own picture is drawn in the frame and that says
// nothing when clicked (no click text and no click handler). Tests of each location look at their
// scenes with it, fresh and after the steps that change what things say; whether a thing switched
// off still shows is each test's own check.

#include "game/core/ActiveObject.h"
#include "game/core/TakeUseGamesBase.h"

#include "tests/game/locations/DrawnItems.h"

#include <string>
#include <vector>

namespace GameAppTest
{

// `pictureId` gives the id of an object's own picture from its name.
template <class PictureId>
std::vector<std::string> SilentGreenThings(Plox::PloxAppBase& app, const TakeUseGamesBase::sSubGame& subGame,
                                           const PictureId& pictureId)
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
        if (object->mbActive && object->mwsHint.empty() && !object->mOnClick)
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
