#pragma once

#include <boost/shared_ptr.hpp>

class Clip;

namespace Plox
{
class TImageExRenderable;
}

// The picture a scene clip shows: its own content when that is a picture, else the first of its
// children's pictures (scene files often write a picture inside a clip); empty when it has none.
boost::shared_ptr<Plox::TImageExRenderable> ClipPicture(const boost::shared_ptr<Clip>& clip);
