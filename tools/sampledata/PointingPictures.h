#pragma once

#include "framework/base/ImageLib.h"

#include <string>

// The pictures a tutorial's arrow sets at the end it comes from: a small mouse with the button
// to press lit (IMAGE_GUI_MOUSE2 the left one, IMAGE_GUI_MOUSE3 the right one, IMAGE_GUI_MOUSE1
// none) on a framed dark plate (IMAGE_GUI_POINTING_FRAME). The arrow's end lies on the tutorial's
// message when the arrow points at the top of the screen, so they are drawn small, to stay on the
// message's margin beside its words. Null for any other id.
ImageLib::ImagePtr PointingPicture(const std::string& id);
