/*
 * Checks label, hyperlink and progress bar widgets, then the widget manager's painting: sampling
 * flags, the game offset, dirty tracking and overlays. The tests paint either straight into a
 * graphics context on the fixture's target or through the manager, which paints widgets that are
 * dirty. Both routes end in one draw log, whose records hold the operation, rectangles, colour and
 * flag to compare. The log keeps growing until it is cleared, so a step that counts records or
 * indexes them from zero needs an empty log.
 */
#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/LabelWidget.h"
#include "framework/widgets/ProgressBarWidget.h"
#include "platform/SystemFont.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace WidgetTest;
using PloxTest::DrawRecord;

namespace
{

class SimpleWidgetsTest : public ::testing::Test, public ManagerFixture
{
protected:
    SimpleWidgetsTest() : font(&drawLog, 9, 12, 5) {}

    EventLog log;
    PloxTest::RecordingFont font;
};

// Builds an image of one opaque colour. Its size is what matters: the expectations look at
// rectangles and at which image was drawn, not at pixels.
Plox::MemoryImage MakeImage(int w, int h)
{
    Plox::MemoryImage image;
    const std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0xFF102030u);
    image.SetBits(pixels.data(), w, h, false);
    return image;
}

} // namespace

TEST_F(SimpleWidgetsTest, LabelPlacesItsTextByJustification)
{
    Plox::LabelWidget label(L"abcd");
    label.SetBounds(0.0f, 0.0f, 100, 30);
    {
        Plox::Graphics g(&target);
        label.Paint(&g); // no font: nothing
    }
    EXPECT_TRUE(drawLog.empty());
    label.SetFont(&font);
    label.SetColor(Plox::Color(9, 8, 7));

    // Horizontal 0, 1 and 2 mean left, right and centre: x is 0, 100 - 20 = 80, or half of that.
    // Vertical 0, 1 and 2 mean top, bottom and middle: y is 12, 30, or (30 + 12) / 2 = 21.
    struct Case
    {
        int horizontal, vertical;
        float x, y;
    };
    // Text width 20, font height 12, widget 100 x 30.
    const std::vector<Case> cases = {
        {0, 0, 0, 12}, {1, 0, 80, 12}, {2, 0, 40, 12}, {2, 1, 40, 30}, {2, 2, 40, 21}, {0, 2, 0, 21},
    };
    for (const Case& c : cases)
    {
        drawLog.clear();
        label.SetJustification(c.horizontal, c.vertical);
        Plox::Graphics g(&target);
        label.Paint(&g);
        // ASSERT leaves the test if nothing was drawn, before drawLog[0] is read.
        ASSERT_EQ(drawLog.size(), 1u);
        EXPECT_EQ(drawLog[0].text, L"abcd");
        EXPECT_EQ(drawLog[0].rect.mX, c.x) << c.horizontal << c.vertical;
        EXPECT_EQ(drawLog[0].rect.mY, c.y) << c.horizontal << c.vertical;
        EXPECT_EQ(drawLog[0].color, Plox::Color(9, 8, 7));
    }
}

TEST_F(SimpleWidgetsTest, HyperlinkUnderlinesBelowTheBaseline)
{
    Plox::HyperlinkWidget link(3, nullptr);
    link.Resize(0, 0, 100, 20);
    link.mLabel = L"abc";
    link.SetFont(&font);
    link.mUnderlineThickness = 2;
    link.mTextColor = Plox::Color(1, 1, 1);
    link.mHoverColor = Plox::Color(2, 2, 2);
    EXPECT_TRUE(link.ShowsHandCursor());

    Add(link, 0, 0, 100, 20);
    manager.PaintDirtyWidgets();
    // Text width 15: x = (100 - 15) / 2 = 42; baseline (9 + 20) / 2 - 1 = 13.
    ASSERT_EQ(drawLog.size(), 3u);
    EXPECT_EQ(drawLog[0].op, "Text");
    EXPECT_EQ(drawLog[0].rect.mX, 42);
    EXPECT_EQ(drawLog[0].rect.mY, 13);
    EXPECT_EQ(drawLog[0].color, Plox::Color(1, 1, 1));
    // The underline is drawn as one-pixel rows, here two for a thickness of 2, starting 3 below
    // the baseline: 13 + 3 = 16, then 17. It is as wide as the text, not as the widget.
    EXPECT_EQ(drawLog[1].rect, Plox::TRect<float>(42, 16, 15, 1));
    EXPECT_EQ(drawLog[2].rect, Plox::TRect<float>(42, 17, 15, 1));

    // Hovering repaints it in the hover colour with the hand cursor.
    drawLog.clear();
    manager.DispatchMouseMotion(50, 10);
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorHand);
    EXPECT_TRUE(link.IsDirty());
    manager.PaintDirtyWidgets();
    ASSERT_FALSE(drawLog.empty());
    EXPECT_EQ(drawLog[0].color, Plox::Color(2, 2, 2));
    // Leaving the window has to restore the arrow, or the hand cursor would outlast the hover.
    manager.DispatchMouseExit(0, 0);
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorArrow);
}

TEST_F(SimpleWidgetsTest, WidgetWithoutFontMakesOneForTheApplicationsScreen)
{
    struct HighResolutionHost : Plox::FontHost
    {
        int GetScreenDotsPerInch() const override { return 192; }
    } fontHost;
    // Set before painting, because the link has no font and makes one while it is painted, sized
    // by this host's resolution.
    host.fontHost = &fontHost;
    Plox::HyperlinkWidget link(3, nullptr);
    link.mLabel = L"abc";
    Add(link, 0, 0, 100, 20);
    manager.PaintDirtyWidgets();
    // The cast also checks which kind of font was made. With 72 points to the inch, 10 * 192 / 72
    // = 26.67, which rounds to 27.
    auto* font = dynamic_cast<Plox::SysFont*>(link.GetFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSystemFont().RequestedFamily(), "Arial Unicode MS");
    // 10 points at 192 dots per inch.
    EXPECT_EQ(font->GetSystemFont().PixelSize(), 27);
}

TEST_F(SimpleWidgetsTest, ProgressBarFillsFromEachSide)
{
    Plox::MemoryImage back = MakeImage(50, 10);
    Plox::MemoryImage fill = MakeImage(50, 10);
    Plox::MemoryImage front = MakeImage(50, 10);
    // Where no fill is expected, the two rectangles stay empty and are not compared. In the other
    // cases source and destination are equal: the fill image is cut off at the value, not
    // squeezed.
    struct Case
    {
        bool horizontal;
        bool fromRight;
        float value;
        std::vector<Plox::Image*> images;
        Plox::TRect<float> fillSource;
        Plox::TRect<float> fillDest;
    };
    const std::vector<Case> cases = {
        {true, false, 0.0f, {&back, &front}, {}, {}},
        {true, false, 100.0f, {&back, &fill, &front}, {0, 0, 50, 10}, {0, 0, 50, 10}},
        {true, false, 30.0f, {&back, &fill, &front}, {0, 0, 15, 10}, {0, 0, 15, 10}},
        {true, true, 50.0f, {&back, &fill, &front}, {25, 0, 25, 10}, {25, 0, 25, 10}},
        {false, false, 30.0f, {&back, &fill, &front}, {0, 7, 50, 3}, {0, 7, 50, 3}},
        {false, false, 0.0f, {&back, &front}, {}, {}},
    };
    // At 30 of 100 a horizontal bar shows 15 of 50 pixels from the left, and a vertical one 3 of
    // 10 from the bottom, so y starts at 7. Filled from the right, 50 shows the half starting at x
    // 25. At 0 the fill is not drawn at all.
    for (const Case& c : cases)
    {
        Plox::ProgressBarWidget bar(100.0f, c.horizontal);
        bar.SetBackImage(&back);
        bar.SetFillImage(&fill);
        bar.SetFrontImage(&front);
        bar.SetFillFromRight(c.fromRight);
        bar.SetValue(c.value);
        drawLog.clear();
        Plox::Graphics g(&target);
        bar.DrawAt(&g, 0, 0);
        std::vector<Plox::Image*> images;
        for (const DrawRecord& r : drawLog)
        {
            ASSERT_EQ(r.op, "CopyScaled");
            images.push_back(r.image);
            if (r.image == &fill)
            {
                EXPECT_EQ(r.source, c.fillSource) << c.horizontal << c.fromRight << c.value;
                EXPECT_EQ(r.rect, c.fillDest) << c.horizontal << c.fromRight << c.value;
            }
            else
            {
                EXPECT_EQ(r.rect, Plox::TRect<float>(0, 0, 50, 10));
            }
        }
        // Comparing the collected images checks the layer order too: back, then fill, then front
        // on top.
        EXPECT_EQ(images, c.images) << c.horizontal << c.fromRight << c.value;
    }
}

TEST_F(SimpleWidgetsTest, ProgressBarValueAndPlacement)
{
    Plox::MemoryImage fill = MakeImage(50, 10);
    // The arguments are maximum, starting value and direction; 40 of 100 over a 50-pixel image
    // fills 20.
    Plox::ProgressBarWidget bar(100.0f, 40.0f, true);
    bar.SetFillImage(&fill);
    EXPECT_EQ(bar.GetValue(), 40.0f);
    EXPECT_EQ(bar.GetBarLength(), 50);
    EXPECT_EQ(bar.GetFilledLength(), 20);
    bar.SetValue(150.0f);
    EXPECT_EQ(bar.GetValue(), 100.0f);
    bar.SetValue(-5.0f);
    EXPECT_EQ(bar.GetValue(), 0.0f);

    // Centred on the node's position.
    bar.SetValue(100.0f);
    // Draw takes the translation as the bar's centre, so the corner is 100 - 25 = 75 and 50 - 5 =
    // 45.
    Plox::PloxMatrix3 matrix;
    matrix.SetTranslation(100.0f, 50.0f);
    Plox::Graphics g(&target);
    bar.Draw(&g, matrix);
    ASSERT_EQ(drawLog.size(), 1u);
    EXPECT_EQ(drawLog[0].rect, Plox::TRect<float>(75, 45, 50, 10));

    // The caller owns the clone, so it goes into a unique_ptr. The cast checks that the copy kept
    // its real type behind the base pointer.
    std::unique_ptr<Plox::TClipContent> copy(bar.Clone());
    auto* copied = dynamic_cast<Plox::ProgressBarWidget*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetValue(), 100.0f);
    EXPECT_EQ(copied->GetFillWidth(), 50);

    // A bar without a positive maximum draws and measures nothing filled.
    Plox::ProgressBarWidget empty(0.0f, 5.0f, false);
    empty.SetFillImage(&fill);
    EXPECT_EQ(empty.GetFilledLength(), 0);
    drawLog.clear();
    empty.DrawAt(&g, 0, 0);
    EXPECT_TRUE(drawLog.empty());
}

namespace
{

// Draws one stretched and one matrix image so the context's sampling shows.
class ImageWidget : public Plox::Widget
{
public:
    explicit ImageWidget(Plox::Image* image) : mImage(image) {}
    // The order matters: the test reads the stretched image as record 0 and the matrix image as
    // record 1.
    void Paint(Plox::Graphics* g) override
    {
        g->DrawImageRegionStretched(mImage, {0, 0, 20, 20}, {0, 0, 10, 10});
        g->DrawImageRegionMatrix(mImage, Plox::PloxMatrix3(), {0, 0, 10, 10}, 5, 5);
    }
    // Not owned; the image has to outlive the widget's last paint.
    Plox::Image* mImage;
};

} // namespace

TEST_F(SimpleWidgetsTest, PaintingSetsSamplingByDisplayModeAndGameOffset)
{
    Plox::MemoryImage image = MakeImage(10, 10);
    ImageWidget widget(&image);
    // The first rectangle starts at 32, 16, and that offset is subtracted when painting: the
    // widget at 100, 100 is drawn at 68, 84.
    manager.SetWindowScaling({32, 16, 1024, 768}, {0, 0, 1024, 768});
    Add(widget, 100, 100, 20, 20);
    manager.PaintDirtyWidgets();
    ASSERT_EQ(drawLog.size(), 2u);
    EXPECT_EQ(drawLog[0].rect, Plox::TRect<float>(68, 84, 20, 20));
    EXPECT_TRUE(drawLog[0].flag);  // quick stretch
    EXPECT_FALSE(drawLog[1].flag); // no smooth sampling

    host.on3D = true;
    drawLog.clear();
    // Writing on3D marks no widget dirty, so without this call the second pass would paint
    // nothing.
    widget.Invalidate();
    manager.PaintDirtyWidgets();
    ASSERT_EQ(drawLog.size(), 2u);
    EXPECT_FALSE(drawLog[0].flag);
    EXPECT_TRUE(drawLog[1].flag);

    // Nothing dirty: nothing painted.
    drawLog.clear();
    EXPECT_FALSE(manager.PaintDirtyWidgets());
    EXPECT_TRUE(drawLog.empty());
    // The changed flag stays set from the first invalidation on.
    EXPECT_TRUE(manager.TickAllWidgets());
    EXPECT_TRUE(manager.TickWidgetsFractional(0.5f));
}

TEST_F(SimpleWidgetsTest, OverlaysPaintBelowWidgetsOfHigherDrawPriority)
{
    TestWidget a("a", &log), b("b", &log), c("c", &log);
    Add(a, 0, 0, 10, 10);
    Add(b, 20, 0, 10, 10);
    Add(c, 40, 0, 10, 10);
    b.mDrawPriority = 10;
    a.onPaint = [&](TestWidget& w)
    {
        // Requested with the higher priority first, so the ascending paint order cannot come from
        // the order of the requests.
        w.RequestOverlay(20);
        w.RequestOverlay(5);
    };
    manager.PaintDirtyWidgets();
    EventLog painted;
    for (const std::string& e : log)
    {
        if (e.ends_with(":Paint") || e.find(":Overlay") != std::string::npos)
            painted.push_back(e);
    }
    // Overlay 5 has to come before b, whose priority is 10. Overlay 20 lies above b as well, so it
    // waits until the widgets are painted.
    EXPECT_EQ(painted, (EventLog{"a:Paint", "a:Overlay 5", "b:Paint", "c:Paint", "a:Overlay 20"}));
    EXPECT_EQ(manager.GetLowestPendingOverlay(), Plox::WidgetManager::kNoPendingOverlay);
    // The overlay is painted at the widget's place.
    const auto overlays = [&]
    {
        // Overlay records are told apart from the widgets' other drawing by a's overlay colour.
        std::vector<DrawRecord> r;
        for (const DrawRecord& d : drawLog)
            if (d.color == a.overlayColor)
                r.push_back(d);
        return r;
    }();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0].rect, Plox::TRect<float>(0, 0, 10, 10));

    // A widget that leaves before its overlay is painted is not painted.
    log.clear();
    // Made with new because c's paint handler deletes it during a paint pass.
    TestWidget* doomed = new TestWidget("doomed", &log);
    Add(*doomed, 60, 0, 10, 10);
    doomed->onPaint = [](TestWidget& w) { w.RequestOverlay(50); };
    c.mDrawPriority = 60;
    c.onPaint = [&](TestWidget&)
    {
        // The pointer is captured by reference and set to null, so another paint of c would delete
        // a null pointer, which does nothing.
        delete doomed;
        doomed = nullptr;
    };
    manager.RaiseToTop(&c);
    c.mZOrder = 1;
    manager.RaiseToTop(&c);
    doomed->Invalidate();
    c.Invalidate();
    manager.PaintDirtyWidgets();
    EXPECT_EQ(std::count(log.begin(), log.end(), "doomed:Overlay 50"), 0);
}
