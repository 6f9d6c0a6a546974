/*
 * Gives the screens one interface to the application and forwards their requests to it, to its
 * resource manager or to its music interface. Lookups that need a resource manager answer with
 * null or -1 when there is none, so screens can run without loaded resources. A screen reaches its
 * host through Of, which prefers the published host and otherwise makes one for the application.
 * Screen changes are passed on either at once or deferred, and the deferred ones wait in the
 * application's queue.
 */
#include "game/core/AppScreenHost.h"

#include "framework/app/PloxAppBase.h"
#include "framework/base/Log.h"
#include "framework/base/MusicInterface.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <memory>

ScreenHost::~ScreenHost() = default;

// The base answer is an empty reference, so a host without resource groups need not override this.
Plox::ResourceGroupRef ScreenHost::GetResourceGroup(const std::string& /*name*/)
{
    return {};
}

namespace
{
// Not owned: whoever publishes a host must publish null or another host before destroying it.
AppScreenHost* gPublishedHost = nullptr;
} // namespace

void AppScreenHost::Publish(AppScreenHost* host)
{
    gPublishedHost = host;
}

AppScreenHost* AppScreenHost::GetPublished()
{
    return gPublishedHost;
}

ScreenHost* AppScreenHost::Of(Plox::PloxAppBase& app)
{
    // The published host counts only for the application it wraps; a request for another
    // application falls through to the host made below.
    if (gPublishedHost != nullptr && &gPublishedHost->mApp == &app)
        return gPublishedHost;
    // One host per application; a new application replaces the host of the one before it, whose
    // screens cannot outlive it anyway.
    static std::unique_ptr<AppScreenHost> made;
    // Replacing the host destroys the earlier one, so a pointer from Of must not be kept past a
    // call for a different application.
    if (!made || &made->mApp != &app)
        made = std::make_unique<AppScreenHost>(app);
    return made.get();
}

Plox::WidgetManager* AppScreenHost::GetWidgetManager()
{
    return mApp.GetWidgetManager();
}

int AppScreenHost::GetWidth() const
{
    return mApp.mWidth;
}

int AppScreenHost::GetHeight() const
{
    return mApp.mHeight;
}

void AppScreenHost::GetMousePosition(int& x, int& y) const
{
    const Plox::WidgetManager* manager = mApp.GetWidgetManager();
    const Plox::TPoint<int> pos = manager != nullptr ? manager->GetLastMousePos() : Plox::TPoint<int>();
    x = pos.mX;
    y = pos.mY;
}

bool AppScreenHost::HasText(const std::string& id)
{
    // No text of the tables is this one character.
    static const std::wstring kMissing = L"\x1";
    // The marker comes back only when the id is not found, so a text that is present but empty
    // still counts as present.
    return mApp.LookupTextOr(id, kMissing) != kMissing;
}

std::wstring AppScreenHost::LookupText(const std::string& id)
{
    // A text the string tables lack shows as nothing; the log says which, once per id.
    if (!HasText(id))
    {
        // The insert reports true only for a new id, which keeps a text asked for on every frame
        // from filling the log.
        if (mMissingTexts.insert(id).second)
            WriteLog("Brak tekstu '%s'", id.c_str());
        return std::wstring();
    }
    return mApp.LookupTextOr(id, std::wstring());
}

int AppScreenHost::GetGlobalIntVar(const std::string& name)
{
    return mApp.GetGlobalIntVar(name);
}

Plox::SoundInstance* AppScreenHost::PlaySoundId(int id, int pan, double volume, bool looped)
{
    return mApp.PlaySoundId(id, pan, volume, looped);
}

void AppScreenHost::ReleaseSoundInstance(Plox::SoundInstance* instance)
{
    mApp.ReleaseSoundInstance(instance);
}

int AppScreenHost::FindSoundId(const std::string& name)
{
    Plox::ResourceManager* resources = mApp.GetResourceManager();
    // Without a resource manager the answer is -1, so callers must check the id before playing it.
    return resources != nullptr ? resources->FindSoundId(name) : -1;
}

Plox::Image* AppScreenHost::FindImage(const std::string& id)
{
    Plox::ResourceManager* resources = mApp.GetResourceManager();
    return resources != nullptr && !id.empty() ? resources->FindImage(id).GetImage() : nullptr;
}

void AppScreenHost::TouchAllImages()
{
    if (Plox::ResourceManager* resources = mApp.GetResourceManager())
        resources->TouchGroupImages("");
}

PFX::pfxParticleSystem* AppScreenHost::FindParticle(const std::string& name)
{
    Plox::ResourceManager* resources = mApp.GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    // The lookup reports an unknown name by throwing; the exception stops here, and callers test
    // for null instead.
    try
    {
        return resources->GetParticleOrThrow(name);
    }
    catch (...)
    {
        // An unknown effect is a missing effect.
        return nullptr;
    }
}

void AppScreenHost::SetMouseIgnored(bool ignored)
{
    mApp.SetMouseIgnored(ignored);
}

void AppScreenHost::WarpMouse(int x, int y, bool confine)
{
    mApp.WarpMouse(x, y, confine);
}

void AppScreenHost::ReleaseMouseConfinement()
{
    mApp.ReleaseMouseConfinement();
}

void AppScreenHost::PopToBottomScreen()
{
    // GameApp queues one pop for each screen above the bottom one, so three screens give two pops,
    // and the stack is unchanged until the queue runs.
    mApp.PopToBottomScreen();
}

void AppScreenHost::RemoveScreenDeferred(Plox::Widget* screen)
{
    if (screen == nullptr)
        return;
    // The application queues a shared pointer, which keeps the screen alive until its removal
    // runs. A widget whose self link is not set cannot be locked, and the request is then dropped.
    const boost::shared_ptr<Plox::Widget> self = screen->mSelf.lock();
    if (self)
        mApp.RemoveScreenDeferred(self);
}

void AppScreenHost::PopScreenDeferred()
{
    mApp.PopScreenDeferred();
}

void AppScreenHost::PushScreen(const boost::shared_ptr<Plox::Widget>& screen)
{
    // Takes effect at once, unlike the deferred calls above: the current top screen is covered
    // before this returns.
    mApp.PushScreen(screen);
}

Plox::ResourceGroupRef AppScreenHost::GetResourceGroup(const std::string& name)
{
    // The registry is optional; without it each name gives an empty reference, as in the base
    // class.
    return mGroupRegistry != nullptr ? mGroupRegistry->Find(name) : Plox::ResourceGroupRef();
}

void AppScreenHost::ShowMessageBox(const std::wstring& text, const std::wstring& caption)
{
    mApp.ShowMessageBoxW(text, caption, Plox::AppDialogs::Buttons::Ok, Plox::AppDialogs::Icon::None);
}

void AppScreenHost::SelectMusicSet(const std::string& name)
{
    if (Plox::MusicInterface* music = mApp.GetMusicInterface())
        music->SelectSet(name);
}

bool AppScreenHost::LoadTextProperties(const std::string& path, bool required)
{
    return mApp.LoadTextProperties(path, required);
}

void AppScreenHost::SetCursorImage(int number, Plox::Image* image)
{
    mApp.SetCursorImageSlot(number, image);
}

Plox::Image* AppScreenHost::GetCursorImage(int number) const
{
    return mApp.GetCursorImageSlot(number);
}

void AppScreenHost::SelectCursor(int number)
{
    mApp.SelectCursor(number);
}

bool AppScreenHost::UsesCustomCursors() const
{
    return mApp.UsesCustomCursors();
}
