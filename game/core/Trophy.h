#pragma once

#include "game/core/StatsListener.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>

#include <string>

namespace Plox
{
class Graphics;
}

// A trophy of a player profile: a statistics listener that is earned once (finished) or lost
// (failed) by the way the player plays. The profile keeps its trophies as Trophy and writes them
// into the profile file polymorphically, each under the export key of its concrete class.
// Concrete trophies include "game/core/ProfileArchives.h" before "framework/archive/ExportKey.h"
// where they export themselves, so their export covers the profile file's archives.
class Trophy : public StatsListener
{
public:
    ~Trophy() override;

    // Draws the trophy's row of the trophy room (row index, scroll offset in pixels).
    virtual void DrawProgress(int index, int scrollY, Plox::Graphics* g) = 0;
    // Queues the announcement of the trophy for the HUD.
    virtual void Announce() = 0;
    // The localized name.
    virtual std::wstring GetNameText() = 0;
    // The catalogue id, unique within a profile.
    virtual int GetID() = 0;
    // The trophy can no longer be earned.
    virtual void Fail() = 0;
    // The trophy is earned.
    virtual void Finish() = 0;
    // Progress counters back to zero.
    virtual void ResetProgress() = 0;

    // The trophy part has no fields; concrete bodies name it "Trophy" through their bases.
    template <class Archive> void serialize(Archive&, const unsigned int) {}
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Trophy)
