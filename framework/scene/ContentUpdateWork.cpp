/*
 * Works out which per-frame calls matter for a content by finding its exact runtime type in a
 * fixed list and taking the bits its declarations give. The result is cached per thread and type,
 * so the chain of tests is not run for every clip.
 */
#include "framework/scene/ContentUpdateWork.h"

#include "framework/base/KindByType.h"
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TStringRenderable.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/TTransformTree.h"

#include <typeinfo>

namespace
{

// On a mismatch work stays untouched, so tests can be chained with || and the caller's default
// survives. For a Kind that declares HoldStill but inherits TClipContent's Update, work becomes 0
// | 2 = 2.
template <class Kind> bool Is(const std::type_info& kind, uint8_t& work)
{
    if (kind != typeid(Kind))
        return false;
    work = UpdateWorkDeclaredBy<Kind>();
    return true;
}

} // namespace

uint8_t ClassifyContentUpdateWork(const Plox::TClipContent& content)
{
    // Asked when a clip's subtree changed: worked out once per type.
    thread_local Plox::KindByType<uint8_t> kinds;
    const std::type_info& kind = typeid(content);
    return kinds.Get(kind,
                     [&]
                     {
                         using namespace Plox;
                         // Stays at 3, both bits, when no test below matches; the first match ends
                         // the chain.
                         uint8_t work = kContentUpdateWorkAll;
                         (void)(Is<TImageRenderable>(kind, work) || Is<TColorizedImageRenderable>(kind, work) ||
                                Is<TImageCellRenderable>(kind, work) || Is<TImageExRenderable>(kind, work) ||
                                Is<TFader>(kind, work) || Is<TFaderInf>(kind, work) ||
                                Is<TRenderableString>(kind, work) || Is<TStringRenderable>(kind, work) ||
                                Is<TTransform>(kind, work) || Is<TTransformTree>(kind, work) ||
                                Is<TParticleControler>(kind, work));
                         return work;
                     });
}
