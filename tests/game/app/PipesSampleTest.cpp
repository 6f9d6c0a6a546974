// The rotating-pipes game on the sample data, headless, as the camp opens it: the screen factory
// builds it for the casket's scene with the short two-level run, the group "RotateGame" comes in
// through the group loader before the set-up, the board shows the group's pictures, and level 1
// played by clicking the pipes of its path through the widget manager hands the finish back.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidgetSpawner.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class Casket : public TakeUseGamesBase
{
public:
    explicit Casket(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
    const char* GetClassName() const override { return "Casket"; }
    void Reload() override {}
    void Exit() override {}
};

class PipesSampleTest : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        GameAppTest::SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        app->StartUp();
        ASSERT_FALSE(app->IsShutdown());
        app->LoadCommonResources();
        app->HandCommonAssetsToCore();
        app->RemoveScreen(app->GetTopScreen());
        OverlayScreenFactory::Install();
        TMenuWidgetSpawner::Install(&app->GetMenuHost());
        RegisterRotateGame();
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        MarkGameCompleted(TRotateGame::kClassName);
        location.reset(new Casket(*app));
        app->PushScreen(location);
        Updates(10);
    }
    void TearDown() override
    {
        Plox::WaitForGroupLoader();
        if (app)
            while (app->GetTopScreen() != nullptr)
                app->RemoveScreen(app->GetTopScreen());
        location.reset();
        SetCurrentProfile({});
        GameAppTest::SampleDataApp::TearDown();
    }
    void ClickButton(const Plox::ButtonWidget& button)
    {
        const int x = int(button.mX) + button.mWidth / 2;
        const int y = int(button.mY) + button.mHeight / 2;
        Plox::WidgetManager* manager = app->GetWidgetManager();
        manager->DispatchMouseMotion(x, y);
        manager->DispatchMouseDown(x, y, 1);
        manager->DispatchMouseUp(x, y, 1);
    }

    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<Casket> location;
};

TEST_F(PipesSampleTest, TheCasketsGameIsWonByTurningThePipesOfItsPath)
{
    std::vector<bool> finishes;
    MinigameRequest request;
    request.instance = "properties/SceneA_Rotate.xml";
    request.levels = 2;
    request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
    const auto game =
        boost::dynamic_pointer_cast<TRotateGame>(ConstructMinigame("TRotateGame", location->GetHost(), request));
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(120);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetGame().GetGrid().GetColumns(), 4) << "level 1 of the casket's scene";
    ASSERT_EQ(game->GetPipeClips().size(), 12u);
    const auto picture =
        boost::dynamic_pointer_cast<Plox::TImageExRenderable>(game->GetPipeClips().front()->GetContent());
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->GetImage(), nullptr) << "the pipe's picture comes from the group";

    const int columns = game->GetGame().GetGrid().GetColumns();
    for (const PipeCell& cell : game->GetGame().GetLevelDescription().HintPath())
    {
        const std::size_t index = std::size_t(cell.row * columns + cell.column);
        for (int turn = 0; turn < 4 && !game->GetGame().IsLevelDone() && !game->IsOiled(index); ++turn)
        {
            ClickButton(*game->GetPipeButtons().at(index));
            Updates(30);
        }
    }
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
}
} // namespace
