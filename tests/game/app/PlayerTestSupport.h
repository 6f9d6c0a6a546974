#pragma once

#include "framework/base/ImageLib.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameStart.h"
#include "game/screens/TMenuScreen.h"
#include "platform/Surface.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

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
        ++mUpdatesPlayed;
        AfterUpdate();
    }
    // How many updates this test has played.
    int UpdatesPlayed() const { return mUpdatesPlayed; }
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
    // A click on a widget where the picture shows it: the middle of its picture (WhereToClick).
    void ClickWidget(const Plox::Widget& widget, const std::string& name = {})
    {
        ClickTarget target;
        target.name = name;
        const Plox::PloxVector2 at = WhereToClick(widget, target);
        ClickGameAt(at.x, at.y);
    }

    // --- clicks where things are drawn ---
    // While on, a player clicks a thing where its picture is drawn, and a thing a player could not
    // click so fails the test; while off, the middle of its click area is clicked.
    bool checksDrawnClicks = false;

    // The click area of a widget on the screen.
    static Plox::TRect<int> ClickAreaOf(const Plox::Widget& widget)
    {
        const Plox::TPoint<int> at = widget.GetScreenPos();
        return Plox::TRect<int>(at.mX, at.mY, widget.mWidth, widget.mHeight);
    }

    // What the click check knows of a thing besides the widget it takes clicks through.
    struct ClickTarget
    {
        // For failures; the widget's class when empty.
        std::string name;
        // The files of the thing's own pictures (none known: the picture over its click area).
        std::vector<std::string> ownPictures;
        // Pictures passed over: what the pointer carries.
        std::vector<std::string> ignoredPictures;
        // Whether a click at the point, which the hit test gives to `under`, reaches the thing;
        // unset: `under` is the thing's widget or lies in it.
        std::function<bool(const Plox::Widget* under, const Plox::PloxVector2& at)> reaches;
        // A click meant to be refused (a thing that takes no click now): it goes where the thing
        // is drawn, wherever it lands.
        bool refused = false;
    };

    // Where a player clicks the thing that takes clicks through `widget`: the middle of its picture
    // in the frame presented now (a whole paint, its pictures and texts logged:
    // ScreenLayout::FindThingPicture finds the thing's among them). As a player's pointer comes to
    // the picture before it clicks, the pointer rests on the picture's middle first (a thing that
    // shows itself under the pointer, as an arrow at a block's end, then shows), and the frame is
    // looked at again; and as a player waits for a thing still busy (a wheel turning, a piece
    // falling onto its cell), the look is taken again for up to five seconds. The thing then fails
    // the test, named, when nothing is
    // drawn for it (a thing with pictures of its own: none of them), when its own picture is drawn
    // away from its click area, when its picture shows one flat colour there (nothing a player
    // sees), when a click on the picture's middle does not reach it (it lands on another widget),
    // or when a part of the picture takes no click: the middle of each quarter of it that shows,
    // and of each mark laid on it (a way out's pointer: ScreenLayout::MarksOn), must reach it. A
    // mark is clicked at the middle of one of its quarters, each in turn; a fault's thing is
    // clicked at the middle of its click area, so the story goes on and shows every such thing in
    // one run.
    Plox::PloxVector2 WhereToClick(const Plox::Widget& widget, const ClickTarget& target)
    {
        if (!checksDrawnClicks)
            return MiddleOf(widget);
        const ScreenLayout::ThingPicture approached =
            ScreenLayout::FindThingPicture(ScreenLayout::DrawnPicturesAndTexts(*app), ClickAreaOf(widget),
                                           target.ownPictures, target.ignoredPictures);
        const Plox::PloxVector2 near = approached.found ? MiddleOf(approached.shown) : MiddleOf(widget);
        HoverGameAt(near.x, near.y);
        constexpr int kLooks = 50;
        constexpr float kWait = 0.1f;
        std::string fault;
        int closed = 0;
        for (int look = 0; look < kLooks; ++look)
        {
            if (look > 0)
                Play(kWait);
            Plox::PloxVector2 at;
            lastMark.clear();
            fault = LookAtThing(widget, target, at);
            if (fault.empty())
            {
                if (!lastMark.empty())
                    ++markClicks[lastMark];
                return at;
            }
            // A message or popup over the whole screen: a player puts it away first.
            constexpr int kMostClosed = 3;
            if (closed < kMostClosed && CloseWhatCovers(widget, target.name))
            {
                ++closed;
                HoverGameAt(near.x, near.y);
            }
        }
        ADD_FAILURE() << (target.name.empty() ? std::string(typeid(widget).name()) : target.name) << ": " << fault;
        if (const char* shots = std::getenv("DEBUG_CLICK_SHOTS"))
        {
            static int count = 0;
            app->DrawFrame();
            const std::string shot = app->TakeScreenshot();
            if (!shot.empty())
                std::filesystem::copy_file(shot, std::string(shots) + "/fault-" + std::to_string(++count) + ".png",
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return MiddleOf(widget);
    }
    static Plox::PloxVector2 MiddleOf(const Plox::TRect<float>& box)
    {
        return Plox::PloxVector2(box.mX + box.mWidth / 2.0f, box.mY + box.mHeight / 2.0f);
    }
    // Whether the widget is `target` or lies in it.
    static bool IsWithin(const Plox::Widget* widget, const Plox::Widget& target)
    {
        for (const Plox::WidgetContainer* at = widget; at != nullptr; at = at->GetParent())
            if (at == &target)
                return true;
        return false;
    }

    // Puts away what covers the whole screen over the widget (a message's or a popup's catcher),
    // as a player does before clicking what lies under it; false when nothing does so.
    virtual bool CloseWhatCovers(const Plox::Widget& /*widget*/, const std::string& /*name*/) { return false; }
    // Whether the widget takes a click now: shown or hit while hidden, enabled, and not shut out
    // by a container that lets only some of its children be hit (a tutorial pointing at one).
    static bool TakesClicks(const Plox::Widget& widget)
    {
        if (widget.mDisabled || !(widget.mVisible || widget.GetHitWhenHidden()))
            return false;
        const Plox::WidgetContainer* parent = widget.GetParent();
        return parent == nullptr || !parent->mExclusiveMouse || widget.GetHitWhileBlocked();
    }

    // A widget and where it takes clicks, for failure messages.
    virtual std::string DescribeWidget(const Plox::Widget* widget) const
    {
        if (widget == nullptr)
            return "nothing";
        const Plox::Widget& shown = *widget;
        return std::string(typeid(shown).name()) + " at " + Describe(ClickAreaOf(shown));
    }
    template <class Number> static std::string Describe(const Plox::TRect<Number>& rect)
    {
        return "(" + std::to_string(int(rect.mX)) + ", " + std::to_string(int(rect.mY)) + ") " +
               std::to_string(int(rect.mWidth)) + " x " + std::to_string(int(rect.mHeight));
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

    // --- what the player sees (the frame itself: SampleDataApp::DrawnFrame) ---
private:
    // One look at the thing in the frame presented now: "" and where to click it, or what keeps a
    // player from clicking it there.
    std::string LookAtThing(const Plox::Widget& widget, const ClickTarget& target, Plox::PloxVector2& at)
    {
        const Plox::TRect<int> area = ClickAreaOf(widget);
        const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
        const ScreenLayout::ThingPicture picture =
            ScreenLayout::FindThingPicture(drawn, area, target.ownPictures, target.ignoredPictures);
        if (!picture.found)
            return "nothing visible is drawn over its click area " + Describe(area) +
                   "; drawn over it: " + PicturesOver(drawn.pictures, area);
        const Plox::TRect<float>& shown = picture.shown;
        const Plox::TRect<float> both = shown.Intersection(
            Plox::TRect<float>(float(area.mX), float(area.mY), float(area.mWidth), float(area.mHeight)));
        if (both.mWidth <= 0 || both.mHeight <= 0)
            return "its picture " + picture.file + " is drawn at " + Describe(shown) +
                   ", its click area lies apart at " + Describe(area);
        if (!FrameShowsMoreThanOneColour(both))
            return "its picture " + picture.file + " at " + Describe(shown) + " shows one flat colour over its click area";
        at = MiddleOf(shown);
        const Plox::Widget* under = app->GetWidgetManager()->WidgetAtPoint(int(at.x), int(at.y), nullptr, nullptr);
        if (!target.refused && !Reaches(widget, target, under, at))
            return "a click on the middle of its picture " + picture.file + " at " + Describe(shown) + " lands on " +
                   DescribeWidget(under) + ", not on its click area " + Describe(area);
        if (target.refused || !picture.upright)
            return {};
        // The whole picture takes the click: each quarter of it that shows.
        for (const Plox::TPoint<float>& part : ScreenLayout::QuarterMiddles(shown))
        {
            if (ScreenLayout::CoveredLater(drawn, picture.index, part, target.ignoredPictures))
                continue;
            const Plox::PloxVector2 point(part.mX, part.mY);
            const Plox::Widget* there = app->GetWidgetManager()->WidgetAtPoint(int(point.x), int(point.y), nullptr, nullptr);
            if (!Reaches(widget, target, there, point))
                return "a click on its picture " + picture.file + " at " + Describe(shown) + " takes no click at " +
                       DescribeAt(point) + ": it lands on " + DescribeWidget(there) + ", not on its click area " +
                       Describe(area);
        }
        // The marks laid on it (a way out's pointer) take the click on their whole pictures too; a
        // player clicks each quarter of one in turn.
        for (const int mark : ScreenLayout::MarksOn(drawn, area, picture.index, target.ownPictures, target.ignoredPictures))
        {
            const Plox::DrawnPicture& laid = drawn.pictures[std::size_t(mark)];
            const Plox::TRect<float> markShown = laid.destination.Intersection(laid.clip);
            std::vector<Plox::PloxVector2> reaching;
            std::string nothing;
            bool another = false;
            for (const Plox::TPoint<float>& part : ScreenLayout::QuarterMiddles(markShown))
            {
                if (ScreenLayout::CoveredLater(drawn, mark, part, target.ignoredPictures))
                    continue;
                const Plox::PloxVector2 point(part.mX, part.mY);
                const Plox::Widget* there =
                    app->GetWidgetManager()->WidgetAtPoint(int(point.x), int(point.y), nullptr, nullptr);
                if (Reaches(widget, target, there, point))
                    reaching.push_back(point);
                else if (there == nullptr || there == app->GetTopScreen())
                    nothing += (nothing.empty() ? "" : ", ") + DescribeAt(point);
                else
                    another = true;
            }
            // A mark that another widget takes clicks for is that one's (an item lying on it).
            if (another || reaching.empty())
                continue;
            if (!nothing.empty())
                return "the mark " + laid.name + " laid on it at " + Describe(markShown) + " takes no click at " +
                       nothing + " (its click area " + Describe(area) + ")";
            lastMark = (target.name.empty() ? std::string(typeid(widget).name()) : target.name) + " " + laid.name;
            at = reaching[std::size_t(markClicks[lastMark]) % reaching.size()];
        }
        return {};
    }
    // Whether a click at the point, which the hit test gives to `under`, reaches the thing.
    static bool Reaches(const Plox::Widget& widget, const ClickTarget& target, const Plox::Widget* under,
                        const Plox::PloxVector2& at)
    {
        return target.reaches ? target.reaches(under, at) : IsWithin(under, widget);
    }
    static std::string DescribeAt(const Plox::PloxVector2& point)
    {
        return "(" + std::to_string(int(point.x)) + ", " + std::to_string(int(point.y)) + ")";
    }
    // The pictures drawn over the area, for failure messages.
    static std::string PicturesOver(const std::vector<Plox::DrawnPicture>& pictures, const Plox::TRect<int>& area)
    {
        const Plox::TRect<float> box(float(area.mX), float(area.mY), float(area.mWidth), float(area.mHeight));
        std::string over;
        for (const Plox::DrawnPicture& drawn : pictures)
        {
            const Plox::TRect<float> shown = drawn.bounds.Intersection(drawn.clip);
            const Plox::TRect<float> both = shown.Intersection(box);
            if (both.mWidth <= 0 || both.mHeight <= 0)
                continue;
            const std::size_t slash = drawn.name.find_last_of("/\\");
            over += (over.empty() ? "" : ", ") + drawn.name.substr(slash == std::string::npos ? 0 : slash + 1) +
                    (drawn.turned ? " turned" : "") + " at " + Describe(shown);
        }
        return over.empty() ? "nothing" : over;
    }
    // Whether the frame last presented shows more than one colour in the box (a picture there
    // that a player sees, not the flat colour of what lies behind a picture that draws nothing).
    bool FrameShowsMoreThanOneColour(const Plox::TRect<float>& box) const
    {
        const Plox::DDInterface* display = app->GetDDInterface();
        if (display == nullptr || !display->mpRenderSurface)
            return true;
        const Platform::Surface& frame = *display->mpRenderSurface;
        const int left = std::max(0, int(box.mX));
        const int top = std::max(0, int(box.mY));
        const int right = std::min(frame.Width(), int(box.mX + box.mWidth));
        const int bottom = std::min(frame.Height(), int(box.mY + box.mHeight));
        const std::size_t bytes = std::size_t(frame.Format().BytesPerPixel());
        if (left >= right || top >= bottom)
            return false;
        const std::uint8_t* first = frame.Row(top) + std::size_t(left) * bytes;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (std::memcmp(frame.Row(y) + std::size_t(x) * bytes, first, bytes) != 0)
                    return true;
        return false;
    }

    std::string msUserFolder;
    int mUpdatesPlayed = 0;
    // The clicks made so far on each mark laid on a thing (by the thing's and the mark's names): the
    // quarter of the mark a click goes to takes turns. The mark the last look clicks.
    std::map<std::string, int> markClicks;
    std::string lastMark;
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
