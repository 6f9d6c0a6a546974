#pragma once

namespace Plox
{

// What a scroll bar reports to its owner.
class ScrollListener
{
public:
    virtual ~ScrollListener() = default;

    // The scroll bar with the id moved to the position.
    virtual void OnScrollPosition(int /*id*/, double /*position*/) {}
};

} // namespace Plox
