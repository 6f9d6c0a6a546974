#include "framework/widgets/TWidgetUpdatable.h"

#include "framework/archive/ExportKey.h"
#include "framework/widgets/Widget.h"

namespace Plox
{

void PlaceWidgetOnNode(Widget* widget, const PloxMatrix3& matrix)
{
    if (widget == nullptr)
        return;
    const PloxVector2 position = matrix.GetTranslation();
    widget->MoveTo(position.x - float(widget->mWidth) * 0.5f, position.y - float(widget->mHeight) * 0.5f);
    widget->SetTransform(matrix);
}

void TWidgetUpdatable::SetParentMatrix(const PloxMatrix3& matrix)
{
    PlaceWidgetOnNode(mWidget.get(), matrix);
}

} // namespace Plox

// Registered here, beside the class, so every program that uses the class can read it.
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TWidgetUpdatable)
