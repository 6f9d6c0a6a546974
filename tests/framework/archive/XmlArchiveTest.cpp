// The XML archive pair: what the writers write reads back, and the checking readers refuse forged
// ids and counts without leaking or freeing what is not theirs.
#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/XmlIArchive.h"
#include "framework/archive/XmlOArchive.h"
#include "framework/archive/XmlWIArchive.h"
#include "framework/archive/XmlWOArchive.h"

#include "framework/archive/ExportKey.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace XmlArchiveTest
{
struct Part
{
    virtual ~Part() = default;
    std::string mName;
    template <class A> void serialize(A& ar, unsigned) { ar& boost::serialization::make_nvp("name", mName); }
};

struct Wheel : Part
{
    int mSpokes = 0;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("Part", boost::serialization::base_object<Part>(*this));
        ar& boost::serialization::make_nvp("spokes", mSpokes);
    }
};

struct Bell : Part
{
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("Part", boost::serialization::base_object<Part>(*this));
    }
};

// One link of a chain: each holds the next through a shared pointer.
struct Link
{
    int mValue = 0;
    boost::shared_ptr<Link> mNext;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("value", mValue);
        ar& boost::serialization::make_nvp("next", mNext);
    }
};
} // namespace XmlArchiveTest

PLOX_EXPORT_CLASS(XmlArchiveTest::Wheel, "XmlArchiveTest::Wheel")
PLOX_EXPORT_CLASS(XmlArchiveTest::Bell, "XmlArchiveTest::Bell")

namespace
{
using namespace XmlArchiveTest;
using Parts = std::vector<boost::shared_ptr<Part>>;
using boost::serialization::make_nvp;

std::string WriteParts(const Parts& parts, const std::map<std::string, std::string>& names)
{
    std::ostringstream out;
    {
        Plox::XmlOArchive ar(out);
        ar << make_nvp("parts", parts) << make_nvp("names", names);
    }
    return out.str();
}

void ReadParts(const std::string& text, Parts& parts, std::map<std::string, std::string>& names)
{
    std::istringstream in(text);
    Plox::XmlIArchive ar(in);
    ar >> make_nvp("parts", parts) >> make_nvp("names", names);
    ar.ReadEnd();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

Parts MakeParts()
{
    boost::shared_ptr<Wheel> wheel(new Wheel);
    wheel->mName = "front & <back>";
    wheel->mSpokes = 36;
    boost::shared_ptr<Bell> bell(new Bell);
    bell->mName = "ding";
    return {wheel, bell, wheel};
}

TEST(XmlArchiveTest, GraphOfSharedPointersReadsBack)
{
    const std::string text = WriteParts(MakeParts(), {{"b", "2"}, {"a", "\"1\""}});
    Parts parts;
    std::map<std::string, std::string> names;
    ReadParts(text, parts, names);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], parts[2]);
    EXPECT_EQ(parts[0]->mName, "front & <back>");
    EXPECT_EQ(dynamic_cast<Wheel&>(*parts[0]).mSpokes, 36);
    EXPECT_NE(dynamic_cast<Bell*>(parts[1].get()), nullptr);
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"a", "\"1\""}, {"b", "2"}}));
}

// Each forged file ends in an archive error; objects already built are freed once (the sanitizer
// build reports a leak or a double free otherwise).
TEST(XmlArchiveTest, ForgedIdsAndCountsAreRefused)
{
    const std::string text = WriteParts(MakeParts(), {{"k", "v"}});
    const std::string cases[] = {
        // The third item refers to the bell's object id as if it were the wheel.
        Replaced(text, "object_id_reference=\"_0\"", "object_id_reference=\"_1\""),
        // A class id that skips the next number.
        Replaced(text, "class_id=\"4\"", "class_id=\"9\""),
        Replaced(text, "<count>3</count>", "<count>3000000000</count>"),
        // The map's entry fails after the parts were read.
        Replaced(text, "<second>v</second>", "<second>v</secnd>"),
        // An item ends wrongly after its shared pointer took the object.
        Replaced(text, "</item>", "</itemx>"),
        text.substr(0, text.rfind("</boost_serialization>")),
    };
    for (const std::string& bad : cases)
    {
        Parts parts;
        std::map<std::string, std::string> names;
        EXPECT_THROW(ReadParts(bad, parts, names), boost::archive::archive_exception);
    }
}

TEST(XmlArchiveTest, WideArchiveKeepsEveryCharacterAndByte)
{
    const std::wstring name = L"Gżegżółka \u4e16 \U0001F600 <&>";
    const std::map<std::string, std::wstring> strings = {{"k\xC4\x85", L"wartość"}, {"plain", L""}};
    std::wostringstream out;
    {
        Plox::XmlWOArchive ar(out);
        ar << make_nvp("name", name) << make_nvp("strings", strings);
    }
    std::wistringstream in(out.str());
    std::wstring readName;
    std::map<std::string, std::wstring> readStrings;
    Plox::XmlWIArchive ar(in);
    ar >> make_nvp("name", readName) >> make_nvp("strings", readStrings);
    ar.ReadEnd();
    EXPECT_EQ(readName, name);
    EXPECT_EQ(readStrings, strings);
}

// The text of a chain of `length` links as the writer lays it out, without the
// line breaks and tabs between elements. Made by hand because the writer's own
// recursion cannot go as deep as a hostile file can.
std::string ChainXml(int length)
{
    std::ostringstream start;
    {
        const boost::shared_ptr<Link> none;
        Plox::XmlOArchive ar(start);
        ar << make_nvp("chain", none);
    }
    const std::string empty = start.str();
    const std::size_t chain = empty.find("<chain");
    std::string text = empty.substr(0, chain) + "<chain class_id=\"0\" tracking_level=\"0\" version=\"1\">";
    for (int k = 1; k <= length; ++k)
    {
        text += k == 1 ? "<px class_id=\"1\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">"
                       : "<px class_id_reference=\"1\" object_id=\"_" + std::to_string(k - 1) + "\">";
        text += "<value>" + std::to_string(k) + "</value><next>";
    }
    text += "<px class_id=\"-1\"></px>";
    for (int k = 0; k < length; ++k)
        text += "</next></px>";
    text += empty.substr(empty.find("</chain>"));
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }),
               text.end());
    return text;
}

// Reads a chain of links and unlinks it link by link, so a long one is not freed by deep
// recursion; how many links it had.
int ReadChain(const std::string& text)
{
    std::istringstream in(text);
    Plox::XmlIArchive ar(in);
    boost::shared_ptr<Link> head;
    ar >> make_nvp("chain", head);
    int count = 0;
    for (const Link* link = head.get(); link != nullptr; link = link->mNext.get())
        EXPECT_EQ(link->mValue, ++count);
    while (head)
        head = std::move(head->mNext);
    ar.ReadEnd();
    return count;
}

TEST(XmlArchiveTest, NestingBeyondTheLimitIsAnArchiveError)
{
    // The hand-made text matches the writer's.
    boost::shared_ptr<Link> three(new Link);
    three->mValue = 1;
    three->mNext.reset(new Link);
    three->mNext->mValue = 2;
    three->mNext->mNext.reset(new Link);
    three->mNext->mNext->mValue = 3;
    std::ostringstream out;
    {
        Plox::XmlOArchive ar(out);
        ar << make_nvp("chain", three);
    }
    std::string written = out.str();
    written.erase(
        std::remove_if(written.begin(), written.end(), [](char c) { return c == '\n' || c == '\t'; }),
        written.end());
    EXPECT_EQ(ChainXml(3), written);

    // Each link takes three levels (its shared pointer's item, the pointer's item and the link
    // the pointer reads) and the null pointer at the end two more.
    const int longest = (Plox::XmlIArchive::kMaxNesting - 2) / 3;
    EXPECT_EQ(ReadChain(ChainXml(longest)), longest);
    // One link more, and a hostile file of twenty thousand, are refused with an archive error;
    // nothing built on the way is lost.
    for (const int length : {longest + 1, 20000})
    {
        SCOPED_TRACE(length);
        try
        {
            ReadChain(ChainXml(length));
            ADD_FAILURE() << "the chain loaded";
        }
        catch (const boost::archive::archive_exception& e)
        {
            EXPECT_NE(std::string(e.what()).find("values nested too deeply"), std::string::npos) << e.what();
        }
    }
}

// A failed read of a map must not free the entry the library built on the stack.
TEST(XmlArchiveTest, FailedMapReadInTheBinaryArchiveFreesNothingOfTheStack)
{
    std::stringstream stream;
    {
        Plox::BinaryOArchive ar(stream);
        const std::map<std::string, std::string> names = {{"a", "b"}, {"c", "d"}};
        ar << names;
    }
    std::string bytes = stream.str();
    bytes.resize(bytes.size() - 1);
    Plox::BinaryIArchive in(bytes.data(), bytes.size());
    std::map<std::string, std::string> names;
    EXPECT_THROW(in >> names, boost::archive::archive_exception);
}
} // namespace
