#pragma once

#include "framework/resources/ResourceGroupLoader.h"

#include <boost/shared_ptr.hpp>

#include <string>

class GamesBase;

// What a location needs of the application beyond its screen host: pushing a screen on top at
// once (a minigame, a cutscene, the next location) and the handles of the scene resource groups
// the application registered. The game application installs itself; tests install a double.
class LocationHost
{
public:
    virtual ~LocationHost();

    // Pushes the screen on top now: the screen below is covered, the new one is added to the
    // widget manager and gets the focus.
    virtual void PushScreen(const boost::shared_ptr<GamesBase>& screen) = 0;
    // A handle on the registered group of that name; an empty handle when there is none.
    virtual Plox::ResourceGroupRef GetResourceGroup(const std::string& name) = 0;
};

// The installed host (not owned); null when none: locations then push nothing and get empty
// group handles.
LocationHost* GetLocationHost();
void SetLocationHost(LocationHost* host);
