/*
 * Compares the screen's current switch pattern with the wanted one. Update turns the result into
 * the hint's count, and Show turns it into a particle at one switch. Both reach the pattern
 * through Source, which gives null when there is no screen or it is not a PatternSource.
 */
#include "game/core/PatternHint.h"

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"

#include <boost/serialization/base_object.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(PatternHint)

PatternHint::PatternHint(int id, const boost::shared_ptr<Scene>& scene,
                         const boost::shared_ptr<TakeUseGamesBase>& screen, int targetPattern) :
    cHintBase(id, 1, scene, screen, kOtherKind), miTargetPattern(targetPattern)
{
}

const PatternSource* PatternHint::Source() const
{
    return dynamic_cast<const PatternSource*>(GetScreen().get());
}

void PatternHint::Update()
{
    const PatternSource* source = Source();
    if (!IsSatisfied() || source == nullptr)
    {
        SetCount(1);
        return;
    }
    SetCount(source->GetCurrentPattern() == miTargetPattern ? 0 : 1);
}

bool PatternHint::Show()
{
    if (!MayShow(true))
        return false;
    const boost::shared_ptr<TakeUseGamesBase> screen = GetScreen();
    const PatternSource* source = Source();
    if (!screen || source == nullptr)
        return false;
    const int current = source->GetCurrentPattern();
    for (int index = 0; index < PatternSource::kSwitchCount; ++index)
    {
        // Switch 0 is the highest bit: indexes 0, 1 and 2 give 4, 2 and 1. With current 5 and
        // wanted 3, bit 4 already differs, so the particle goes to switch 0 and the loop stops.
        const int bit = 1 << (PatternSource::kSwitchCount - 1 - index);
        if ((current & bit) != (miTargetPattern & bit))
        {
            const Plox::PloxVector2 at = source->GetPatternPoint(index);
            screen->ShowHintParticleAt(at.x, at.y);
            break;
        }
    }
    return true;
}

template <class Archive> void PatternHint::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TakeUseGamesBase::cHintBase>(*this);
    ar& miTargetPattern;
}

PLOX_INSTANTIATE_SERIALIZE(PatternHint)
