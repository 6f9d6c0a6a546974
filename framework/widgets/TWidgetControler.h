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

// Keeps a widget placed on a scene node, as TWidgetUpdatable does, and paints
// it from within the scene's draw at the widget's own position: relative to the
// context's translation, or, with absolute set, at exactly that position
// whatever the context's translation. Screens set the two flags directly.
class TWidgetControler : public TUpdatable
{
public:
    TWidgetControler() = default;
    explicit TWidgetControler(const boost::shared_ptr<Widget>& widget) : mWidget(widget) {}

    // Cannot be copied as content.
    TClipContent* Clone() const override { return nullptr; }
    // The matrix is not used: the widget sits where the last placement put it.
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    void SetParentMatrix(const PloxMatrix3& matrix) override;

    const boost::shared_ptr<Widget>& GetWidget() const { return mWidget; }

    bool mVisible = true;
    bool mAbsolute = false;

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

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TWidgetControler, "Plox::TWidgetControler")
