#pragma once

namespace Plox
{
class TClipContent;
} // namespace Plox

// What the draw of a clip's content may be to the covers of a scene draw (PaintCovers.h).
enum class ContentDrawKind
{
    // A plain picture: its copy may be left out where covers still to come overwrite it.
    Picture,
    // Draws as it always does (a fader's picture, a text) and leaves the context and the tree
    // as it found them.
    Neutral,
    // May change the context, the tree or anything else: nothing after it is certain.
    Barrier,
};

// By the content's exact kind: a kind derived from a known one may draw otherwise.
ContentDrawKind ClassifyContentDraw(const Plox::TClipContent& content);
