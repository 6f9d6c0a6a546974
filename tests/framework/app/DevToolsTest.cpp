/*
 * Exercises the tools a developer reaches from inside a running game: the image dump, the frame
 * rate, mouse and demo time overlays, and the debug keys that switch them or open reports. The
 * first tests call the dump and the overlays directly. The others go through an application,
 * either by handing a key to HandleDebugKey or by sending messages through the window procedure.
 * Keys are Windows virtual-key codes, such as 16 for Shift, 17 for Ctrl, 18 for Alt and 112 + n -
 * 1 for Fn. Modifiers are read from the widget manager's held keys, so a test has to set those
 * before the key itself.
 */
#include "AppTestSupport.h"

#include "framework/app/DevOverlays.h"
#include "framework/app/ModValue.h"
#include "framework/app/services/ImageDump.h"
#include "framework/base/ImageLib.h"
#include "framework/base/PerfProfiler.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"
#include "framework/widgets/WidgetManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

// A smooth picture, so the JPEG thumbnail stays close to it.
std::unique_ptr<Plox::DDImage> MakeGradient(Plox::ImageHost& host, int width, int height)
{
    // Red grows with x and green with y, while blue stays at 0x80 and alpha is opaque. At a width
    // of 100 the last column has red 99 * 255 / 100 = 252.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] = 0xFF000000u | std::uint32_t(x * 255 / width) << 16 |
                                                 std::uint32_t(y * 255 / height) << 8 | 0x80u;
    auto image = host.CreateImage();
    image->SetBits(pixels.data(), width, height, false);
    return image;
}

// Takes one 8-bit channel out of an ARGB pixel: shift 0 is blue, 8 is green, 16 is red and 24 is
// alpha.
int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

} // namespace

TEST(ImageDumpTest, AMemoryImageIsListedAndWrittenAsPngAndThumbnail)
{
    PloxTest::TempDir dir;
    const std::string userData = dir.Path().string() + "/";
    // An old dump holding a link out of it: the link goes, its target stays.
    const std::filesystem::path outside = dir.Path() / "outside";
    std::filesystem::create_directories(outside);
    dir.Write("outside/keep.txt", "keep");
    std::filesystem::create_directories(dir.Path() / "_dump");
    std::filesystem::create_directory_symlink(outside, dir.Path() / "_dump" / "link");
    dir.Write("_dump/stale.png", "old");

    // At 4 bytes a pixel this image takes 100 * 50 * 4 = 20,000 bytes and the small one 64, hence
    // the total of 20,064. The small one is passed first so that the dump has to sort them by
    // size.
    auto image = MakeGradient(Plox::GetImageHost(), 100, 50);
    image->mName = "images/sky.png";
    auto small = MakeGradient(Plox::GetImageHost(), 4, 4);
    ASSERT_TRUE(Plox::DumpImageList(userData, {small.get(), image.get()}));

    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("outside/keep.txt")), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_dump" / "stale.png"));
    const std::string html = PloxTest::ReadFileBytes(dir.File("_dump/imagelist.html"));
    EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    EXPECT_NE(html.find("Total Image Allocation: 20,064 bytes<BR>\n"), std::string::npos);
    // The larger image comes first.
    const std::string row = "<TR>\n"
                            "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                            "<TD ALIGN=RIGHT>100 x 50<BR>20,000 bytes</TD>\n"
                            "<TD>mBits<BR>20,000</TD>\n"
                            "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                            "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                            "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                            "<TD>images/sky.png</TD>\n"
                            "</TR>\n";
    EXPECT_NE(html.find(row), std::string::npos) << html;
    EXPECT_NE(html.find("4 x 4<BR>64 bytes"), std::string::npos);
    EXPECT_NE(html.find("<TD>Totals</TD>\n<TD>20,064</TD>\n<TD>20,064</TD>\n"), std::string::npos);
    EXPECT_NE(html.find("</TABLE></CENTER></BODY></HTML>"), std::string::npos);

    const ImageLib::ImagePtr png = ImageLib::ReadPNGImage(dir.File("_dump/img0000.png"));
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->GetWidth(), 100);
    ASSERT_EQ(png->GetHeight(), 50);
    const std::uint32_t* bits = image->GetBits();
    // PNG loses nothing, so all 5000 pixels must match exactly, unlike those of the JPEG below.
    EXPECT_TRUE(std::equal(bits, bits + 5000, png->GetBits()));

    const ImageLib::ImagePtr jpeg = ImageLib::ReadJPEGImage(dir.File("_dump/thumb0000.jpg"));
    ASSERT_NE(jpeg, nullptr);
    ASSERT_EQ(jpeg->GetWidth(), 64);
    ASSERT_EQ(jpeg->GetHeight(), 64);
    int worst = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Each thumbnail pixel is expected to take the source pixel under its centre. For x =
            // 63 that is 6350 / 64 = column 99, and for y = 63 it is 3175 / 64 = row 49. The row
            // must be cut to a whole number before it is multiplied by the width of 100, or the
            // index would land in the middle of a row.
            const std::uint32_t expected = bits[int((y + 0.5) * 50) / 64 * 100 + int((x + 0.5) * 100) / 64];
            const std::uint32_t actual = jpeg->GetBits()[y * 64 + x];
            // The loop stops before shift 24 because a JPEG has no alpha. The colours may differ
            // by up to 12 of 255, since JPEG is lossy.
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(Channel(expected, shift) - Channel(actual, shift)));
        }
    }
    EXPECT_LE(worst, 12);
    EXPECT_TRUE(std::filesystem::exists(dir.File("_dump/thumb0001.jpg")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("_dump/img0001.png")));
}

TEST(ImageDumpTest, APalettizedImageIsMeasuredAndLeftPalettized)
{
    auto image = MakeGradient(Plox::GetImageHost(), 4, 4);
    ASSERT_TRUE(image->ConvertToPalette());
    const Plox::ImageMemoryUse use = Plox::MeasureImageMemory(*image);
    EXPECT_EQ(use.bits, 0);
    // One index byte for each of the 16 pixels, plus a palette of 256 entries of 4 bytes.
    EXPECT_EQ(use.palettized, 16 + 1024);
    PloxTest::TempDir dir;
    ASSERT_TRUE(Plox::DumpImageList(dir.Path().string() + "/", {image.get()}));
    // The dump must leave the image as it found it. If listing an image left unpacked bits behind,
    // the report would change the memory use it is there to measure.
    EXPECT_TRUE(image->HasPalette());
    EXPECT_FALSE(image->HasBits());
    // Without a user data folder nothing is written anywhere.
    EXPECT_FALSE(Plox::DumpImageList("", {image.get()}));
}

TEST(DevOverlaysTest, FrameRateAndMousePositionRenderAsWhiteOnBlack)
{
    Plox::DevOverlays overlays;
    Plox::ImageHost& host = Plox::GetImageHost();
    // Times are passed in as milliseconds, so the test moves the clock itself and doesn't have to
    // wait.
    overlays.Reset(1000);
    overlays.UpdateFps(host, 1000);
    EXPECT_EQ(overlays.GetShared().GetText(), L"FPS: 0");
    Plox::DDImage* image = overlays.GetShared().GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 50);
    EXPECT_GT(image->GetHeight(), 4);
    EXPECT_EQ(image->GetBits()[0], 0xFF000000u);
    bool anyWhite = false;
    const std::size_t count = std::size_t(image->GetWidth()) * image->GetHeight();
    // The mask drops alpha, so a pixel counts as white by its colour alone. One such pixel is
    // enough to show that text was drawn on the black ground.
    for (std::size_t i = 0; i < count; ++i)
        anyWhite = anyWhite || (image->GetBits()[i] & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_TRUE(anyWhite);

    // These 29 frames fall between 1010 and 1290 ms, all within the first second, so the text must
    // not change yet. At 2200 ms the second is over and 30 * 1000 / 1200 gives 25.
    for (int frame = 1; frame < 30; ++frame)
        overlays.UpdateFps(host, 1000 + frame * 10);
    EXPECT_EQ(overlays.GetShared().GetText(), L"FPS: 0") << "renders once a second";
    overlays.UpdateFps(host, 2200); // 30 frames in 1200 ms
    EXPECT_EQ(overlays.GetShared().GetText(), L"FPS: 25");

    // The mouse position goes into the same shared picture as the frame rate and replaces its
    // text; the demo time below has a picture of its own.
    overlays.UpdateMouse(host, 512, -3);
    EXPECT_EQ(overlays.GetShared().GetText(), L"512,-3");

    // 49 hours and 61 seconds read as 49:01:01, with the hours not wrapped at 24. At speed 2.0 the
    // picture is renewed after 1000 / 2 = 500 ms of real time, so the update at 5400 is ignored
    // and the one at 5500 is taken.
    overlays.UpdateDemoTime(host, 5000, 2.0, (49LL * 3600 + 61) * 1000);
    EXPECT_EQ(overlays.GetDemoTime().GetText(), L"49:01:01");
    overlays.UpdateDemoTime(host, 5400, 2.0, 0);
    EXPECT_EQ(overlays.GetDemoTime().GetText(), L"49:01:01")
        << "half a second at double speed not yet passed";
    overlays.UpdateDemoTime(host, 5500, 2.0, 0);
    EXPECT_EQ(overlays.GetDemoTime().GetText(), L"00:00:00");
}

class DebugKeyTest : public ::testing::Test
{
protected:
    // Marks a key as held without sending a key-down, so the key itself triggers nothing and is
    // merely seen as a modifier by the next HandleDebugKey.
    void Hold(int key) { app.GetWidgetManager()->SetKeyDown(key, true); }
    void Release(int key) { app.GetWidgetManager()->SetKeyDown(key, false); }

    AppTest::TestApp app;
};

// The result of HandleDebugKey says whether the key is kept from the game, not whether it did
// something: F3 switches the overlay and still returns false. With Shift held, F3 changes the mode
// and leaves the overlay shown.
TEST_F(DebugKeyTest, OverlayKeysSwitchAndCycleTheModes)
{
    EXPECT_FALSE(app.HandleDebugKey(114)); // F3
    EXPECT_TRUE(app.mShowOverlay);
    EXPECT_FALSE(app.HandleDebugKey(114));
    EXPECT_FALSE(app.mShowOverlay);
    Hold(16);
    app.HandleDebugKey(114); // Shift+F3 from a hidden overlay: the mouse position
    EXPECT_TRUE(app.mShowOverlay);
    EXPECT_EQ(app.mOverlayMode, 1);
    app.HandleDebugKey(114);
    EXPECT_EQ(app.mOverlayMode, 0);
    EXPECT_TRUE(app.mShowOverlay);
}

TEST_F(DebugKeyTest, SpeedAndStepKeys)
{
    Hold(17);
    EXPECT_TRUE(app.HandleDebugKey(121)); // Ctrl+F10
    EXPECT_EQ(app.mSpeed, 0.11);
    app.HandleDebugKey(121);
    EXPECT_EQ(app.mSpeed, 1.0);
    // A speed that is neither of the two the key sets: Ctrl+F10 must lead back to 1.0 from here
    // too, not on to 0.11. The comparisons can be exact because the speeds are set values and not
    // the result of arithmetic.
    app.mSpeed = 1.5;
    app.HandleDebugKey(121);
    EXPECT_EQ(app.mSpeed, 1.0);
    Release(17);
    // Without Ctrl the same key turns step mode on, and with Shift it turns it off again.
    EXPECT_TRUE(app.HandleDebugKey(121));
    EXPECT_EQ(app.mDebugStepMode, 1);
    Hold(16);
    EXPECT_TRUE(app.HandleDebugKey(121));
    EXPECT_EQ(app.mDebugStepMode, 0);
}

TEST_F(DebugKeyTest, ReportsGoToMessageBoxes)
{
    // The profiler belongs to the whole process, so it is reset before and after, to keep sections
    // from other tests out of this report and this run out of theirs.
    Plox::PerfProfiler::Reset();
    EXPECT_FALSE(app.HandleDebugKey(113)); // F2 starts the profiler
    EXPECT_TRUE(Plox::PerfProfiler::IsRunning());
    EXPECT_FALSE(app.HandleDebugKey(113)); // and ends it with its report
    EXPECT_FALSE(Plox::PerfProfiler::IsRunning());
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"Perf Results");
    // The measured time differs from run to run, so only the start of the report is compared.
    EXPECT_EQ(app.dialogs.boxes[0].text.rfind(L"Total Time: ", 0), 0u);
    Plox::PerfProfiler::Reset();

    EXPECT_TRUE(app.HandleDebugKey(119)); // F8
    ASSERT_EQ(app.dialogs.boxes.size(), 2u);
    EXPECT_EQ(app.dialogs.boxes[1].caption, L"Video Stats");
    EXPECT_EQ(
        app.dialogs.boxes[1].text.rfind(L"3D-Mode is Off (3D is Unsupported on this system)\r\n\r\n", 0), 0u);

    Hold(16);
    EXPECT_TRUE(app.HandleDebugKey(119)); // Shift+F8 with no display to switch
    ASSERT_EQ(app.dialogs.boxes.size(), 3u);
    EXPECT_EQ(app.dialogs.boxes[2].caption, L"Mode Switch");
    EXPECT_EQ(app.dialogs.boxes[2].text, L"3D-Mode: OFF");
    Release(16);

    EXPECT_TRUE(app.HandleDebugKey(122)); // F11: a screenshot (none without a display)

    // 'R' goes on to the game with or without Alt; other keys are not used.
    EXPECT_FALSE(app.HandleDebugKey('R'));
    EXPECT_FALSE(app.HandleDebugKey('Q'));
    // Characters typed with Alt are decided separately from key-downs: 'R' and Enter are held back
    // here, although HandleDebugKey lets 'R' through.
    EXPECT_TRUE(app.SwallowsSysChar('R'));
    EXPECT_TRUE(app.SwallowsSysChar('\r'));
    EXPECT_FALSE(app.SwallowsSysChar('x'));
}

// Key-downs through the window procedure and the input processing.
class KeyboardApp : public AppTest::TestApp
{
public:
    void Key(std::uint32_t message, int key)
    {
        // The window procedure takes the message in and ProcessQueuedMessage then handles it.
        // Doing both for each key means that Ctrl and Alt already count as held when 'D' arrives.
        MainWindowProc(Plox::kMainWindow, message, std::uint32_t(key), 0);
        ProcessQueuedMessage(false);
    }
    void Press(int key) { Key(Plox::InputMessage::KeyDown, key); }
    void Lift(int key) { Key(Plox::InputMessage::KeyUp, key); }
};

TEST(DebugKeyDispatchTest, CtrlAltDLetsTheDeveloperKeysSeeKeyDownsFirst)
{
    KeyboardApp app;
    app.Press(119); // F8 without the switch goes to the game
    EXPECT_TRUE(app.dialogs.boxes.empty());
    app.Press(17);
    app.Press(18);
    app.Press('D');
    // Ctrl and Alt are let go first, so that F8 arrives as a plain key. The switch itself must
    // outlast their release.
    app.Lift(17);
    app.Lift(18);
    ASSERT_TRUE(app.mDebugKeysEnabled);
    app.Press(119);
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"Video Stats");
    app.Press(114); // F3
    EXPECT_TRUE(app.mShowOverlay);
}

TEST_F(DebugKeyTest, AltRWithoutChangesWarnsAndForgetsTheHeldKeys)
{
    Hold(18);
    // A second held key besides Alt shows that the whole key state is cleared. A message box takes
    // the keyboard, so the release of a held key may not reach the game, and the key would then
    // seem to be held down for good.
    Hold('Q');
    EXPECT_FALSE(app.HandleDebugKey('R'));
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"MODVAL WARNING!");
    EXPECT_FALSE(app.GetWidgetManager()->IsKeyDown(18));
    EXPECT_FALSE(app.GetWidgetManager()->IsKeyDown('Q'));
    // The time of the last change is shared by the whole process, so it is put back to 0 for the
    // tests that follow.
    Plox::SetModValueLastChangeTime(0);
}

TEST_F(DebugKeyTest, TheFrameDrawsTheOverlayAtTheLowerRightCorner)
{
    auto target = static_cast<Plox::DisplayImageHost&>(app).CreateImage();
    target->Create(200, 100);
    // Drawing goes into this image, so the frame can be read back without a window.
    app.GetWidgetManager()->SetTargetImage(target.get());
    app.mWidth = 200;
    app.mHeight = 100;
    app.mForceDraw = true;
    app.DrawFrame();
    EXPECT_EQ(target->GetBits()[99 * 200 + 189], 0u) << "no overlay while it is off";
    app.HandleDebugKey(114); // F3
    app.DrawFrame();
    const Plox::DDImage* overlay = app.GetDevOverlays().GetShared().GetImage();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(app.GetDevOverlays().GetShared().GetText(), L"FPS: 0");
    // The overlay is 50 wide and keeps 10 pixels from the right and bottom edges, so it covers
    // columns 140 to 189 and ends at row 89. Its height depends on the font and is therefore read
    // from the picture.
    const int left = 200 - 50 - 10;
    const int top = 100 - overlay->GetHeight() - 10;
    const std::uint32_t* bits = target->GetBits();
    // Two opposite corners must be black, while the pixels just left of the overlay and just below
    // it must be untouched. Together they catch a shift by a single pixel.
    EXPECT_EQ(bits[top * 200 + left], 0xFF000000u);
    EXPECT_EQ(bits[(top + overlay->GetHeight() - 1) * 200 + left + 49], 0xFF000000u);
    EXPECT_EQ(bits[top * 200 + left - 1], 0u);
    EXPECT_EQ(bits[(top + overlay->GetHeight()) * 200 + left], 0u);
    // The target is destroyed at the end of this body, before the fixture's application, which
    // must not be left with a pointer to it.
    app.GetWidgetManager()->SetTargetImage(nullptr);
}

TEST_F(DebugKeyTest, ShiftF11DumpsTheImagesIntoTheUserDataFolder)
{
    PloxTest::TempDir dir;
    SetUserDataDir(dir.Path().string());
    // The application is the image host here, and the image is held until the key has been
    // handled, so that it exists during the dump. Without Shift, F11 takes a screenshot instead.
    auto image = MakeGradient(app, 10, 10);
    Hold(16);
    EXPECT_TRUE(app.HandleDebugKey(122));
    EXPECT_TRUE(std::filesystem::exists(dir.File("_dump/imagelist.html")));
    SetUserDataDir("");
}

TEST_F(DebugKeyTest, SystemInformationOfAWindowedRun)
{
    app.mProductName = "Game";
    app.mWindowed = true;
    std::string text;
    app.BuildSystemInfoText(text);
    // The version and kernel values depend on the build and the machine, so the test looks for
    // their labels and leaves the values open.
    EXPECT_EQ(text.rfind("Product: Game\r\nVersion: ", 0), 0u);
    EXPECT_NE(text.find("\r\nFullscreen: No\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSystem: "), std::string::npos) << "the kernel's name and release";
    std::string version;
    // A file that doesn't exist gives an empty version.
    EXPECT_EQ(app.ReadFileVersion(version, "/no/such/file"), "");
}
