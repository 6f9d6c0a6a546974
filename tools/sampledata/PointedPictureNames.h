#pragma once

#include "SamplePictures.h"

#include <string>

// The tutorials' arrows come at what they point at from the side nearer the screen's middle and stop
// short of the point. A picture an arrow points at whose name would still lie in the arrow's way
// writes it elsewhere: `label`, `place` and the width of the part it is fitted into (`width`, 0 the
// whole picture) are changed for it. False for any other picture.
bool PointedPictureName(const std::string& id, std::string& label, NamePlace& place, int& width);
