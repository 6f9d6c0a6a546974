// Archive bodies of the scene, its variables and the clip value node. A scene
// writes its two clip trees, its name, its self pointer, its variables, the
// section and the loaded flag; the parser is not stored.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/SceneVar.h"
#include "framework/scene/TClipVar.h"

#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

template <class Archive> void sNamedSubVar::serialize(Archive& ar, const unsigned int)
{
    ar& name;
    ar& value;
}

template <class Archive> void sVar::serialize(Archive& ar, const unsigned int)
{
    ar& value;
    ar& members;
}

template <class Archive> void TClipVar::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<Plox::TClipContent>(*this);
    ar& mText;
    ar& mIntValue;
    ar& mFloatValue;
}

template <class Archive> void Scene::serialize(Archive& ar, const unsigned int)
{
    if constexpr (Archive::is_saving::value)
        CatchUpAnimations();
    ar& mpRoot;
    ar& mpLibrary;
    ar& msName;
    ar& mpSelf;
    ar& mVariables;
    ar& miSection;
    ar& mbLoaded;
    if constexpr (Archive::is_loading::value)
        mpGameBase = GetCurrentSceneOwner();
}

PLOX_INSTANTIATE_SERIALIZE(sNamedSubVar)
PLOX_INSTANTIATE_SERIALIZE(TClipVar)
PLOX_INSTANTIATE_SERIALIZE(Scene)
PLOX_INSTANTIATE_SERIALIZE(sVar)

BOOST_CLASS_EXPORT_IMPLEMENT(TClipVar)
