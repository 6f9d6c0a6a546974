#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

class Clip;
class cLabLevel;

namespace Plox
{
class Image;
}

// The labyrinth's field as a node of the screen's scene: hung under "_root.Lab", it takes the
// field's centre from the node's place and draws what BuildLabFieldDrawing lists: the tiles
// tinted blue, the wall overlay, the character, the hint's sparkle, the arrows and the keys.
class LabFieldNode : public Plox::TRenderable
{
public:
    struct Pictures
    {
        Plox::Image* tileSet = nullptr;
        Plox::Image* wallOverlay = nullptr;
        Plox::Image* character = nullptr;
        // Scene nodes drawn for every key and every arrow (the arrow's picture is turned).
        boost::shared_ptr<Clip> key;
        boost::shared_ptr<Clip> arrow;
    };

    // Where a tile's picture is anchored within its cel: a tile drawn at (x, y) covers its cell
    // from (x - 29, y - 51).
    static constexpr float kTileAnchorX = 29.0f;
    static constexpr float kTileAnchorY = 51.0f;

    LabFieldNode(const boost::shared_ptr<cLabLevel>& level, const Pictures& pictures);

    Plox::TClipContent* Clone() const override { return nullptr; }
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;

private:
    boost::shared_ptr<cLabLevel> mLevel;
    Pictures mPictures;
};
