/*
 * Wraps each action in a command of duration 0, which runs it once, and has it test a weak token
 * of the poster first.
 */
#include "framework/scene/TCommandPoster.h"

#include "framework/scene/TCommandManager.h"

TCommandPoster::TCommandPoster(TCommandManager& commands)
    : mCommands(commands), mAlive(std::make_shared<char>(0))
{
}

void TCommandPoster::Post(float delay, const boost::function<void()>& action)
{
    // A local copy, so the lambda does not capture this, which may be gone when it runs.
    const std::weak_ptr<char> alive = mAlive;
    mCommands.AddCommand(
        [alive, action]
        {
            if (!alive.expired())
                action();
        },
        0.0f, delay);
}
