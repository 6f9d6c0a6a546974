// The developer facilities of the application base: image utilities, the
// debug keys, the overlays, the system information and the reports.
#include "framework/app/PloxAppBase.h"

#include "framework/app/DevOverlays.h"
#include "framework/app/ModValue.h"
#include "framework/app/services/DevReports.h"
#include "framework/app/services/ImageDump.h"
#include "framework/base/Format.h"
#include "framework/base/PerfProfiler.h"
#include "framework/base/SoundManager.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/D3DImageTexture.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageUtilities.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MachineInfo.h"
#include "platform/Paths.h"

#include <algorithm>
#include <functional>

namespace Plox
{

namespace
{

// Windows virtual-key numbers: F1 is 112, so F2 is 113, and a letter key has the code of its
// capital, so R is 82. HandleDebugKey compares its argument with them and also asks the widget
// manager about the modifiers by the same numbers.
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyR = 'R';
constexpr int kKeyF2 = 113;
constexpr int kKeyF3 = 114;
constexpr int kKeyF8 = 119;
constexpr int kKeyF10 = 121;
constexpr int kKeyF11 = 122;
// Exclusive bound of the loop that releases the held keys, so codes 0 to 254 are covered.
constexpr int kKeyTableSize = 255;

// The reparser's message boxes, shown as every popup of the application is.
class AppPopups : public AppDialogs
{
public:
    // Only a reference is kept, so the adapter must not outlive the application. HandleDebugKey
    // makes one on its stack for each call.
    explicit AppPopups(PloxAppBase& app) : mApp(app) {}
    Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                          Icon icon) override
    {
        // The interface passes the caption first, the application takes the text first. Both are
        // wide strings, so swapping them would still compile and show the box with title and body
        // exchanged.
        return mApp.ShowMessageBoxW(text, caption, buttons, icon);
    }
    void SetClipboardText(const std::string& text) override { mApp.CopyToClipboard(text); }
    std::wstring GetClipboardText() override { return mApp.GetClipboardText(); }

private:
    PloxAppBase& mApp;
};

} // namespace

std::unique_ptr<DDImage> PloxAppBase::CopyImageRect(Image* source, const TRect<int>& rect)
{
    // The Plox:: qualifier matters in this and the following forwarders: inside the member, the
    // bare name finds the member itself and hides the free function.
    return Plox::CopyImageRect(*this, source, rect);
}

std::unique_ptr<DDImage> PloxAppBase::CopyWholeImage(Image* source)
{
    return Plox::CopyWholeImage(*this, source);
}

std::unique_ptr<DDImage> PloxAppBase::BlendImages(Image* first, const TRect<int>& firstRect, Image* second,
                                                  const TRect<int>& secondRect, double weight)
{
    return Plox::BlendImages(*this, first, firstRect, second, secondRect, weight);
}

void PloxAppBase::TintImage(Image* image, const Color& tint)
{
    // Works on the image handed in and returns nothing, whereas MakeTintedImage gives the caller a
    // new image to own.
    Plox::TintImage(image, tint);
}

std::unique_ptr<DDImage> PloxAppBase::MakeTintedImage(Image* source, const Color& tint)
{
    return Plox::MakeTintedImage(*this, source, tint);
}

void PloxAppBase::MirrorHorizontally(Image* image)
{
    Plox::MirrorHorizontally(image);
}

void PloxAppBase::MirrorVertically(Image* image)
{
    Plox::MirrorVertically(image);
}

void PloxAppBase::ShiftHue(Image* image, int shift)
{
    Plox::ShiftHue(image, shift);
}

std::uint32_t PloxAppBase::HslToArgb(int hue, int saturation, int lightness)
{
    return Plox::HslToArgb(hue, saturation, lightness);
}

std::uint32_t PloxAppBase::ArgbToHsl(int red, int green, int blue)
{
    return Plox::ArgbToHsl(red, green, blue);
}

void PloxAppBase::HslArrayToArgb(const std::uint32_t* source, std::uint32_t* destination, std::size_t count)
{
    Plox::HslArrayToArgb(source, destination, count);
}

void PloxAppBase::ArgbArrayToHsl(const std::uint32_t* source, std::uint32_t* destination, std::size_t count)
{
    Plox::ArgbArrayToHsl(source, destination, count);
}

// Asks for the bits in the display's native form and drops the result; a null image is simply
// skipped. The additive runs depend on the native display too, the alpha runs do not.
void PloxAppBase::PrepareNativeBits(MemoryImage* image)
{
    if (image != nullptr)
        image->GetNativeBits(GetNativeDisplay());
}

void PloxAppBase::PrepareAlphaRuns(MemoryImage* image)
{
    if (image != nullptr)
        image->GetAlphaRuns();
}

void PloxAppBase::PrepareAdditiveRuns(MemoryImage* image)
{
    if (image != nullptr)
        image->GetAdditiveRuns(GetNativeDisplay());
}

// Clears the output first, so every path but the running program's own gives an empty string. For
// the same reason path must not refer to the same string as out. The paths are compared as text:
// another spelling of the same file does not match.
std::string& PloxAppBase::ReadFileVersion(std::string& out, const std::string& path)
{
    // Program files here carry no version resource: the running program
    // knows its own version from the build.
    out.clear();
    if (!path.empty() && path == Platform::GetExecutablePath())
        out = GetBuildVersion();
    return out;
}

std::string& PloxAppBase::BuildSystemInfoText(std::string& out)
{
    SystemInfoFigures figures;
    figures.productName = mProductName;
    figures.productVersion = GetBuildVersion();
    figures.elapsedMs = mClock->Now() - mStartTick;
    figures.windowed = mWindowed;
    // std::thread::id has no portable conversion to a number, so its hash stands in. It tells
    // threads apart within a run but need not equal the system's thread number.
    figures.mainThreadId = std::hash<std::thread::id>()(mMainThread);
    const Platform::MachineInfo machine = Platform::GetMachineInfo();
    figures.kernel = machine.kernel;
    figures.videoDriver = machine.videoDriver;
    figures.audioDriver = machine.audioDriver;
    // Either the display or its tester may be absent; the renderer and video memory figures then
    // keep their initial values.
    if (const D3DTester* tester = mDisplay != nullptr ? mDisplay->GetTester() : nullptr; tester != nullptr)
    {
        figures.renderer = tester->GetDescription();
        figures.videoMemoryMB = tester->GetVideoMemoryMB();
    }
    out = Plox::BuildSystemInfoText(figures);
    return out;
}

// The result does not tell whether anything was done: R, F2 and F3 act and still return false,
// while F8, F10 and F11 return true.
bool PloxAppBase::HandleDebugKey(int virtualKey)
{
    WidgetManager* widgets = mWidgetManager.get();
    AppPopups popups(*this);
    // Without a widget manager no key counts as held, so the F keys then do their unmodified
    // action and R does nothing.
    auto held = [widgets](int key) { return widgets != nullptr && widgets->IsKeyDown(key); };
    switch (virtualKey)
    {
    case kKeyR:
        // The values are reread only with Alt held, and the keys are released only when the reread
        // returns false. Were Alt left marked as down, a later plain R would pass for Alt+R.
        if (held(kKeyAlt) && !RereadModValues(popups) && widgets != nullptr)
        {
            // The message box took the key-ups: forget the held keys.
            for (int key = 0; key < kKeyTableSize; ++key)
                widgets->SetKeyDown(key, false);
        }
        return false;
    case kKeyF2:
        if (PerfProfiler::IsRunning())
        {
            // Profiling ends before the box opens, so the time the results stay on screen is not
            // measured. The timing is reset once the box has closed.
            PerfProfiler::End();
            ShowMessageBoxA(PerfProfiler::GetResultsText(), "Perf Results", AppDialogs::Buttons::Ok,
                            AppDialogs::Icon::None);
            ResetTiming(false);
        }
        else
        {
            ResetTiming(false);
            PerfProfiler::Begin();
        }
        return false;
    case kKeyF3:
        if (held(kKeyShift))
        {
            // Flips between 0, the frame rate, and 1, the mouse position. Shift+F3 also forces the
            // overlay on, so from a hidden overlay one press both changes the mode and shows it.
            mOverlayMode = (mOverlayMode + 1) % 2;
            mShowOverlay = true;
        }
        else
        {
            mShowOverlay = !mShowOverlay;
        }
        if (widgets != nullptr)
            widgets->InvalidateTree();
        if (mShowOverlay)
            GetDevOverlays().Reset(mClock->Now());
        return false;
    case kKeyF8:
        if (held(kKeyShift))
        {
            // The box tells the mode in force afterwards: a switch that fell
            // back (or had no display to switch) is not reported as done.
            Switch3D(!Is3DActive(), true);
            ShowMessageBoxA(std::string("3D-Mode: ") + (Is3DActive() ? "ON" : "OFF"), "Mode Switch",
                            AppDialogs::Buttons::Ok, AppDialogs::Icon::None);
        }
        else
        {
            ShowVideoStats();
        }
        return true;
    case kKeyF10:
        if (held(kKeyControl))
        {
            // Only an exact 1.0 slows down to 0.11; any other speed, 0.11 included, goes back to
            // 1.0. Control is tested before Shift, so it wins when both are held.
            mSpeed = mSpeed == 1.0 ? 0.11 : 1.0;
        }
        else if (held(kKeyShift))
        {
            mDebugStepMode = 0;
            ResetTiming(false);
        }
        else
        {
            // Pressing plain F10 again leaves the mode at 1; of the keys here only Shift+F10 puts
            // it back to 0.
            mDebugStepMode = 1;
        }
        return true;
    case kKeyF11:
        if (held(kKeyShift))
            DumpImageList();
        else
            TakeScreenshot();
        return true;
    default:
        return false;
    }
}

bool PloxAppBase::Is3DSupported()
{
    const D3DTester* tester = mDisplay != nullptr ? mDisplay->GetTester() : nullptr;
    // An empty failure text means the test passed. A warning does not count against support, only
    // against the recommendation below, so recommended implies supported.
    return tester != nullptr && tester->GetFailure().empty();
}

bool PloxAppBase::Is3DRecommended()
{
    const D3DTester* tester = mDisplay != nullptr ? mDisplay->GetTester() : nullptr;
    return tester != nullptr && tester->GetFailure().empty() && tester->GetWarning().empty();
}

void PloxAppBase::ShowVideoStats()
{
    VideoStatsFigures figures;
    figures.mode3D = Is3DActive();
    figures.recommended3D = Is3DRecommended();
    figures.supported3D = Is3DSupported();
    figures.soundCount = GetSoundManager() != nullptr ? GetSoundManager()->GetNumSounds() : 0;
    {
        // The snapshot holds bare pointers, so the lock stays until the last image is measured.
        // The inner block ends it before the message box, which would otherwise keep the lock for
        // as long as it is open.
        std::lock_guard lock(GetDisplayLock());
        const std::vector<MemoryImage*> images = GetImages().Snapshot();
        figures.imageCount = static_cast<int>(images.size());
        for (MemoryImage* image : images)
        {
            const ImageMemoryUse use = MeasureImageMemory(*image);
            // Images without a texture are in imageCount but add nothing to the byte or format
            // figures.
            if (use.texture == 0)
                continue;
            figures.textureBytes += use.texture;
            // The position in this array is the slot in formatCount and formatBytes, so the order
            // must not change alone. A texture in another format adds to textureBytes but to no
            // slot, and the slots may then sum to less than the total.
            const int formats[4] = {TexFormat_ARGB8888, TexFormat_ARGB4444, TexFormat_RGB565,
                                    TexFormat_Palette8};
            for (int i = 0; i < 4; ++i)
            {
                if (use.textureFormat == formats[i])
                {
                    ++figures.formatCount[i];
                    figures.formatBytes[i] += use.texture;
                }
            }
        }
    }
    // Linux tells no video memory figures: the 3-D test's setting stands for
    // the total, and what the textures take is counted as used.
    const D3DTester* tester = mDisplay != nullptr ? mDisplay->GetTester() : nullptr;
    if (tester != nullptr)
    {
        // Widened before multiplying: 4096 MB is 4294967296 bytes, too much for 32 bits.
        figures.videoMemoryTotal = std::int64_t(tester->GetVideoMemoryMB()) * 1024 * 1024;
        // Textures may take more than the setting: with 256 MB set and 300 MB counted, the free
        // figure is 0 rather than negative.
        figures.videoMemoryFree = std::max<std::int64_t>(figures.videoMemoryTotal - figures.textureBytes, 0);
    }
    ShowMessageBoxA(BuildVideoStatsText(figures), "Video Stats", AppDialogs::Buttons::Ok,
                    AppDialogs::Icon::None);
}

bool PloxAppBase::DumpImageList()
{
    // The image set is held still while the dump walks it.
    std::lock_guard lock(GetDisplayLock());
    return Plox::DumpImageList(GetUserDataDir(), GetImages().Snapshot());
}

// Creates the overlays on first use, so callers never need a null check.
DevOverlays& PloxAppBase::GetDevOverlays()
{
    if (mDevOverlays == nullptr)
        mDevOverlays = std::make_unique<DevOverlays>();
    return *mDevOverlays;
}

void PloxAppBase::UpdateFpsOverlay()
{
    GetDevOverlays().UpdateFps(*this, mClock->Now());
}

void PloxAppBase::UpdateMouseOverlay(int x, int y)
{
    GetDevOverlays().UpdateMouse(*this, x, y);
}

void PloxAppBase::UpdateDemoTimeOverlay(std::int64_t remainingMs)
{
    GetDevOverlays().UpdateDemoTime(*this, mClock->Now(), mSpeed, remainingMs);
}

// Refreshes what DrawDevOverlays paints, so it has to run before it in a frame. One of the two
// modes is updated, and during demo playback the time left as well, whichever mode is on.
void PloxAppBase::PrepareDevOverlays()
{
    if (!mShowOverlay)
        return;
    if (mOverlayMode == 0)
    {
        UpdateFpsOverlay();
    }
    else if (mWidgetManager != nullptr)
    {
        const TPoint<int> mouse = mWidgetManager->GetLastMousePos();
        UpdateMouseOverlay(mouse.mX, mouse.mY);
    }
    if (mPlayingDemo)
    {
        // The playing time left: from the replayed update to the end of the
        // recording. The gating holds the count at the last record, so the
        // difference stays at or above zero; clamp anyway.
        const std::int64_t updatesLeft =
            std::max<std::int64_t>(std::int64_t(mDemoEndCount) - mUpdateCount, 0);
        // Updates times milliseconds per update: with 500 updates left and a frame time of 10,
        // 5000 ms remain. This is the time at normal speed; mSpeed is handed to the overlay
        // separately.
        UpdateDemoTimeOverlay(updatesLeft * mFrameTime);
    }
}

void PloxAppBase::DrawDevOverlays(Graphics& graphics)
{
    if (!mShowOverlay)
        return;
    GetDevOverlays().Draw(graphics, mWidth, mHeight, mPlayingDemo);
}

} // namespace Plox
