#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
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

    // Archives hold only the base part: the widget and the flags belong to the
    // screen, which places a new widget on the loaded node.
    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    }
};

// Centres the widget on the matrix's translation and gives it the matrix;
// nothing without a widget.
void PlaceWidgetOnNode(Widget* widget, const PloxMatrix3& matrix);

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TWidgetUpdatable, "Plox::TWidgetUpdatable")
