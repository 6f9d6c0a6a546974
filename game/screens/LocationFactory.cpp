/*
 * Maps class names to constructors and builds screens by looking a name up. Locations and
 * minigames have separate maps: a location name must be in the fixed table of LocationClassNames,
 * while a minigame may use any name that is not empty. Registration fills a map and construction
 * reads it, so a class has to be registered before its name can build anything. A lookup that
 * fails gives an empty pointer.
 */
#include "game/screens/LocationFactory.h"

#include "game/core/GamesBase.h"

#include <map>

namespace
{
// The map is a function-local static, built on the first call. A LocationRegistration in another
// file may run before this file's own statics are initialised, and still finds a usable map.
std::map<std::string, LocationConstructor>& Constructors()
{
    static std::map<std::string, LocationConstructor> constructors;
    return constructors;
}

std::map<std::string, MinigameConstructor>& MinigameConstructors()
{
    static std::map<std::string, MinigameConstructor> constructors;
    return constructors;
}
} // namespace

const std::vector<std::string>& LocationClassNames()
{
    static const std::vector<std::string> names = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                                   "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                                   "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
    return names;
}

bool RegisterLocationClass(const std::string& className, const LocationConstructor& constructor)
{
    for (const std::string& name : LocationClassNames())
        if (name == className)
        {
            Constructors()[name] = constructor;
            return true;
        }
    return false;
}

void UnregisterLocationClass(const std::string& className)
{
    Constructors().erase(className);
}

LocationConstructor FindLocationClass(const std::string& className)
{
    const auto found = Constructors().find(className);
    return found != Constructors().end() ? found->second : LocationConstructor();
}

boost::shared_ptr<GamesBase> ConstructLocation(const std::string& className, ScreenHost* host)
{
    for (const std::string& name : LocationClassNames())
    {
        if (name != className)
            continue;
        const auto found = Constructors().find(name);
        // An empty constructor can be stored by RegisterLocationClass, which does not test for
        // one. It counts as not registered here, because calling an empty boost::function throws.
        if (found == Constructors().end() || !found->second)
            return {};
        return found->second(host);
    }
    return {};
}

bool RegisterMinigameClass(const std::string& className, const MinigameConstructor& constructor)
{
    // Refusing an empty constructor here is what lets ConstructMinigame call whatever it finds
    // without testing it.
    if (className.empty() || !constructor)
        return false;
    MinigameConstructors()[className] = constructor;
    return true;
}

void UnregisterMinigameClass(const std::string& className)
{
    MinigameConstructors().erase(className);
}

boost::shared_ptr<GamesBase> ConstructMinigame(const std::string& className, ScreenHost* host,
                                               const MinigameRequest& request)
{
    const auto found = MinigameConstructors().find(className);
    if (found == MinigameConstructors().end())
        return {};
    return found->second(host, request);
}
