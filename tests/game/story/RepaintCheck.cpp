#include "tests/game/story/RepaintCheck.h"

#include "framework/base/ImageLib.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The screen image's pixels under a lock, for as long as the object lives.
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

    bool Readable() const { return mLocked && Pixels().pixels != nullptr; }
    const Platform::LockedPixels& Pixels() const { return mImage.GetLockDescription(); }
    std::uint8_t* Row(int y) const { return Pixels().pixels + std::size_t(y) * std::size_t(Pixels().pitch); }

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

std::string WritePicture(Plox::DDImage& image, const std::string& name)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const std::uint32_t* bits = image.GetBits();
    if (bits == nullptr || width <= 0 || height <= 0)
        return "(not written)";
    const std::size_t count = std::size_t(width) * std::size_t(height);
    auto pixels = std::make_unique<std::uint32_t[]>(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = bits[i] | 0xFF000000u;
    std::error_code error;
    std::filesystem::create_directories(PictureFolder(), error);
    const std::string path = (PictureFolder() / name).string();
    return ImageLib::WritePNGImage(path, ImageLib::Image(width, height, std::move(pixels))) ? path
                                                                                            : "(not written)";
}

class RepaintCheck
{
public:
    explicit RepaintCheck(GameApp& app) : mApp(app) {}
    ~RepaintCheck()
    {
        if (mChecks > 0)
            std::printf("[repaint check] %d frames held against whole repaints in %.0f ms\n", mChecks,
                        std::chrono::duration<double, std::milli>(mTime).count());
    }
    RepaintCheck(const RepaintCheck&) = delete;
    RepaintCheck& operator=(const RepaintCheck&) = delete;

    void Check(const std::vector<Plox::TRect<int>>& parts, bool whole)
    {
        if (mFailed || (parts.empty() && !whole))
            return;
        Plox::DDInterface* display = mApp.GetDDInterface();
        Plox::WidgetManager* manager = mApp.GetWidgetManager();
        Plox::DDImage* screen = display != nullptr ? display->GetScreenImage() : nullptr;
        // On the 3-D path the screen image holds no pixels; during a display's recovery the
        // manager paints nowhere.
        if (screen == nullptr || manager == nullptr || display->mb3DActive || manager->GetTargetImage() != screen)
            return;
        const auto start = std::chrono::steady_clock::now();
        ++mChecks;
        if (!PrepareWholeImage(*display, *screen))
            return;
        manager->PaintWholeInto(*mWhole);
        Compare(*screen);
        mTime += std::chrono::steady_clock::now() - start;
    }

private:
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

    void Compare(Plox::DDImage& screen)
    {
        Plox::TRect<int> box;
        int differing = 0;
        {
            const LockedImage shown(screen);
            const LockedImage whole(*mWhole);
            if (!shown.Readable() || !whole.Readable() || shown.Pixels().format != whole.Pixels().format)
            {
                Fail("the screen image and the whole repaint's image cannot be read alike");
                return;
            }
            const int width = shown.Pixels().width;
            const std::size_t bytes = std::size_t(shown.Pixels().format.bitCount / 8);
            const std::size_t rowBytes = std::size_t(width) * bytes;
            for (int y = 0; y < shown.Pixels().height; ++y)
            {
                const std::uint8_t* a = shown.Row(y);
                const std::uint8_t* b = whole.Row(y);
                if (std::memcmp(a, b, rowBytes) == 0)
                    continue;
                for (int x = 0; x < width; ++x)
                    if (std::memcmp(a + std::size_t(x) * bytes, b + std::size_t(x) * bytes, bytes) != 0)
                    {
                        ++differing;
                        box = box.mWidth == 0 ? Plox::TRect<int>(x, y, 1, 1)
                                              : box.Union(Plox::TRect<int>(x, y, 1, 1));
                    }
            }
        }
        if (differing == 0)
            return;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string stem = std::string(test != nullptr ? test->name() : "story") + "-update-" +
                                 std::to_string(mApp.GetUpdateCount());
        const std::string shownPath = WritePicture(screen, stem + "-presented.png");
        const std::string wholePath = WritePicture(*mWhole, stem + "-whole.png");
        Fail("the presented frame differs from a whole repaint of it in " + std::to_string(differing) +
             " pixels within " + BoxText(box) + "; presented: " + shownPath + ", whole repaint: " + wholePath);
    }

    void Fail(const std::string& what)
    {
        mFailed = true;
        ADD_FAILURE() << "repaint check on " << ScreenName(mApp) << " at update " << mApp.GetUpdateCount()
                      << ": " << what;
    }

    GameApp& mApp;
    std::unique_ptr<Plox::DDImage> mWhole;
    bool mFailed = false;
    int mChecks = 0;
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
    app.SetPresentWatcher([check](const std::vector<Plox::TRect<int>>& parts, bool whole)
                          { check->Check(parts, whole); });
}

} // namespace Story
