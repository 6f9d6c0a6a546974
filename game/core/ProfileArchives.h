#pragma once

// The archives of the two profile files: the narrow XML archive of the profile file and the wide
// XML archive of the wide-strings file, each with its writer and its checking reader. A class written into a
// profile file includes this header before "framework/archive/ExportKey.h" in the file that exports it.
#include "framework/archive/XmlIArchive.h"
#include "framework/archive/XmlOArchive.h"
#include "framework/archive/XmlWIArchive.h"
#include "framework/archive/XmlWOArchive.h"
