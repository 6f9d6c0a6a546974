#pragma once

// The game application as the benchmarks run it: on a driven clock, with settings that keep
// nothing and no single-instance lock; the end stops its loading thread first.
#include "bench/BenchDoubles.h"
#include "game/app/GameApp.h"

class DrivenGameApp : public GameApp
{
public:
    DrivenGameApp()
    {
        SetClock(&clock);
        SetSettingsStore(&settings);
        mSingleInstanceCheck = false;
    }
    ~DrivenGameApp() override
    {
        RequestShutdown();
        JoinLoadingThread();
        SetClock(nullptr);
        SetSettingsStore(nullptr);
    }

    BenchDoubles::DrivenClock clock;
    BenchDoubles::NoSettings settings;
};
