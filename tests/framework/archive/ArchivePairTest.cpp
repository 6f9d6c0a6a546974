#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/ExportKey.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <sstream>

namespace ArchiveTest
{
struct Shape
{
    virtual ~Shape() = default;
    std::string mName;
    template <class A> void serialize(A& ar, unsigned) { ar& mName; }
};

struct Circle : Shape
{
    float mRadius = 0;
    boost::weak_ptr<Shape> mSelf;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<Shape>(*this);
        ar& mRadius;
        ar& mSelf;
    }
};

// One link of a chain: each node holds the next through a shared pointer.
struct Node
{
    int mValue = 0;
    boost::shared_ptr<Node> mNext;
    template <class A> void serialize(A& ar, unsigned) { ar& mValue& mNext; }
};

struct Graph
{
    boost::shared_ptr<Shape> mFirst;
    boost::shared_ptr<Shape> mSecond;
    std::vector<int> mNumbers;
    std::wstring mWide;
    long mLong = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& mFirst& mSecond& mNumbers& mWide& mLong; }
};
struct Square : Shape
{
    double mSide = 0;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<Shape>(*this);
        ar& mSide;
    }
};

struct Triple
{
    boost::shared_ptr<Shape> mA;
    boost::shared_ptr<Shape> mB;
    boost::shared_ptr<Shape> mC;
    template <class A> void serialize(A& ar, unsigned) { ar& mA& mB& mC; }
};
} // namespace ArchiveTest

PLOX_EXPORT_CLASS(ArchiveTest::Shape, "ArchiveTest::Shape")
PLOX_EXPORT_CLASS(ArchiveTest::Circle, "ArchiveTest::Circle")
PLOX_EXPORT_CLASS(ArchiveTest::Square, "ArchiveTest::Square")

namespace
{
using namespace ArchiveTest;
using Bytes = std::vector<unsigned char>;

template <class F> Bytes Write(F&& body)
{
    std::stringstream stream;
    {
        Plox::BinaryOArchive ar(stream);
        body(ar);
    }
    const std::string s = stream.str();
    return Bytes(s.begin(), s.end());
}

Bytes Header()
{
    const auto v = static_cast<unsigned char>(boost::archive::BOOST_ARCHIVE_VERSION());
    return {'P', 'L', 'X', 'A', 1, 0, v, 0};
}

TEST(ArchivePair, WritesOurHeaderAndStringsWith32BitLengths)
{
    const Bytes bytes = Write(
        [](Plox::BinaryOArchive& ar)
        {
            const std::string abc = "abc";
            ar << abc;
        });
    Bytes expected = Header();
    expected.insert(expected.end(), {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63});
    EXPECT_EQ(bytes, expected);
}

TEST(ArchivePair, WideStringsAre16BitUnitsWithSurrogates)
{
    const std::wstring text = L"A\u00e9\U0001F600";
    const Bytes bytes = Write([&](Plox::BinaryOArchive& ar) { ar << text; });
    Bytes expected = Header();
    expected.insert(expected.end(), {4, 0, 0, 0, 0x41, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE});
    EXPECT_EQ(bytes, expected);

    Plox::BinaryIArchive in(bytes);
    std::wstring back;
    in >> back;
    EXPECT_EQ(back, text);
}

TEST(ArchivePair, GraphKeepsClassesSharingAndWeakPointers)
{
    Graph graph;
    auto circle = boost::make_shared<Circle>();
    circle->mName = "ring";
    circle->mRadius = 2.5f;
    circle->mSelf = circle;
    graph.mFirst = circle;
    graph.mSecond = circle;
    graph.mNumbers = {1, -2, 3};
    graph.mWide = L"zażółć";
    graph.mLong = -5000000000L;

    const Bytes bytes = Write([&](Plox::BinaryOArchive& ar) { ar << graph; });
    Graph loaded;
    {
        Plox::BinaryIArchive in(bytes);
        in >> loaded;
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
    auto* loadedCircle = dynamic_cast<Circle*>(loaded.mFirst.get());
    ASSERT_NE(loadedCircle, nullptr);
    EXPECT_EQ(loadedCircle->mName, "ring");
    EXPECT_EQ(loadedCircle->mRadius, 2.5f);
    EXPECT_EQ(loaded.mSecond, loaded.mFirst);
    EXPECT_EQ(loadedCircle->mSelf.lock(), loaded.mFirst);
    EXPECT_EQ(loaded.mNumbers, graph.mNumbers);
    EXPECT_EQ(loaded.mWide, graph.mWide);
    EXPECT_EQ(loaded.mLong, graph.mLong);
    // The key names the class in the archive.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("ArchiveTest::Circle"), std::string::npos);
    loadedCircle->mSelf.reset();
}

TEST(ArchivePair, ReferenceToAnObjectOfAnotherClassIsRefused)
{
    // Two files that differ only in what the third pointer refers to: the circle read
    // first or the square read second. Taking just the class of the second file's
    // reference into the first gives a reference that names the square's class but the
    // circle's object.
    auto circle = boost::make_shared<Circle>();
    circle->mRadius = 4.0f;
    auto square = boost::make_shared<Square>();
    square->mSide = 9.0;
    const Bytes toCircle = Write([&](Plox::BinaryOArchive& ar) { ar << Triple{circle, square, circle}; });
    const Bytes toSquare = Write([&](Plox::BinaryOArchive& ar) { ar << Triple{circle, square, square}; });
    ASSERT_EQ(toCircle.size(), toSquare.size());
    for (const Bytes* bytes : {&toCircle, &toSquare})
    {
        Triple loaded;
        Plox::BinaryIArchive in(*bytes);
        in >> loaded;
        EXPECT_EQ(loaded.mC, bytes == &toCircle ? loaded.mA : loaded.mB);
    }
    std::size_t firstDifference = 0;
    while (firstDifference < toCircle.size() && toCircle[firstDifference] == toSquare[firstDifference])
        ++firstDifference;
    ASSERT_LT(firstDifference, toCircle.size());
    Bytes forged = toCircle;
    forged[firstDifference] = toSquare[firstDifference];
    ASSERT_NE(forged, toSquare) << "the reference's object id must differ too";

    Triple loaded;
    try
    {
        Plox::BinaryIArchive in(forged);
        in >> loaded;
        in.DestroyUnownedObjects();
        FAIL() << "a circle was handed out as a square";
    }
    catch (const boost::archive::archive_exception& e)
    {
        EXPECT_EQ(e.code, boost::archive::archive_exception::unregistered_cast) << e.what();
    }
}

TEST(ArchivePair, EveryTruncationRaisesAnArchiveError)
{
    Graph graph;
    graph.mFirst = boost::make_shared<Circle>();
    graph.mSecond = graph.mFirst;
    graph.mNumbers = {7, 8};
    graph.mWide = L"wide";
    const Bytes bytes = Write([&](Plox::BinaryOArchive& ar) { ar << graph; });
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        Graph loaded;
        EXPECT_THROW(
            {
                Plox::BinaryIArchive in(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)));
                in >> loaded;
            },
            boost::archive::archive_exception);
    }
}

TEST(ArchivePair, LengthsBeyondTheEndAreRefusedBeforeAllocating)
{
    struct Case
    {
        const char* name;
        Bytes body;
    };
    const Case cases[] = {
        {"string", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
        {"wide string", {0x03, 0x00, 0x00, 0x00, 'a', 0, 'b', 0}},
        {"vector count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes = Header();
        bytes.insert(bytes.end(), c.body.begin(), c.body.end());
        Plox::BinaryIArchive in(bytes);
        if (std::string(c.name) == "string")
        {
            std::string s;
            EXPECT_THROW(in >> s, boost::archive::archive_exception);
        }
        else if (std::string(c.name) == "wide string")
        {
            std::wstring s;
            EXPECT_THROW(in >> s, boost::archive::archive_exception);
        }
        else
        {
            std::vector<int> v;
            EXPECT_THROW(in >> v, boost::archive::archive_exception);
        }
    }
}

TEST(ArchivePair, RefusesForeignHeaders)
{
    const Bytes cases[] = {
        {},
        {'P', 'L', 'X', 'A', 2, 0, 18, 0},
        {'P', 'L', 'X', 'A', 1, 0, 0xFF, 0x7F},
        {'x', 'y', 'z', 'w'},
        // 64-bit library header: long has 8 bytes.
        {22,  0,   0,   0,   's', 'e', 'r', 'i', 'a', 'l', 'i', 'z', 'a', 't', 'i', 'o', 'n', ':',
         ':', 'a', 'r', 'c', 'h', 'i', 'v', 'e', 5,   4,   8,   4,   8,   1,   0,   0,   0},
    };
    for (const Bytes& bytes : cases)
        EXPECT_THROW(Plox::BinaryIArchive in(bytes), boost::archive::archive_exception);
}

// A chain of `length` nodes, its head first.
boost::shared_ptr<Node> MakeChain(int length)
{
    boost::shared_ptr<Node> head;
    for (int i = length; i > 0; --i)
    {
        auto node = boost::make_shared<Node>();
        node->mValue = i;
        node->mNext = std::move(head);
        head = std::move(node);
    }
    return head;
}

// Unlinks a chain node by node, so a long one is not freed by deep recursion.
void FreeChain(boost::shared_ptr<Node> head)
{
    while (head)
        head = std::move(head->mNext);
}

// The bytes of a chain of `length` nodes as the writer lays them out: the
// first node with its class record, then per node its class id, object id and
// value, and a null pointer at the end. Written by hand because the writer
// itself cannot nest that deep.
Bytes ChainBytes(std::uint32_t length)
{
    Bytes bytes = Write([](Plox::BinaryOArchive& ar) { ar << MakeChain(1); });
    bytes.resize(bytes.size() - 2); // the closing null pointer
    auto put32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    for (std::uint32_t k = 2; k <= length; ++k)
    {
        bytes.insert(bytes.end(), {0x01, 0x00});
        put32(k - 1);
        put32(k);
    }
    bytes.insert(bytes.end(), {0xFF, 0xFF});
    return bytes;
}

TEST(ArchivePair, NestingBeyondTheLimitIsAnArchiveError)
{
    // The hand-made layout matches the writer's.
    boost::shared_ptr<Node> three = MakeChain(3);
    EXPECT_EQ(ChainBytes(3), Write([&](Plox::BinaryOArchive& ar) { ar << three; }));

    // Each node of the chain takes five levels (its shared pointer, the named
    // pointer inside it, the pointer, the node, a member) and the end three
    // more. A chain just within the limit loads whole.
    const std::uint32_t longest = (Plox::BinaryIArchive::kMaxNesting - 3) / 5;
    {
        boost::shared_ptr<Node> loaded;
        Plox::BinaryIArchive in(ChainBytes(longest));
        in >> loaded;
        std::uint32_t count = 0;
        for (const Node* node = loaded.get(); node != nullptr; node = node->mNext.get())
            EXPECT_EQ(node->mValue, static_cast<int>(++count));
        EXPECT_EQ(count, longest);
        FreeChain(std::move(loaded));
    }
    // One node more, and a hostile file of twenty thousand (200 KB), are
    // refused with an archive error; nothing built on the way is lost.
    for (const std::uint32_t length : {longest + 1, std::uint32_t(20000)})
    {
        SCOPED_TRACE(length);
        boost::shared_ptr<Node> loaded;
        try
        {
            Plox::BinaryIArchive in(ChainBytes(length));
            in >> loaded;
            ADD_FAILURE() << "the chain loaded";
        }
        catch (const boost::archive::archive_exception& e)
        {
            EXPECT_NE(std::string(e.what()).find("values nested too deeply"), std::string::npos) << e.what();
        }
        FreeChain(std::move(loaded));
    }
}
} // namespace
