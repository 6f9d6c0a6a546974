#pragma once

// The archives of the two profile files: the narrow XML archive of the profile file and the wide
// XML archive of the wide-strings file, both written by the serialization library's writers and
// read by our checking readers. A class written into a profile file includes this header before
// "framework/archive/ExportKey.h" in the file that exports it.
#include "framework/archive/XmlIArchive.h"
#include "framework/archive/XmlWIArchive.h"
#include "framework/archive/XmlWOArchive.h"

#include <boost/archive/xml_oarchive.hpp>
