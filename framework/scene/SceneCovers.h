#pragma once

namespace Plox
{
class Graphics;
class PaintCovers;
class TClipContent;
} // namespace Plox

class Clip;

// What the draw of a clip's content may be to the covers of a scene draw.
enum class ContentDrawKind
{
    // A plain picture: its copy may be left out where covers still to come overwrite it.
    Picture,
    // Draws as it always does (text, a fader's picture, nothing at all) and leaves the
    // context and the tree as it found them.
    Neutral,
    // May change the context, the tree or anything else: nothing after it is certain.
    Barrier,
};

ContentDrawKind ClassifyContentDraw(const Plox::TClipContent& content);

// Lists in `covers`, in draw order, the opaque pictures root.DrawAt(g, x, y) is certain to copy
// over whole pixels with g as it is now: walked as DrawAt walks, children before the clip's own
// content, without hidden clips. Nothing under a fader or a moving modifier is a cover (DrawAt
// changes them while it draws; a waver at rest stays the identity), and the list ends at the
// first content or modifier whose draw may change what comes after it.
void ListPaintCovers(const Clip& root, float x, float y, const Plox::Graphics& g, Plox::PaintCovers& covers);
