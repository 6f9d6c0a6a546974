// Node kinds written through the XML archives (the HUD is one): exported with the XML archives,
// read back through a pointer to their base, with the interface chain as nested elements.

#include "framework/archive/ExportKeyXml.h"
#include "framework/scene/TClipContent.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace RenderableXmlTest
{
// A minimal node with one text and one number of its own, enough to show that derived data
// survives a trip through a base pointer.
struct Panel : Plox::TRenderable
{
    Plox::TClipContent* Clone() const override { return nullptr; }
    std::string mCaption;
    int mSlots = 0;

    // One function serves both saving and loading, so the order and names of the fields must match
    // between the two. Passing the base through base_object also registers the relation that Boost
    // needs to convert between Panel and TRenderable pointers.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TRenderable",
                                           boost::serialization::base_object<Plox::TRenderable>(*this));
        ar& boost::serialization::make_nvp("caption", mCaption);
        ar& boost::serialization::make_nvp("slots", mSlots);
    }
};
} // namespace RenderableXmlTest

// Ties the class to the key written as class_name, from which the reader knows which type to
// create.
PLOX_EXPORT_CLASS_WITH_XML(RenderableXmlTest::Panel, "RenderableXmlTest::Panel")

namespace
{
using boost::serialization::make_nvp;

TEST(RenderableXmlArchive, DerivedNodeReadsBackThroughItsBaseWithTheChainNested)
{
    boost::shared_ptr<RenderableXmlTest::Panel> panel(new RenderableXmlTest::Panel);
    panel->mCaption = "Inventory <bar>";
    panel->mSlots = 7;
    // Saving through the base type makes the archive record the real class; loading must use the
    // same pointer type.
    const boost::shared_ptr<Plox::TRenderable> asBase = panel;
    // The inner scope destroys the archive before the text is taken, so anything written on
    // destruction is included.
    std::ostringstream out;
    {
        Plox::XmlOArchive ar(out);
        ar << make_nvp("hud", asBase);
    }
    const std::string text = out.str();
    EXPECT_NE(text.find("class_name=\"RenderableXmlTest::Panel\""), std::string::npos) << text;
    // Each search starts at the previous hit, so the order is checked as well. Finding the closing
    // TTimeUpdatable tag after TClipContent shows that the latter is nested inside it.
    const auto chain = text.find("<TRenderable");
    const auto time = text.find("<TTimeUpdatable", chain);
    const auto content = text.find("<TClipContent", time);
    const auto timeEnd = text.find("</TTimeUpdatable>", content);
    ASSERT_NE(chain, std::string::npos) << text;
    ASSERT_NE(time, std::string::npos) << text;
    ASSERT_NE(content, std::string::npos) << text;
    EXPECT_NE(timeEnd, std::string::npos) << text;

    std::istringstream in(text);
    Plox::XmlIArchive reader(in);
    boost::shared_ptr<Plox::TRenderable> loaded;
    reader >> make_nvp("hud", loaded);
    reader.ReadEnd();
    // The cast succeeds only if a real Panel was created, not just its base part. The caption's
    // angle brackets must come back unchanged despite being XML markup characters.
    auto* back = dynamic_cast<RenderableXmlTest::Panel*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mCaption, "Inventory <bar>");
    EXPECT_EQ(back->mSlots, 7);
}
} // namespace
