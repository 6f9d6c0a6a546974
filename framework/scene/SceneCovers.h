#pragma once

namespace Plox
{
class Graphics;
class PaintCovers;
} // namespace Plox

class Clip;

// Lists in `covers`, in draw order, the opaque pictures root.DrawAt(g, x, y) is certain to copy
// over whole pixels with g as it is now: walked as DrawAt walks, children before the clip's own
// content, without hidden clips. Nothing under a fader or a moving modifier is a cover (DrawAt
// changes them while it draws; a waver at rest stays the identity), and the list ends at the
// first content or modifier whose draw may change what comes after it.
void ListPaintCovers(const Clip& root, float x, float y, const Plox::Graphics& g, Plox::PaintCovers& covers);
