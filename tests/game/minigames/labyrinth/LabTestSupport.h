#pragma once

#include "game/minigames/labyrinth/LabEffects.h"
#include "game/minigames/labyrinth/LabLevelFile.h"

#include <boost/make_shared.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace LabTest
{

// A level drawn as text, one character per half-cell: '#' wall, '.' open,
// 'K' a key, 'S' the start, 'E' the exit (both open), 'k' a content byte of 4
// (not a key). Rows must be 2W long and there must be 2H of them.
inline LabLevelFile MakeLevel(const std::vector<std::string>& rows)
{
    LabLevelFile level;
    level.height = static_cast<std::int32_t>(rows.size() / 2);
    level.width = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size() / 2);
    for (std::size_t y = 0; y < rows.size(); ++y)
    {
        for (std::size_t x = 0; x < rows[y].size(); ++x)
        {
            const char c = rows[y][x];
            level.walls.push_back(c == '#' ? 1 : 0);
            level.content.push_back(c == 'K' ? 1 : c == 'k' ? 4 : 0);
            if (c == 'S')
            {
                level.startX = static_cast<std::int32_t>(x);
                level.startY = static_cast<std::int32_t>(y);
            }
            if (c == 'E')
            {
                level.exitX = static_cast<std::int32_t>(x);
                level.exitY = static_cast<std::int32_t>(y);
            }
        }
    }
    return level;
}

// W x H cells with every wall byte set to `wall`, no keys, start and exit at 0, 0.
inline LabLevelFile BlankLevel(int width, int height, std::uint8_t wall)
{
    LabLevelFile level;
    level.width = width;
    level.height = height;
    level.walls.assign(std::size_t(4 * width * height), wall);
    level.content.assign(std::size_t(4 * width * height), 0);
    return level;
}

// A 6 x 5-cell level: the start walks right over a key into a dead end at
// (7, 2); an arrow there sends it down over the second key to (7, 7), and an
// arrow there sends it left to the exit at (2, 7).
inline LabLevelFile SixByFiveLevel()
{
    return MakeLevel({
        "############",
        "############",
        "##S..K..####",
        "#######.####",
        "#######.####",
        "#######K####",
        "#######.####",
        "##E.....####",
        "############",
        "############",
    });
}

class FakeParticle : public LabParticle
{
public:
    void MoveTo(float x, float y) override
    {
        mX = x;
        mY = y;
    }
    void StopEmitting() override { mEmitting = false; }
    bool HasLiveParticles() const override { return mLive; }

    float mX = 0.0f;
    float mY = 0.0f;
    bool mEmitting = true;
    bool mLive = true;
};

// Records every sound and particle request, stamped with the tick the test
// says it is.
class RecordingEffects : public LabEffects
{
public:
    enum class Kind
    {
        Play,
        PlayLooped,
        Stop,
        Spawn
    };
    struct Event
    {
        Kind kind;
        std::string name;
        float x;
        float y;
        int tick;
    };

    void PlaySound(const char* name, bool looped) override
    {
        mEvents.push_back({looped ? Kind::PlayLooped : Kind::Play, name, 0.0f, 0.0f, mTick});
    }
    void StopSound(const char* name) override { mEvents.push_back({Kind::Stop, name, 0.0f, 0.0f, mTick}); }
    boost::shared_ptr<LabParticle> Spawn(const char* name, float x, float y) override
    {
        mEvents.push_back({Kind::Spawn, name, x, y, mTick});
        return boost::make_shared<FakeParticle>();
    }

    int Count(Kind kind, const std::string& name) const
    {
        int count = 0;
        for (const Event& event : mEvents)
        {
            count += event.kind == kind && event.name == name ? 1 : 0;
        }
        return count;
    }
    // The tick of the first such event, -1 for none.
    int FirstTick(Kind kind, const std::string& name) const
    {
        for (const Event& event : mEvents)
        {
            if (event.kind == kind && event.name == name)
            {
                return event.tick;
            }
        }
        return -1;
    }

    std::vector<Event> mEvents;
    int mTick = 0;
};

} // namespace LabTest
