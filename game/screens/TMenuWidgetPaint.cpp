// Drawing of the HUD: as a node of the screen's scene, and once more on top of everything while
// the in-game menu, the trophy popup or only the YES/NO box is up.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"

namespace
{
// The tooltip sits above and to the right of the mouse.
constexpr int kTooltipDx = 10;
constexpr int kTooltipDy = -10;
} // namespace

void TMenuWidget::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    if (mOwner == nullptr)
        return;
    if (mHudScene)
        mHudScene->Draw(g);
    if (mTooltip->IsShowing())
        mTooltip->Draw(g, int(mOwner->GetMouseX()) + kTooltipDx, int(mOwner->GetMouseY()) + kTooltipDy);
}

void TMenuWidget::PaintHud(Plox::Graphics* g)
{
    // The whole HUD scene is drawn again over the screen, for the menu or the popup to lie over
    // the messages; its bars with it, over what the screen laid on them.
    if (mbYesNoOnly)
        DrawYesNo(g);
    else if (mHudScene && (mbMenuOpen || (mbTrophyShown && !mbTrophyTutorialPending)))
        mHudScene->Draw(g);
    if (mOwner != nullptr && mTooltip->IsShowing())
        mTooltip->Draw(g, int(mOwner->GetMouseX()) + kTooltipDx, int(mOwner->GetMouseY()) + kTooltipDy);
}

void TMenuWidget::DrawYesNo(Plox::Graphics* g)
{
    if (!mHudScene)
        return;
    if (const auto box = mHudScene->GetClipAs("_root.YESNO"))
        box->DrawAtOrigin(g);
}
