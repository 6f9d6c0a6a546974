/*
 * Replaces the application, the button listener and the drawing target with recorders, so that a
 * test can check what widgets did and in what order. TestWidget and RecordingListener append short
 * strings to an EventLog that the test owns; given the same log, they show how their events
 * interleave. ManagerFixture joins a WidgetManager to a RecordingHost and a recording target. A
 * test sets the host's answers through its public fields and reads the requests back from others,
 * while the std::function hooks let it run code in the middle of a tick, a paint or the
 * application loop.
 */
#pragma once

#include "framework/base/StringHelpers.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "support/RecordingGraphics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WidgetTest
{

using EventLog = std::vector<std::string>;

// The application as the widgets see it, recording what they ask of it.
class RecordingHost : public Plox::WidgetHost
{
public:
    void SelectCursor(int number) override
    {
        cursor = number;
        selected.push_back(number);
    }
    int GetCursorNumber() const override { return cursor; }
    bool UsesCustomCursors() const override { return customCursors; }
    bool Is3DActive() const override { return on3D; }
    const void* ShowCursorHint(Plox::Widget* screen, const std::wstring& text, float seconds) override
    {
        shownTexts.push_back(text);
        shownSeconds.push_back(seconds);
        // A screen with no entry gets null, but its text and time have been recorded all the same.
        auto it = screenHints.find(screen);
        return it != screenHints.end() ? it->second : nullptr;
    }
    void HideCursorHint(Plox::Widget* screen, const void* shownHint) override
    {
        auto it = screenHints.find(screen);
        // Only the hint the screen has now counts as hidden; an outdated pointer leaves no record.
        // The map stays as it is, so hiding the same hint twice records it twice until the test
        // changes screenHints.
        if (it != screenHints.end() && it->second == shownHint)
        {
            hidden.push_back(shownHint);
        }
    }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    // The clipboard holds UTF-8, as the application's does.
    std::wstring GetClipboardText() override { return Plox::NarrowToWide(clipboard); }
    // Runs the scripted step when there is one; without, the loop has ended.
    bool StepApp(bool& updated) override
    {
        // Cleared before the script runs, so a script only has to set it when it did update. The
        // call is counted even without a script: a loop that ends at once leaves steps at 1.
        updated = false;
        ++steps;
        return step ? step(updated) : false;
    }
    Plox::FontHost* GetFontHost() override { return fontHost; }

    int cursor = 0;
    std::vector<int> selected;
    bool customCursors = false;
    bool on3D = false;
    // The cursor hint each game screen currently has.
    std::map<Plox::Widget*, const void*> screenHints;
    std::vector<std::wstring> shownTexts;
    std::vector<float> shownSeconds;
    std::vector<const void*> hidden;
    std::string clipboard;
    Plox::FontHost* fontHost = nullptr;
    std::function<bool(bool&)> step;
    int steps = 0;
};

// A widget that logs every event as "name:Event args" and paints one fill of
// its colour over its rectangle.
class TestWidget : public Plox::Widget
{
public:
    // The log is not owned and must outlive the widget. With a null log nothing is written, but
    // ticks, paints and deltas still record.
    TestWidget(std::string widgetName, EventLog* eventLog) : name(std::move(widgetName)), log(eventLog) {}

    void Tick() override
    {
        Plox::Widget::Tick();
        ++ticks;
        Log("Tick");
        // The hook runs last, so it sees the raised count and its own tick already in the log.
        if (onTick)
        {
            onTick(*this);
        }
    }
    // Keeps the fractions apart from the event log, so that tests comparing logs do not have to
    // list them.
    void TickDelta(float fraction) override { deltas.push_back(fraction); }
    void Paint(Plox::Graphics* g) override
    {
        ++paints;
        Log("Paint");
        // The fill starts at 0, 0 because the widget's place comes from the offset in g. Giving
        // widgets different colours tells their fills apart in the draw log.
        g->SetColor(color);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    void OnMouseEnter() override { Log("Enter"); }
    void OnMouseLeave() override { Log("Leave"); }
    void OnMouseMove(int x, int y) override { Log("Move " + Point(x, y)); }
    void OnMouseDown(int x, int y, int clickCount) override
    {
        // Logged before the base handler, so anything that handler sets off follows it in the log.
        // A single click at 5, 7 on a widget named "w" reads "w:Down 5,7 1".
        Log("Down " + Point(x, y) + " " + std::to_string(clickCount));
        Plox::Widget::OnMouseDown(x, y, clickCount);
    }
    void OnMouseUp(int x, int y, int clickCount) override
    {
        Log("Up " + Point(x, y) + " " + std::to_string(clickCount));
        Plox::Widget::OnMouseUp(x, y, clickCount);
    }
    void OnMouseDrag(int x, int y) override { Log("Drag " + Point(x, y)); }
    void OnMouseWheel(int delta) override { Log("Wheel " + std::to_string(delta)); }
    void OnFocusGained() override
    {
        // Here the base handler goes first, the other way round from the mouse buttons: whatever
        // it logs comes before the focus entry.
        Plox::Widget::OnFocusGained();
        Log("FocusGained");
    }
    void OnFocusLost() override
    {
        Plox::Widget::OnFocusLost();
        Log("FocusLost");
    }
    void OnKeyPressed(int key) override
    {
        Log("KeyDown " + std::to_string(key));
        Plox::Widget::OnKeyPressed(key);
    }
    void OnKeyReleased(int key) override { Log("KeyUp " + std::to_string(key)); }
    // Written as a number, which keeps the narrow log readable for characters beyond ASCII: L'A'
    // gives "Char 65".
    void OnCharTyped(wchar_t ch) override { Log("Char " + std::to_string(int(ch))); }
    // The hook answers the opposite question, true where the widget lets the point through, hence
    // the negation. Without a hook every point is opaque.
    bool IsPointOpaque(int x, int y) const override { return !transparentAt || !transparentAt(x, y); }
    void PaintOverlayLayer(Plox::Graphics* g, int priority) override
    {
        Log("Overlay " + std::to_string(priority));
        // A colour of its own keeps overlay fills distinct from those of Paint.
        g->SetColor(overlayColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    void PaintTree(Plox::WidgetFlagsRecord& record, Plox::Graphics* g) override
    {
        Log("PaintTree");
        // Runs before the base call, so a change the hook makes to the widget is in place when
        // this same pass goes on to paint it.
        if (onPaint)
        {
            onPaint(*this);
        }
        Plox::Widget::PaintTree(record, g);
    }

    void Log(const std::string& event)
    {
        if (log != nullptr)
        {
            log->push_back(name + ":" + event);
        }
    }
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::string name;
    EventLog* log;
    Plox::Color color{10, 20, 30};
    Plox::Color overlayColor{1, 2, 3};
    int ticks = 0;
    int paints = 0;
    std::vector<float> deltas;
    std::function<void(TestWidget&)> onTick;
    std::function<void(TestWidget&)> onPaint;
    std::function<bool(int, int)> transparentAt;
};

// A button listener that logs every report as "Event id args".
class RecordingListener : public Plox::ButtonListener
{
public:
    explicit RecordingListener(EventLog* eventLog) : log(eventLog) {}

    void OnButtonDownId(int id) override { Add("DownId " + std::to_string(id)); }
    void OnButtonDown(int id, int button, int clickCount) override
    {
        // Logged before the base handler, so any report that handler makes in turn comes after it.
        // Id 3, button 1 and a double click give "ButtonDown 3 1 2", without the name prefix that
        // widget entries have.
        Add("ButtonDown " + std::to_string(id) + " " + std::to_string(button) + " " +
            std::to_string(clickCount));
        Plox::ButtonListener::OnButtonDown(id, button, clickCount);
    }
    void OnButtonPress(int id, int button) override
    {
        Add("Press " + std::to_string(id) + " " + std::to_string(button));
    }
    void OnButtonHeld(int id) override { Add("Held " + std::to_string(id)); }
    void OnButtonMouseEnter(int id) override { Add("ButtonEnter " + std::to_string(id)); }
    void OnButtonMouseLeave(int id) override { Add("ButtonLeave " + std::to_string(id)); }
    void OnButtonMouseMove(int id, int x, int y) override
    {
        Add("ButtonMove " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnButtonMouseDrag(int id, int x, int y) override
    {
        Add("ButtonDrag " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    void Add(const std::string& event)
    {
        if (log != nullptr)
        {
            log->push_back(event);
        }
    }

    EventLog* log;
};

// An opaque image of one colour, for widgets drawn from images.
inline std::unique_ptr<Plox::MemoryImage> MakeSolidImage(int w, int h, std::uint32_t argb = 0xFF405060u)
{
    auto image = std::make_unique<Plox::MemoryImage>();
    // Both sizes are widened before they are multiplied, so the product is not computed in int.
    const std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), argb);
    image->SetBits(pixels.data(), w, h, false);
    return image;
}

// The draws of the log that used the image.
inline int CountDrawsOf(const PloxTest::DrawLog& log, const Plox::Image* image)
{
    int count = 0;
    for (const PloxTest::DrawRecord& r : log)
    {
        // Compares addresses: another image with the same pixels does not count.
        count += r.image == image ? 1 : 0;
    }
    return count;
}

// A manager on a recording host and a recording 1024 x 768 target.
class ManagerFixture
{
public:
    ManagerFixture() : target(drawLog, 1024, 768), manager(&host)
    {
        // Equal rectangles make the scaling one to one, so window coordinates in a test are also
        // the manager's coordinates.
        manager.SetWindowScaling({0, 0, 1024, 768}, {0, 0, 1024, 768});
        manager.SetTargetImage(&target);
    }

    // Inserts a widget of the given bounds into the manager.
    void Add(Plox::Widget& widget, int x, int y, int w, int h, Plox::WidgetContainer* parent = nullptr)
    {
        // The bounds are set before the insertion, so the widget enters the tree with its place
        // and size. The container is handed only an address: the test keeps the widget and must
        // keep it alive while it is in the tree.
        widget.SetBounds(float(x), float(y), w, h);
        (parent != nullptr ? parent : &manager)->InsertChild(&widget);
    }
    // The fills of the last paint, by colour.
    std::vector<Plox::Color> FillColors() const
    {
        // Goes through the whole of drawLog in drawing order. The fixture does not empty the log
        // between paints, so a test that wants one paint alone clears it first.
        std::vector<Plox::Color> colors;
        for (const PloxTest::DrawRecord& r : drawLog)
        {
            if (r.op == "FillRect")
            {
                colors.push_back(r.color);
            }
        }
        return colors;
    }

    // Members are built in this order, so drawLog exists before target and host before manager.
    // They go in reverse, which ends the manager while its host and target still exist.
    RecordingHost host;
    PloxTest::DrawLog drawLog;
    PloxTest::RecordingImage target;
    Plox::WidgetManager manager;
};

} // namespace WidgetTest
