#pragma once

namespace PFX
{

// The particle engine's 2-D float vector.
struct pfxVector
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const pfxVector&) const = default;

    // Scales to unit length with the engine's InverseSqrt approximation.
    void Normalize();
    // (x cos a - y sin a, x sin a + y cos a).
    void Rotate(float angle);
    // atan2(y, x).
    float Angle() const;
    // The arc cosine of the dot product of both vectors normalised.
    float Angle(const pfxVector& other) const;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& x;
        ar& y;
    }
};

} // namespace PFX
