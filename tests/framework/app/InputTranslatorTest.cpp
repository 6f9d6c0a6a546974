/*
 * Feeds window events to a translator and checks the keyboard, mouse and window messages it
 * appends to a list of records. One event can give no record, one or several: a key press may add
 * a character, and a text event gives one record for each UTF-16 unit. The translator remembers
 * modifiers between events, so tests of single keys use a new one for each case, while the Alt
 * test keeps one throughout.
 */
#include "framework/app/InputTranslator.h"

#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Platform::WindowEvent;
using Platform::WindowEventKind;
using Plox::InputRecord;
namespace Msg = Plox::InputMessage;
namespace VK = Platform::VirtualKey;

struct Modifiers
{
    bool control = false;
    bool alt = false;
    bool shift = false;
};

// With the defaults this is a plain press with no modifier held. The modifiers travel inside the
// key event itself.
WindowEvent Key(int virtualKey, Modifiers mods = {}, bool down = true)
{
    WindowEvent event;
    event.kind = down ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
    event.virtualKey = virtualKey;
    event.control = mods.control;
    event.alt = mods.alt;
    event.shift = mods.shift;
    return event;
}

// A text event made here sets no modifier, so whatever the translator knows about Alt when text
// arrives must come from earlier key events.
WindowEvent Text(const std::string& utf8)
{
    WindowEvent event;
    event.kind = WindowEventKind::Text;
    event.text = utf8;
    return event;
}

// "message:wParam" for each record, so a table can say what it expects.
std::vector<std::string> Translate(Plox::InputTranslator& translator, const std::vector<WindowEvent>& events)
{
    // The records of all events gather in one list in order. The translator comes in by reference,
    // so what it remembers lasts into the caller's next call.
    std::vector<InputRecord> records;
    for (const WindowEvent& event : events)
        translator.Translate(event, records);
    std::vector<std::string> out;
    for (const InputRecord& r : records)
    {
        std::string name;
        switch (r.message)
        {
        case Msg::KeyDown:
            name = "KeyDown";
            break;
        case Msg::KeyUp:
            name = "KeyUp";
            break;
        case Msg::SysKeyDown:
            name = "SysKeyDown";
            break;
        case Msg::SysKeyUp:
            name = "SysKeyUp";
            break;
        case Msg::Char:
            name = "Char";
            break;
        case Msg::SysChar:
            name = "SysChar";
            break;
        default:
            // A message without a name here is shown as its number, so an unexpected record still
            // appears in the failed comparison.
            name = std::to_string(r.message);
            break;
        }
        out.push_back(name + ":" + std::to_string(r.wParam));
    }
    return out;
}

TEST(InputTranslatorTest, KeysMakeTheCharactersAKeyboardTranslationMakes)
{
    const Modifiers ctrl{true, false, false};
    const Modifiers alt{false, true, false};
    struct Case
    {
        const char* what;
        std::vector<WindowEvent> events;
        std::vector<std::string> expected;
    };
    // Ctrl with a letter gives the letter's code less 64: A is 65 - 64 = 1 and Z is 90 - 64 = 26.
    // Enter and Backspace have codes of their own under Ctrl, 10 and 127. Alt turns the messages
    // into their system forms, and Alt+R gives 114, the small r, as Shift is not held. In the text
    // case the bytes C5 BC decode to 5 * 64 + 60 = 380. The astral character is 1F600; less 10000
    // that is F600, whose upper ten bits give D800 + 3D = 55357 and lower ten DC00 + 200 = 56832.
    const std::vector<Case> cases = {
        {"backspace", {Key(VK::Back)}, {"KeyDown:8", "Char:8"}},
        {"tab", {Key(VK::Tab)}, {"KeyDown:9", "Char:9"}},
        {"enter", {Key(VK::Return)}, {"KeyDown:13", "Char:13"}},
        {"escape", {Key(VK::Escape)}, {"KeyDown:27", "Char:27"}},
        {"a letter alone types through text", {Key('A')}, {"KeyDown:65"}},
        {"ctrl+a", {Key('A', ctrl)}, {"KeyDown:65", "Char:1"}},
        {"copy", {Key('C', ctrl)}, {"KeyDown:67", "Char:3"}},
        {"paste", {Key('V', ctrl)}, {"KeyDown:86", "Char:22"}},
        {"cut", {Key('X', ctrl)}, {"KeyDown:88", "Char:24"}},
        {"undo", {Key('Z', ctrl)}, {"KeyDown:90", "Char:26"}},
        {"ctrl+enter", {Key(VK::Return, ctrl)}, {"KeyDown:13", "Char:10"}},
        {"ctrl+backspace", {Key(VK::Back, ctrl)}, {"KeyDown:8", "Char:127"}},
        {"ctrl+digit types nothing", {Key('5', ctrl)}, {"KeyDown:53"}},
        {"release", {Key(VK::Escape, {}, false)}, {"KeyUp:27"}},
        {"alt+enter", {Key(VK::Return, alt)}, {"SysKeyDown:13", "SysChar:13"}},
        {"alt+r", {Key('R', alt)}, {"SysKeyDown:82", "SysChar:114"}},
        {"alt+f4", {Key(VK::F1 + 3, alt)}, {"SysKeyDown:115"}},
        {"alt release", {Key('R', alt, false)}, {"SysKeyUp:82"}},
        {"f10 is a system key", {Key(VK::F1 + 9)}, {"SysKeyDown:121"}},
        {"ctrl+alt keys are plain keys", {Key('D', Modifiers{true, true, false})}, {"KeyDown:68"}},
        {"text", {Text("a\xC5\xBC")}, {"Char:97", "Char:380"}},
        // A character beyond the basic plane is a surrogate pair.
        {"astral text", {Text("\xF0\x9F\x98\x80")}, {"Char:55357", "Char:56832"}},
        {"control bytes in text are left to the keys", {Text("\t")}, {}},
    };
    for (const Case& c : cases)
    {
        // A new translator for each case keeps an Alt held in one row from swallowing the text of
        // a later one.
        Plox::InputTranslator translator;
        EXPECT_EQ(Translate(translator, c.events), c.expected) << c.what;
    }
}

TEST(InputTranslatorTest, TextWhileAltIsHeldIsDroppedButTheThirdLevelShiftTypes)
{
    // The three steps share this translator on purpose: each key event changes the remembered
    // modifiers, and the text after it is judged by them.
    Plox::InputTranslator translator;
    // Alt goes down (its own event already carries the modifier), then text.
    EXPECT_EQ(Translate(translator, {Key(VK::Menu, Modifiers{false, true, false}), Text("r")}),
              (std::vector<std::string>{"SysKeyDown:18"}));
    // The release reports Alt as no longer held, so it is a plain KeyUp rather than a system one,
    // and the same "r" that was dropped before now types.
    EXPECT_EQ(Translate(translator, {Key(VK::Menu, {}, false), Text("r")}),
              (std::vector<std::string>{"KeyUp:18", "Char:114"}));
    // Right Alt on many layouts is Ctrl+Alt: its characters type.
    EXPECT_EQ(Translate(translator, {Key(VK::Menu, Modifiers{true, true, false}), Text("\xC4\x85")}),
              (std::vector<std::string>{"KeyDown:18", "Char:261"}));
}

TEST(InputTranslatorTest, MouseButtonsWheelAndWindowEvents)
{
    Plox::InputTranslator translator;
    std::vector<InputRecord> records;
    // The negative x is a point left of the window's origin; it checks that the sign survives
    // packing into the record.
    auto button = [](WindowEventKind kind, int which, int clicks)
    {
        WindowEvent e;
        e.kind = kind;
        e.button = which;
        e.clicks = clicks;
        e.x = -3;
        e.y = 40;
        return e;
    };
    // The click count decides between the two press messages: 1 is a press, 2 a double click, and
    // 3 a press again. The right button follows the same rule for its second click.
    translator.Translate(button(WindowEventKind::MouseDown, Platform::kMouseButtonLeft, 1), records);
    translator.Translate(button(WindowEventKind::MouseDown, Platform::kMouseButtonLeft, 2), records);
    translator.Translate(button(WindowEventKind::MouseDown, Platform::kMouseButtonLeft, 3), records);
    translator.Translate(button(WindowEventKind::MouseDown, Platform::kMouseButtonRight, 2), records);
    translator.Translate(button(WindowEventKind::MouseUp, Platform::kMouseButtonMiddle, 1), records);
    WindowEvent wheel;
    wheel.kind = WindowEventKind::MouseWheel;
    wheel.wheelDelta = -240;
    translator.Translate(wheel, records);
    WindowEvent close;
    close.kind = WindowEventKind::Close;
    translator.Translate(close, records);
    WindowEvent minimized;
    minimized.kind = WindowEventKind::Minimized;
    translator.Translate(minimized, records);

    // This stops the test on a wrong count, since the lines below index the list. Eight events
    // went in, five for buttons and one each for wheel, close and minimize, and each gives exactly
    // one record.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].message, Msg::LButtonDown);
    EXPECT_EQ(Plox::PointX(records[0].lParam), -3);
    EXPECT_EQ(Plox::PointY(records[0].lParam), 40);
    EXPECT_EQ(records[1].message, Msg::LButtonDblClk);
    // A third click starts a new pair.
    EXPECT_EQ(records[2].message, Msg::LButtonDown);
    EXPECT_EQ(records[3].message, Msg::RButtonDblClk);
    EXPECT_EQ(records[4].message, Msg::MButtonUp);
    EXPECT_EQ(records[5].message, Msg::MouseWheel);
    EXPECT_EQ(Plox::WheelDelta(records[5].wParam), -240);
    // The whole record is compared here, so both parameters of a close must be zero.
    EXPECT_EQ(records[6], (InputRecord{Plox::kMainWindow, Msg::Close, 0, 0}));
    EXPECT_EQ(records[7].message, Msg::Size);
    EXPECT_EQ(records[7].wParam, Msg::kSizeMinimized);
}

} // namespace
