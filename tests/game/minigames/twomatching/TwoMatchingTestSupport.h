#pragma once

#include "tests/game/minigames/common/MinigameTestSupport.h"
#include "tests/game/minigames/twomatching/TwoMatchingStatsRecorder.h"
#include "tests/game/screens/CutsceneTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/SceneServices.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Hint.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace TwoMatchingTest
{
// The element pictures of the tests: 100 x 40 each, found under their own names both by the scene
// reader and by the screen.
inline const char* const kPictures[] = {"FISH_A", "FISH_B", "FISH_C", "FISH_D", "FISH_E", "FISH_F"};
constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 40;
// Element i of a level lies at (300, 100 + 60 i) on the board, which lies at (0, 0).
constexpr float kElementX = 300.0f;
inline float ElementY(int i)
{
    return 100.0f + 60.0f * float(i);
}

// A level scene of the levels given by their elements' pictures, top down.
inline std::string LevelScene(std::initializer_list<std::initializer_list<const char*>> levels)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Levels\"><root><clip name=\"Board\">";
    // Names are unique among siblings: the scene reader keeps only the first clip of a name.
    int number = 0;
    for (const auto& level : levels)
    {
        xml += "<clip name=\"Level" + std::to_string(++number) + "\" transx=\"" +
               std::to_string(int(kElementX)) + "\">";
        int i = 0;
        for (const char* picture : level)
        {
            xml += "<ImageEx name=\"e" + std::to_string(i) + "\" Path=\"" + std::string(picture) +
                   "\" transy=\"" + std::to_string(int(ElementY(i))) + "\"/>";
            ++i;
        }
        xml += "</clip>";
    }
    return xml + "</clip></root></scene>\n";
}

// The screen on its own small scene, launched by the stand-in location of the minigame fixture.
class TwoMatchingFixture : public MinigameTest::MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        Write("properties/SceneTwoMatchingMinigame.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneTwoMatchingMinigame\"><root>"
              "<clip name=\"Board\"/><clip name=\"Slot1\" transx=\"800\" transy=\"100\"/>"
              "<clip name=\"Slot2\" transx=\"800\" transy=\"200\"/><clip name=\"Slot3\" transx=\"800\" "
              "transy=\"300\"/><clip name=\"Picked\"/><clip name=\"Menu\"/></root></scene>\n");
        for (const char* id : kPictures)
            AddPicture(id, kPictureWidth, kPictureHeight);
        for (const char* id :
             {"IMAGE_MINIGAME_TWOMATCHING_SUPPORT", "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT",
              "IMAGE_MINIGAME_TWOMATCHING_GLOW1", "IMAGE_MINIGAME_TWOMATCHING_GLOW2"})
            AddPicture(id, 110, 50);
        SetSceneServices(&services);
        // Messages keep their texts only with a font to measure them.
        SetHintFont(&services.font);
        for (const char* sound :
             {"SND_COMMON_ROCK_OK", "SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH",
              "SOUND_MINIGAME_TWOMATCHING_BAD_MATCH", "SOUND_MINIGAME_TWOMATCHING_END_LEVEL",
              "SOUND_MINIGAME_TWOMATCHING_DUST", "SND_COMMON_MG_FINISH", "SND_COMMON_MG_START"})
            stack.soundIds[sound] = 100 + int(stack.soundIds.size());
        stack.intVars[TwoMatchingMinigame::kPointsVariable] = 7;
        // The tutorial's texts: a numbered sentence each.
        int step = 0;
        for (const char* id : {"TWOMATCHING_TUTORIAL_1", "TWOMATCHING_TUTORIAL_2", "TWOMATCHING_TUTORIAL_3",
                               "TWOMATCHING_TUTORIAL_4"})
            stack.texts[id] = L"Lesson " + std::to_wstring(++step) + L" of the fish.";
        // The tutorial was seen, unless a test starts a fresh profile.
        MarkGameCompleted(TwoMatchingMinigame::kClassName);
    }
    void TearDown() override
    {
        MinigameFixture::TearDown();
        SetHintFont(nullptr);
        SetSceneServices(nullptr);
        moves.reset();
    }
    // Records every statistics event of the profile from now on.
    StatsRecorder& ListenToEverything()
    {
        moves.reset(new StatsRecorder);
        profile->GetStats()->SetMainListener(moves.get());
        return *moves;
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteLevels(const std::string& instance,
                     std::initializer_list<std::initializer_list<const char*>> levels)
    {
        Write("properties/MinigameInstances/TwoMatchingLevels/" + instance + ".xml", LevelScene(levels));
    }
    void AddPicture(const char* id, int width, int height)
    {
        Plox::MemoryImage& image = services.AddPicture(id, width, height, 0xFF406080u);
        image.mName = id;
        stack.images[id] = &image;
    }

    // A new copy of the instance, launched by the location and shown; the on-win values are kept.
    boost::shared_ptr<TwoMatchingMinigame> Launch(const std::string& instance)
    {
        boost::shared_ptr<TwoMatchingMinigame> game(new TwoMatchingMinigame(&stack, instance));
        game->SetSceneImage(&fadeImage);
        game->SetOnWin([this](int value) { onWin.push_back(value); });
        LaunchMinigame(*location, game);
        Updates(120);
        return game;
    }
    // The left button going down and up in the middle of the widget, through the widget manager.
    void ClickWidget(const Plox::Widget& widget)
    {
        ClickAt(int(widget.mX) + widget.mWidth / 2, int(widget.mY) + widget.mHeight / 2);
    }
    void ClickAt(int x, int y)
    {
        stack.manager.DispatchMouseMotion(x, y);
        stack.manager.DispatchMouseDown(x, y, 1);
        stack.manager.DispatchMouseUp(x, y, 1);
    }
    static const TwoMatchingGame::Elem& Element(const TwoMatchingMinigame& game, int i)
    {
        return game.GetBoard()->GetShownLevel()->elems.at(std::size_t(i));
    }
    void ClickElement(const TwoMatchingMinigame& game, int i) { ClickWidget(*Element(game, i).button); }
    int Played(const std::string& sound) const
    {
        int count = 0;
        for (const auto& played : stack.played)
            count += played.id == stack.soundIds.at(sound) ? 1 : 0;
        return count;
    }
    // The pictures shown in a slot clip.
    int SlotCopies(const TwoMatchingMinigame& game, int slot) const
    {
        const auto clip = game.GetOwnScene()->GetClipAs("_root.Slot" + std::to_string(slot));
        return clip ? clip->GetChildCount() : -1;
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CutsceneTest::TestSceneServices services;
    std::vector<int> onWin;
    std::unique_ptr<StatsRecorder> moves;
};
} // namespace TwoMatchingTest
