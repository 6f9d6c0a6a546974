#include "framework/scene/SceneCovers.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/scene/ContentDrawKind.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransModifer.h"

#include <typeinfo>

using Plox::PloxMatrix3;

namespace
{

// What a modifier's update during the draw does to the covers.
enum class ModifierDraw
{
    // Leaves every matrix as it is and calls nothing (a waver at rest).
    Still,
    // Moves only its own clip's subtree.
    MovesItsSubtree,
    // May call back into anything.
    Unknown,
};

ModifierDraw ClassifyModifier(const TTransModifer& modifier)
{
    const std::type_info& kind = typeid(modifier);
    if (kind == typeid(TWaver))
    {
        return static_cast<const TWaver&>(modifier).IsAtRest() ? ModifierDraw::Still : ModifierDraw::Unknown;
    }
    if (kind == typeid(TRotator) || kind == typeid(TScaler))
    {
        return ModifierDraw::MovesItsSubtree;
    }
    return ModifierDraw::Unknown;
}

// The pixels a plain image renderable certainly overwrites with opaque ones when drawn with
// this matrix through g as it is now, within g's clip; false when it is no cover.
bool CoverPixels(const Plox::TImageRenderable& renderable, const PloxMatrix3& matrix, const Plox::Graphics& g,
                 Plox::TRect<int>& out)
{
    auto* image = dynamic_cast<Plox::MemoryImage*>(renderable.GetImage());
    if (!renderable.IsVisible() || image == nullptr)
    {
        return false;
    }
    image->AnalysePixels();
    if (image->HasAlpha() || image->HasTransparency())
    {
        return false;
    }
    PloxMatrix3 placed = matrix;
    if (!renderable.HasFullMatrix())
    {
        PloxMatrix3::MakeTranslation(placed, matrix.m[0][2], matrix.m[1][2]);
    }
    const Plox::TRect<float> whole(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight()));
    Plox::TRect<int> pixels;
    if (!Plox::ExactPlacement(placed, whole, g.GetOffsetX(), g.GetOffsetY(), pixels))
    {
        return false;
    }
    const Plox::Image* target = g.GetDestination();
    out = pixels.Intersection(Plox::RasterClip(g.GetClipArea()))
              .Intersection(Plox::TRect<int>(0, 0, target->GetWidth(), target->GetHeight()));
    return out.mWidth > 0 && out.mHeight > 0;
}

// One clip as Clip::DrawAt draws it; false when the list ends here. Below a modifier at rest the
// draw hands each clip its parent's world matrix afresh: `drawnParent` is that matrix then.
bool Walk(const Clip& clip, float x, float y, bool coverable, const PloxMatrix3* drawnParent,
          const Plox::Graphics& g, Plox::PaintCovers& covers)
{
    if (!clip.IsVisible())
    {
        return true;
    }
    if (clip.GetFader())
    {
        coverable = false;
    }
    bool still = false;
    if (const boost::shared_ptr<TTransModifer>& modifier = clip.GetModifier())
    {
        switch (ClassifyModifier(*modifier))
        {
        case ModifierDraw::Still:
            still = true;
            break;
        case ModifierDraw::MovesItsSubtree:
            coverable = false;
            break;
        case ModifierDraw::Unknown:
            return false;
        }
    }
    // The local matrix times an identity modifier is the local matrix to the bit.
    PloxMatrix3 world;
    if (drawnParent != nullptr)
    {
        drawnParent->Multiply(clip.GetLocalMatrix(), world);
    }
    else
    {
        world = clip.GetWorldMatrix();
    }
    const PloxMatrix3* childrenParent = drawnParent != nullptr || still ? &world : nullptr;
    for (int i = 0; i < clip.GetChildCount(); ++i)
    {
        const Clip::ClipBasePtr child = clip.GetChild(i);
        if (const Clip* childClip = Clip::AsClip(child.get()))
        {
            if (!Walk(*childClip, x, y, coverable, childrenParent, g, covers))
            {
                return false;
            }
        }
    }
    const Clip::ContentPtr& content = clip.GetContent();
    if (!content)
    {
        return true;
    }
    const Plox::TClipContent& node = *content;
    if (ClassifyContentDraw(node) == ContentDrawKind::Barrier)
    {
        return false;
    }
    // Exactly the plain kind: a kind derived from it may draw otherwise.
    if (coverable && typeid(node) == typeid(Plox::TImageRenderable))
    {
        PloxMatrix3 matrix = world;
        matrix.Translate(x, y);
        Plox::TRect<int> pixels;
        if (CoverPixels(static_cast<const Plox::TImageRenderable&>(node), matrix, g, pixels))
        {
            covers.Add(&clip, pixels);
        }
    }
    return true;
}

// The context draws a cover as its own pixels only with no tint, the plain mode and sampling,
// on a target drawn in software.
bool CopiesPlainly(const Plox::Graphics& g)
{
    const bool untinted = !g.GetTintImages() || g.GetColor() == Plox::Color::White;
    return untinted && g.GetDrawMode() == Plox::kDrawModeNormal && !g.GetSmoothSampling() && !g.mbOn3D &&
           !Plox::IsImage3D(g.GetDestination());
}

} // namespace

void ListPaintCovers(const Clip& root, float x, float y, const Plox::Graphics& g, Plox::PaintCovers& covers)
{
    if (CopiesPlainly(g))
    {
        Walk(root, x, y, true, nullptr, g, covers);
    }
}
