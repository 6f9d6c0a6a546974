#pragma once

namespace Plox
{

// What a check box reports to its owner.
class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;

    // The box was toggled; state is true when it became ticked.
    virtual void OnCheckboxToggled(int /*id*/, bool /*state*/) {}
};

} // namespace Plox
