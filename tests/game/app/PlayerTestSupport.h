#pragma once

#include "framework/base/ImageLib.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/widgets/Widget.h"
#include "game/app/GameStart.h"
#include "game/screens/TMenuScreen.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>

namespace GameAppTest
{

// The classes of the application's screens, bottom first, for failure messages.
inline std::string ScreenStackNames(const GameApp& app)
{
    std::string names;
    for (const auto& screen : app.GetScreens())
    {
        const Plox::Widget& widget = *screen;
        names += std::string(typeid(widget).name()) + " ";
    }
    return names;
}

// A player at the real application on the sample data: an empty user folder, the splash, the
// title and the main menu, then the mouse and the keyboard through the window's own event queue
// (the events take the path a real pointer's and keyboard's events take: window, translation,
// message handling, widget manager).
class PlayerFixture : public SampleDataApp
{
protected:
    void TearDown() override
    {
        Plox::WaitForGroupLoader();
        SampleDataApp::TearDown();
        // The players made here leave with the test: later tests of the program expect a first
        // start.
        ClearUserFolder();
    }

    // Empties the user data folder but for the log.
    void ClearUserFolder()
    {
        if (msUserFolder.empty())
            return;
        for (const auto& entry : std::filesystem::directory_iterator(msUserFolder))
            if (entry.path().extension() != ".txt")
                std::filesystem::remove_all(entry.path());
    }

    // 10 ms updates for `seconds` of game time; the loading thread and the group loader are
    // given the time they need, as a real machine's would give it.
    void Play(float seconds)
    {
        PlayUntil([] { return false; }, seconds);
    }

    // Plays until `done` holds (checked after each update); false when `seconds` ran out first.
    bool PlayUntil(const std::function<bool()>& done, float seconds)
    {
        const int updates = int(seconds * 100.0f);
        for (int i = 0; i < updates && !app->IsShutdown(); ++i)
        {
            PlayOneUpdate();
            if (done())
                return true;
        }
        return false;
    }

    // One 10 ms update of the loop the player's time runs on, after waiting for what the program
    // waits for (and nothing else); then AfterUpdate.
    void PlayOneUpdate()
    {
        WaitForWhatTheProgramWaitsFor(*app);
        app->clock.Advance(10);
        app->inLoop = true;
        app->UpdateOnce();
        app->inLoop = false;
        AfterUpdate();
    }
    // What a fixture does after each update of the player's loop (nothing here).
    virtual void AfterUpdate() {}

    TMenuScreen* Menu() const { return dynamic_cast<TMenuScreen*>(app->GetTopScreen()); }

    // Starts the program as its main does and plays until the main menu has set itself up.
    void StartToMenu()
    {
        ASSERT_TRUE(StartGame(*app, app->GetCommandLineTail())) << "the start-up failed";
        // The user data folder starts empty, as on a first start (earlier tests of the program
        // share it).
        msUserFolder = GetUserDataDir();
        ClearUserFolder();
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 120.0f))
            << "the main menu did not come";
    }

    // A first start: the name entry opens by itself; the name is typed and Enter pressed.
    void CreateFirstPlayer(const std::string& name)
    {
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsNameEntryOpen(); }, 5.0f))
            << "the name entry did not open";
        Type(name);
        PressKey(13);
        Play(0.2f);
        ASSERT_FALSE(Menu()->IsNameEntryOpen());
        Play(2.0f);
    }

    // --- the window's events ---
    void Post(const Platform::WindowEvent& event)
    {
        ASSERT_NE(app->GetMainWindow(), nullptr);
        ASSERT_TRUE(app->GetMainWindow()->PostEvent(event));
    }
    // Pointer moves and clicks in window (client) pixels.
    void MoveInWindow(int x, int y)
    {
        Platform::WindowEvent move;
        move.kind = Platform::WindowEventKind::MouseMove;
        move.x = x;
        move.y = y;
        Post(move);
        Play(0.03f);
    }
    void ClickInWindow(int x, int y)
    {
        MoveInWindow(x, y);
        Platform::WindowEvent press;
        press.kind = Platform::WindowEventKind::MouseDown;
        press.button = Platform::kMouseButtonLeft;
        press.clicks = 1;
        press.x = x;
        press.y = y;
        Post(press);
        Play(0.03f);
        press.kind = Platform::WindowEventKind::MouseUp;
        press.buttons = 0;
        Post(press);
        Play(0.03f);
    }
    // Where a point of the 1024 x 768 picture is drawn in the window: the display scales the
    // picture into its presentation rectangle.
    Platform::Point DrawnAt(float gameX, float gameY) const
    {
        const Plox::DDInterface* display = app->GetDDInterface();
        const auto& shown = display->mOutputRect;
        return Platform::Point{int(shown.mX + gameX * float(shown.mWidth) / float(display->miWidth)),
                               int(shown.mY + gameY * float(shown.mHeight) / float(display->miHeight))};
    }
    // What a player does before each click of the game's picture (a fixture that plays on may look
    // at the screen first).
    virtual void BeforeClick() {}
    // A click where the picture shows a point of the game.
    void ClickGameAt(float gameX, float gameY)
    {
        BeforeClick();
        const Platform::Point at = DrawnAt(gameX, gameY);
        ClickInWindow(at.x, at.y);
    }
    // A click on the drawn middle of a clip of a scene.
    void ClickClip(Scene* scene, const std::string& path)
    {
        ASSERT_NE(scene, nullptr);
        const auto clip = scene->GetClipAs(path);
        ASSERT_TRUE(clip) << path;
        const Plox::PloxVector2 at = clip->GetTransform()->GetAbsolutePosition();
        ClickGameAt(at.x, at.y);
    }
    // The pointer comes to rest over a point of the game's picture.
    void HoverGameAt(float gameX, float gameY)
    {
        const Platform::Point at = DrawnAt(gameX, gameY);
        MoveInWindow(at.x, at.y);
    }
    // The middle of a widget in the game's picture.
    static Plox::PloxVector2 MiddleOf(const Plox::Widget& widget)
    {
        const Plox::TPoint<int> at = widget.GetScreenPos();
        return Plox::PloxVector2(float(at.mX) + float(widget.mWidth / 2), float(at.mY) + float(widget.mHeight / 2));
    }
    // A click on the middle of a widget where the picture shows it.
    void ClickWidget(const Plox::Widget& widget)
    {
        const Plox::PloxVector2 at = MiddleOf(widget);
        ClickGameAt(at.x, at.y);
    }
    void ClickMenuButton(const char* path)
    {
        ASSERT_NE(Menu(), nullptr);
        ClickClip(Menu()->GetMenuScene().get(), path);
    }
    void PressKey(int virtualKey)
    {
        Platform::WindowEvent key;
        key.kind = Platform::WindowEventKind::KeyDown;
        key.virtualKey = virtualKey;
        Post(key);
        key.kind = Platform::WindowEventKind::KeyUp;
        Post(key);
        Play(0.03f);
    }
    void Type(const std::string& text)
    {
        for (const char ch : text)
        {
            Platform::WindowEvent key;
            key.kind = Platform::WindowEventKind::KeyDown;
            key.virtualKey = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
            Post(key);
            Platform::WindowEvent typed;
            typed.kind = Platform::WindowEventKind::Text;
            typed.text = std::string(1, ch);
            Post(typed);
            key.kind = Platform::WindowEventKind::KeyUp;
            Post(key);
            Play(0.03f);
        }
    }

    // --- what the player sees ---
    // The next frame as the player sees it, read back through a screenshot (the file goes).
    ImageLib::ImagePtr DrawnFrame()
    {
        app->DrawFrame();
        const std::string shot = app->TakeScreenshot();
        if (shot.empty())
            return nullptr;
        ImageLib::ImagePtr frame = ImageLib::ReadPNGImage(shot);
        std::filesystem::remove(shot);
        return frame;
    }
    static std::uint32_t PixelAt(const ImageLib::Image& frame, int x, int y)
    {
        return frame.GetBits()[std::size_t(y) * std::size_t(frame.GetWidth()) + std::size_t(x)];
    }
    // The share (0 to 1) of the pixels of a rectangle of the frame that have exactly the colour.
    static float ShareOfColour(const ImageLib::Image& frame, int left, int top, int width, int height,
                               std::uint32_t colour)
    {
        int same = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                same += PixelAt(frame, x, y) == colour ? 1 : 0;
        return width * height > 0 ? float(same) / float(width * height) : 0.0f;
    }

private:
    std::string msUserFolder;
};

// The player on a headless desktop of Width x Height (the desktop the window system reports where
// there is no display), which full screen covers.
template <int Width, int Height> class PlayerOnDesktop : public PlayerFixture
{
protected:
    void SetUp() override
    {
        Platform::SetHeadlessDesktopSize(Width, Height);
        PlayerFixture::SetUp();
    }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        Platform::SetHeadlessDesktopSize(0, 0);
    }
};

} // namespace GameAppTest
