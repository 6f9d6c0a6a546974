/*
 * Sorts a clip's content into a draw kind by comparing its runtime type with two short lists. The
 * answers sit in a per-thread cache, so threads share no table. A type on neither list ends as
 * Barrier, the cautious answer.
 */
#include "framework/scene/ContentDrawKind.h"

#include "framework/base/KindByType.h"
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"

#include <typeinfo>

ContentDrawKind ClassifyContentDraw(const Plox::TClipContent& content)
{
    // Asked of every clip at every draw: worked out once per type.
    thread_local Plox::KindByType<ContentDrawKind> kinds;
    const std::type_info& kind = typeid(content);
    return kinds.Get(kind,
                     [&]
                     {
                         // typeid matches the exact class only: TColorizedImageRenderable derives
                         // from TImageRenderable, yet needs its own test here to count as a
                         // Picture.
                         if (kind == typeid(Plox::TImageRenderable) || kind == typeid(Plox::TImageCellRenderable) ||
                             kind == typeid(Plox::TColorizedImageRenderable) ||
                             kind == typeid(Plox::TImageExRenderable))
                         {
                             return ContentDrawKind::Picture;
                         }
                         if (kind == typeid(Plox::TFader) || kind == typeid(Plox::TRenderableString))
                         {
                             return ContentDrawKind::Neutral;
                         }
                         // A new content class lands here until it is listed above.
                         return ContentDrawKind::Barrier;
                     });
}
