/*
 * Checks how a button paints, fades, takes mouse input and decides which points hit it, and what
 * the extended button adds with cursors, hints and callbacks. Painting tests set the button's
 * public state directly, paint it alone and compare the recorded draws. Input tests insert the
 * button into the manager, send mouse events and ticks, and read the text log written by the
 * listener and the callbacks. Hover and press state in those tests comes from the manager, so
 * insertion has to come before the events.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/base/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonEx.h"
#include "support/TempDir.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace WidgetTest;
using PloxTest::DrawRecord;

namespace
{

struct Fill
{
    Plox::TRect<float> rect;
    Plox::Color color;
    bool operator==(const Fill&) const = default;
};

// Used by the test library to print a mismatch. Only the red part of the colour is shown, which
// tells the four greys of the frame apart; two fills that differ only in green or blue print
// alike.
std::ostream& operator<<(std::ostream& os, const Fill& f)
{
    return os << "(" << f.rect.mX << "," << f.rect.mY << "," << f.rect.mWidth << "," << f.rect.mHeight << " #"
              << f.color.mRed << ")";
}

// Keeps the fills in drawing order, since a later edge covers the corners of an earlier one and
// the order is part of the expected look.
std::vector<Fill> Fills(const PloxTest::DrawLog& log)
{
    std::vector<Fill> fills;
    for (const DrawRecord& r : log)
    {
        if (r.op == "FillRect")
        {
            fills.push_back({r.rect, r.color});
        }
    }
    return fills;
}

// Gives the first text drawn, or null if there was none. The pointer leads into the log, so it is
// valid only until the next paint clears it.
const DrawRecord* FindText(const PloxTest::DrawLog& log)
{
    for (const DrawRecord& r : log)
    {
        if (r.op == "Text")
        {
            return &r;
        }
    }
    return nullptr;
}

// The tests tell images apart by address, so the fill only makes them easy to distinguish by eye.
// The local pixel buffer ends with this call, so the image cannot depend on it afterwards.
Plox::MemoryImage MakeImage(int w, int h, std::uint32_t fill)
{
    Plox::MemoryImage image;
    const std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), fill);
    image.SetBits(pixels.data(), w, h, true);
    return image;
}

// The manager fixture is a base class, so its draw log exists before the font member takes the
// log's address. In the same way the event log is declared ahead of the listener that writes to
// it.
class ButtonTest : public ::testing::Test, public ManagerFixture
{
protected:
    // The font has an ascent of 9, a height of 12 and characters 5 pixels wide, which the label
    // positions below are worked out from.
    ButtonTest() : listener(&log), font(&drawLog, 9, 12, 5) {}

    // Paints the button alone through a fresh context.
    void PaintAlone(Plox::ButtonWidget& button)
    {
        // Starting from an empty log lets a test use index 0 for the first draw of this paint.
        drawLog.clear();
        Plox::Graphics g(&target);
        button.Paint(&g);
    }

    EventLog log;
    RecordingListener listener;
    PloxTest::RecordingFont font;
};

const Plox::Color kFace(212, 212, 212);
const Plox::Color kLight(255, 255, 255);
const Plox::Color kDark(0, 0, 0);
const Plox::Color kShadow(132, 132, 132);

} // namespace

TEST_F(ButtonTest, ImagelessLookFollowsPressedAndInvertedStates)
{
    Plox::ButtonWidget button(7, &listener);
    button.Resize(0, 0, 40, 20);
    button.mLabel = L"ab";
    // The button keeps a copy of the font, and the copy still records its text in the same draw
    // log.
    button.SetFont(&font);
    // Colour 0 is used for the label normally and colour 1 while the mouse is over the button. The
    // red values 1 and 2 identify them in the cases below.
    button.SetColorAt(0, Plox::Color(1, 0, 0));
    button.SetColorAt(1, Plox::Color(2, 0, 0));

    // The face comes first, then the light top and left edges, the dark bottom and right edges,
    // and the shadow one pixel inside these last two.
    const std::vector<Fill> released = {
        {{0, 0, 40, 20}, kFace},   {{0, 0, 39, 1}, kLight}, {{0, 0, 1, 19}, kLight},
        {{0, 19, 40, 1}, kDark},   {{39, 0, 1, 20}, kDark}, {{1, 18, 38, 1}, kShadow},
        {{38, 1, 1, 18}, kShadow},
    };
    // Pressed, light and dark change places and the shadow moves to the inner top and left, so the
    // face looks sunken.
    const std::vector<Fill> pressed = {
        {{0, 0, 40, 20}, kFace},  {{0, 0, 39, 1}, kDark},   {{0, 0, 1, 19}, kDark},
        {{0, 19, 40, 1}, kLight}, {{39, 0, 1, 20}, kLight}, {{1, 1, 37, 1}, kShadow},
        {{1, 1, 1, 17}, kShadow},
    };
    struct Case
    {
        // The sunken look appears when "down and over" differs from "inverted", so a pressed
        // inverted button looks released. The label moves by (1, 1) with the sunken look, but its
        // colour depends on "over" alone.
        bool down, over, inverted;
        const std::vector<Fill>* fills;
        float textX, textY;
        int textColor;
    };
    // Label width 10: x = (40 - 10) / 2 = 15; y = (20 + 9 - 9 / 6 - 1) / 2 = 13.
    const std::vector<Case> cases = {
        {false, false, false, &released, 15, 13, 1}, {false, true, false, &released, 15, 13, 2},
        {true, false, false, &released, 15, 13, 1}, // down but moved off
        {true, true, false, &pressed, 16, 14, 2},    {false, false, true, &pressed, 16, 14, 1},
        {true, true, true, &released, 15, 13, 2},
    };
    for (const Case& c : cases)
    {
        button.mIsDown = c.down;
        button.mIsOver = c.over;
        button.mInverted = c.inverted;
        PaintAlone(button);
        EXPECT_EQ(Fills(drawLog), *c.fills) << c.down << c.over << c.inverted;
        const DrawRecord* text = FindText(drawLog);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, L"ab");
        EXPECT_EQ(text->rect.mX, c.textX);
        EXPECT_EQ(text->rect.mY, c.textY);
        EXPECT_EQ(text->color.mRed, c.textColor);
    }

    button.mIsDown = button.mIsOver = button.mInverted = false;
    // Without a frame the label is still drawn. Aligned right, it starts at 40 - 10 = 30.
    button.mFrameless = true;
    button.mLabelJustify = Plox::ButtonWidget::kLabelRight;
    PaintAlone(button);
    EXPECT_TRUE(Fills(drawLog).empty());
    EXPECT_EQ(FindText(drawLog)->rect.mX, 30);
    button.mLabelJustify = 5; // anything else: left
    PaintAlone(button);
    EXPECT_EQ(FindText(drawLog)->rect.mX, 0);
    button.mDrawsNothing = true;
    PaintAlone(button);
    EXPECT_TRUE(drawLog.empty());
}

TEST_F(ButtonTest, ImageStatesAndCrossFade)
{
    Plox::MemoryImage normal = MakeImage(10, 8, 0xFF0000FFu);
    Plox::MemoryImage over = MakeImage(10, 8, 0xFF00FF00u);
    Plox::MemoryImage down = MakeImage(10, 8, 0xFFFF0000u);
    Plox::MemoryImage disabled = MakeImage(10, 8, 0xFF808080u);
    Plox::ButtonWidget button(1, &listener);
    button.Resize(0, 0, 10, 8);
    // There is no down image at first, so the pressed case has to fall back on the over image.
    button.SetButtonImages(&normal, &over, nullptr);
    button.mDisabledImage = &disabled;

    struct Case
    {
        bool down, over, disabled;
        double alpha;
        std::vector<Plox::Image*> images;
        // The recorder reports the centre of the drawn image: 5 for one 10 pixels wide at x = 0,
        // and 6 when it is shifted by a pixel.
        float centreX;
        int overAlpha; // alpha of the over image's colour, -1 when it is not drawn
    };
    // Either "down" or "over" alone selects the over image. With neither, a remaining alpha draws
    // it on top of the normal one: 0.5 x 255 = 127.5, truncated to 127. At full alpha while
    // hovered, the normal image is not drawn at all.
    const std::vector<Case> cases = {
        {false, false, false, 0.0, {&normal}, 5, -1},
        {false, true, false, 0.0, {&over}, 5, 255},
        {true, false, false, 0.0, {&over}, 5, 255},
        {true, true, false, 0.0, {&over}, 6, 255}, // no down image: over at (1, 1)
        {false, false, true, 0.0, {&disabled}, 5, -1},
        {false, false, false, 0.5, {&normal, &over}, 5, 127},
        {false, true, false, 1.0, {&over}, 5, 255},
    };
    for (const Case& c : cases)
    {
        button.mIsDown = c.down;
        button.mIsOver = c.over;
        button.mDisabled = c.disabled;
        button.mOverAlpha = c.alpha;
        PaintAlone(button);
        // Collects the images in drawing order, which matters for the cross-fade: the normal image
        // has to lie under the half-transparent one.
        std::vector<Plox::Image*> images;
        for (const DrawRecord& r : drawLog)
        {
            if (r.op == "CopyWithMatrix")
            {
                images.push_back(r.image);
                EXPECT_EQ(r.rect.mX, c.centreX);
                if (r.image == &over)
                {
                    EXPECT_EQ(r.color.mAlpha, c.overAlpha);
                }
            }
        }
        EXPECT_EQ(images, c.images) << c.down << c.over << c.disabled << c.alpha;
    }

    // Pressed with a down image: drawn at (0, 0); label at (x + 1, y + 1).
    button.mDownImage = &down;
    button.mDisabled = false;
    button.mIsDown = button.mIsOver = true;
    PaintAlone(button);
    ASSERT_EQ(drawLog.size(), 1u);
    EXPECT_EQ(drawLog[0].image, &down);
    EXPECT_EQ(drawLog[0].rect.mX, 5);

    // The widget's transform turns and scales the state image about its centre.
    Plox::PloxMatrix3 transform;
    transform.Scale(2.0f, 3.0f);
    // The translation is there to show that it does not reach the image's matrix, where only the
    // scale of 2 and 3 arrives.
    transform.Translate(100.0f, 100.0f);
    button.SetTransform(transform);
    PaintAlone(button);
    EXPECT_FLOAT_EQ(drawLog[0].matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(drawLog[0].matrix.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(drawLog[0].matrix.m[0][2], 0.0f);

    // A source rectangle selects a part; the centre still uses the whole image.
    button.mIsDown = button.mIsOver = false;
    button.mOverAlpha = 0.0;
    button.SetTransform(Plox::PloxMatrix3());
    // The part is 4 pixels wide, but the centre stays at 10 / 2 = 5 rather than 4 / 2 = 2.
    button.mNormalRect = Plox::TRect<int>(2, 1, 4, 3);
    PaintAlone(button);
    EXPECT_EQ(drawLog[0].source, Plox::TRect<float>(2, 1, 4, 3));
    EXPECT_EQ(drawLog[0].rect.mX, 5);
}

TEST_F(ButtonTest, HoverFadesInAndOutOverUpdates)
{
    Plox::MemoryImage normal = MakeImage(10, 10, 0xFF0000FFu);
    Plox::MemoryImage over = MakeImage(10, 10, 0xFF00FF00u);
    Plox::ButtonWidget button(3, &listener);
    button.Resize(0, 0, 10, 10);
    button.SetButtonImages(&normal, &over, nullptr);
    manager.InsertChild(&button);
    // Steps are amounts of alpha per update: ten updates to fade in, four to fade out.
    button.mFadeInStep = 0.1;
    button.mFadeOutStep = 0.25;

    manager.DispatchMouseMotion(5, 5);
    for (int i = 0; i < 9; ++i)
    {
        manager.TickAllWidgets();
    }
    EXPECT_LT(button.mOverAlpha, 1.0);
    // Ten additions of 0.1 in double arithmetic come out slightly below 1, so the exact comparison
    // requires the fade to end on 1.0 itself.
    manager.TickAllWidgets();
    EXPECT_EQ(button.mOverAlpha, 1.0);

    // Leaving does not drop the alpha at once: three steps of 0.25 bring it from 1 to 0.25, and
    // the fourth to 0.
    manager.DispatchMouseMotion(500, 500);
    for (int i = 0; i < 3; ++i)
    {
        manager.TickAllWidgets();
    }
    EXPECT_EQ(button.mOverAlpha, 0.25);
    manager.TickAllWidgets();
    EXPECT_EQ(button.mOverAlpha, 0.0);

    // Leaving with an alpha of 0 and a fade-out step starts from full strength.
    manager.DispatchMouseMotion(5, 5);
    // No tick runs between entering and leaving, so the fade-in never had a chance to raise the
    // alpha from 0.
    manager.DispatchMouseMotion(500, 500);
    EXPECT_EQ(button.mOverAlpha, 1.0);

    // Without a fade-out step the over image goes at once.
    button.mFadeOutStep = 0.0;
    manager.DispatchMouseMotion(5, 5);
    // One tick lifts the alpha above 0; otherwise the check after leaving would pass without
    // testing anything.
    manager.TickAllWidgets();
    ASSERT_GT(button.mOverAlpha, 0.0);
    manager.DispatchMouseMotion(500, 500);
    EXPECT_EQ(button.mOverAlpha, 0.0);

    // Held down over the button: one report per update.
    log.clear();
    // The two ticks happen between down and up, so two reports are due. The press itself is
    // reported once, with the button's id and 0 for the left mouse button.
    manager.DispatchMouseDown(5, 5, 1);
    manager.TickAllWidgets();
    manager.TickAllWidgets();
    manager.DispatchMouseUp(5, 5, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Held 3"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Press 3 0"), 1);
}

TEST_F(ButtonTest, NoPressWithoutApplicationFocus)
{
    Plox::ButtonWidget button(4, &listener);
    button.Resize(0, 0, 10, 10);
    manager.InsertChild(&button);
    manager.DispatchMouseDown(5, 5, -1);
    // Focus is lost while the mouse button is held, so neither the drag nor the release that
    // follows may reach the listener.
    manager.OnAppDeactivated();
    manager.DispatchMouseMotion(6, 6);
    manager.DispatchMouseUp(6, 6, -1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Press 4 1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ButtonDrag 4 6,6"), 0);
    manager.OnAppActivated();
    // The sign and size of the last argument select the mouse button: -1 above would have been
    // reported as 1, and 3 is reported as 2.
    manager.DispatchMouseDown(5, 5, 3);
    manager.DispatchMouseUp(5, 5, 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Press 4 2"), 1);
}

TEST_F(ButtonTest, HitRectangleIncludesItsEdges)
{
    Plox::ButtonWidget button(1, &listener);
    // Both edges belong to the rectangle, so an empty one at the origin still accepts the single
    // point (0, 0), and one of width 10 accepts x from 0 to 10.
    EXPECT_TRUE(button.IsPointOpaque(0, 0)); // default (0, 0, 0, 0)
    EXPECT_FALSE(button.IsPointOpaque(1, 0));
    button.SetImageRect({0, 0, 10, 10});
    EXPECT_TRUE(button.IsPointOpaque(10, 10));
    EXPECT_FALSE(button.IsPointOpaque(11, 10));
    EXPECT_FALSE(button.IsPointOpaque(-1, 0));
}

TEST_F(ButtonTest, HitMaskFromImageFileAnswersOnlyOnOpaquePixels)
{
    // A 6 x 4 picture: alpha 151 on the right column and bottom row, 150 on
    // the left column, 255 at (2, 1), 0 elsewhere.
    const int w = 6;
    const int h = 4;
    ImageLib::Image picture(w, h);
    // The values sit on either side of the limit: a point counts as opaque from alpha 151, and 150
    // still counts as clear. The right column and bottom row are opaque so that an error of one at
    // the far edges shows up.
    auto alphaAt = [&](int x, int y) -> std::uint32_t
    {
        if (x == w - 1 || y == h - 1)
            return 151;
        if (x == 0)
            return 150;
        if (x == 2 && y == 1)
            return 255;
        return 0;
    };
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // The shift binds tighter than the "or", so the alpha lands in the top byte above a
            // fixed colour.
            picture.GetBits()[y * w + x] = alphaAt(x, y) << 24 | 0x336699u;
        }
    }
    PloxTest::TempDir dir;
    const std::string path = dir.File("mask.png");
    // Going through a file checks that alpha values survive being written and read, which the
    // limit between 150 and 151 depends on.
    ASSERT_TRUE(ImageLib::WritePNGImage(path, picture));
    ImageLib::ImagePtr decoded = ImageLib::ReadPNGImage(path);
    ASSERT_NE(decoded, nullptr);
    Plox::MemoryImage mask;
    mask.SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), true);

    Plox::ButtonWidget button(9, &listener);
    button.SetButtonImages(&mask, nullptr, nullptr);
    button.Resize(0, 0, w, h);
    // Makes the normal image act as a hit mask in addition to the rectangle.
    button.EnableExtraImage(true);
    // Both loops run one step too far on purpose, to reach the points on the rectangle's outer
    // edges.
    for (int y = 0; y <= h; ++y)
    {
        for (int x = 0; x <= w; ++x)
        {
            // The hit rectangle includes x = w and y = h, which lie outside the
            // mask: those points are not opaque.
            const bool expected = x < w && y < h && alphaAt(x, y) > 150;
            EXPECT_EQ(button.IsPointOpaque(x, y), expected) << x << "," << y;
        }
    }
    // A hit rectangle larger than the mask never reads past it.
    button.SetImageRect({0, 0, 40, 40});
    EXPECT_FALSE(button.IsPointOpaque(20, 20));
    EXPECT_FALSE(button.IsPointOpaque(w, 0));
    button.EnableExtraImage(false);
    EXPECT_TRUE(button.IsPointOpaque(20, 20));

    // Through the manager: the opaque pixels of the right edge and the bottom
    // row hit the button, the clear ones fall through to the widget below.
    TestWidget below("below", &log);
    Add(below, 0, 0, 100, 100);
    button.Resize(0, 0, w, h);
    button.EnableExtraImage(true);
    // The button goes in after the other widget and so lies above it. The point (0, 1) has alpha
    // 150 and must fall through just like the fully clear (1, 1).
    manager.InsertChild(&button);
    EXPECT_EQ(manager.WidgetAtPoint(w - 1, 0, nullptr, nullptr), &button);
    EXPECT_EQ(manager.WidgetAtPoint(1, h - 1, nullptr, nullptr), &button);
    EXPECT_EQ(manager.WidgetAtPoint(2, 1, nullptr, nullptr), &button);
    EXPECT_EQ(manager.WidgetAtPoint(1, 1, nullptr, nullptr), &below);
    EXPECT_EQ(manager.WidgetAtPoint(0, 1, nullptr, nullptr), &below);
}

TEST_F(ButtonTest, ButtonExCallbacksCursorAndHint)
{
    Plox::ButtonEx button(5, &listener);
    button.Resize(0, 0, 10, 10);
    TestWidget screen("screen", &log);
    int hintToken = 0;
    // The screen's current hint is known by an address, so any distinct object serves as a token.
    host.screenHints[&screen] = &hintToken;
    button.SetHoverScreen(&screen);
    button.SetHoverText(L"a door");
    button.SetMouseEnterCallback([&] { log.push_back("enter callback"); });
    button.SetMouseLeaveCallback([&] { log.push_back("leave callback"); });
    button.SetShowsHandCursor(true);
    host.customCursors = true;
    // With custom cursors available, a hover cursor replaces the hand. The button can only learn
    // that from its host once it is inserted, so the hand is still on before that.
    button.SetHoverCursor(7); // not attached yet: decided on insertion
    EXPECT_TRUE(button.ShowsHandCursor());
    manager.InsertChild(&button);
    EXPECT_FALSE(button.ShowsHandCursor());

    // Entering saves the current cursor, 4, and selects 7. Leaving restores the saved 4 and marks
    // the slot empty with -1.
    host.cursor = 4;
    manager.DispatchMouseMotion(5, 5);
    EXPECT_EQ(host.cursor, 7);
    EXPECT_EQ(button.GetSavedCursor(), 4);
    EXPECT_EQ(host.shownTexts, (std::vector<std::wstring>{L"a door"}));
    EXPECT_EQ(host.shownSeconds, (std::vector<float>{5.0f}));
    host.cursor = 9; // changed meanwhile: the leave still restores 4
    manager.DispatchMouseMotion(50, 50);
    EXPECT_EQ(host.cursor, 4);
    EXPECT_EQ(button.GetSavedCursor(), -1);
    EXPECT_EQ(host.hidden, (std::vector<const void*>{&hintToken}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter callback"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "leave callback"), 1);
    const auto enter = std::find(log.begin(), log.end(), "enter callback");
    // The callback runs before the listener is told, so a handler can rely on its work being done
    // by the time "ButtonEnter" is reported.
    EXPECT_EQ(*(enter + 1), "ButtonEnter 5");

    // The screen's hint changed meanwhile: it is not hidden.
    manager.DispatchMouseMotion(5, 5);
    int otherToken = 0;
    // Leaving hides a hint only if the screen still has the one it had on entry. A newer hint
    // belongs to something else and must stay, so the count remains 1.
    host.screenHints[&screen] = &otherToken;
    manager.DispatchMouseMotion(50, 50);
    EXPECT_EQ(host.hidden.size(), 1u);

    // A negative hover cursor is none; without custom cursors the hand stays.
    button.SetHoverCursor(-5);
    EXPECT_EQ(button.GetHoverCursor(), -1);
    // The setting is read when the hover cursor is set, so it has to change before the calls
    // below. The hand is then selected after cursor 2 and is the one that stays.
    host.customCursors = false;
    button.SetShowsHandCursor(true);
    button.SetHoverCursor(2);
    EXPECT_TRUE(button.ShowsHandCursor());
    host.selected.clear();
    host.cursor = 0;
    manager.DispatchMouseMotion(5, 5);
    EXPECT_EQ(host.selected, (std::vector<int>{2, 1})); // hover cursor, then the hand
}

TEST_F(ButtonTest, ButtonExDownCallbacksAndClickAway)
{
    Plox::ButtonEx button(6, &listener);
    button.Resize(0, 0, 10, 10);
    manager.InsertChild(&button);
    int left = 0, right = 0, clicks = 0, widgetClicks = 0;
    button.SetLeftDownCallback([&] { ++left; });
    button.SetRightDownCallback([&] { ++right; });
    button.SetClickCallback([&] { ++clicks; });
    // The qualified name reaches the base class's callback, which receives the widget and is kept
    // apart from the one set on the line above.
    button.Plox::Widget::SetClickCallback([&](Plox::Widget&) { ++widgetClicks; });

    // A negative count means the right button, so this is a right press with a count of 2. It runs
    // the right-down callback but not the button's click callback.
    manager.DispatchMouseDown(5, 5, -2);
    manager.DispatchMouseUp(5, 5, -1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(clicks, 0);
    manager.DispatchMouseDown(5, 5, 2);
    // The mouse leaves before the release. The listener therefore gets no "Press", yet the click
    // callback has run once by the end.
    manager.DispatchMouseMotion(40, 40);
    manager.DispatchMouseUp(40, 40, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(widgetClicks, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Press 6 0"), 0);
    // Both presses are reported with id, mouse button and count; the right one arrives as button 1
    // with a positive count of 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ButtonDown 6 0 2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ButtonDown 6 1 2"), 1);
}

TEST_F(ButtonTest, LabelledButtonMakesItsOwnSystemFont)
{
    Plox::ButtonWidget unlabelled(1, &listener);
    unlabelled.Resize(0, 0, 80, 20);
    // Painting without a label needs no font, so none is made.
    PaintAlone(unlabelled);
    EXPECT_EQ(unlabelled.GetFont(), nullptr);

    Plox::ButtonWidget labelled(2, &listener);
    labelled.Resize(0, 0, 80, 20);
    labelled.mLabel = L"OK";
    // The first paint with a label and no font creates one, and it has to be able to measure text.
    PaintAlone(labelled);
    ASSERT_NE(labelled.GetFont(), nullptr);
    EXPECT_GT(labelled.GetFont()->StringWidth(L"OK"), 0);
    // The font given later replaces it with a copy.
    labelled.SetFont(&font);
    // A different address shows that the button holds its own copy, so it does not hand out the
    // caller's font. The width of 2 x 5 = 10 shows that the copy measures like the original.
    EXPECT_NE(labelled.GetFont(), &font);
    EXPECT_EQ(labelled.GetFont()->StringWidth(L"OK"), 10);
}
