/*
 * Exercises background loading of resource groups: handles found in a registry are queued, one
 * call starts the loader on that queue, and a wait brings the test back to a settled state to
 * check. The fixture writes small PNG files and a manifest into a temporary directory and ties a
 * test host, a manager and a registry together. Loader, image table and host pointer are reached
 * through free functions and outlive a single test, so they are reset before and after. A group's
 * images last as long as a handle to it, which the tests show by dropping handles and looking
 * again.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"

#include "support/TempDir.h"
#include "tests/framework/resources/ResourceTestHost.h"

#include <filesystem>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace
{

class ResourceGroupLoaderTest : public ::testing::Test
{
protected:
    // Builds two groups of six solid pictures, F0 to F5 and S0 to S5, whose paths are relative to
    // the SetDefaults directory. The host is installed last, when the manager it points to has
    // already read its manifest.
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
        // The loader is reset before the registry, host and manager it works with are taken away.
        // The global host pointer has to be cleared here because mHost is a fixture member and is
        // destroyed right after TearDown.
        Plox::ResetGroupLoader();
        mRegistry.Clear();
        Plox::SetResourceHost(nullptr);
        mManager.DeleteGroup("");
        ResourceTest::ResetImages();
    }

    // An extract callback that takes the group's images as the game's tables do.
    static Plox::ResourceHost::ExtractCallback Extract(const std::string& prefix, std::atomic<int>* count)
    {
        // The prefix is captured by value because the callback outlives this call. The counter is
        // captured as a pointer, so the caller's atomic has to live until loading has finished.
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
                // A missing image becomes a plain false, so the exception does not leave the
                // callback and the counter stays as it was.
                return false;
            }
            count->fetch_add(1);
            return true;
        };
    }

    PloxTest::TempDir mDir;
    // The host is declared before the manager, which takes its address on construction; reverse
    // destruction then ends the manager first.
    ResourceTest::TestHost mHost;
    Plox::ResourceManager mManager{&mHost};
    Plox::ResourceGroupRegistry mRegistry;
};

TEST_F(ResourceGroupLoaderTest, LoadsTwoQueuedGroupsOnItsThreadWhileTheMainThreadLooksUp)
{
    std::atomic<int> extracted{0};
    ASSERT_TRUE(mRegistry.Register("First", Extract("F", &extracted)));
    ASSERT_TRUE(mRegistry.Register("Second", Extract("S", &extracted)));
    // A name already taken, a null name and an empty callback are each refused. The first
    // registration of "First" stays in force, as the later look-ups of F0 rely on it.
    EXPECT_FALSE(mRegistry.Register("First", Extract("S", &extracted)));
    EXPECT_FALSE(mRegistry.Register(nullptr, Extract("S", &extracted)));
    EXPECT_FALSE(mRegistry.Register("Empty", {}));

    Plox::ResourceGroupRef first = mRegistry.Find("First");
    Plox::ResourceGroupRef second = mRegistry.Find("Second");
    ASSERT_TRUE(first.Load());
    ASSERT_TRUE(second.Load());
    EXPECT_TRUE(first.Load()); // already queued: the total is not raised twice
    // Six pictures from each group: 6 + 6 = 12, although Load was called three times.
    EXPECT_EQ(Plox::GetGroupLoaderTotal(), 12);

    Plox::BeginGroupLoading();
    int seen = 0;
    // Look-ups run on this thread while the loader fills the same manager. How often S5 is already
    // there depends on timing, so the count is kept but not checked.
    while (Plox::IsGroupLoaderBusy())
    {
        seen += mManager.FindImage("S5").GetImage() != nullptr ? 1 : 0;
        mManager.FindFont("none");
        mManager.CountGroupResources("First");
    }
    Plox::WaitForGroupLoader();
    // Both groups were queued before the start, so the host hears of one start with the total 12
    // and one end, not one pair for each group.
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
    // The count is 2 with just "first" and "again" alive, so the registry's own entry is not part
    // of it.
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
    // The six files of this group exist, so the failure comes from the callback's false alone. The
    // group still ends up marked as loaded, which keeps a later Load from queueing it again.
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

TEST_F(ResourceGroupLoaderTest, PicturesDecodedOnSeveralThreadsAreTheOnesOneThreadDecodes)
{
    // More pictures than decoding threads, of different sizes; one file under two ids; a
    // picture with an alpha image; alpha files alone in two colours.
    std::string manifest = "<?xml version=\"1.0\"?><ResourceManifest><Resources id=\"Pictures\"><SetDefaults path=\"" +
                           mDir.Path().string() + "\"/>";
    std::map<std::string, std::pair<std::string, std::uint32_t>> sources; // id -> file, alpha colour
    for (int i = 0; i < 14; ++i)
    {
        const std::string name = "img/m" + std::to_string(i) + ".png";
        // Sizes run from 40 x 20 for i = 0 to 209 x 111 for i = 13, so the decoding jobs differ in
        // length and can finish out of order.
        ImageLib::Image image(40 + 13 * i, 20 + 7 * i);
        std::uint32_t value = std::uint32_t(i) * 2654435761u;
        for (int p = 0; p < image.GetWidth() * image.GetHeight(); ++p)
        {
            // Unsigned arithmetic wraps by definition, so each run produces the same pixels. The
            // shift by 28 leaves 0 to 15, which gives the even pictures at most 16 opaque colours;
            // the odd ones keep all 32 bits, alpha included.
            value = value * 1664525u + 1013904223u;
            // Few colours in some pictures (they palettise), many in others.
            image.GetBits()[p] = i % 2 == 0 ? 0xFF000000u | (value >> 28) : value;
        }
        ImageLib::WritePNGImage(mDir.File(name), image);
        const std::string id = "M" + std::to_string(i);
        manifest += "<Image path=\"" + name + "\" id=\"" + id + "\"/>";
        sources[id] = {mDir.File(name), 0xFFFFFF};
    }
    manifest += "<Image path=\"img/m3.png\" id=\"M3again\" nopal=\"1\"/>";
    sources["M3again"] = {mDir.File("img/m3.png"), 0xFFFFFF};
    // The mask has the size of picture 3: 40 + 13 * 3 = 79 by 20 + 7 * 3 = 41. M3masked is left
    // out of the sources because its expected pixels are worked out from those of M3.
    ResourceTest::WriteSolidPng(mDir.File("img/mask.png"), 79, 41, 0xFF000080u);
    manifest += "<Image path=\"img/m3.png\" variant=\"masked\" alphaimage=\"img/mask.png\" id=\"M3masked\"/>";
    // The file is written with a leading underscore while the manifest asks for img/lone.png, so
    // there is an alpha file and no colour file. The colour then has to come from alphacolor, and
    // the variant keeps the two results apart.
    ResourceTest::WriteSolidPng(mDir.File("img/_lone.png"), 30, 10, 0xFF0000C0u);
    manifest += "<Image path=\"img/lone.png\" id=\"LoneRed\" alphacolor=\"FF0000\"/>";
    manifest += "<Image path=\"img/lone.png\" variant=\"blue\" id=\"LoneBlue\" alphacolor=\"0000FF\"/>";
    sources["LoneRed"] = {mDir.File("img/lone.png"), 0xFF0000};
    sources["LoneBlue"] = {mDir.File("img/lone.png"), 0x0000FF};
    manifest += "</Resources></ResourceManifest>";
    ASSERT_TRUE(mManager.ReadResourceManifest(mDir.Write("pictures.xml", manifest)));

    // What one thread decodes, picture by picture.
    std::map<std::string, std::vector<std::uint32_t>> expected;
    for (const auto& [id, source] : sources)
    {
        // The alpha colour is a global of the image library. It is put back to white before the
        // check, so a picture that fails to decode does not leave it changed.
        ImageLib::gAlphaColor = source.second;
        const ImageLib::ImagePtr picture = ImageLib::GetImage(source.first, true);
        ImageLib::gAlphaColor = 0xFFFFFF;
        ASSERT_TRUE(picture) << id;
        expected[id].assign(picture->GetBits(),
                            picture->GetBits() + std::size_t(picture->GetWidth()) * picture->GetHeight());
    }
    {
        std::vector<std::uint32_t>& masked = expected["M3masked"];
        masked = expected["M3"];
        for (std::uint32_t& pixel : masked)
        {
            // The colour bits stay and the alpha is replaced by the mask's blue, 0x80: a pixel
            // 0x12345678 is expected as 0x80345678.
            pixel = (pixel & 0x00FFFFFFu) | 0x80000000u;
        }
    }

    ASSERT_TRUE(mRegistry.Register("Pictures", [](Plox::ResourceManager*) { return true; }));
    for (int round = 0; round < 3; ++round)
    {
        Plox::ResourceGroupRef group = mRegistry.Find("Pictures");
        ASSERT_TRUE(group.Load());
        Plox::BeginGroupLoading();
        Plox::WaitForGroupLoader();
        ASSERT_TRUE(group.Get()->IsLoaded());
        ASSERT_FALSE(mHost.LoadFailed()) << mManager.GetErrorText();
        for (const auto& [id, pixels] : expected)
        {
            // The cast gives null both for an image that was not loaded and for one of another
            // type, so the next check covers the two cases.
            auto* image = dynamic_cast<Plox::MemoryImage*>(mManager.FindImage(id).GetImage());
            ASSERT_NE(image, nullptr) << id;
            const std::uint32_t* bits = image->GetBits();
            EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + pixels.size()), pixels) << id << " round " << round;
        }
        // The handle goes first and the shared table is purged after it, so that the following
        // round decodes the files again instead of finding the pictures of this one.
        group.Reset();
        Plox::GetDefaultImageHost().PurgeSharedImages();
    }
}

} // namespace
