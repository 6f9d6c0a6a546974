#pragma once

#include "platform/Device3D.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform
{
class Registry;
class Window;
} // namespace Platform

namespace Plox
{

// The self-test's captured or drawn pixels: width x height ARGB values.
class D3DTestImage
{
public:
    D3DTestImage() = default;
    D3DTestImage(int width, int height) { Resize(width, height); }
    virtual ~D3DTestImage() = default;

    void Resize(int width, int height);
    void Free();
    void FillRect(int x, int y, int width, int height, std::uint32_t argb);
    // Column x is white for odd x, black for even x.
    void FillColumnStripes();
    // Uploads each 64 x 64 region into the texture and draws it at (x, y).
    void Draw(Platform::Device3D& device, const std::shared_ptr<Platform::Texture3D>& texture, int x, int y,
              std::uint32_t vertexColor, bool argb8888) const;
    // 0 = uniform and near, 1 = near but not uniform, 2 = a pixel is far.
    int CheckUniform(std::uint32_t expected) const;
    int CountStripeErrors() const;

    std::vector<std::uint32_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
};

int ColourDistanceSquared(std::uint32_t a, std::uint32_t b);

// Decides whether the 3-D path can be trusted here: identifies the adapter,
// checks video memory and the driver lists, renders five small scenes on a
// device of its own and compares the pixels read back. The outcome (failure
// and warning texts, whether it is new) is stored in the settings store under
// "SOFTWARE\\<app key>\\Test3D" and reused while the adapter and the limits
// stay the same and no failure was stored.
class D3DTester
{
public:
    class TestException : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // What the application and the machine tell the test.
    struct Settings
    {
        Platform::Registry* mRegistry = nullptr;
        std::string mAppKey;
        int mAppWidth = 1024;
        int mAppHeight = 768;
        // Linux tells no video memory figure nor a driver date: settings with
        // fixed defaults stand in.
        int mVideoMemoryMB = 256;
        int mDriverYear = 2024;
        bool mDemoPlayback = false;
        // Driver lists, relative to the current folder unless given as paths.
        std::string mRefusedList = "vhwb.dat";
        std::string mAcceptedList = "vhw.dat";
    };

    D3DTester() = default;
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetSettings(const Settings& settings) { mSettings = settings; }
    void SetVideoMemoryLimits(int minimumMB, int recommendedMB);
    void TestAndReport(Platform::Window* window);
    bool Run(Platform::Window* window);
    bool RunRenderTests();
    bool ReadStoredResult();
    void StoreResult();
    bool IsSupportedCard(const std::string& description) const;
    void ReleaseAll();
    bool SetFailure(const std::string& text);
    bool SetWarning(const std::string& text);
    // The texture-present card rules on a description.
    static bool IsTexturePresentCard(const std::string& description);

    const std::string& GetFailure() const { return mFailure; }
    const std::string& GetWarning() const { return mWarning; }
    bool IsNewResult() const { return mNewResult; }
    bool IsTexturePresentCard() const { return mTexturePresentCard; }
    // Whether the device tested draws on a graphics card (false on SDL's
    // software renderer, and before a device was opened).
    bool IsAccelerated() const { return mAccelerated; }
    bool DesktopIsAppSize() const { return mDesktopIsAppSize; }
    const std::string& GetDescription() const { return mDescription; }
    const std::string& GetDriverName() const { return mDriverName; }
    int GetVideoMemoryMB() const { return mVideoMemoryMB; }
    std::string KeyPath() const;
    // How many times the render tests ran (a reused result runs none).
    int RenderTestRuns() const { return mRenderTestRuns; }

private:
    bool RenderTest(Platform::BlendFactor source, Platform::BlendFactor dest, const char* sourceText,
                    const char* destText, std::uint32_t fill1, std::uint32_t fill2, std::uint32_t color2,
                    bool stripes, std::uint32_t expected, const char* farText, const char* unevenText);
    void CapturePrimary();

    Settings mSettings;
    std::unique_ptr<Platform::Device3D> mDevice;
    std::shared_ptr<Platform::Texture3D> mTexture1;
    std::shared_ptr<Platform::Texture3D> mTexture2;
    bool mKeyOpen = false;
    std::uint8_t mDisplayGuid[16] = {};
    std::string mDriverName;
    std::string mDescription;
    bool mTexturePresentCard = false;
    bool mAccelerated = false;
    D3DTestImage mCaptureImage;
    std::string mFailure;
    std::string mWarning;
    int mMinVidMemory = 0;
    int mRecVidMemory = 0;
    bool mStoreResult = false;
    bool mNewResult = false;
    int mDriverYear = 0;
    bool mDesktopIsAppSize = false;
    bool mTexturesARGB8888 = true;
    int mVideoMemoryMB = 0;
    int mRenderTestRuns = 0;
};

} // namespace Plox
