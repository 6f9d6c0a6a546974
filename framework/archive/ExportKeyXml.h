#pragma once

// Exports of the classes that are also written through pointers into the narrow XML archives
// (XmlOArchive, XmlIArchive): the profile's trophies, the HUD, the locations. Such a class gets the
// pointer loaders and savers of the two binary archives and of the two XML archives:
//
//     #include "framework/archive/ExportKeyXml.h"
//     PLOX_EXPORT_CLASS_WITH_XML(ArchTrophy, "ArchTrophy")
//
// The export creates serializers for every archive type whose header the file includes, so this
// header is the one place that decides it. The class's serialize body must name every item with
// boost::serialization::make_nvp, base parts included, or the XML archives refuse to compile it.

#include "framework/archive/ExportKey.h"
#include "framework/archive/XmlIArchive.h"
#include "framework/archive/XmlOArchive.h"

#define PLOX_EXPORT_CLASS_WITH_XML(Class, Key) PLOX_EXPORT_CLASS(Class, Key)
