/*
 * Tests the table of shared images behind GetSharedImage, which finds an entry by path and variant
 * and loads the file when the entry is new. CountingApp replaces the loader with a slow, counting
 * one, so a test can tell a shared entry from a second load. Handles keep an entry in use, and
 * TickWidgetsAndAudio drops the ones no handle uses. The last test looks at the separate set of
 * live images.
 */
#include "AppTestSupport.h"

#include "framework/graphics/DDImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Counts the files it is asked to load and makes a 2 x 2 image for each,
// slowly, so that concurrent requests overlap.
class CountingApp : public AppTest::TestApp
{
public:
    // Counts the request before sleeping and before it can fail, so failed and overlapping loads
    // are counted too. A path containing "missing" gives null.
    std::unique_ptr<Plox::DDImage> LoadImageFile(const std::string& path, bool /*analyse*/) override
    {
        ++loads;
        std::this_thread::sleep_for(std::chrono::milliseconds(loadMs));
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto image = Plox::DisplayImageHost::CreateImage();
        const std::uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
        image->SetBits(pixels, 2, 2, false);
        image->mName = path;
        return image;
    }

    // Atomic because requests from two threads could be in the loader at the same time.
    std::atomic<int> loads{0};
    int loadMs = 0;
};

TEST(SharedImageTest, NamesDifferingOnlyInCaseShareOneEntry)
{
    CountingApp app;
    bool created = false;
    Plox::SharedImageHandle first = app.GetSharedImage("images/Door.png", "Open", &created);
    EXPECT_TRUE(created);
    // Path and variant both differ from the first request in case alone, and the flag goes back to
    // false because the entry was found.
    Plox::SharedImageHandle second = app.GetSharedImage("IMAGES/door.PNG", "open", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(first.mEntry, second.mEntry);
    ASSERT_NE(first.GetImage(), nullptr);
    EXPECT_EQ(app.loads.load(), 1);
    // Another variant is another entry.
    Plox::SharedImageHandle third = app.GetSharedImage("images/door.png", "closed", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(third.mEntry, first.mEntry);
}

TEST(SharedImageTest, AnExclamationNameMakesAnEmptyImageWithoutLoading)
{
    CountingApp app;
    // The leading exclamation mark asks for an image with no file behind it: it exists but is 0
    // wide until someone fills it.
    Plox::SharedImageHandle handle = app.GetSharedImage("!scratch", "");
    ASSERT_NE(handle.GetImage(), nullptr);
    EXPECT_EQ(handle.GetImage()->GetWidth(), 0);
    EXPECT_EQ(app.loads.load(), 0);
}

TEST(SharedImageTest, AFailedLoadKeepsANullImage)
{
    CountingApp app;
    Plox::SharedImageHandle handle = app.GetSharedImage("missing.png", "");
    EXPECT_EQ(handle.GetImage(), nullptr);
    // The failure is remembered: asking again finds the entry with its null image and does not try
    // the file a second time.
    EXPECT_EQ(app.GetSharedImage("MISSING.PNG", "").mEntry, handle.mEntry);
    EXPECT_EQ(app.loads.load(), 1);
}

TEST(SharedImageTest, TwoThreadsAskingAtOnceLoadOnceAndBothGetTheImage)
{
    CountingApp app;
    app.loadMs = 50;
    // A new name each round makes each round a fresh race, so five rounds must give five loads.
    // The 50 ms load leaves time for the later request to arrive while the first is still loading.
    for (int round = 0; round < 5; ++round)
    {
        const std::string name = "picture" + std::to_string(round) + ".png";
        Plox::SharedImageHandle a;
        Plox::SharedImageHandle b;
        std::thread other([&] { b = app.GetSharedImage(name, ""); });
        a = app.GetSharedImage(name, "");
        // The other thread writes b, so b may be read only after the join.
        other.join();
        EXPECT_EQ(a.mEntry, b.mEntry);
        ASSERT_NE(a.GetImage(), nullptr);
        EXPECT_EQ(a.GetImage(), b.GetImage());
    }
    EXPECT_EQ(app.loads.load(), 5);
}

TEST(SharedImageTest, UnusedEntriesArePurgedAfterTheNextUpdate)
{
    CountingApp app;
    {
        Plox::SharedImageHandle handle = app.GetSharedImage("a.png", "");
        EXPECT_EQ(app.GetSharedTable().Size(), 1u);
    }
    // The handle is gone by now, and this update is what removes the unused entry.
    app.TickWidgetsAndAudio();
    EXPECT_EQ(app.GetSharedTable().Size(), 0u);
    // Asked again, it is loaded again.
    app.GetSharedImage("a.png", "");
    EXPECT_EQ(app.loads.load(), 2);
}

TEST(SharedImageTest, LiveImagesAreInTheImageSetUntilDestroyed)
{
    CountingApp app;
    // The application may hold images of its own, so the test compares against the count before.
    const std::size_t before = app.GetImages().Size();
    auto image = app.LoadImageFile("x.png", false);
    EXPECT_EQ(app.GetImages().Size(), before + 1);
    EXPECT_TRUE(app.GetImages().Contains(image.get()));
    // Kept just to ask the set about it after the image is destroyed; it must not be dereferenced
    // then.
    Plox::MemoryImage* raw = image.get();
    image.reset();
    EXPECT_FALSE(app.GetImages().Contains(raw));
}

} // namespace
