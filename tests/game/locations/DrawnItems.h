#pragma once

// Where the pictures of one resource id land in the frame the player sees: the middle of each
// drawn copy, in the order drawn. Tests of things that lie in a scene or in the hand read it to
// tell whether each one is drawn, and where.

#include "framework/base/PloxVector.h"
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/TPoint.h"

#include "tests/game/app/ScreenLayout.h"

#include <cstddef>
#include <string>
#include <vector>

namespace GameAppTest
{

// A drawn picture is named by its file: the id is the last part of the path, with or without
// the file's extension.
inline bool PictureIs(const std::string& file, const std::string& id)
{
    const std::size_t start = file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1;
    const std::string last = file.substr(start);
    return last == id || last.rfind(id + ".", 0) == 0;
}

inline std::vector<Plox::PloxVector2> DrawnMiddlesOf(Plox::PloxAppBase& app, const std::string& id)
{
    std::vector<Plox::PloxVector2> middles;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(app))
        if (PictureIs(drawn.name, id))
            middles.emplace_back(drawn.destination.mX + drawn.destination.mWidth / 2.0f,
                                 drawn.destination.mY + drawn.destination.mHeight / 2.0f);
    return middles;
}

// Whether a drawn copy of the picture shows in the frame: its middle or the middle of one of its
// quarters not covered by an upright picture drawn after it (a thing hidden under another is
// drawn, and out of sight).
inline bool InSight(Plox::PloxAppBase& app, const std::string& id)
{
    const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(app);
    for (std::size_t i = 0; i < screen.pictures.size(); ++i)
    {
        const Plox::DrawnPicture& drawn = screen.pictures[i];
        if (!PictureIs(drawn.name, id))
            continue;
        std::vector<Plox::TPoint<float>> points = ScreenLayout::QuarterMiddles(drawn.destination);
        points.emplace_back(drawn.destination.mX + drawn.destination.mWidth / 2.0f,
                            drawn.destination.mY + drawn.destination.mHeight / 2.0f);
        for (const Plox::TPoint<float>& point : points)
            if (!ScreenLayout::CoveredLater(screen, int(i), point, {}))
                return true;
    }
    return false;
}

// Whether a picture of the id is drawn in the frame now.
inline bool Drawn(Plox::PloxAppBase& app, const std::string& id)
{
    return !DrawnMiddlesOf(app, id).empty();
}

// True when one of the middles lies within a pixel and a half of the place.
inline bool AnyDrawnAt(const std::vector<Plox::PloxVector2>& middles, float x, float y)
{
    for (const Plox::PloxVector2& middle : middles)
        if (middle.x > x - 1.5f && middle.x < x + 1.5f && middle.y > y - 1.5f && middle.y < y + 1.5f)
            return true;
    return false;
}

} // namespace GameAppTest
