#pragma once

// The one way a class's archive body is made available to other files.
//
// A `serialize` member template defined in a .cpp file (next to the classes'
// exports) is compiled only for what that file itself uses; the save code of
// other files calls it for both binary save archives. Written after the body,
//
//     PLOX_INSTANTIATE_SERIALIZE(Inventory::sGroup)
//
// instantiates it there for both, so every build links, the optimised ones
// included (their inlining leaves no implicit copy behind). A test
// (tests/instantiation) finds bodies that lack it.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"

#define PLOX_INSTANTIATE_SERIALIZE(Class)                                                                  \
    template void Class::serialize<Plox::BinaryOArchive>(Plox::BinaryOArchive&, const unsigned int);       \
    template void Class::serialize<Plox::BinaryIArchive>(Plox::BinaryIArchive&, const unsigned int);
