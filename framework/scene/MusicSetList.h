#pragma once

#include "framework/base/MusicInterface.h"

#include <string>
#include <vector>

// Reads a music set list ("properties\\SetList.xml"), a scene file: every
// child clip of "_root" is a set named after the clip, and its children in
// order are the set's songs by resource name (the clip's x and y give the
// least and most plays) or its flags ("InOrder", "inorder", "Inorder" play in
// order; "nofade", "NoFade", "Nofade" switch the fades off). False when the
// file does not load. The music player takes it as its set-list reader.
bool ReadMusicSetList(const std::string& fileName, std::vector<Plox::MusicSetDesc>& sets);
