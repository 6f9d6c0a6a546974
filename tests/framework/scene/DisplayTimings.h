#pragma once

namespace PloxTest
{

// How the main loop writes the game clock: the period of a frame in ms and the updates run per
// frame. Without display timing a frame is one 10 ms update; with it a frame lasts the display's
// period (60 Hz, 144 Hz) and spans more or less than one update, an update staying 10 ms.
struct DisplayTiming
{
    float periodMs;
    float updatesPerFrame;
};

inline constexpr DisplayTiming kDisplayTimings[] = {
    {10.0f, 1.0f}, {1000.0f / 60.0f, 1000.0f / 600.0f}, {1000.0f / 144.0f, 1000.0f / 1440.0f}};

} // namespace PloxTest
