// The sample take-and-use location, headless, as the game runs it: the application starts on the
// generated sample data (packs, "Init", "PointsMap"), loads the common resources and the
// location's group through the resource manager, and a location screen made from the two sample
// scenes gets its clicks through the widget manager: an item is gathered into the inventory with
// the pick-up effect (a visible one, read from the pack) and points, used on the door with combo
// scoring, refused by the drawer, returned by a right click, and the sub-scenes show their start
// hints on the first entry.
#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/resources/DataPacks.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/core/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// A location of two sub-scenes built the way a location's scene loader builds one.
class SampleLocation : public TakeUseGamesBase
{
public:
    explicit SampleLocation(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
    const char* GetClassName() const override { return "SampleLocation"; }
    void Reload() override {}
    void Exit() override {}
    bool PlaySoundNamed(const std::string& name, int pan, double volume, bool looped, float stopAfter,
                        bool fade) override
    {
        sounds.push_back({name, Plox::GetGameTimeSeconds()});
        return TakeUseGamesBase::PlaySoundNamed(name, pan, volume, looped, stopAfter, fade);
    }

    // Both scenes with their standard clips and objects; the main view ends up active.
    bool SetUpScenes()
    {
        SetSubGames(&main, &closeUp, nullptr, nullptr, nullptr);
        if (!LoadSubGame(closeUp,
                         std::string(DataPacks::kGameFolder) + "scenes\\SampleLocationCloseUp.xml") ||
            !AddItemToScreen(CreateItem("Rope", "Rope", "RopeDesc"), true))
            return false;
        SetObjectsDisabled(true);
        if (!LoadSubGame(main, std::string(DataPacks::kGameFolder) + "scenes\\SampleLocation.xml"))
            return false;
        door = CreateActiveObject("_root", "Door", "DoorDesc");
        drawer = CreateActiveObject("_root", "Drawer", "DrawerDesc");
        key = CreateItem("Key", "Key", "KeyDesc");
        coin = CreateItem("Coin", "Coin", "CoinDesc");
        if (!door || !drawer || !AddItemToScreen(key, true) || !AddItemToScreen(coin, true))
            return false;
        // The door takes every item and leaves it on the cursor for its animation; the drawer
        // takes none.
        door->mUseTest = [this](ActiveObject&, boost::shared_ptr<Item>&)
        {
            ++doorUses;
            return eUseSuccess;
        };
        drawer->mUseTest = [](ActiveObject&, boost::shared_ptr<Item>&) { return eUseIgnored; };
        for (const boost::shared_ptr<Item>& item : {key, coin})
            item->SetUseAnimation(
                [this](boost::shared_ptr<Plox::TTransformTree> tree, TCommandManager& commands)
                {
                    ++animations;
                    ItemsUseAnimations::mHammerAnim(tree, commands);
                });
        GamesBase::SetSceneReady(true);
        // The screen fades in over its scene, as after a location's scene loader.
        FadeIn();
        return true;
    }

    struct Sound
    {
        std::string name;
        float at;
    };
    sSubGame main;
    sSubGame closeUp;
    boost::shared_ptr<ActiveObject> door;
    boost::shared_ptr<ActiveObject> drawer;
    boost::shared_ptr<Item> key;
    boost::shared_ptr<Item> coin;
    std::vector<Sound> sounds;
    int doorUses = 0;
    int animations = 0;

private:
    bool LoadSubGame(sSubGame& game, const std::string& file)
    {
        game.Reset();
        SetActiveSubGame(&game);
        Scene& scene = *game.mScene;
        scene.mpGameBase = this;
        if (!scene.LoadScene(file))
            return false;
        scene.CallOnClip("_root.Inventory", mInventory, "Inventory", true);
        scene.CallOnClip("_root.Items", game.mObjects, "Items", false);
        if (mHud)
            scene.CallOnClip("_root.Menu", mHud, "Menu", false);
        // Reading the start-hint settings waited for the loaded scene.
        ReadSubGameHintSettings(&game);
        return true;
    }
};

class SampleLocationTest : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        GameAppTest::SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources({"SampleLocation"});
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());

        OverlayScreenFactory::Install();
        SetMenuSpawner(spawner);
        SetCurrentProfile(profile);
        location.reset(new SampleLocation(*app));
        location->mSelf = location;
        app->PushScreen(location);
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        const bool made = location->SetUpScenes();
        std::string lines;
        for (const std::string& line : log)
            lines += line + "\n";
        ASSERT_TRUE(made) << lines;
        manager = app->GetWidgetManager();
        Updates(50);
    }

    void TearDown() override
    {
        if (location && app)
            app->RemoveScreen(location.get());
        location.reset();
        SetLogSink({});
        GameAppTest::SampleDataApp::TearDown();
    }

    // The mouse arrives at (x, y) in two steps; a held item follows it as the game does, to the
    // position the screen read on its last update (one pixel short of the last step).
    void MoveTo(int x, int y)
    {
        manager->DispatchMouseMotion(x, y + 1);
        Updates(1);
        manager->DispatchMouseMotion(x, y);
    }

    void Click(int x, int y, int clicks = 1)
    {
        MoveTo(x, y);
        manager->DispatchMouseDown(x, y, clicks);
        manager->DispatchMouseUp(x, y, clicks);
    }

    // Clicks the item where it lies in the inventory once its flight has ended.
    void TakeFromInventory(const boost::shared_ptr<Item>& item)
    {
        Updates(300);
        ASSERT_EQ(item->GetContainer(), location->GetInventory());
        ASSERT_TRUE(location->GetInventory()->GetFloating().empty());
        const Plox::PloxVector2 at = item->mpTransform->GetAbsolutePosition();
        Click(int(at.x), int(at.y));
        ASSERT_EQ(location->GetHeldItem(), item);
    }

    int HudPoints() const { return spawner->last ? spawner->last->points : 0; }

    const PFX::pfxParticleSystem* PickUpEffect() const
    {
        const PFX::pfxParticleManager& particles = location->GetParticles();
        for (int i = 0; i < particles.GetCount(); ++i)
            if (particles.GetSystem(i) &&
                particles.GetSystem(i)->GetResourceName() == "PARTICLE_COMMON_ITEM_PICK_UP")
                return particles.GetSystem(i).get();
        return nullptr;
    }
    bool PickUpEffectShown() const { return PickUpEffect() != nullptr; }

    boost::shared_ptr<ScreenTest::RecordingSpawner> spawner{new ScreenTest::RecordingSpawner};
    boost::shared_ptr<PlayerProfile> profile{new PlayerProfile};
    boost::shared_ptr<SampleLocation> location;
    Plox::WidgetManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(SampleLocationTest, TheClickRoadOnTheSampleLocation)
{
    SampleLocation& screen = *location;
    ASSERT_EQ(app->GetGlobalIntVar("COMBO_DIVIDER"), 3) << "the points constants come from PointsMap";
    std::vector<int> gained;
    auto score = [&](auto action)
    {
        const int before = HudPoints();
        action();
        gained.push_back(HudPoints() - before);
    };

    // Clicking the key gathers it: the pick-up effect, its gather sound, the flight into the
    // inventory and +50 points in the HUD and the profile.
    score([&] { Click(120, 200); });
    EXPECT_TRUE(PickUpEffectShown());
    // The effect is visible: its description and its texture were read from the data pack.
    if (const PFX::pfxParticleSystem* effect = PickUpEffect())
    {
        EXPECT_GT(effect->GetInfo().mEmission, 0.0f);
        EXPECT_NE(effect->GetTexture(), nullptr);
    }
    EXPECT_FALSE(screen.GetHeldItem());
    EXPECT_EQ(screen.key->GetContainer(), screen.GetInventory());
    ASSERT_FALSE(screen.sounds.empty());
    EXPECT_EQ(screen.sounds.back().name, "SND_COMMON_ITEM_COLLECT");
    EXPECT_EQ(HudPoints(), 50);
    EXPECT_EQ(profile->GetPoints(), 50);

    // Taken back out and clicked onto the door, whose use test answers success: the use
    // animation runs and the combo scores again.
    TakeFromInventory(screen.key);
    MoveTo(400, 300);
    score([&] { Click(400, 300); });
    EXPECT_EQ(screen.doorUses, 1);
    EXPECT_EQ(screen.animations, 1);

    // The drawer ignores the key: the scene's "DefaultCantUse" text, the key stays held.
    Click(200, 450);
    EXPECT_EQ(screen.GetHeldItem(), screen.key);
    ASSERT_TRUE(screen.GetMessageHint());
    EXPECT_EQ(screen.GetMessageHint()->GetText(), L"That does not work here.");

    // A right click returns it to the inventory.
    Click(200, 450, -1);
    EXPECT_FALSE(screen.GetHeldItem());
    EXPECT_EQ(screen.key->GetContainer(), screen.GetInventory());

    // The coin: gathered, then used on the door; the combo's bonus arrives on the fourth action.
    score([&] { Click(520, 240); });
    TakeFromInventory(screen.coin);
    MoveTo(400, 300);
    score([&] { Click(400, 300); });
    EXPECT_EQ(gained, (std::vector<int>{50, 50, 50, 60}));
    EXPECT_EQ(profile->GetPoints(), 210);
    EXPECT_EQ(screen.animations, 2);
}

TEST_F(SampleLocationTest, StartHintsOnTheFirstEntryAndTheWalkSoundLater)
{
    SampleLocation& screen = *location;
    const float start = Plox::GetGameTimeSeconds();
    screen.EnterSubGame(&screen.main);
    EXPECT_TRUE(screen.main.mbStartHintShown);
    ASSERT_TRUE(screen.GetMessageBoxHint());
    EXPECT_EQ(screen.GetMessageBoxHint()->GetText(), L"Find a way through the door.");
    EXPECT_TRUE(screen.sounds.empty()) << "the start hint's sound waits 0.1 s";
    Updates(9);
    EXPECT_TRUE(screen.sounds.empty());
    Updates(2);
    ASSERT_EQ(screen.sounds.size(), 1u);
    EXPECT_EQ(screen.sounds[0].name, "SND_SAMPLE_START");
    EXPECT_NEAR(screen.sounds[0].at - start, 0.1f, 0.015f);

    // The close-up's first entry shows its own hint (it has no sound); going back walks.
    screen.EnterSubGame(&screen.closeUp);
    EXPECT_EQ(screen.GetMessageBoxHint()->GetText(), L"A closer look.");
    EXPECT_EQ(screen.sounds.size(), 1u);
    screen.EnterSubGame(&screen.main);
    ASSERT_EQ(screen.sounds.size(), 2u);
    EXPECT_EQ(screen.sounds[1].name, "SND_COMMON_NEXT_LOCATION");
    screen.EnterSubGame(&screen.closeUp);
    ASSERT_EQ(screen.sounds.size(), 3u);
    EXPECT_EQ(screen.sounds[2].name, "SND_COMMON_NEXT_LOCATION");
}

} // namespace
