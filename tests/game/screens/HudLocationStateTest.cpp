// The HUD bar inside a location's state file: a location that saves while its HUD switches comes
// back in the new mode, and the switch's callback (bound to the location's inventory) runs on
// the live inventory at the first update.
#include "HudTestSupport.h"
#include "tests/game/core/LocationTestSupport.h"

#include "game/core/Inventory.h"

#include <boost/bind/bind.hpp>

namespace
{
using LocationTest::Location;

class HudLocationStateTest : public LocationTest::LocationFixture
{
protected:
    void SetUp() override
    {
        LocationFixture::SetUp();
        mFolderBefore = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        std::filesystem::create_directories(dir.Path() / "properties");
        std::ofstream(dir.Path() / "properties" / "Menu.xml") << HudTest::LayoutXml();
        TMenuWidgetSpawner::Install(nullptr);
        TMenuWidget::ResetSharedState();
    }
    void TearDown() override
    {
        LocationFixture::TearDown();
        std::filesystem::current_path(mFolderBefore);
        TMenuWidget::ResetSharedState();
    }
    static TMenuWidget& HudOf(Location& location) { return dynamic_cast<TMenuWidget&>(*location.GetHud()); }

private:
    std::filesystem::path mFolderBefore;
};

TEST_F(HudLocationStateTest, SavedDuringASwitchComesBackInTheNewModeAndRunsTheSwitchCallback)
{
    boost::shared_ptr<Location> location = Make();
    TMenuWidget& hud = HudOf(*location);
    // As a location regaining control after a minigame does.
    location->GetInventory()->mSetActive(false);
    hud.SetHudMode(2);
    hud.SwitchHudMode(0, boost::bind(&Inventory::mSetActive, location->GetInventory().get(), true));
    Update(80);
    ASSERT_TRUE(hud.IsSwitching());
    location->Save();
    host.manager.DetachChild(location.get());

    boost::shared_ptr<Location> fresh = Make();
    fresh->Load();
    ASSERT_EQ(fresh->loadedStates, 1);
    TMenuWidget& loaded = HudOf(*fresh);
    EXPECT_EQ(loaded.GetHudMode(), 0);
    EXPECT_FALSE(loaded.IsSwitching());
    EXPECT_EQ(loaded.GetPauseCount(), 0);
    EXPECT_FALSE(fresh->GetInventory()->IsActive());
    loaded.Tick();
    EXPECT_TRUE(fresh->GetInventory()->IsActive());
    // The old screen's inventory is not the one called.
    EXPECT_FALSE(location->GetInventory()->IsActive());
}
} // namespace
