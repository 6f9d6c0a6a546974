#include "game/core/ProgressTrophy.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/core/TrophyRowArt.h"

#include <algorithm>
#include <string>

ProgressTrophy::ProgressTrophy(int points, const std::string& nameId, int required)
    : TrophyBase(points, nameId), iRequired(required)
{
}

void ProgressTrophy::Fail()
{
    if (IsDone())
        return;
    // The count stays, so the row still shows how far the player got.
    bFailed = true;
}

void ProgressTrophy::ResetProgress()
{
    if (IsDone())
        return;
    iTotal = 0;
}

void ProgressTrophy::Step()
{
    if (IsDone())
        return;
    iTotal = CountOneMore(iTotal);
    if (iTotal >= iRequired)
        Finish();
}

int ProgressTrophy::BarWidth(int imageWidth, int total, int required)
{
    if (required <= 0)
        return imageWidth;
    const double width = double(imageWidth) * double(total) / double(required);
    // A count beyond the required one (a threshold lowered in the file) never reads past the image.
    return int(std::clamp(width, 0.0, double(imageWidth)));
}

void ProgressTrophy::DrawProgress(int index, int scrollY, Plox::Graphics* g)
{
    const int y = scrollY + 150 * index;
    DrawRowText(g, y, L" : " + std::to_wstring(iTotal) + L"/" + std::to_wstring(iRequired), y + 120);

    const TrophyRowArt& art = GetTrophyRowArt();
    g->PaintImage(art.mBarBackground, 285, y + 160);
    if (art.mBar != nullptr)
    {
        const int width = BarWidth(art.mBar->GetWidth(), iTotal, iRequired);
        g->DrawImageRegion(art.mBar, 279, y + 155, Plox::TRect<int>(0, 0, width, art.mBar->GetHeight()));
    }
    DrawStateSign(g, y);
}
