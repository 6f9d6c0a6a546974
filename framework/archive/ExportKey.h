#pragma once

// Class-export keys of the save archives.
//
// A polymorphic class that reaches an archive through a pointer is named in the archive by its
// export key, the class's qualified name ("Plox::TTransform", "TakeUseGamesBase::cPickHint",
// "TLocationK"). The keys are part of the saved-game format: never rename or drop one.
//
// Write the export of a class in a .cpp file at global namespace scope:
//
//     #include "framework/archive/ExportKey.h"
//     PLOX_EXPORT_CLASS(TakeUseGamesBase::cPickHint, "TakeUseGamesBase::cPickHint")
//
// The file registers the key and creates the pointer loaders and savers of both save archives
// through a static object. Such files must live in a library that is linked whole (game/registry,
// game/core, game/screens, game/minigames and game/locations are), otherwise the linker drops
// them and loading reports an unregistered class. An abstract class gets its key the same way.
// The class's header must declare its base classes to the serialization library in its serialize
// body with boost::serialization::base_object, so a pointer declared as the base can carry it.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"

#include <boost/serialization/export.hpp>

#define PLOX_EXPORT_CLASS(Class, Key)                                                                        \
    BOOST_CLASS_EXPORT_KEY2(Class, Key)                                                                      \
    BOOST_CLASS_EXPORT_IMPLEMENT(Class)
