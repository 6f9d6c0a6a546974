// The display back end's 3-D path: the hardware test that switches it on, the
// device and renderer opened at each Init while it is on, and the present
// that shows the device's back buffer (letterboxed in full screen).

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayResult.h"

#include "platform/Window.h"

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
    if (mpApp->mAuto3D && !failed && !warned)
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
    const Platform::Rect3D source{0, 0, miWidth, miHeight};
    const Platform::Rect3D dest{mOutputRect.mX, mOutputRect.mY, mOutputRect.mWidth, mOutputRect.mHeight};
    return !CheckResult(mpDevice3D->Present(source, dest),
                        mbWindowed ? "Redraw Windowed" : "Redraw FullScreen Flip", mpDevice3D->LastError());
}

} // namespace Plox
