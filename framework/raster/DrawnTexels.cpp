#include "framework/raster/DrawnTexels.h"

namespace Plox
{

std::vector<TexelRun> FindDrawnTexelRuns(const std::uint32_t* texels, std::int64_t count)
{
    std::vector<TexelRun> runs;
    if (texels == nullptr || count <= 0 || count > INT32_MAX)
    {
        return runs;
    }
    const auto drawn = [](std::uint32_t texel) { return (texel >> 24) > 8u; };
    const std::int64_t limit = count / kDrawnTexelSparseness + 1;
    std::int64_t i = 0;
    while (i < count)
    {
        while (i < count && !drawn(texels[i]))
        {
            ++i;
        }
        if (i == count)
        {
            break;
        }
        const std::int64_t begin = i;
        while (i < count && drawn(texels[i]))
        {
            ++i;
        }
        if (!runs.empty() && begin - std::int64_t{runs.back().end} < std::int64_t{kDrawnTexelGap})
        {
            runs.back().end = static_cast<std::uint32_t>(i);
            continue;
        }
        if (static_cast<std::int64_t>(runs.size()) >= limit)
        {
            // Broken up into crumbs: one run over everything, which splits no span.
            return {TexelRun{0, static_cast<std::uint32_t>(count)}};
        }
        runs.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(i)});
    }
    return runs;
}

std::vector<std::uint32_t> IndexRunsByRow(const std::vector<TexelRun>& runs, std::int32_t width,
                                          std::int32_t height)
{
    std::vector<std::uint32_t> index(static_cast<std::size_t>(std::max(height, 0)) + 1);
    std::size_t run = 0;
    for (std::size_t row = 0; row < index.size(); ++row)
    {
        const std::int64_t start = static_cast<std::int64_t>(row) * width;
        while (run < runs.size() && std::int64_t{runs[run].end} <= start)
        {
            ++run;
        }
        index[row] = static_cast<std::uint32_t>(run);
    }
    return index;
}

TexelBox ClearBoxRoundMiddle(const std::uint32_t* texels, std::int32_t width, std::int32_t height)
{
    if (texels == nullptr || width <= 0 || height <= 0)
    {
        return {};
    }
    const std::int32_t middleX = width / 2;
    const std::int32_t middleY = height / 2;
    const auto clear = [&](std::int32_t x, std::int32_t y)
    { return (texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >> 24) == 0; };
    // Each row's clear stretch through the middle column, [left, right); none where that
    // column's texel is not clear.
    std::vector<std::int32_t> lefts(static_cast<std::size_t>(height), 0);
    std::vector<std::int32_t> rights(static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y)
    {
        if (!clear(middleX, y))
        {
            continue;
        }
        std::int32_t left = middleX;
        while (left > 0 && clear(left - 1, y))
        {
            --left;
        }
        std::int32_t right = middleX + 1;
        while (right < width && clear(right, y))
        {
            ++right;
        }
        lefts[static_cast<std::size_t>(y)] = left;
        rights[static_cast<std::size_t>(y)] = right;
    }
    // Every run of rows through the middle row: the stretch all of them share.
    TexelBox best;
    std::int64_t bestArea = 0;
    std::int32_t topLeft = 0;
    std::int32_t topRight = width;
    for (std::int32_t top = middleY; top >= 0 && lefts[static_cast<std::size_t>(top)] < rights[static_cast<std::size_t>(top)]; --top)
    {
        topLeft = std::max(topLeft, lefts[static_cast<std::size_t>(top)]);
        topRight = std::min(topRight, rights[static_cast<std::size_t>(top)]);
        std::int32_t left = topLeft;
        std::int32_t right = topRight;
        for (std::int32_t bottom = middleY; bottom < height && left < right; ++bottom)
        {
            left = std::max(left, lefts[static_cast<std::size_t>(bottom)]);
            right = std::min(right, rights[static_cast<std::size_t>(bottom)]);
            const std::int64_t area = std::int64_t{right - left} * (bottom - top + 1);
            if (left < right && area > bestArea)
            {
                bestArea = area;
                best = {left, top, right - left, bottom - top + 1};
            }
        }
    }
    return best;
}

} // namespace Plox
