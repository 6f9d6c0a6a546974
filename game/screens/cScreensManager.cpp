/*
 * Holds each overlay in a vector, which fixes the order of updating and drawing, and in a map for
 * lookup by name. Add fills both and Clear empties both, so they stay in step. A cScreen gets the
 * manager's address in Add and null in Clear, which the destructor also runs.
 */
#include "game/screens/cScreensManager.h"

#include "framework/scene/GameClock.h"
#include "game/screens/cScreen.h"

namespace
{
void SetScreenOwner(const boost::shared_ptr<OverlayScreen>& screen, cScreensManager* owner)
{
    if (auto* own = dynamic_cast<cScreen*>(screen.get()))
        own->SetOwner(owner, owner != nullptr ? owner->GetOwner() : nullptr);
}
} // namespace

cScreensManager::cScreensManager(GamesBase& owner) : mOwner(&owner) {}

cScreensManager::~cScreensManager()
{
    Clear();
}

boost::shared_ptr<OverlayScreen> cScreensManager::Add(const std::string& name,
                                                      const boost::shared_ptr<OverlayScreen>& screen)
{
    const auto found = mNames.find(name);
    if (found != mNames.end())
    {
        found->second->CreateButtons();
        return found->second;
    }
    if (!screen)
        return screen;
    // Set before CreateButtons, so a cScreen has its owner while it builds its buttons.
    SetScreenOwner(screen, this);
    mScreens.push_back(screen);
    mNames[name] = screen;
    screen->CreateButtons();
    return screen;
}

void cScreensManager::Update()
{
    const float clock = Plox::GetGameTimeSeconds();
    const float dt = clock - mfLastClock;
    // A screen's update may register another overlay: walk by index over a stable count.
    const std::size_t count = mScreens.size();
    for (std::size_t i = 0; i < count && i < mScreens.size(); ++i)
    {
        // The copy keeps the screen alive if its own update clears the list or makes the vector
        // reallocate.
        const boost::shared_ptr<OverlayScreen> screen = mScreens[i];
        screen->Update(dt);
    }
    mfLastClock = clock;
}

void cScreensManager::Draw(Plox::Graphics* g)
{
    for (const auto& screen : mScreens)
        screen->Draw(g);
}

void cScreensManager::RaiseButtons()
{
    for (const auto& screen : mScreens)
        screen->RaiseButtons();
}

void cScreensManager::Clear()
{
    while (!mScreens.empty())
    {
        // Callers may still hold this screen, so its link is cut before the manager lets go.
        SetScreenOwner(mScreens.front(), nullptr);
        mScreens.erase(mScreens.begin());
    }
    mNames.clear();
}

boost::shared_ptr<OverlayScreen> cScreensManager::Find(const std::string& name) const
{
    const auto found = mNames.find(name);
    return found != mNames.end() ? found->second : boost::shared_ptr<OverlayScreen>();
}
