#include "tests/game/story/RepaintCheck.h"

#include "framework/base/ImageLib.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Story
{

namespace
{

// An image's pixels under a lock, for as long as the object lives.
class LockedImage
{
public:
    explicit LockedImage(Plox::DDImage& image) : mImage(image), mLocked(image.LockPixels()) {}
    ~LockedImage()
    {
        if (mLocked)
            mImage.UnlockPixels();
    }
    LockedImage(const LockedImage&) = delete;
    LockedImage& operator=(const LockedImage&) = delete;

    bool Readable() const { return mLocked && Pixels().pixels != nullptr && Pixels().format.bitCount >= 8; }
    const Platform::LockedPixels& Pixels() const { return mImage.GetLockDescription(); }
    std::size_t RowBytes() const
    {
        return std::size_t(Pixels().width) * std::size_t(Pixels().format.BytesPerPixel());
    }
    const std::uint8_t* Row(int y) const
    {
        return Pixels().pixels + std::size_t(y) * std::size_t(Pixels().pitch);
    }

private:
    Plox::DDImage& mImage;
    bool mLocked;
};

std::string ScreenName(const GameApp& app)
{
    const Plox::Widget* top = app.GetTopScreen();
    if (const auto* screen = dynamic_cast<const GamesBase*>(top))
        return screen->GetClassName();
    return top != nullptr ? typeid(*top).name() : "no screen";
}

std::string BoxText(const Plox::TRect<int>& box)
{
    return "(" + std::to_string(box.mX) + ", " + std::to_string(box.mY) + ", " + std::to_string(box.mWidth) +
           " x " + std::to_string(box.mHeight) + ")";
}

// Where the pictures of a difference go: beside the build's other pictures, so that they outlive
// the test's temporary folders.
std::filesystem::path PictureFolder()
{
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    return std::filesystem::path(binary != nullptr ? binary : ".") / "repaint-check";
}

// Writes rows of pixels in `format` (`pitch` bytes apart) as a PNG file; its path, or a note that
// it could not be written.
std::string WritePicture(const std::uint8_t* pixels, std::size_t pitch, int width, int height,
                         const Platform::PixelFormat& format, const std::string& name)
{
    const int bytes = format.BytesPerPixel();
    if (pixels == nullptr || width <= 0 || height <= 0 || (bytes != 2 && bytes != 4))
        return "(not written)";
    auto argb = std::make_unique<std::uint32_t[]>(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* at = pixels + std::size_t(y) * pitch + std::size_t(x) * std::size_t(bytes);
            std::uint32_t value = 0;
            if (bytes == 4)
                std::memcpy(&value, at, 4);
            else
            {
                std::uint16_t half = 0;
                std::memcpy(&half, at, 2);
                value = half;
            }
            argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = format.ToXrgb8888(value) | 0xFF000000u;
        }
    std::error_code error;
    std::filesystem::create_directories(PictureFolder(), error);
    const std::string path = (PictureFolder() / name).string();
    return ImageLib::WritePNGImage(path, ImageLib::Image(width, height, std::move(argb))) ? path : "(not written)";
}

class RepaintCheck
{
public:
    explicit RepaintCheck(GameApp& app) : mApp(app) {}
    // A run that presented frames and held none of them against a whole repaint saw nothing (a
    // display on the 3-D path, a manager painting elsewhere): it fails, as a check that cannot
    // look must not pass.
    ~RepaintCheck()
    {
        if (mChecks > 0)
            std::printf("[repaint check] %d frames held against whole repaints in %.0f ms\n", mChecks,
                        std::chrono::duration<double, std::milli>(mTime).count());
        else if (mPresents > 0 && !mFailed)
            ADD_FAILURE() << "repaint check: " << mPresents
                          << " frames were presented and none was held against a whole repaint (" << mSkipped
                          << " skipped: on the 3-D path or painted elsewhere than the screen image)";
    }
    RepaintCheck(const RepaintCheck&) = delete;
    RepaintCheck& operator=(const RepaintCheck&) = delete;

    void Check(const std::vector<Plox::TRect<int>>& parts, bool wholeSent)
    {
        if (mFailed)
            return;
        ++mPresents;
        Plox::DDInterface* display = mApp.GetDDInterface();
        Plox::WidgetManager* manager = mApp.GetWidgetManager();
        Plox::DDImage* screen = display != nullptr ? display->GetScreenImage() : nullptr;
        // On the 3-D path the screen image holds no pixels; during a display's recovery the
        // manager paints nowhere. What the window shows is then not known.
        if (screen == nullptr || manager == nullptr || display->mb3DActive || manager->GetTargetImage() != screen)
        {
            ++mSkipped;
            mWindow.clear();
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        {
            const LockedImage shown(*screen);
            if (!shown.Readable())
            {
                Fail("the screen image cannot be read");
                return;
            }
            TakeWhatTheWindowWasGiven(shown, parts, wholeSent);
        }
        if (parts.empty())
            return;
        ++mChecks;
        if (PrepareWholeImage(*display, *screen))
        {
            manager->PaintWholeInto(*mWhole);
            Compare(*screen);
        }
        mTime += std::chrono::steady_clock::now() - start;
    }

private:
    // The window's picture follows the presents: the whole frame when it was sent whole, else only
    // the parts sent (a window shown for the first time is black).
    void TakeWhatTheWindowWasGiven(const LockedImage& shown, const std::vector<Plox::TRect<int>>& parts,
                                   bool wholeSent)
    {
        const Platform::LockedPixels& pixels = shown.Pixels();
        const std::size_t rowBytes = shown.RowBytes();
        if (mWindowWidth != pixels.width || mWindowHeight != pixels.height || !(mWindowFormat == pixels.format) ||
            mWindow.empty())
        {
            mWindowWidth = pixels.width;
            mWindowHeight = pixels.height;
            mWindowFormat = pixels.format;
            mWindow.assign(rowBytes * std::size_t(pixels.height), 0);
        }
        const std::size_t bytes = std::size_t(pixels.format.BytesPerPixel());
        const Plox::TRect<int> frame(0, 0, pixels.width, pixels.height);
        const auto copy = [&](const Plox::TRect<int>& part)
        {
            const Plox::TRect<int> inside = part.Intersection(frame);
            if (inside.mWidth <= 0 || inside.mHeight <= 0)
                return;
            for (int y = inside.mY; y < inside.mY + inside.mHeight; ++y)
                std::memcpy(mWindow.data() + std::size_t(y) * rowBytes + std::size_t(inside.mX) * bytes,
                            shown.Row(y) + std::size_t(inside.mX) * bytes, std::size_t(inside.mWidth) * bytes);
        };
        if (wholeSent)
            copy(frame);
        else
            for (const Plox::TRect<int>& part : parts)
                copy(part);
    }

    // The off-screen image of the screen's size and format that the whole repaint is painted on.
    bool PrepareWholeImage(Plox::DDInterface& display, const Plox::DDImage& screen)
    {
        const int width = screen.GetWidth();
        const int height = screen.GetHeight();
        if (mWhole && mWhole->GetWidth() == width && mWhole->GetHeight() == height &&
            mWhole->GetDisplay() == &display)
            return true;
        mWhole.reset();
        Plox::SurfacePtr surface;
        if (display.CreateSurface(width, height, surface) != Plox::ImageDisplay::kCreateOk)
        {
            Fail("no off-screen surface for the whole repaint");
            return false;
        }
        mWhole = std::make_unique<Plox::DDImage>(&display);
        mWhole->AttachSurface(surface);
        mWhole->SetImageMode(false, false);
        return true;
    }

    // How many pixels of `box` differ between the screen image and the whole repaint.
    static int DifferingOnScreen(Plox::DDImage& screen, const LockedImage& whole, const Plox::TRect<int>& box)
    {
        const LockedImage shown(screen);
        if (!shown.Readable())
            return -1;
        const std::size_t bytes = std::size_t(whole.Pixels().format.BytesPerPixel());
        int differing = 0;
        for (int y = box.mY; y < box.mY + box.mHeight; ++y)
            for (int x = box.mX; x < box.mX + box.mWidth; ++x)
                differing += std::memcmp(shown.Row(y) + std::size_t(x) * bytes, whole.Row(y) + std::size_t(x) * bytes,
                                         bytes) != 0
                                 ? 1
                                 : 0;
        return differing;
    }

    void Compare(Plox::DDImage& screen)
    {
        const LockedImage whole(*mWhole);
        if (!whole.Readable() || !(whole.Pixels().format == mWindowFormat) || whole.Pixels().width != mWindowWidth ||
            whole.Pixels().height != mWindowHeight)
        {
            Fail("the whole repaint's image is not read as the screen image is");
            return;
        }
        const std::size_t rowBytes = whole.RowBytes();
        const std::size_t bytes = std::size_t(mWindowFormat.BytesPerPixel());
        Plox::TRect<int> box;
        int differing = 0;
        for (int y = 0; y < mWindowHeight; ++y)
        {
            const std::uint8_t* shown = mWindow.data() + std::size_t(y) * rowBytes;
            const std::uint8_t* repainted = whole.Row(y);
            // Most rows are alike: one comparison of the row passes them.
            if (std::memcmp(shown, repainted, rowBytes) == 0)
                continue;
            for (int x = 0; x < mWindowWidth; ++x)
                if (std::memcmp(shown + std::size_t(x) * bytes, repainted + std::size_t(x) * bytes, bytes) != 0)
                {
                    ++differing;
                    const Plox::TRect<int> pixel(x, y, 1, 1);
                    box = differing == 1 ? pixel : box.Union(pixel);
                }
        }
        if (differing == 0)
            return;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string stem = std::string(test != nullptr ? test->name() : "story") + "-update-" +
                                 std::to_string(mApp.GetUpdateCount());
        const std::string shownPath = WritePicture(mWindow.data(), rowBytes, mWindowWidth, mWindowHeight,
                                                   mWindowFormat, stem + "-presented.png");
        const std::string wholePath =
            WritePicture(whole.Row(0), std::size_t(whole.Pixels().pitch), mWindowWidth, mWindowHeight,
                         mWindowFormat, stem + "-whole.png");
        // Whether the frame itself is wrong there, or the present left out a part that changed.
        const int onScreen = DifferingOnScreen(screen, whole, box);
        const std::string where =
            onScreen == 0 ? "the screen image holds the whole repaint's pixels there: the present left them out"
                          : "the screen image differs there in " + std::to_string(onScreen) + " pixels";
        Fail("the presented frame differs from a whole repaint of it in " + std::to_string(differing) +
             " pixels within " + BoxText(box) + " (" + where + "); presented: " + shownPath +
             ", whole repaint: " + wholePath);
    }

    void Fail(const std::string& what)
    {
        mFailed = true;
        ADD_FAILURE() << "repaint check on " << ScreenName(mApp) << " at update " << mApp.GetUpdateCount()
                      << ": " << what;
    }

    GameApp& mApp;
    // What the window shows: the screen image's pixels as the presents gave them, row after row
    // without padding.
    std::vector<std::uint8_t> mWindow;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    Platform::PixelFormat mWindowFormat{};
    std::unique_ptr<Plox::DDImage> mWhole;
    bool mFailed = false;
    int mChecks = 0;
    int mPresents = 0;
    int mSkipped = 0;
    std::chrono::steady_clock::duration mTime{};
};

} // namespace

void CheckRepaintsAgainstWholeRepaints(GameApp& app)
{
    // PLOX_REPAINT_CHECK=off leaves the check out (to measure what it costs).
    const char* setting = std::getenv("PLOX_REPAINT_CHECK");
    if (setting != nullptr && std::strcmp(setting, "off") == 0)
        return;
    auto check = std::make_shared<RepaintCheck>(app);
    app.SetPresentWatcher([check](const std::vector<Plox::TRect<int>>& parts, bool wholeSent)
                          { check->Check(parts, wholeSent); });
}

} // namespace Story
