/*
 * Checks who deletes images reached through shared handles, and when unused table entries go away.
 * A handle can hold a directly assigned image, a counted table entry, or both. Deletions are seen
 * through a counter the test owns, and shares through the entry's use count and the table's purge
 * flag. The tests work on the default host's table, so the fixture empties it before and after
 * each one.
 */
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace
{

// Counts deletions so tests can see who deletes a direct image.
class CountedImage : public Plox::Image
{
public:
    explicit CountedImage(int* deleted) : mDeleted(deleted) {}
    ~CountedImage() override { ++*mDeleted; }

private:
    int* mDeleted;
};

class SharedImageHandleTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        Plox::SetImageHost(nullptr);
        Plox::GetDefaultImageHost().GetSharedTable().Clear();
    }
    Plox::SharedImageTable& Table() { return Plox::GetDefaultImageHost().GetSharedTable(); }
};

} // namespace

TEST_F(SharedImageHandleTest, CopiesNeverOwnTheDirectImage)
{
    int deleted = 0;
    Plox::SharedImageHandle owner;
    owner = new CountedImage(&deleted);
    // With this flag set, Release deletes the image; the copy below must not inherit it, or the
    // image would be deleted twice.
    owner.mOwnsDirectImage = true;
    {
        Plox::SharedImageHandle copy(owner);
        EXPECT_EQ(copy.GetImage(), owner.GetImage());
        EXPECT_FALSE(copy.mOwnsDirectImage);
    }
    EXPECT_EQ(deleted, 0);
    owner.Release();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(owner.GetImage(), nullptr);
}

TEST_F(SharedImageHandleTest, AssigningADirectOnlyHandleYieldsNothing)
{
    int deleted = 0;
    CountedImage image(&deleted);
    Plox::SharedImageHandle direct;
    direct = &image;
    Plox::SharedImageHandle target;
    // Assignment passes on only the entry, and direct has none, so target ends up with neither
    // pointer.
    target = direct;
    EXPECT_EQ(target.mEntry, nullptr);
    EXPECT_EQ(target.mDirectImage, nullptr);
}

TEST_F(SharedImageHandleTest, DirectImageWinsOverTheEntry)
{
    int deleted = 0;
    Plox::SharedImageEntry entry;
    entry.mImage = std::make_unique<CountedImage>(&deleted);
    CountedImage direct(&deleted);
    Plox::SharedImageHandle handle(&entry);
    EXPECT_EQ(handle.GetImage(), entry.mImage.get());
    handle.mDirectImage = &direct;
    EXPECT_EQ(handle.GetImage(), &direct);
    EXPECT_EQ(handle.GetSharedImage(), entry.mImage.get());
    // Detaches the local image first, so that Release only gives back the entry's share and takes
    // its count from 1 to 0.
    handle.mDirectImage = nullptr;
    handle.Release();
    EXPECT_EQ(entry.mUseCount.load(), 0);
}

TEST_F(SharedImageHandleTest, LastReleaseRaisesThePurgeFlagAndThePurgeDeletesUnusedEntries)
{
    Plox::SharedImageHandle empty;
    empty.Release();
    EXPECT_FALSE(Table().GetPurgeFlag());

    bool isNew = false;
    Plox::SharedImageHandle first = Plox::GetImageHost().GetSharedImage("!Canvas", "a", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_NE(first.GetImage(), nullptr);
    // Both names differ from the first pair only in case and still find the same entry.
    Plox::SharedImageHandle second = Plox::GetImageHost().GetSharedImage("!CANVAS", "A", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(second.mEntry, first.mEntry);
    EXPECT_EQ(first.mEntry->mUseCount.load(), 2);

    Plox::GetImageHost().GetSharedImage("!other", "", nullptr); // released at once
    EXPECT_TRUE(Table().GetPurgeFlag());
    // A use count of zero only marks the entry for removal; it stays in the table until the purge.
    EXPECT_EQ(Table().Size(), 2u);
    Plox::GetImageHost().PurgeSharedImages();
    EXPECT_FALSE(Table().GetPurgeFlag());
    EXPECT_EQ(Table().Size(), 1u);

    // Two shares become one, so the flag stays down. The handle is empty from here on, which is
    // why assigning it to second gives up the last share.
    first.Release();
    EXPECT_FALSE(Table().GetPurgeFlag());
    second = first; // drops the last share
    EXPECT_TRUE(Table().GetPurgeFlag());
    Plox::GetImageHost().PurgeSharedImages();
    EXPECT_EQ(Table().Size(), 0u);
}

TEST_F(SharedImageHandleTest, MissingFileGivesAnEntryWithoutImage)
{
    bool isNew = false;
    Plox::SharedImageHandle handle = Plox::GetImageHost().GetSharedImage("no/such/picture", "", &isNew);
    EXPECT_TRUE(isNew);
    // The failed load still leaves an entry, so a caller must test the image and not the entry.
    EXPECT_NE(handle.mEntry, nullptr);
    EXPECT_EQ(handle.GetImage(), nullptr);
}

namespace
{

// A host that records what memory images ask of it.
class RecordingHost : public Plox::DefaultImageHost
{
public:
    void RemoveImageTexture(Plox::MemoryImage* image) override { mTexturesRemoved.push_back(image); }
    std::vector<Plox::MemoryImage*> mTexturesRemoved;
};

} // namespace

TEST_F(SharedImageHandleTest, MemoryImagesRegisterWithTheirHostAndAreWalked)
{
    RecordingHost host;
    Plox::SetImageHost(&host);
    {
        // The inner block destroys both images while the host is still installed and alive, so
        // they can leave its list before the size is checked.
        Plox::MemoryImage a;
        Plox::MemoryImage b(a);
        EXPECT_EQ(a.GetHost(), &host);
        EXPECT_EQ(host.GetImages().Size(), 2u);
        const std::uint32_t pixels[] = {0xFF000000, 0x80000000};
        a.SetBits(pixels, 2, 1, false);
        // Builds the runs first, so that their absence after FreeAllExtraBuffers shows that the
        // walk reached this image.
        a.GetAlphaRuns();
        host.GetImages().FreeAllExtraBuffers();
        EXPECT_FALSE(a.HasAlphaRuns());
        EXPECT_EQ(host.mTexturesRemoved.size(), 2u);
    }
    EXPECT_EQ(host.GetImages().Size(), 0u);
    Plox::SetImageHost(nullptr);
}
