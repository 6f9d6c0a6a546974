#pragma once

#include "framework/resources/ResourceGroupLoader.h"
#include "game/core/GamesBase.h"
#include "game/minigames/common/MinigameEnding.h"
#include "game/minigames/stones/StoneBoard.h"
#include "game/minigames/stones/StoneBoardEffects.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <string>
#include <vector>

class Clip;
class Scene;

namespace Plox
{
class ButtonWidget;
class Image;
class TTransformTree;
} // namespace Plox

namespace PFX
{
class pfxParticleSystem;
} // namespace PFX

// The stone board of location D's monument: four, then five, then six stone wheels around a
// symbol; a click turns a stone a step and its neighbour a step the other way, and a board is
// solved when every stone shows the symbol's position, within 300 seconds (else it starts again
// with a new symbol). After the six-stone board the screen hands over to location E. The rules
// are StoneBoard's; this screen draws the monument, the symbol and the stones (each stone's
// pictures are cel images of two rows: a half step and a whole one), gives each stone a button,
// and keeps the flies and the bat going.
//
// No location opens it: it is reached through the screen factory. Its pictures are found by name
// ("IMAGE_WHEELS_MONUMENT_1", "IMAGE_WHEELS_STONE_4_1_1", ...), not through the resource id
// table; a picture the data lacks is logged and left out.
class TWheelsBoard : public GamesBase, private StoneBoardEffects
{
public:
    static constexpr const char* kClassName = "TWheelsBoard";
    // Location D's wheels group, which carries the board's pictures too.
    static constexpr const char* kGroup = "WheelsMinigame2D";
    static constexpr const char* kStringTable = "properties\\localized\\D.xml";
    static constexpr const char* kSceneFile = "properties\\SceneWheels.xml";
    static constexpr const char* kNextLocation = "TLocationE";
    static constexpr int kImagesPerStone = 4;
    static constexpr float kBoardX = 512.0f;
    static constexpr float kBoardY = 384.0f;
    static constexpr float kSymbolY = -106.0f;
    static constexpr float kHandOverDelay = 5.0f;

    explicit TWheelsBoard(ScreenHost* host);
    ~TWheelsBoard() override;

    const char* GetClassName() const override { return kClassName; }
    // The HUD's layout, the flies, the first board behind a fade, the bat's first flight, and the
    // group queued for loading.
    void AddedToManager(Plox::WidgetManager* manager) override;
    // The base's leave, and the stone buttons off the manager: they must not outlive the board
    // there (a click would reach a screen that is gone).
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // A new time limit, the stones disabled, and the board built again behind a fade.
    void Reload() override;
    // Fade, then off the stack; once per showing, and not after the win's hand-over began.
    void Exit() override;
    // The rules' update: the time limit and the win.
    void Tick() override;
    void Paint(Plox::Graphics* g) override;
    // Keys are ignored.
    void OnKeyPressed(int /*virtualKey*/) override {}
    // A stone's button (ids 0 to n - 1): mouse button 0 turns it forward, any other back. Other
    // ids go to the base.
    void OnButtonPress(int id, int clicks) override;
    // The player's restart: only while the board is ready.
    void RestartBoardWhenReady() { mBoard.RestartBoard(); }

    // Builds the scene and the stones of the current board and starts it.
    void StartBoard();

    const StoneBoard& GetBoard() const { return mBoard; }
    StoneBoard& GetBoard() { return mBoard; }
    const boost::shared_ptr<Scene>& GetOwnScene() const { return mOwnScene; }
    const std::vector<boost::shared_ptr<Plox::ButtonWidget>>& GetStoneButtons() const { return mStoneButtons; }
    // The picture a stone shows now and its row (0 a half step, 1 a whole one).
    Plox::Image* GetShownPicture(int stone) const;
    int GetShownRow(int stone) const;
    const Plox::ResourceGroupRef& GetGroup() const { return mGroup; }
    // The picture names the board asks for (for the tests and the sample data).
    static std::string MonumentName(int stones);
    static std::string SymbolName(int targetSymbol);
    static std::string StonePictureName(int stones, int stone, int picture);
    static std::string StoneHighlightName(int stones, int stone);

private:
    // --- StoneBoardEffects ---
    void ShowStone(int stone, int frame, bool halfStep) override;
    void SetStonesEnabled(bool enabled) override;
    // The rules' restart (a time-out, the next board): the fade, then StartBoard.
    void RestartBoard() override;
    void BoardWon(int targetSymbol) override;
    // The sparkles, the fade and the hand-over to the next location 5 s later: the screen's finish
    // and its leave, so nothing once the player has left.
    void AllBoardsWon() override;

    void SetUpScene();
    void DetachStoneButtons();
    void BuildStones(const boost::shared_ptr<Clip>& board);
    void SpawnFlies();
    void FlyBat();
    void HandOver();
    Plox::Image* Picture(const std::string& name) const;

    Plox::ResourceGroupRef mGroup;
    StoneBoard mBoard;
    boost::shared_ptr<Scene> mOwnScene;
    boost::shared_ptr<Clip> mBoardClip;
    boost::shared_ptr<Clip> mSymbolClip;
    std::vector<boost::shared_ptr<Clip>> mStoneClips;
    std::vector<std::vector<Plox::Image*>> mStonePictures;
    std::vector<boost::shared_ptr<Plox::ButtonWidget>> mStoneButtons;
    boost::shared_ptr<PFX::pfxParticleSystem> mFlies;
    boost::shared_ptr<Plox::TTransformTree> mBat;
    std::array<int, StoneBoard::kMaxStones> mShownRow{};
    std::array<int, StoneBoard::kMaxStones> mShownFrame{};
    MinigameEnding mEnding;
};

// Puts TWheelsBoard into the screen factory under its class name (no location opens it).
bool RegisterWheelsBoard();
