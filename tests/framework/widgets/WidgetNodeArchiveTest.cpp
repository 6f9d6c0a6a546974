// The widget nodes reach saved scenes through base pointers: they carry their
// export keys, and a loaded node is the same kind with no widget (the screen
// places a new one).
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "framework/archive/ExportKey.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/TWidgetControler.h"
#include "framework/widgets/TWidgetUpdatable.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

TEST(WidgetNodeArchive, NodesRoundTripThroughBasePointersWithoutTheirWidgets)
{
    for (const char* key : {"Plox::TWidgetUpdatable", "Plox::TWidgetControler"})
        EXPECT_NE(boost::serialization::extended_type_info::find(key), nullptr) << key;

    const auto button = boost::make_shared<Plox::ButtonWidget>(1, nullptr);
    boost::shared_ptr<Plox::TUpdatable> placed = boost::make_shared<Plox::TWidgetUpdatable>(button);
    const auto painter = boost::make_shared<Plox::TWidgetControler>(button);
    painter->mVisible = false;
    boost::shared_ptr<Plox::TUpdatable> painted = painter;

    std::ostringstream out;
    {
        Plox::BinaryOArchive ar(out);
        ar << placed << painted;
    }
    const std::string bytes = out.str();

    boost::shared_ptr<Plox::TUpdatable> loadedPlaced, loadedPainted;
    Plox::BinaryIArchive ar(bytes.data(), bytes.size());
    ar >> loadedPlaced >> loadedPainted;

    const auto updatable = boost::dynamic_pointer_cast<Plox::TWidgetUpdatable>(loadedPlaced);
    const auto controler = boost::dynamic_pointer_cast<Plox::TWidgetControler>(loadedPainted);
    ASSERT_NE(updatable, nullptr);
    ASSERT_NE(controler, nullptr);
    EXPECT_EQ(updatable->GetWidget(), nullptr);
    EXPECT_EQ(controler->GetWidget(), nullptr);
    // The flags are not stored: a loaded controller starts visible and relative.
    EXPECT_TRUE(controler->mVisible);
    EXPECT_FALSE(controler->mAbsolute);
}
