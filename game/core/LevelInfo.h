#pragma once

class StatsScreen;

// The statistics record of one screen object, made zero-filled when the screen first starts and
// kept for the life of the profile's collector.
struct sLevelInfo
{
    const char* msClassName = nullptr; // the screen's class name literal
    StatsScreen* mpScreen = nullptr;   // not owned
    int miInstance = 0;
    int miStage = 0; // index into mfStageTimes
    int miResets = 0;
    int miObservablesFound = 0;
    int miObservablesNum = 0;
    int miTracesFound = 0;
    int miTracesNum = 0;
    float mfListTime = 0.0f; // seconds of the hidden-object list that ended last
    float mfTime = 0.0f;     // seconds spent in the level over all its visits
    float mfStageTimes[5] = {};
    bool mbUnfinished = false;
};
