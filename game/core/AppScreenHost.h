#pragma once

#include "game/core/ScreenHost.h"

#include <set>
#include <string>

namespace Plox
{
class PloxAppBase;
class ResourceGroupRegistry;
} // namespace Plox

// The screen host of the running program: every call goes to the application base.
class AppScreenHost : public ScreenHost
{
public:
    explicit AppScreenHost(Plox::PloxAppBase& app) : mApp(app) {}

    // The screen host of that application: the one the application published, else one made
    // for it on first use.
    static ScreenHost* Of(Plox::PloxAppBase& app);
    // The host the running application hands its screens (null to withdraw it).
    static void Publish(AppScreenHost* host);
    static AppScreenHost* GetPublished();
    Plox::PloxAppBase& GetApp() const { return mApp; }
    // The registry GetResourceGroup answers from (the game application's scene groups).
    void SetGroupRegistry(const Plox::ResourceGroupRegistry* registry) { mGroupRegistry = registry; }

    void EnableElapsedUpdates() override {}
    Plox::WidgetManager* GetWidgetManager() override;
    int GetWidth() const override;
    int GetHeight() const override;
    void GetMousePosition(int& x, int& y) const override;
    int GetGlobalIntVar(const std::string& name) override;
    std::wstring LookupText(const std::string& id) override;
    bool HasText(const std::string& id) override;
    Plox::SoundInstance* PlaySoundId(int id, int pan, double volume, bool looped) override;
    void ReleaseSoundInstance(Plox::SoundInstance* instance) override;
    int FindSoundId(const std::string& name) override;
    Plox::Image* FindImage(const std::string& id) override;
    void TouchAllImages() override;
    PFX::pfxParticleSystem* FindParticle(const std::string& name) override;
    void SetMouseIgnored(bool ignored) override;
    void WarpMouse(int x, int y, bool confine) override;
    void ReleaseMouseConfinement() override;
    void PopToBottomScreen() override;
    void RemoveScreenDeferred(Plox::Widget* screen) override;
    void PopScreenDeferred() override;
    void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) override;
    Plox::ResourceGroupRef GetResourceGroup(const std::string& name) override;
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override;
    void SelectMusicSet(const std::string& name) override;
    bool LoadTextProperties(const std::string& path, bool required) override;
    void SetCursorImage(int number, Plox::Image* image) override;
    Plox::Image* GetCursorImage(int number) const override;
    void SelectCursor(int number) override;
    bool UsesCustomCursors() const override;

private:
    Plox::PloxAppBase& mApp;
    const Plox::ResourceGroupRegistry* mGroupRegistry = nullptr;
    // The ids of texts looked up that the string tables lack, each logged once.
    std::set<std::string> mMissingTexts;
};
