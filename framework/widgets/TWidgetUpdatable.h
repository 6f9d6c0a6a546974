#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

namespace Plox
{

class Widget;

// Keeps a widget placed on a scene node: whenever the node's world matrix
// changes, the widget is centred on the node's position and given the matrix
// (image buttons draw themselves with the node's rotation and scale). The node
// shares the widget with the widget manager; releasing the node leaves the
// widget in the manager.
class TWidgetUpdatable : public TUpdatable
{
public:
    TWidgetUpdatable() = default;
    explicit TWidgetUpdatable(const boost::shared_ptr<Widget>& widget) : mWidget(widget) {}

    // A new node moving the same widget.
    TWidgetUpdatable* Clone() const override { return new TWidgetUpdatable(*this); }
    void SetParentMatrix(const PloxMatrix3& matrix) override;

    const boost::shared_ptr<Widget>& GetWidget() const { return mWidget; }

private:
    boost::shared_ptr<Widget> mWidget;
};

// Centres the widget on the matrix's translation and gives it the matrix;
// nothing without a widget.
void PlaceWidgetOnNode(Widget* widget, const PloxMatrix3& matrix);

} // namespace Plox
