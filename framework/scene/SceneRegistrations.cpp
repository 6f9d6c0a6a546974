// The members of scene-graph classes that saved callbacks may call, by name.
// The names are keys of the saved-game format: never rename or drop one.

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/cFaderControler2.h"

#include <boost/serialization/shared_ptr.hpp>

PLOX_REGISTER_MEMBER(Plox::TTransform, mTTransformSetTranslationAbsolute,
                     "TTransform::mTTransformSetTranslationAbsolute")
PLOX_REGISTER_MEMBER(PathWalker, mUpdate, "PathWalker::mUpdate")
PLOX_REGISTER_MEMBER(cFaderControler2, mUpdate, "cFaderControler2::mUpdate")
PLOX_REGISTER_MEMBER(Plox::TImageExRenderable, mSetVisible, "TImageExRenderable::mSetVisible")
