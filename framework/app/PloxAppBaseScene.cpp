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
    // A saved scene names a picture by the path it was read from (a manifest's picture too),
    // which is no id: the record of exactly that path first, so the scene gets the very picture
    // back, not a second copy defined for a path spelt another way; then the name as an id.
    Image* FindImageByName(const std::string& name) override
    {
        ResourceManager* resources = mApp.GetResourceManager();
        if (resources == nullptr || name.empty())
            return nullptr;
        if (Image* byPath = resources->FindImageByPath(name).GetImage())
            return byPath;
        return FindImage(name);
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
