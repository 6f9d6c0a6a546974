#pragma once

#include <cmath>

namespace Plox
{

// Two-component float vector: offsets, velocities and positions of the scene graph.
// Archived as x then y.
struct PloxVector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr PloxVector2() = default;
    constexpr PloxVector2(float vx, float vy) : x(vx), y(vy) {}

    constexpr PloxVector2 operator+(const PloxVector2& o) const { return {x + o.x, y + o.y}; }
    constexpr PloxVector2 operator-(const PloxVector2& o) const { return {x - o.x, y - o.y}; }
    constexpr PloxVector2 operator-() const { return {-x, -y}; }
    constexpr PloxVector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr PloxVector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr PloxVector2& operator+=(const PloxVector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr PloxVector2& operator-=(const PloxVector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr PloxVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const PloxVector2&) const = default;

    // sqrt(x * x + y * y); the sum is rounded to float before the root.
    float Length() const { return std::sqrt(x * x + y * y); }

    // The unit vector in this direction; the vector itself when its length is 0.
    [[nodiscard]] PloxVector2 Normalize() const
    {
        const float len = Length();
        if (len == 0.0f)
        {
            return *this;
        }
        return {x / len, y / len};
    }

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& x;
        ar& y;
    }
};

constexpr PloxVector2 operator*(float s, const PloxVector2& v)
{
    return v * s;
}

// Three-component float vector: bezier control points and full matrix-vector products.
// Archived as x, y, z.
struct PloxVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr PloxVector3() = default;
    constexpr PloxVector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    constexpr PloxVector3 operator+(const PloxVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr PloxVector3 operator-(const PloxVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr PloxVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const PloxVector3&) const = default;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& x;
        ar& y;
        ar& z;
    }
};

} // namespace Plox
