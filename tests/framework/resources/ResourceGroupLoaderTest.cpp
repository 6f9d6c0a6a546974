#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"

#include "support/TempDir.h"
#include "tests/framework/resources/ResourceTestHost.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace
{

class ResourceGroupLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceTest::ResetImages();
        Plox::ResetGroupLoader();
        std::filesystem::create_directories(mDir.Path() / "img");
        std::string manifest =
            "<?xml version=\"1.0\"?><ResourceManifest><Resources id=\"First\"><SetDefaults path=\"" +
            mDir.Path().string() + "\"/>";
        for (int i = 0; i < 6; ++i)
        {
            const std::string name = "img/f" + std::to_string(i) + ".png";
            ResourceTest::WriteSolidPng(mDir.File(name), 64, 64, 0xFF102030u + i);
            manifest += "<Image path=\"" + name + "\" id=\"F" + std::to_string(i) + "\"/>";
        }
        manifest += "</Resources><Resources id=\"Second\">";
        for (int i = 0; i < 6; ++i)
        {
            const std::string name = "img/s" + std::to_string(i) + ".png";
            ResourceTest::WriteSolidPng(mDir.File(name), 64, 64, 0xFF403020u + i);
            manifest += "<Image path=\"" + name + "\" id=\"S" + std::to_string(i) + "\"/>";
        }
        manifest += "</Resources></ResourceManifest>";
        ASSERT_TRUE(mManager.ReadResourceManifest(mDir.Write("res.xml", manifest)));
        mHost.SetResourceManager(&mManager);
        Plox::SetResourceHost(&mHost);
    }
    void TearDown() override
    {
        Plox::ResetGroupLoader();
        mRegistry.Clear();
        Plox::SetResourceHost(nullptr);
        mManager.DeleteGroup("");
        ResourceTest::ResetImages();
    }

    // An extract callback that takes the group's images as the game's tables do.
    static Plox::ResourceHost::ExtractCallback Extract(const std::string& prefix, std::atomic<int>* count)
    {
        return [prefix, count](Plox::ResourceManager* manager)
        {
            try
            {
                for (int i = 0; i < 6; ++i)
                {
                    manager->GetImageOrThrow(prefix + std::to_string(i));
                }
            }
            catch (const Plox::ResourceManagerException&)
            {
                return false;
            }
            count->fetch_add(1);
            return true;
        };
    }

    PloxTest::TempDir mDir;
    ResourceTest::TestHost mHost;
    Plox::ResourceManager mManager{&mHost};
    Plox::ResourceGroupRegistry mRegistry;
};

TEST_F(ResourceGroupLoaderTest, LoadsTwoQueuedGroupsOnItsThreadWhileTheMainThreadLooksUp)
{
    std::atomic<int> extracted{0};
    ASSERT_TRUE(mRegistry.Register("First", Extract("F", &extracted)));
    ASSERT_TRUE(mRegistry.Register("Second", Extract("S", &extracted)));
    EXPECT_FALSE(mRegistry.Register("First", Extract("S", &extracted)));
    EXPECT_FALSE(mRegistry.Register(nullptr, Extract("S", &extracted)));
    EXPECT_FALSE(mRegistry.Register("Empty", {}));

    Plox::ResourceGroupRef first = mRegistry.Find("First");
    Plox::ResourceGroupRef second = mRegistry.Find("Second");
    ASSERT_TRUE(first.Load());
    ASSERT_TRUE(second.Load());
    EXPECT_TRUE(first.Load()); // already queued: the total is not raised twice
    EXPECT_EQ(Plox::GetGroupLoaderTotal(), 12);

    Plox::BeginGroupLoading();
    int seen = 0;
    while (Plox::IsGroupLoaderBusy())
    {
        seen += mManager.FindImage("S5").GetImage() != nullptr ? 1 : 0;
        mManager.FindFont("none");
        mManager.CountGroupResources("First");
    }
    Plox::WaitForGroupLoader();
    EXPECT_EQ(mHost.mStartedTotals, (std::vector<int>{12}));
    EXPECT_EQ(mHost.mEnded.load(), 1);
    EXPECT_EQ(extracted.load(), 2);
    EXPECT_EQ(mHost.GetLoadedCount(), 12);
    EXPECT_TRUE(first.Get()->IsLoaded());
    EXPECT_FALSE(first.Get()->IsQueued());
    EXPECT_EQ(Plox::GetGroupLoaderTotal(), 0);
    EXPECT_NE(mManager.FindImage("F0").GetImage(), nullptr);

    // A second handle keeps the group; the last one frees it.
    Plox::ResourceGroupRef again = first;
    EXPECT_EQ(first.Get()->GetRefCount(), 2);
    again.Reset();
    EXPECT_NE(mManager.FindImage("F0").GetImage(), nullptr);
    first.Reset();
    EXPECT_EQ(mManager.FindImage("F0").GetImage(), nullptr);
    second.Reset();
    EXPECT_EQ(mManager.FindImage("S0").GetImage(), nullptr);
    (void)seen;
}

TEST_F(ResourceGroupLoaderTest, EmptyQueueStartsNothingAndFailedGroupsCountAsHandled)
{
    Plox::BeginGroupLoading();
    EXPECT_TRUE(mHost.mStartedTotals.empty());

    std::atomic<int> extracted{0};
    ASSERT_TRUE(mRegistry.Register("First", [](Plox::ResourceManager*) { return false; }));
    Plox::ResourceGroupRef first = mRegistry.Find("First");
    first.Load();
    Plox::BeginGroupLoading();
    Plox::WaitForGroupLoader();
    EXPECT_TRUE(mHost.LoadFailed());
    EXPECT_TRUE(first.Get()->IsLoaded());
    // Nothing more happens until the group is unloaded.
    EXPECT_TRUE(first.Load());
    EXPECT_FALSE(first.Get()->IsQueued());
    EXPECT_EQ(extracted.load(), 0);
}

} // namespace
