// Polygon fills of the drawing context: a scan-converted fill sampled at
// pixel centres, and an anti-aliased form that adds an 8-bit coverage map.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace Plox
{


namespace
{

// Both fills stop collecting runs at this number and drop the rest without an error; the smooth
// fill then also skips the coverage of a dropped run.
constexpr std::size_t kMaxSpans = 8192;

// An active edge, named by the index of its first vertex.
struct Edge
{
    int index;
    double x;  // at the current scan line's centre
    double dx; // x per scan line
    double k;  // the edge is the line y = x / dx + k (smooth fill)
};

// Walks the scan lines of a polygon, keeping the active edges sorted by x, and
// hands each line with its edges to the caller.
template <typename Line>
void ScanPolygon(const TPoint<int>* points, int count, float offsetX, float offsetY, int top, int bottom,
                 Line line)
{
    if (count < 1)
    {
        return;
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [points](int a, int b) { return points[a].mY < points[b].mY; });
    const double minY = points[order.front()].mY;
    const double maxY = points[order.back()].mY;
    const int first = std::max(top, TruncateToInt(std::ceil(minY - 0.5 + offsetY)));
    const int last = std::min(bottom, TruncateToInt(std::floor(maxY - 0.5 + offsetY)));

    std::vector<Edge> active;
    std::size_t next = 0;
    // An edge that was never added is passed over: when the clip starts below the polygon's top,
    // edges that ended above the first line reach this too.
    auto remove = [&active](int index)
    {
        auto found =
            std::find_if(active.begin(), active.end(), [index](const Edge& e) { return e.index == index; });
        if (found != active.end())
        {
            active.erase(found);
        }
    };
    auto add = [&](int index, double y)
    {
        const TPoint<int>& a = points[index];
        const TPoint<int>& b = points[(index + 1) % count];
        const TPoint<int>& upper = a.mY < b.mY ? a : b;
        const TPoint<int>& lower = a.mY < b.mY ? b : a;
        Edge edge{};
        edge.index = index;
        // The divisor is never zero: the call comes only for a vertex at or above the line's
        // centre whose other end lies below that centre, so horizontal edges are not added.
        edge.dx = double(lower.mX - upper.mX) / double(lower.mY - upper.mY);
        edge.x = edge.dx * (y + 0.5 - upper.mY - offsetY) + upper.mX + offsetX;
        // A vertical edge has no such line equation and gets 0; the smooth fill reads k only where
        // |dx| is above 1.
        edge.k = edge.dx != 0 ? (upper.mY + double(offsetY)) - (upper.mX + double(offsetX)) / edge.dx : 0.0;
        active.push_back(edge);
    };

    for (int y = first; y <= last; ++y)
    {
        while (next < order.size() && points[order[next]].mY + double(offsetY) <= y + 0.5)
        {
            const int i = order[next++];
            const int previous = (i + count - 1) % count;
            // The edge to the previous vertex is named by that vertex.
            for (const auto& [edgeIndex, other] :
                 {std::pair{previous, previous}, std::pair{i, (i + 1) % count}})
            {
                // The far end decides: at or above the previous line's centre, the edge ends here;
                // below this centre, it begins. If it lies between the two, the edge crosses no
                // centre still to be walked and is neither added nor removed.
                const double otherY = points[other].mY + double(offsetY);
                if (otherY <= y - 0.5)
                {
                    remove(edgeIndex);
                }
                else if (otherY > y + 0.5)
                {
                    add(edgeIndex, y);
                }
            }
        }
        // Edges can cross between lines, so the order is renewed for each line; the callers pair
        // neighbours 0-1, 2-3 and so on, which makes overlapping parts fill by the even-odd rule.
        std::sort(active.begin(), active.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
        line(y, active);
        for (Edge& edge : active)
        {
            edge.x += edge.dx;
        }
    }
}

} // namespace

Graphics::PixelBounds Graphics::ClipPixelBounds() const
{
    return {TruncateToInt(mClipArea.mX), TruncateToInt(mClipArea.mY), TruncateToInt(mClipArea.mX + mClipArea.mWidth - 1),
            TruncateToInt(mClipArea.mY + mClipArea.mHeight - 1)};
}

bool Graphics::TryImageFill(const TPoint<int>* points, int count, bool smooth)
{
    std::vector<TPoint<float>> floats(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        floats[std::size_t(i)] = TPoint<float>(float(points[i].mX), float(points[i].mY));
    }
    // The points go over untranslated, with the offset cut to whole pixels. The callers take false
    // as not drawn and go on to their own span fill.
    return mpTarget->FillPolygon3D(floats.data(), count, mClipArea, mPenColor, miDrawMode,
                                   TruncateToInt(mfOffsetX), TruncateToInt(mfOffsetY), smooth);
}

void Graphics::FillPolygon(const TPoint<int>* points, int count, bool allowImageFill)
{
    DrawInClipParts([&] { FillPolygonInClip(points, count, allowImageFill); });
}

void Graphics::FillPolygonInClip(const TPoint<int>* points, int count, bool allowImageFill)
{
    if (allowImageFill && TryImageFill(points, count, false))
    {
        return;
    }
    const PixelBounds bounds = ClipPixelBounds();
    std::vector<ImageSpan> spans;
    ScanPolygon(points, count, mfOffsetX, mfOffsetY, bounds.top, bounds.bottom,
                [&](int y, const std::vector<Edge>& active)
                {
                    for (std::size_t e = 0; e + 1 < active.size(); e += 2)
                    {
                        // The run holds the pixels whose centres lie between the two edges, a
                        // centre on an edge included. Edges at 1.25 and 4.75 give ceil(0.75) = 1
                        // and floor(4.25) = 4, so a run of 4 pixels from x 1.
                        const int left = std::max(bounds.left, TruncateToInt(std::ceil(active[e].x - 0.5)));
                        const int right = std::min(bounds.right, TruncateToInt(std::floor(active[e + 1].x - 0.5)));
                        if (right >= left && spans.size() < kMaxSpans)
                        {
                            spans.push_back({y, left, right - left + 1});
                        }
                    }
                });
    if (!spans.empty())
    {
        mpTarget->FillSpans(spans.data(), int(spans.size()), mPenColor, miDrawMode);
    }
}

void Graphics::FillPolygonSmooth(const TPoint<int>* points, int count, bool allowImageFill)
{
    DrawInClipParts([&] { FillPolygonSmoothInClip(points, count, allowImageFill); });
}

void Graphics::FillPolygonSmoothInClip(const TPoint<int>* points, int count, bool allowImageFill)
{
    if (allowImageFill && TryImageFill(points, count, true))
    {
        return;
    }
    if (count < 1)
    {
        return;
    }
    const PixelBounds bounds = ClipPixelBounds();

    // The coverage map over the bounding box of the translated points.
    int minX = points[0].mX;
    int maxX = points[0].mX;
    int minY = points[0].mY;
    int maxY = points[0].mY;
    for (int i = 1; i < count; ++i)
    {
        minX = std::min(minX, points[i].mX);
        maxX = std::max(maxX, points[i].mX);
        minY = std::min(minY, points[i].mY);
        maxY = std::max(maxY, points[i].mY);
    }
    // Floor and ceil widen the box so that a fractional offset still fits: x from 2 to 5 with
    // offset 0.5 gives left 2 and width 6 - 2 + 1 = 5. The box is not cut to the clip; the scan
    // lines and runs are.
    const int boxLeft = TruncateToInt(std::floor(minX + double(mfOffsetX)));
    const int boxTop = TruncateToInt(std::floor(minY + double(mfOffsetY)));
    const int boxWidth = TruncateToInt(std::ceil(maxX + double(mfOffsetX))) - boxLeft + 1;
    const int boxHeight = TruncateToInt(std::ceil(maxY + double(mfOffsetY))) - boxTop + 1;
    std::vector<std::uint8_t> map(std::size_t(boxWidth) * std::size_t(boxHeight), 0);
    auto addCoverage = [&](int x, int y, int amount)
    {
        const int mx = x - boxLeft;
        const int my = y - boxTop;
        if (mx < 0 || my < 0 || mx >= boxWidth || my >= boxHeight)
        {
            return;
        }
        std::uint8_t& cell = map[std::size_t(my) * std::size_t(boxWidth) + std::size_t(mx)];
        // Parts of the polygon that meet in one pixel add up, held at 255; the sum is formed as an
        // int, so 200 + 100 becomes 255 and does not wrap to 44.
        cell = std::uint8_t(std::min(255, cell + amount));
    };
    // Coverage of the pixel x by the steep edge e on line y.
    auto edgeCoverage = [](const Edge& e, int x, int y)
    { return std::min(255, TruncateToInt(std::fabs(x / e.dx + e.k - y - 0.5) * 255)); };

    std::vector<ImageSpan> spans;
    ScanPolygon(points, count, mfOffsetX, mfOffsetY, bounds.top, bounds.bottom,
                [&](int y, const std::vector<Edge>& active)
                {
                    for (std::size_t e = 0; e + 1 < active.size(); e += 2)
                    {
                        const Edge& e1 = active[e];
                        const Edge& e2 = active[e + 1];
                        int xl = TruncateToInt(std::ceil(e1.x - 0.5));
                        // The share grows with the distance from the edge to the first covered
                        // centre: an edge at 1.25 gives xl 1 and |0.75 - 1| * 255 = 63.
                        int cl = TruncateToInt(std::fabs(e1.x - 0.5 - xl) * 255);
                        // The pixel the edge falls on is outside the clip, so the first visible
                        // pixel is taken as fully covered.
                        if (xl < bounds.left)
                        {
                            xl = bounds.left;
                            cl = 255;
                        }
                        int xr = TruncateToInt(std::floor(e2.x - 0.5));
                        int cr = TruncateToInt(std::fabs(e2.x - 0.5 - xr) * 255);
                        if (xr > bounds.right)
                        {
                            xr = bounds.right;
                            cr = 255;
                        }
                        if (xl > xr || spans.size() >= kMaxSpans)
                        {
                            continue;
                        }
                        // The run is recorded before xl and xr move inwards, so it includes the
                        // edge pixels handled below.
                        spans.push_back({y, xl, xr - xl + 1});
                        // A lone pixel is bounded from both sides and gets the product of the two
                        // shares, 200 and 100 giving 78.
                        if (xl == xr)
                        {
                            addCoverage(xl, y, (cl * cr) >> 8);
                            continue;
                        }
                        if (std::fabs(e1.dx) > 1)
                        {
                            int x = xl;
                            for (int treated = 0; x <= xr && treated < std::fabs(e1.dx); ++x, ++treated)
                            {
                                addCoverage(x, y, edgeCoverage(e1, x, y));
                            }
                            xl = x;
                        }
                        else
                        {
                            addCoverage(xl++, y, cl);
                        }
                        // The right edge is ramped from xr leftwards and stops at xl, where the
                        // left edge's pixels end.
                        if (std::fabs(e2.dx) > 1)
                        {
                            int x = xr;
                            for (int treated = 0; x >= xl && treated < std::fabs(e2.dx); --x, ++treated)
                            {
                                addCoverage(x, y, edgeCoverage(e2, x, y));
                            }
                            xr = x;
                        }
                        else
                        {
                            addCoverage(xr--, y, cr);
                        }
                        for (int x = xl; x <= xr; ++x)
                        {
                            addCoverage(x, y, 255);
                        }
                    }
                });
    if (!spans.empty())
    {
        mpTarget->FillSpansWithCoverage(spans.data(), int(spans.size()), mPenColor, miDrawMode, map.data(),
                                        boxLeft, boxTop, boxWidth, boxHeight);
    }
}

} // namespace Plox
