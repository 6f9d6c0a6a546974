/*
 * Tests whether a 3-D device blends and clips as expected, and keeps the verdict in the registry
 * so that a pass need not be tested again. TestAndReport drives it: Run opens the device, reads
 * the adapter and looks for a stored verdict, the render tests follow only when Run returns true,
 * and the result is written before everything is released. Each render test draws a small software
 * image through a texture, reads the target back and compares pixels with a known colour. Failed
 * device calls travel as exceptions to Run or RenderTest, which turn them into failure text. The
 * verdict itself lives in mFailure and mWarning; a failure ends the tests, a warning does not.
 */
#include "framework/graphics/D3DTester.h"

#include "framework/base/Format.h"
#include "framework/base/NoCaseText.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/StringHelpers.h"

#include "platform/Registry.h"
#include "platform/Window.h"

#include <algorithm>
#include <fstream>

namespace Plox
{

namespace
{

bool Contains(const std::string& text, const char* pattern)
{
    // The result is a position, so 0 is a match at the very start and must count.
    return FindNoCase(text, pattern) >= 0;
}

// Whether any non-empty trimmed line of the list occurs in the description;
// nullopt-like -1 when the list cannot be opened.
int ListMatches(const std::string& path, const std::string& description)
{
    std::ifstream file(path);
    if (!file)
    {
        // Kept apart from 0 because IsSupportedCard treats a missing accepted list differently
        // from one without a match: the first falls back to the driver year, the second rejects
        // the card.
        return -1;
    }
    std::string line;
    while (std::getline(file, line))
    {
        // Only the first 4000 characters of a line are used, and the cut comes before the trim.
        if (line.size() > 4000)
        {
            line.resize(4000);
        }
        line = TrimString(line);
        if (!line.empty() && Contains(description, line.c_str()))
        {
            return 1;
        }
    }
    return 0;
}

// Turns a failed device call into a TestException. The device comes by reference and its error
// text is read in here, after the checked call has run, so pass the same device that made the
// call. Call it only where a TestException is caught, as Run and RenderTest do.
void Check(bool ok, const char* message, const Platform::Device3D& device)
{
    if (!ok)
    {
        throw D3DTester::TestException("DXError - " + std::string(message) + ": " + device.LastError());
    }
}

} // namespace

// --- test image ---

void D3DTestImage::Resize(int width, int height)
{
    // Freeing first means a zero or negative size leaves an empty image with both dimensions 0,
    // never the old pixels.
    Free();
    if (width > 0 && height > 0)
    {
        mPixels.assign(static_cast<std::size_t>(width) * std::size_t(height), 0u);
        mWidth = width;
        mHeight = height;
    }
}

void D3DTestImage::Free()
{
    mPixels.clear();
    mWidth = mHeight = 0;
}

// Clips the rectangle to the image: x = -2 with width 5 writes columns 0 to 2, and a rectangle
// wholly outside writes nothing.
void D3DTestImage::FillRect(int x, int y, int width, int height, std::uint32_t argb)
{
    for (int row = std::max(y, 0); row < std::min(y + height, mHeight); ++row)
    {
        for (int column = std::max(x, 0); column < std::min(x + width, mWidth); ++column)
        {
            mPixels[std::size_t(row) * std::size_t(mWidth) + std::size_t(column)] = argb;
        }
    }
}

// Even columns become opaque black and odd ones opaque white, the pattern CountStripeErrors
// expects.
void D3DTestImage::FillColumnStripes()
{
    for (int row = 0; row < mHeight; ++row)
    {
        for (int column = 0; column < mWidth; ++column)
        {
            mPixels[std::size_t(row) * std::size_t(mWidth) + std::size_t(column)] =
                (column & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

// Draws the image in 64 by 64 regions, refilling the one texture for each region and drawing it
// before the next. The texture must be 64 by 64 and its format must agree with argb8888, since
// that flag alone decides how texels are written.
void D3DTestImage::Draw(Platform::Device3D& device, const std::shared_ptr<Platform::Texture3D>& texture,
                        int x, int y, std::uint32_t vertexColor, bool argb8888) const
{
    for (int regionY = 0; regionY < mHeight; regionY += 64)
    {
        for (int regionX = 0; regionX < mWidth; regionX += 64)
        {
            const int w = std::min(64, mWidth - regionX), h = std::min(64, mHeight - regionY);
            Platform::Texture3D::Lock lock;
            Check(texture->LockTexels(lock), "Lock Texture", device);
            const int bytes = argb8888 ? 4 : 2;
            // A region at the right or bottom edge may not fill the texture. Clearing it first
            // keeps texels of the previous region from showing, as the full 64 by 64 square is
            // drawn either way.
            if (w < 64 || h < 64)
            {
                std::fill_n(lock.bits, std::size_t(lock.pitch) * 64u, std::uint8_t{0});
            }
            for (int row = 0; row < h; ++row)
            {
                // Rows are stepped by the lock's pitch, which may be larger than the bytes of 64
                // texels.
                std::uint8_t* out = lock.bits + std::ptrdiff_t(row) * lock.pitch;
                for (int column = 0; column < w; ++column)
                {
                    const std::uint32_t argb = mPixels[std::size_t(regionY + row) * std::size_t(mWidth) +
                                                       std::size_t(regionX + column)];
                    if (argb8888)
                    {
                        std::copy_n(reinterpret_cast<const std::uint8_t*>(&argb), 4, out + column * bytes);
                    }
                    else
                    {
                        // Keeps the top four bits of each channel, in the order alpha, red, green,
                        // blue: 0x80FF4020 becomes 0x8F42.
                        const auto texel =
                            static_cast<std::uint16_t>((argb >> 28) << 12 | ((argb >> 20) & 0xF) << 8 |
                                                       ((argb >> 12) & 0xF) << 4 | ((argb >> 4) & 0xF));
                        std::copy_n(reinterpret_cast<const std::uint8_t*>(&texel), 2, out + column * bytes);
                    }
                }
            }
            Check(texture->Unlock(), "Texture Unlock", device);
            // Pixel centres lie on whole numbers, so the square starts half a pixel earlier. Pixel
            // p then samples at (p + 0.5) / 64, the middle of texel p; without the shift it would
            // sample on the border between two texels.
            const float px = float(x + regionX) - 0.5f, py = float(y + regionY) - 0.5f;
            const Platform::Vertex3D strip[4] = {
                {px, py, vertexColor, 0, 0},
                {px, py + 64, vertexColor, 0, 1},
                {px + 64, py, vertexColor, 1, 0},
                {px + 64, py + 64, vertexColor, 1, 1},
            };
            device.SetTexture(texture);
            Check(texture->IsLive(), "SetTexture theTexture", device);
            Check(device.Draw(Platform::Primitive::TriangleStrip, strip, 4), "DrawPrimitive", device);
            // Unbinds the texture before the next region locks it again.
            device.SetTexture(nullptr);
        }
    }
}

// Sums the squared differences of blue, green and red; alpha is ignored. The callers accept up to
// 768, which is a difference of 16 in all three channels (3 * 16 * 16).
int ColourDistanceSquared(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// Looks at the top left 10 by 10 pixels at most. Returns 2 as soon as one is too far from the
// expected colour, 1 when all are close but not identical, and 0 when all are equal. An empty
// image gives 0.
int D3DTestImage::CheckUniform(std::uint32_t expected) const
{
    bool uniform = true;
    for (int row = 0; row < std::min(10, mHeight); ++row)
    {
        for (int column = 0; column < std::min(10, mWidth); ++column)
        {
            const std::uint32_t pixel = mPixels[std::size_t(row) * std::size_t(mWidth) + std::size_t(column)];
            if (ColourDistanceSquared(pixel, expected) > 768)
            {
                return 2;
            }
            uniform = uniform && pixel == mPixels[0];
        }
    }
    return uniform ? 0 : 1;
}

// The striped image is drawn at -2, -2, so screen column c shows image column c + 2. The shift is
// even, so odd columns stay white, and 64 - 2 leaves 62 columns and rows to compare.
int D3DTestImage::CountStripeErrors() const
{
    int errors = 0;
    for (int row = 0; row < std::min(62, mHeight); ++row)
    {
        for (int column = 0; column < std::min(62, mWidth); ++column)
        {
            const std::uint32_t expected = (column & 1) != 0 ? 0xFFFFFFu : 0u;
            if (ColourDistanceSquared(mPixels[std::size_t(row) * std::size_t(mWidth) + std::size_t(column)],
                                      expected) > 768)
            {
                ++errors;
            }
        }
    }
    return errors;
}

// --- tester ---

D3DTester::~D3DTester()
{
    ReleaseAll();
}

void D3DTester::SetVideoMemoryLimits(int minimumMB, int recommendedMB)
{
    mMinVidMemory = minimumMB;
    mRecVidMemory = recommendedMB;
}

// Returns false so that callers can record and return in one statement; SetWarning returns true
// for the same reason, which lets the tests go on. Each keeps only the latest text.
bool D3DTester::SetFailure(const std::string& text)
{
    mFailure = text;
    return false;
}

bool D3DTester::SetWarning(const std::string& text)
{
    mWarning = text;
    return true;
}

std::string D3DTester::KeyPath() const
{
    return "SOFTWARE\\" + RemoveTrailingSlash(mSettings.mAppKey) + "\\Test3D";
}

// Lets go of the textures before the device that made them is closed. It runs before a test, after
// it and on destruction; a repeated call finds nothing left to close.
void D3DTester::ReleaseAll()
{
    mTexture1.reset();
    mTexture2.reset();
    if (mDevice)
    {
        mDevice->Close();
        mDevice.reset();
    }
    mKeyOpen = false;
}

bool D3DTester::IsTexturePresentCard(const std::string& description)
{
    bool flag = false;
    if (Contains(description, "ati") || Contains(description, "radeon") || Contains(description, "nvidia"))
    {
        flag = true;
    }
    // The order of the checks matters, as later ones override earlier ones. A description with
    // "nvidia" and "MX" ends as false, one with "MXR" as true even without a vendor word, and the
    // four words below turn either into false.
    if (Contains(description, "MX"))
    {
        flag = Contains(description, "MXR");
    }
    for (const char* word : {"6200", "6100", "6150", "TNT"})
    {
        if (Contains(description, word))
        {
            flag = false;
        }
    }
    return flag;
}

// Leaves all earlier results untouched during demo playback. The return value of the render tests
// is not needed, because their outcome is already in mFailure and mWarning.
void D3DTester::TestAndReport(Platform::Window* window)
{
    if (mSettings.mDemoPlayback)
    {
        return;
    }
    mStoreResult = false;
    const bool ran = Run(window);
    if (ran)
    {
        RunRenderTests();
    }
    // Run stopped before a fresh test began: a stored pass was reused, memory was too low or the
    // device did not open. The result counts as new only if no failure text, not even an empty
    // one, was stored before.
    if (!ran && !mStoreResult)
    {
        std::string stored;
        mNewResult = !(mKeyOpen && mSettings.mRegistry != nullptr &&
                       mSettings.mRegistry->ReadString(KeyPath(), "FailureReason", stored));
        mStoreResult = true;
    }
    if (mStoreResult)
    {
        StoreResult();
    }
    // Must follow StoreResult, which writes nothing once mKeyOpen is cleared.
    ReleaseAll();
}

// Returns true only when the render tests should follow. False can mean a failure or a reused
// pass, so callers must look at mFailure to tell them apart.
bool D3DTester::Run(Platform::Window* window)
{
    ReleaseAll();
    mDriverYear = 0;
    mAccelerated = false;
    try
    {
        mKeyOpen = mSettings.mRegistry != nullptr && mSettings.mRegistry->CreateKey(KeyPath());

        // The device stands in for the DirectDraw object: on the window's
        // renderer when there is a window, else on a hidden one.
        mDevice = std::make_unique<Platform::Device3D>();
        const bool opened =
            window != nullptr ? mDevice->OpenOnWindow(*window, 100, 100) : mDevice->Open(100, 100);
        Check(opened, "DirectDrawCreateEx", *mDevice);

        const Platform::AdapterInfo adapter = mDevice->Adapter();
        // Needed before ReadStoredResult, which compares this identifier so that a verdict for
        // another adapter is not reused.
        std::copy(std::begin(adapter.identifier), std::end(adapter.identifier), mDisplayGuid);
        mDriverName = adapter.rendererName;
        mDescription = adapter.description;
        mTexturePresentCard = IsTexturePresentCard(mDescription);
        mAccelerated = adapter.accelerated;

        Platform::DesktopInfo desktop;
        Platform::QueryDesktop(desktop);
        mDesktopIsAppSize =
            desktop.mode.width == mSettings.mAppWidth && desktop.mode.height == mSettings.mAppHeight;

        // Widened before multiplying so that large desktops cannot overflow an int. The screen's
        // own bytes are added to the configured amount: 1920 by 1080 at 32 bits with 256 MB gives
        // 263 after rounding down.
        const long long screenBytes =
            (long long)(desktop.mode.bitsPerPixel / 8) * desktop.mode.width * desktop.mode.height;
        mVideoMemoryMB = int((screenBytes + (long long)mSettings.mVideoMemoryMB * 1048576) >> 20);
        if (mVideoMemoryMB < mMinVidMemory)
        {
            return SetFailure("Not enough video memory.");
        }
        if (mVideoMemoryMB < mRecVidMemory)
        {
            SetWarning("Low video memory.");
        }

        // True means a stored pass matches, so returning false here skips the render tests.
        if (ReadStoredResult())
        {
            return false;
        }
        // From here on the result belongs to a fresh test, so even a failed texture creation is
        // stored. Texts loaded from an old record are cleared first.
        mStoreResult = true;
        mFailure.clear();
        mWarning.clear();

        // Set before IsSupportedCard, which reads it.
        mDriverYear = mSettings.mDriverYear;
        if (!IsSupportedCard(mDescription))
        {
            SetWarning(FormatText("Unsupported video card: %s", mDescription.c_str()));
        }

        // Same size as the device opened above; CapturePrimary writes 100 rows of 400 bytes into
        // this buffer.
        mCaptureImage.Resize(100, 100);
        // Every texture layout is offered by the device.
        mTexturesARGB8888 = true;
        const Platform::TextureFormat format =
            mTexturesARGB8888 ? Platform::TextureFormat::ARGB8888 : Platform::TextureFormat::ARGB4444;
        mTexture1 = mDevice->CreateTexture(64, 64, format);
        Check(mTexture1 != nullptr, "CreateSurface (TextureSurface1)", *mDevice);
        mTexture2 = mDevice->CreateTexture(64, 64, format);
        Check(mTexture2 != nullptr, "CreateSurface (TextureSurfacd2)", *mDevice);
        return true;
    }
    catch (const TestException& error)
    {
        return SetFailure(error.what());
    }
}

// Returns true only for a complete, matching record without a failure. A matching record with a
// failure also clears mNewResult but returns false, so a failing card is tested again at each run.
bool D3DTester::ReadStoredResult()
{
    mNewResult = true;
    Platform::Registry* registry = mSettings.mRegistry;
    if (!mKeyOpen || registry == nullptr)
    {
        return false;
    }
    const std::string key = KeyPath();
    std::uint32_t number = 0;
    std::vector<std::uint8_t> guid;
    std::string failure, warning;
    // Evaluation stops at the first mismatch, which lets one variable serve all the numbers. The
    // size check must precede the comparison, which would otherwise read past the 16 bytes of
    // mDisplayGuid.
    if (!registry->ReadInt32(key, "Version", number) || number != 2 ||
        !registry->ReadInt32(key, "MinVidMemory", number) || number != std::uint32_t(mMinVidMemory) ||
        !registry->ReadInt32(key, "RecVidMemory", number) || number != std::uint32_t(mRecVidMemory) ||
        !registry->ReadBinary(key, "DisplayGUID", guid) || guid.size() != 16 ||
        !std::equal(guid.begin(), guid.end(), mDisplayGuid) ||
        !registry->ReadString(key, "FailureReason", failure) ||
        !registry->ReadString(key, "Warning", warning))
    {
        return false;
    }
    mFailure = failure.substr(0, 4096);
    mWarning = warning.substr(0, 4096);
    mNewResult = false;
    return mFailure.empty();
}

// Writes exactly the values ReadStoredResult asks for. The version number and value names must
// stay the same in both, or each stored record is rejected and the test repeats.
void D3DTester::StoreResult()
{
    Platform::Registry* registry = mSettings.mRegistry;
    if (!mKeyOpen || registry == nullptr)
    {
        return;
    }
    const std::string key = KeyPath();
    // One save for the whole result: each save of the store syncs its file and folder, and this
    // runs at a first start before the window shows anything.
    registry->WriteValues(key, {{"Version", Platform::Int32Value(2)},
                                {"MinVidMemory", Platform::Int32Value(std::uint32_t(mMinVidMemory))},
                                {"RecVidMemory", Platform::Int32Value(std::uint32_t(mRecVidMemory))},
                                {"DisplayGUID", Platform::BinaryValue(std::vector<std::uint8_t>(
                                                    mDisplayGuid, mDisplayGuid + 16))},
                                {"FailureReason", Platform::StringValue(mFailure)},
                                {"Warning", Platform::StringValue(mWarning)}});
}

// The refused list wins over the accepted one, and a refused list that cannot be opened refuses
// nothing. An accepted list that opens decides alone, so an empty one rejects every card.
bool D3DTester::IsSupportedCard(const std::string& description) const
{
    if (ListMatches(mSettings.mRefusedList, description) == 1)
    {
        return false;
    }
    const int accepted = ListMatches(mSettings.mAcceptedList, description);
    if (accepted >= 0)
    {
        return accepted == 1;
    }
    // Without an accepted list, only old drivers are questioned, and a year of 0 counts as old.
    // The space in "ati " keeps words such as "compatible" from matching.
    if (mDriverYear < 2002 && !Contains(description, "nvidia") && !Contains(description, "radeon"))
    {
        return Contains(description, "ati ");
    }
    return true;
}

// The chain stops at the first failure but passes over warnings, which return true.
bool D3DTester::RunRenderTests()
{
    using Platform::BlendFactor;
    ++mRenderTestRuns;
    // Expected colours follow from the factors. Half-transparent red over blue gives about
    // 0x7F007F; 0x40 + 0x40 gives 0x80; 0x80 at half alpha adds 0x40 to 0x40, again 0x80. The
    // fourth test takes its half alpha from the vertex colour instead of the texture, so it also
    // shows that the two are multiplied. The last draws stripes partly off the target.
    return RenderTest(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, "D3DBLEND_SRCALPHA",
                      "D3DBLEND_INVSRCALPHA", 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, false, 0x7F007F,
                      "Alpha blend Not Supported", "Alpha blend test not uniform.") &&
           RenderTest(BlendFactor::One, BlendFactor::One, "D3DBLEND_ONE", "D3DBLEND_ONE", 0xFF404040,
                      0xFF404040, 0xFFFFFFFF, false, 0x808080, "Additive blend not supported.",
                      "Additive blend test not uniform.") &&
           RenderTest(BlendFactor::SrcAlpha, BlendFactor::One, "D3DBLEND_SRCALPHA", "D3DBLEND_ONE",
                      0xFF404040, 0x80808080, 0xFFFFFFFF, false, 0x808080, "AlphaAdd blend not supported.",
                      "AlphaAdd blend test not uniform.") &&
           RenderTest(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, "D3DBLEND_SRCALPHA",
                      "D3DBLEND_INVSRCALPHA", 0xFF0000FF, 0xFFFF0000, 0x80FFFFFF, false, 0x7F007F,
                      "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform.") &&
           RenderTest(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, "D3DBLEND_SRCALPHA",
                      "D3DBLEND_INVSRCALPHA", 0, 0, 0xFFFFFFFF, true, 0, nullptr, nullptr);
}

bool D3DTester::RenderTest(Platform::BlendFactor source, Platform::BlendFactor dest, const char* sourceText,
                           const char* destText, std::uint32_t fill1, std::uint32_t fill2,
                           std::uint32_t color2, bool stripes, std::uint32_t expected, const char* farText,
                           const char* unevenText)
{
    try
    {
        Platform::Device3D& device = *mDevice;
        // Starts from black, so the first layer comes out as its own colour under all the blend
        // factors used here.
        Check(device.Clear(0xFF000000u), "Clear", device);
        device.SetBlendEnabled(true);
        // The joined message is a temporary that lives until the whole statement ends, so its
        // c_str() stays valid inside Check.
        Check(device.SetBlend(source, dest),
              ("D3DRENDERSTATE_SRCBLEND, " + std::string(sourceText) + " / D3DRENDERSTATE_DESTBLEND, " +
               destText)
                  .c_str(),
              device);
        // Each screen pixel must come from a single texel, or the one-pixel stripes could mix.
        device.SetFilter(Platform::TextureFilter::Point);
        D3DTestImage image(64, 64);
        if (stripes)
        {
            image.FillColumnStripes();
            image.Draw(device, mTexture1, -2, -2, 0xFFFFFFFF, mTexturesARGB8888);
        }
        else
        {
            image.FillRect(0, 0, 64, 64, fill1);
            image.Draw(device, mTexture1, 0, 0, 0xFFFFFFFF, mTexturesARGB8888);
            image.FillRect(0, 0, 64, 64, fill2);
            // Reuses the texture of the first layer, which has already been drawn; color2 tints
            // only this second layer.
            image.Draw(device, mTexture1, 0, 0, color2, mTexturesARGB8888);
        }
        CapturePrimary();
    }
    catch (const TestException& error)
    {
        return SetFailure(error.what());
    }
    // Returns before the switch below, as the stripe test passes null for both texts.
    if (stripes)
    {
        return mCaptureImage.CountStripeErrors() > 0 ? SetWarning("Clip problem detected.") : true;
    }
    switch (mCaptureImage.CheckUniform(expected))
    {
    case 2:
        return SetFailure(farText);
    case 1:
        return SetWarning(unevenText);
    default:
        return true;
    }
}

// Reads 100 rows of 400 bytes, four per pixel, so Run must have sized mCaptureImage first.
void D3DTester::CapturePrimary()
{
    // The back buffer is always 32-bit ARGB: the 16- and 24-bit captures of
    // other screens never arise.
    Check(mDevice->ReadTarget(Platform::Rect3D{0, 0, 100, 100}, mCaptureImage.mPixels.data(), 400),
          "CopyPrimary Lock", *mDevice);
    // Forces alpha to opaque, so that the whole-pixel comparison in CheckUniform depends on colour
    // alone.
    for (auto& pixel : mCaptureImage.mPixels)
    {
        pixel |= 0xFF000000u;
    }
}

} // namespace Plox
