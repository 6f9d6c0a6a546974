// What the scene reader finds through the running application: pictures and
// fonts from its resource manager by id, texts from its string table, and its
// screen size for screen-aligned clips. Installed while the application lives.
#include "framework/app/PloxAppBase.h"

#include "framework/resources/ResourceManager.h"
#include "framework/scene/SceneServices.h"

namespace Plox
{
namespace
{

class AppSceneServices : public SceneServices
{
public:
    explicit AppSceneServices(PloxAppBase& app) : mApp(app) {}

    Image* FindImage(const std::string& id) override
    {
        ResourceManager* resources = mApp.GetResourceManager();
        return resources != nullptr && !id.empty() ? resources->FindImage(id).GetImage() : nullptr;
    }
    bool NamesPicture(const std::string& path) override
    {
        ResourceManager* resources = mApp.GetResourceManager();
        return resources != nullptr && resources->NamesPicture(path);
    }
    Font* FindFont(const std::string& id) override
    {
        ResourceManager* resources = mApp.GetResourceManager();
        return resources != nullptr && !id.empty() ? resources->FindFont(id) : nullptr;
    }
    // An id the table lacks is not a text: the scene keeps what it wrote.
    bool LookupText(const std::string& id, std::wstring& text) override
    {
        text = mApp.LookupTextOr(id, std::wstring());
        return !text.empty();
    }
    int GetScreenWidth() const override { return mApp.mWidth; }
    int GetScreenHeight() const override { return mApp.mHeight; }

private:
    PloxAppBase& mApp;
};

} // namespace

void PloxAppBase::InstallSceneServices()
{
    mSceneServices = std::make_unique<AppSceneServices>(*this);
    SetSceneServices(mSceneServices.get());
}

void PloxAppBase::RemoveSceneServices()
{
    // A test may have installed its own since: that one stays.
    if (GetSceneServices() == mSceneServices.get())
    {
        SetSceneServices(nullptr);
    }
    mSceneServices.reset();
}

} // namespace Plox
