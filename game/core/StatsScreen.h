#pragma once

// What the statistics need of a screen: its class name and its instance number. Every game
// screen is one (the screen base implements it); tests use stand-ins.
class StatsScreen
{
public:
    virtual ~StatsScreen();

    // The class name literal of the screen ("TLocationA"); it outlives the screen.
    virtual const char* GetClassName() const = 0;
    // The number the screen got from the process-wide instance counter when it was made.
    virtual int GetStatsInstance() const = 0;
};
