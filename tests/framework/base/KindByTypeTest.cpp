#include "framework/base/KindByType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace KindByTypeTestTypes
{

struct Node
{
    virtual ~Node() = default;
};
struct Picture : Node
{
};
struct Glow : Picture
{
};
struct Text : Node
{
};

} // namespace KindByTypeTestTypes

// Each object gets the answer its own dynamic type gives (a derived type its own, not its
// base's), and the answer is worked out once per type however often it is asked.
TEST(KindByTypeTest, AnswersByTheObjectsOwnTypeWorkingEachOutOnce)
{
    using namespace KindByTypeTestTypes;
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.push_back(std::make_unique<Picture>());
    nodes.push_back(std::make_unique<Text>());
    nodes.push_back(std::make_unique<Glow>());
    nodes.push_back(std::make_unique<Node>());
    Plox::KindByType<int> kinds;
    int worked = 0;
    const auto kindOf = [&](const Node& node)
    {
        return kinds.Get(typeid(node),
                         [&]
                         {
                             ++worked;
                             if (dynamic_cast<const Glow*>(&node) != nullptr)
                                 return 2;
                             return dynamic_cast<const Picture*>(&node) != nullptr ? 1 : 0;
                         });
    };
    const int expected[] = {1, 0, 2, 0};
    for (int round = 0; round < 3; ++round)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            EXPECT_EQ(kindOf(*nodes[i]), expected[i]) << "node " << i << ", round " << round;
        }
    }
    EXPECT_EQ(worked, 4) << "one working out per type";
}

// The remembered cast gives what dynamic_cast gives, for a derived type, a sibling and null.
TEST(KindByTypeTest, CastByTypeGivesWhatDynamicCastGives)
{
    using namespace KindByTypeTestTypes;
    const Glow glow;
    const Text text;
    const Picture picture;
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(Plox::CastByType<Picture>(static_cast<const Node*>(&glow)), &glow);
        EXPECT_EQ(Plox::CastByType<Picture>(static_cast<const Node*>(&picture)), &picture);
        EXPECT_EQ(Plox::CastByType<Picture>(static_cast<const Node*>(&text)), nullptr);
        EXPECT_EQ(Plox::CastByType<Picture>(static_cast<const Node*>(nullptr)), nullptr);
    }
}
