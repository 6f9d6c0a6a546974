/*
 * Finds the picture behind a scene clip by checking the clip's own content, then that of its
 * direct child clips.
 */
#include "game/minigames/common/ClipPicture.h"

#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"

boost::shared_ptr<Plox::TImageExRenderable> ClipPicture(const boost::shared_ptr<Clip>& clip)
{
    if (!clip)
        return {};
    if (const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent()))
        return image;
    // Goes one level deep in index order; children that are not clips are passed over.
    for (int i = 0; i < clip->GetChildCount(); ++i)
        if (const auto child = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)))
            if (const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(child->GetContent()))
                return image;
    return {};
}
