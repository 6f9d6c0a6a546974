// Archive bodies and export keys of the particle nodes. A controller writes its
// system by resource name and state; renderables and updatables write nothing
// of their system, so they come back without one until their owner gives it.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TParticleUpdatable.h"
#include "framework/scene/TRenderableParticleSystem.h"

#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/singleton.hpp>

using boost::serialization::base_object;

namespace Plox
{
template <class Archive> void TParticleControler::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TUpdatable>(*this);
    ArchiveParticleRef(ar, mParticleSystem);
    ar& mbMoveParticles;
}

template <class Archive> void TParticleRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
}

template <class Archive> void TParticleUpdatable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TUpdatable>(*this);
}
} // namespace Plox

// Every body is made here for both archives, so other folders can store these classes by value.
PLOX_INSTANTIATE_SERIALIZE(Plox::TParticleControler)
PLOX_INSTANTIATE_SERIALIZE(Plox::TParticleRenderable)
PLOX_INSTANTIATE_SERIALIZE(Plox::TParticleUpdatable)

BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TParticleControler)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TParticleRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TParticleUpdatable)

// Never written itself: its key only, made at start-up.
namespace
{
[[maybe_unused]] const auto& gRenderableParticleSystemType = boost::serialization::singleton<
    boost::serialization::extended_type_info_typeid<Plox::TRenderableParticleSystem>>::get_const_instance();
}
