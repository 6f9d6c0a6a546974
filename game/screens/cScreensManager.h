#pragma once

#include "game/core/OverlayScreens.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

// The overlays of one game screen, in the order they were registered and by name. Overlays
// advance by the game clock's time since the manager's last update.
class cScreensManager : public OverlayScreensManager
{
public:
    explicit cScreensManager(GamesBase& owner);
    ~cScreensManager() override;
    cScreensManager(const cScreensManager&) = delete;
    cScreensManager& operator=(const cScreensManager&) = delete;

    // A taken name makes the registered screen build its buttons again and returns it; the
    // screen passed in is dropped. An empty screen registers nothing.
    boost::shared_ptr<OverlayScreen> Add(const std::string& name,
                                         const boost::shared_ptr<OverlayScreen>& screen) override;
    void Update() override;
    void Draw(Plox::Graphics* g) override;
    void RaiseButtons() override;
    // Forgets every screen, front first, cutting each one's link back here.
    void Clear();

    GamesBase* GetOwner() const { return mOwner; }
    boost::shared_ptr<OverlayScreen> Find(const std::string& name) const;
    std::size_t GetCount() const { return mScreens.size(); }

private:
    GamesBase* mOwner;
    std::vector<boost::shared_ptr<OverlayScreen>> mScreens;
    std::map<std::string, boost::shared_ptr<OverlayScreen>> mNames;
    float mfLastClock = 0.0f;
};
