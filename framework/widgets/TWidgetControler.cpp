/*
 * Centres the widget through PlaceWidgetOnNode when the node's matrix changes, and paints it in
 * Draw with the context's translation put back afterwards.
 */
#include "framework/widgets/TWidgetControler.h"

#include "framework/archive/ExportKey.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/TWidgetUpdatable.h"
#include "framework/widgets/Widget.h"

namespace Plox
{

void TWidgetControler::SetParentMatrix(const PloxMatrix3& matrix)
{
    PlaceWidgetOnNode(mWidget.get(), matrix);
}

void TWidgetControler::Draw(Graphics* g, const PloxMatrix3& /*matrix*/)
{
    if (!mVisible || !mWidget)
        return;
    Widget& widget = *mWidget;
    if (mAbsolute)
    {
        const float savedX = g->GetOffsetX();
        const float savedY = g->GetOffsetY();
        // Moving by the difference cancels the current translation: from 30 to a widget at 100 is
        // a shift of 70.
        g->OffsetByFloat(widget.mX - savedX, widget.mY - savedY);
        widget.Paint(g);
        g->mfOffsetX = savedX;
        g->mfOffsetY = savedY;
        return;
    }
    // Copied first, so the shift back matches even if Paint moves the widget.
    const float x = widget.mX;
    const float y = widget.mY;
    g->OffsetByFloat(x, y);
    widget.Paint(g);
    g->OffsetByFloat(-x, -y);
}

} // namespace Plox

// Registered here, beside the class, so every program that uses the class can read it.
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TWidgetControler)
