/*
 * Replaces the screen side of the trap board in tests: effect calls become exact lines of text in
 * one list, and delayed work waits in a queue on a simulated clock. Posted work stays idle until
 * RunFor moves that clock, so a test can look at the board before and after a delay without
 * waiting. Moves and fades also update a set of block names, which can be compared with names
 * rebuilt from the board. Tests compare whole lines, so changing a format string here breaks their
 * expectations.
 */
#pragma once

#include "framework/base/Format.h"
#include "game/minigames/trap/TrapBoard.h"
#include "game/minigames/trap/TrapEffects.h"
#include "game/minigames/trap/TrapNaming.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// A stand-in for the trap screen: records every effect as a line of text and
// keeps posted steps on its own clock until the test runs them.
class RecordingTrapEffects : public TrapEffects
{
public:
    bool boardShown = true;
    bool scene = true;
    std::vector<std::string> calls;
    // The names of the block clips as the screen keeps them: one per piece, renamed
    // when a piece moves and dropped when it fades.
    std::set<std::string> blocks;

    // The block names of every piece on the board.
    static std::set<std::string> BlockNames(const TrapBoard& board)
    {
        std::set<std::string> names;
        for (int x = 0; x < board.GetDimension(); ++x)
        {
            for (int y = 0; y < board.GetDimension(); ++y)
            {
                if (board.At(x, y).kind != kTrapEmpty)
                    names.insert(TrapBlockName(x, y));
            }
        }
        return names;
    }

    bool IsBoardShown() const override { return boardShown; }
    bool HasScene() const override { return scene; }

    void Post(float delay, boost::function<void()> action) override
    {
        // The due time is absolute: a delay of 0.5 posted at clock 1.0 is due at 1.5. The sequence
        // number keeps steps with equal times in posting order.
        mPending.push_back({mNow + delay, mSequence++, std::move(action)});
    }
    void PlaySound(const std::string& name, float delay) override
    {
        Record(Plox::FormatText("sound %s %.2f", name.c_str(), delay));
    }
    void AnimateMove(const TrapPieceMove& m) override
    {
        // The new name is added only if the old one was there, so a move of an unknown block shows
        // up as a difference from BlockNames.
        if (blocks.erase(TrapBlockName(m.fromX, m.fromY)) != 0)
            blocks.insert(TrapBlockName(m.toX, m.toY));
        Record(Plox::FormatText("move %d,%d->%d,%d%s %.2f%s%s", m.fromX, m.fromY, m.toX, m.toY,
                                m.isCharacter ? " character" : " figure", m.delay, m.pushLook ? " push" : "",
                                m.backLook ? " back" : ""));
    }
    void ShowSceneText(const std::string& name, float seconds) override
    {
        Record(Plox::FormatText("scene text %s %.2f", name.c_str(), seconds));
    }
    void ShowLocalizedText(const std::string& key, float seconds) override
    {
        Record(Plox::FormatText("text %s %.2f", key.c_str(), seconds));
    }
    void FireAtCharacter(int x, int y) override { Record(Plox::FormatText("fire at character from %d,%d", x, y)); }
    void LightFireFigure(int x, int y) override { Record(Plox::FormatText("light %d,%d", x, y)); }
    void StopFlame(const TrapFireLine& line) override
    {
        Record(Plox::FormatText("stop flame %d,%d", line.x, line.y));
    }
    void FlyFireball(const TrapFireLine& line) override
    {
        Record(Plox::FormatText("fireball %d,%d reach %d", line.x, line.y, line.reach));
    }
    void FadeBlock(int x, int y) override
    {
        blocks.erase(TrapBlockName(x, y));
        Record(Plox::FormatText("fade block %d,%d", x, y));
    }
    void FadeBeam(const std::string& beamName) override { Record("fade beam " + beamName); }
    void Tremble() override { Record("tremble"); }
    void SpawnBlockParticle(const std::string& name, int x, int y) override
    {
        Record(Plox::FormatText("particle %s %d,%d", name.c_str(), x, y));
    }
    void CrystalPairDestroyed() override { Record("crystal pair destroyed"); }
    void ShowDeadEnd(int x, int y) override { Record(Plox::FormatText("dead end %d,%d", x, y)); }
    void SpawnHintParticle(int x, int y) override
    {
        // The clock is part of this line because the call carries no delay; RunFor has already set
        // it to the due time of the running step.
        Record(Plox::FormatText("hint particle %d,%d at %.2f", x, y, mNow));
    }
    void StageWon() override { Record("stage won"); }

    // Runs the posted steps due within the next seconds, in time order (steps
    // they post run too when they fall due in that time).
    void RunFor(float seconds)
    {
        // The end is fixed before any step runs, so steps posted on the way cannot extend the run.
        // A step that keeps posting itself with no delay would loop forever.
        const float end = mNow + seconds;
        for (;;)
        {
            // Searched afresh on each pass, since the last action may have added steps and made
            // older iterators invalid.
            auto next = std::min_element(mPending.begin(), mPending.end(), [](const Pending& a, const Pending& b)
                                         { return a.time < b.time || (a.time == b.time && a.order < b.order); });
            // The small tolerance lets a step run when float rounding puts its time just past the
            // end.
            if (next == mPending.end() || next->time > end + 1e-4f)
                break;
            // Taken out of the queue before it runs: the action may post, which can reallocate the
            // vector under a reference into it.
            Pending step = std::move(*next);
            mPending.erase(next);
            // The clock does not go back for a step whose time is already past, such as one posted
            // with a negative delay.
            mNow = std::max(mNow, step.time);
            step.action();
        }
        mNow = end;
    }
    std::size_t PendingCount() const { return mPending.size(); }

    bool Has(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }
    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }
    // The recorded lines starting with the prefix.
    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
        {
            // Searching backwards from position 0 can match only at the start of the line; an
            // empty prefix matches every line.
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        }
        return out;
    }

private:
    struct Pending
    {
        float time;
        int order;
        boost::function<void()> action;
    };
    void Record(std::string line) { calls.push_back(std::move(line)); }

    float mNow = 0.0f;
    int mSequence = 0;
    std::vector<Pending> mPending;
};
