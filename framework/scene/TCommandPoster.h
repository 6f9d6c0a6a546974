#pragma once

#include <boost/function.hpp>

#include <memory>

class TCommandManager;

// Posts one-shot actions into a command manager on behalf of an owner (a set of
// game rules, say) that the manager may outlive: an action whose poster is gone
// does nothing when its time comes. An owner keeps the poster as a member, so its
// actions may use the owner freely.
class TCommandPoster
{
public:
    explicit TCommandPoster(TCommandManager& commands);

    TCommandPoster(const TCommandPoster&) = delete;
    TCommandPoster& operator=(const TCommandPoster&) = delete;

    // Runs the action once, after the delay in seconds (in the next update for 0).
    void Post(float delay, const boost::function<void()>& action);

private:
    TCommandManager& mCommands;
    // Lives as long as the poster; posted actions hold it weakly.
    std::shared_ptr<char> mAlive;
};
