// The display back end's 3-D path: the hardware test that switches it on, the
// device and renderer opened at each Init while it is on, and the present
// that shows the device's back buffer (letterboxed in full screen).

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayResult.h"

#include "platform/Window.h"

#include <vector>

namespace Plox
{

bool DDInterface::Test3D(Platform::Window* window)
{
    if (mpD3DTester || mpApp == nullptr || (!mpApp->mAuto3D && !mpApp->mTest3DRequested))
    {
        return false;
    }
    mpD3DTester = std::make_unique<D3DTester>();
    D3DTester::Settings settings;
    settings.mRegistry = mpApp->mRegistry;
    settings.mAppKey = mpApp->mRegistryKey;
    settings.mAppWidth = mpApp->mWidth;
    settings.mAppHeight = mpApp->mHeight;
    settings.mDemoPlayback = mpApp->mDemoPlayback;
    mpD3DTester->SetSettings(settings);
    mpD3DTester->SetVideoMemoryLimits(mpApp->mMinVidMemory, mpApp->mRecVidMemory);
    mpD3DTester->TestAndReport(window != nullptr && window->IsOpen() ? window : nullptr);
    const bool failed = !mpD3DTester->GetFailure().empty();
    const bool warned = !mpD3DTester->GetWarning().empty();
    // The automatic choice takes the 3-D path only on a graphics card: on
    // SDL's software renderer the same frame costs several times what the
    // 2-D path takes. A stored choice ("Is3D") still opens it there.
    if (mpApp->mAuto3D && !failed && !warned && mpD3DTester->IsAccelerated())
    {
        mb3DActive = true;
    }
    if (failed || (warned && mpD3DTester->IsNewResult()))
    {
        mb3DActive = false;
    }
    return true;
}

int DDInterface::Open3D()
{
    const int width = mpRenderSurface ? mpRenderSurface->Width() : miWidth;
    const int height = mpRenderSurface ? mpRenderSurface->Height() : miHeight;
    if (!mpDevice3D->OpenOnWindow(*mHwnd, width, height))
    {
        msErrorText = "3D init error: " + mpDevice3D->LastError();
        return kResult3DFail;
    }
    D3DRendererHost host;
    host.mDevice = mpDevice3D.get();
    host.mLock = &mDisplayLock;
    if (mpApp != nullptr)
    {
        host.mMinimized = &mpApp->mMinimized;
        host.mRegistry = mpApp->mRegistry;
        host.mAppKey = mpApp->mRegistryKey;
    }
    if (!mpD3D->Open(host))
    {
        msErrorText = "3D init error: " + gRendererErrorText;
        return kResult3DFail;
    }
    return kResultOk;
}

void DDInterface::Close3D()
{
    if (mpD3D)
    {
        mpD3D->Shutdown();
    }
    if (mpDevice3D)
    {
        mpDevice3D->Close();
    }
}

bool DDInterface::Present3D()
{
    if (!gRendererErrorText.empty())
    {
        mbPresenting = false;
        mb3DActive = false;
        return false;
    }
    mpD3D->EndFrameScene();
    miCursorDrawnX = miCursorX.load();
    miCursorDrawnY = miCursorY.load();
    DrawCursor3D();
    const Platform::Rect3D source{0, 0, miWidth, miHeight};
    const Platform::Rect3D dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    if (mbKeepPresented3D)
    {
        mPresented3D.assign(std::size_t(miWidth) * std::size_t(miHeight), 0u);
        if (!mpDevice3D->ReadTarget(source, mPresented3D.data(), miWidth * 4))
        {
            mPresented3D.clear();
        }
    }
    const bool shown = mpDevice3D->Present(source, dest);
    RestoreCursor3D();
    return !CheckResult(shown, mbWindowed ? "Redraw Windowed" : "Redraw FullScreen Flip",
                        mpDevice3D->LastError());
}

void DDInterface::DrawCursor3D()
{
    mCursorBackground3D.clear();
    if (mpCursorImage == nullptr || !mpFrameImage || !mpFrameImage->IsD3DTarget() || !mpD3D->IsOpen())
    {
        return;
    }
    // The cursor position is in window coordinates; the back buffer holds the
    // draw buffer, which full screen shows scaled.
    int x = miCursorDrawnX;
    int y = miCursorDrawnY;
    WindowToDraw(x, y);
    Platform::Rect target;
    Platform::Rect inArea;
    CursorRects(x, y, TRect<int>(0, 0, miWidth, miHeight), target, inArea);
    if (target.width <= 0 || target.height <= 0)
    {
        return;
    }
    const Platform::Rect3D rect{target.x, target.y, target.width, target.height};
    std::vector<std::uint32_t> background(std::size_t(rect.width) * std::size_t(rect.height));
    if (!mpDevice3D->ReadTarget(rect, background.data(), rect.width * 4))
    {
        return;
    }
    mCursorBackground3D = std::move(background);
    mCursorBackgroundRect3D = rect;
    DrawCursorCel(*mpFrameImage, x - miCursorAreaWidth / 2 + CelOffsetX(),
                  y - miCursorAreaHeight / 2 + CelOffsetY());
    mpD3D->EndFrameScene();
}

void DDInterface::RestoreCursor3D()
{
    if (mCursorBackground3D.empty())
    {
        return;
    }
    mpDevice3D->WriteTarget(mCursorBackgroundRect3D, mCursorBackground3D.data(),
                            mCursorBackgroundRect3D.width * 4);
    mCursorBackground3D.clear();
}

} // namespace Plox
