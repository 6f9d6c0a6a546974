#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class GamesBase;
class ScreenHost;

// Builds the story screens from their class names: the twelve names the game resumes from
// ("TLocationA" to "TLocationL" with "TMemoBoard" as location C), compared in their fixed order,
// whole and case-sensitive. Each location class registers its new-game constructor as it is
// built (a static LocationRegistration in its own file); a name of the table whose class is not
// registered yet builds nothing.
using LocationConstructor = boost::function<boost::shared_ptr<GamesBase>(ScreenHost*)>;

// The class names the factory knows, in the order they are compared.
const std::vector<std::string>& LocationClassNames();

// Registers the constructor of a class of the table; false (and nothing registered) for any
// other name. A later registration of the same name replaces the earlier one.
bool RegisterLocationClass(const std::string& className, const LocationConstructor& constructor);
// Removes a registration (tests put stand-ins in place and take them out again).
void UnregisterLocationClass(const std::string& className);
// The registered constructor of the class; empty when none is registered (a test that puts a
// stand-in in place keeps it to restore it afterwards).
LocationConstructor FindLocationClass(const std::string& className);

// A new screen of the class; empty for a name not in the table or a class not registered.
boost::shared_ptr<GamesBase> ConstructLocation(const std::string& className, ScreenHost* host);

// A minigame a location opens by its class name ("TRotateGame"): the instance it plays (a level
// name or a scene file), how many levels (0: as many as its scene says) and the launching
// location's callbacks: the finish (true when won or skipped) and the leave without a finish.
struct MinigameRequest
{
    std::string instance;
    int levels = 0;
    boost::function<void(bool)> onFinish;
    boost::function<void()> onLeave;
};
using MinigameConstructor =
    boost::function<boost::shared_ptr<GamesBase>(ScreenHost*, const MinigameRequest&)>;

// Each minigame class registers its constructor under its class name; a later registration of
// the same name replaces the earlier one. Tests put stand-ins in place the same way.
bool RegisterMinigameClass(const std::string& className, const MinigameConstructor& constructor);
void UnregisterMinigameClass(const std::string& className);
// A new minigame screen of the class, its callbacks set; empty for a class not registered.
boost::shared_ptr<GamesBase> ConstructMinigame(const std::string& className, ScreenHost* host,
                                               const MinigameRequest& request);

struct LocationRegistration
{
    LocationRegistration(const std::string& className, const LocationConstructor& constructor)
    {
        RegisterLocationClass(className, constructor);
    }
};
