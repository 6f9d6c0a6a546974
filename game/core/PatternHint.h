#pragma once

#include "framework/base/PloxVector.h"
#include "game/core/TakeUseHints.h"

#include <boost/serialization/export.hpp>

// A screen whose puzzle is a pattern of three switches: what a pattern hint reads of it. The
// pattern's bits 2, 1 and 0 are switches 0, 1 and 2; each switch has a point where a hint shows.
class PatternSource
{
public:
    static constexpr int kSwitchCount = 3;

    virtual int GetCurrentPattern() const = 0;
    // The point of switch 0 to 2, where the hint's particle shows.
    virtual Plox::PloxVector2 GetPatternPoint(int index) const = 0;

protected:
    ~PatternSource() = default;
};

// A hint that the switches should show a wanted pattern. The screen, which must be a
// PatternSource, re-evaluates it after every change of its pattern (Update); it never counts
// actions. Shown, it points at the first switch (highest bit first) that differs from the wanted
// pattern.
class PatternHint final : public TakeUseGamesBase::cHintBase
{
public:
    PatternHint() = default;
    PatternHint(int id, const boost::shared_ptr<Scene>& scene, const boost::shared_ptr<TakeUseGamesBase>& screen,
                int targetPattern);

    // Count 1 (open) while the condition does not hold or the pattern differs; 0 (done) when the
    // screen shows the wanted pattern.
    void Update();
    bool Show() override;
    int GetTargetPattern() const { return miTargetPattern; }

    template <class Archive> void serialize(Archive& ar, const unsigned int);

    // The wanted pattern, 0 to 7.
    int miTargetPattern = 0;

private:
    const PatternSource* Source() const;
};

BOOST_CLASS_EXPORT_KEY2(PatternHint, "PatternHint")
