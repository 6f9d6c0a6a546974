#pragma once

namespace Plox
{

// What a slider reports to its owner.
class SliderListener
{
public:
    virtual ~SliderListener() = default;

    // The slider's value changed.
    virtual void OnSliderValue(int id, double value, double rangeValue) = 0;
    // The thumb was let go.
    virtual void OnSliderReleased(int /*id*/) {}
};

} // namespace Plox
