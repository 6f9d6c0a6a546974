/*
 * Paints a plain screen: a solid dark fill over the whole area, then the loading background,
 * centred at its own size, if present.
 */
#include "game/app/StandInScreens.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/resources/ResourceGlobals.h"

void StandInMenu::Paint(Plox::Graphics* g)
{
    g->SetColor(Plox::Color(16, 24, 40, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    if (Plox::Image* background = Res::IMAGE_LOAD_SCR_BACKGROUND)
        g->PaintImage(background, (mWidth - background->GetWidth()) / 2, (mHeight - background->GetHeight()) / 2);
}
