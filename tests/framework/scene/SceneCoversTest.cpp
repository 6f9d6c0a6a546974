// A scene's draw leaves out the parts of pictures that opaque pictures drawn later in the same
// draw overwrite: small scenes built here, drawn into a memory image with and without that,
// give the same pixels; and the left-out copies are really not made.
#include "SceneFixture.h"

#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "tests/framework/graphics/DrawTestSupport.h"

#include <functional>
#include <set>
#include <utility>

using namespace Plox;

namespace
{

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr std::uint32_t kMarker = 0xFF123456u;

// A picture whose every pixel differs from its neighbours; `alpha` for its whole middle.
void MakePicture(MemoryImage& image, int width, int height, std::uint32_t seed, std::uint32_t alpha = 255)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t a = (x > 2 && y > 2) ? alpha : 255u;
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                a << 24 | ((std::uint32_t(x) * 7u + seed) & 0xFFu) << 16 |
                ((std::uint32_t(y) * 11u + seed * 3u) & 0xFFu) << 8 | ((std::uint32_t(x * y) + seed) & 0xFFu);
        }
    }
    image.SetBits(pixels.data(), width, height, true);
}

// A target that keeps the clip of every matrix copy made into it, by the picture copied.
class CountingImage : public MemoryImage
{
public:
    void CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix, const TRect<float>& clip,
                        const Color& color, int drawMode, const TRect<float>& sourceRect, bool bilinear) override
    {
        copies.emplace_back(source, clip);
        MemoryImage::CopyWithMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, bilinear);
    }

    std::vector<std::pair<const Image*, TRect<float>>> copies;
};

// A node whose draw narrows the context's clip for good: nothing after it is certain.
class ClipNarrower : public TRenderable
{
public:
    TClipContent* Clone() const override { return new ClipNarrower(*this); }
    void Draw(Graphics* g, const PloxMatrix3&) override { g->IntersectClipArea(0, 0, 120, 90); }
};

class SceneCoversTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        MakePicture(background, kWidth, kHeight, 1);
        MakePicture(cover, 60, 40, 90);
        MakePicture(oddCover, 61, 41, 50);
        MakePicture(wholeCover, kWidth, kHeight, 140);
        MakePicture(seeThrough, 60, 40, 20, 128);
        ASSERT_TRUE(Load("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"covers\">\n<root>\n"
                         "</root>\n</scene>\n"));
        root = scene->GetRoot();
    }
    void TearDown() override
    {
        Scene::SetCoverCulling(true);
        SceneFixture::TearDown();
    }

    // A child of the parent at (x, y) showing the picture with its whole matrix.
    boost::shared_ptr<Clip> Picture(const boost::shared_ptr<Clip>& parent, Image* image, float x, float y)
    {
        const boost::shared_ptr<Clip> clip =
            parent->CreateChild(boost::shared_ptr<TImageRenderable>(new TImageRenderable(image, true)), "");
        clip->SetPosition(x, y);
        return clip;
    }
    boost::shared_ptr<Clip> Background() { return Picture(root, &background, kWidth / 2.0f, kHeight / 2.0f); }

    // The scene drawn onto the marker-filled target through a context the set-up prepares.
    std::vector<std::uint32_t> Paint(bool cull, const std::function<void(Graphics&)>& setUp)
    {
        PloxTest::MakeFilled(target, kWidth, kHeight, fill);
        target.copies.clear();
        Scene::SetCoverCulling(cull);
        Graphics g(&target);
        if (setUp)
        {
            setUp(g);
        }
        scene->Draw(&g);
        EXPECT_EQ(g.GetPaintCovers(), nullptr);
        return PloxTest::AllPixels(target);
    }

    // The pixels of the copies of the picture (by their clips) that the last draw made.
    int CopiedArea(const Image* image) const
    {
        int area = 0;
        for (const auto& [source, clip] : target.copies)
        {
            if (source == image)
            {
                area += int(clip.Intersection(TRect<float>(0, 0, kWidth, kHeight)).mWidth *
                            clip.Intersection(TRect<float>(0, 0, kWidth, kHeight)).mHeight);
            }
        }
        return area;
    }

    MemoryImage background;
    MemoryImage cover;
    MemoryImage oddCover;
    MemoryImage wholeCover;
    MemoryImage seeThrough;
    CountingImage target;
    // What the target holds before each paint.
    std::uint32_t fill = kMarker;
    boost::shared_ptr<Clip> root;
};

// A node that draws another scene inside this one's draw.
class SceneInside : public TRenderable
{
public:
    explicit SceneInside(boost::shared_ptr<Scene> scene) : mScene(std::move(scene)) {}
    TClipContent* Clone() const override { return new SceneInside(*this); }
    void Draw(Graphics* g, const PloxMatrix3&) override { mScene->Draw(g); }

private:
    boost::shared_ptr<Scene> mScene;
};

// The copy of an exact placement writes exactly the rectangle it is said to, through the real
// rasterizer; placements with an edge on or near the pixels' sample points are not exact.
TEST_F(SceneCoversTest, ExactPlacementIsWhatTheRasterizerWrites)
{
    struct Case
    {
        int width, height;
        float x, y;
        bool whole;
    };
    const Case cases[] = {{60, 40, 100, 75, true},         {61, 41, 100.5f, 75.5f, true},
                          {60, 40, 10, 5, true},            {60, 40, -5, 140, true},
                          {1, 1, 7.5f, 9.5f, true},         {60, 40, 99.8f, 74.8f, true},
                          {60, 40, 100.2f, 75.25f, true},   {60, 40, 99.0001f, 75.9999f, true},
                          {60, 40, 100.3f, 75, false},      {60, 40, 100, 74.7f, false},
                          {60, 41, 30, 20.25f, true},       {240, 300, 869.999878f, 340, true},
                          {61, 40, 100, 75, false},         {60, 40, 100.5f, 75, false},
                          {60, 40, 100.49f, 75, false},     {60, 40, 100, 74.505f, false}};
    for (const Case& c : cases)
    {
        MemoryImage picture;
        MakePicture(picture, c.width, c.height, 7);
        PloxMatrix3 matrix;
        PloxMatrix3::MakeTranslation(matrix, c.x, c.y);
        const TRect<float> whole(0, 0, float(c.width), float(c.height));
        TRect<int> placed;
        ASSERT_EQ(ExactPlacement(matrix, whole, 0.0f, 0.0f, placed), c.whole) << c.width << " " << c.x;
        if (!c.whole)
        {
            continue;
        }
        PloxTest::MakeFilled(target, 1024, 768, kMarker);
        Graphics g(&target);
        g.PaintImageWithMatrix(&picture, matrix, 0.0f, 0.0f);
        // The written pixels: as many as the rectangle holds, all within it.
        const TRect<int> seen = placed.Intersection(TRect<int>(0, 0, 1024, 768));
        int written = 0;
        int inside = 0;
        const std::uint32_t* bits = target.GetBits();
        for (int y = 0; y < 768; ++y)
        {
            for (int x = 0; x < 1024; ++x)
            {
                if (bits[y * 1024 + x] != kMarker)
                {
                    ++written;
                    inside += x >= seen.mX && x < seen.mX + seen.mWidth && y >= seen.mY && y < seen.mY + seen.mHeight;
                }
            }
        }
        EXPECT_EQ(written, seen.mWidth * seen.mHeight) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        EXPECT_EQ(inside, written) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

// The pieces left of a rectangle under covers: none when covered, the rectangle minus the
// covers otherwise; covers already drawn do not count.
TEST_F(SceneCoversTest, UncoveredPiecesAreTheRectangleMinusCoversToCome)
{
    PaintCovers covers(&target, 0.0f, 0.0f, TRect<float>(0, 0, kWidth, kHeight));
    int first = 0;
    int second = 0;
    covers.Add(&first, TRect<int>(0, 0, 50, 100));
    covers.Add(&second, TRect<int>(40, 0, 60, 50));
    std::vector<TRect<int>> pieces;
    ASSERT_TRUE(covers.Uncovered(TRect<int>(10, 10, 80, 30), pieces));
    EXPECT_TRUE(pieces.empty());
    ASSERT_TRUE(covers.Uncovered(TRect<int>(10, 10, 100, 80), pieces));
    int area = 0;
    std::set<std::pair<int, int>> seen;
    for (const TRect<int>& piece : pieces)
    {
        area += piece.mWidth * piece.mHeight;
        for (int y = piece.mY; y < piece.mY + piece.mHeight; ++y)
        {
            for (int x = piece.mX; x < piece.mX + piece.mWidth; ++x)
            {
                EXPECT_TRUE(seen.insert({x, y}).second) << "pieces overlap at " << x << "," << y;
                EXPECT_FALSE(x < 50 && y < 100);
                EXPECT_FALSE(x >= 40 && x < 100 && y < 50);
            }
        }
    }
    EXPECT_EQ(area, 100 * 80 - (40 * 80 + 60 * 40 - 10 * 40));

    // A plain picture's copy into the same target, offset and clip may be culled; no other.
    const TRect<float> full(0, 0, kWidth, kHeight);
    int picture = 0;
    covers.BeginContent(&picture, true);
    EXPECT_TRUE(covers.Culls(&target, 0.0f, 0.0f, full));
    EXPECT_FALSE(covers.Culls(&target, 1.0f, 0.0f, full));
    EXPECT_FALSE(covers.Culls(&target, 0.0f, 0.0f, TRect<float>(0, 0, 50, 50)));
    EXPECT_FALSE(covers.Culls(&background, 0.0f, 0.0f, full));
    covers.EndContent();
    covers.BeginContent(&picture, false);
    EXPECT_FALSE(covers.Culls(&target, 0.0f, 0.0f, full)) << "not a plain picture";
    covers.EndContent();

    // While the first cover's own node draws, and after, only the second is still to come.
    covers.BeginContent(&first, true);
    ASSERT_TRUE(covers.Uncovered(TRect<int>(0, 60, 50, 10), pieces));
    EXPECT_EQ(pieces, std::vector<TRect<int>>{TRect<int>(0, 60, 50, 10)});
    covers.EndContent();
    ASSERT_TRUE(covers.Uncovered(TRect<int>(50, 0, 10, 10), pieces));
    EXPECT_TRUE(pieces.empty());
    covers.BeginContent(&second, true);
    EXPECT_FALSE(covers.Culls(&target, 0.0f, 0.0f, full)) << "the last cover draws: none to come";
    covers.EndContent();
}

// Each scene drawn with and without culling gives the same pixels; `culled` says whether the
// background's copy is expected to shrink.
TEST_F(SceneCoversTest, CulledDrawsMatchWholeDraws)
{
    boost::shared_ptr<Scene> inner;
    struct Case
    {
        const char* name;
        std::function<void()> build;
        std::function<void(Graphics&)> setUp;
        bool culled;
    };
    const Case cases[] = {
        {"whole cover", [&] { Background(), Picture(root, &wholeCover, 100, 75); }, nullptr, true},
        {"partial cover", [&] { Background(), Picture(root, &cover, 50, 40); }, nullptr, true},
        {"cover over an edge", [&] { Background(), Picture(root, &cover, 190, 0); }, nullptr, true},
        {"background and cover off the pixel grid",
         [&]
         {
             Picture(root, &background, kWidth / 2.0f + 0.9f, kHeight / 2.0f + 0.2f);
             Picture(root, &cover, 50.2f, 40.9f);
         },
         nullptr, true},
        {"odd size on whole pixels", [&] { Background(), Picture(root, &oddCover, 50.5f, 40.5f); }, nullptr, true},
        {"off by a half pixel", [&] { Background(), Picture(root, &cover, 50.5f, 40); }, nullptr, false},
        {"scaled",
         [&]
         {
             Background();
             Picture(root, &cover, 50, 40)->SetScale(2.0f);
         },
         nullptr, false},
        {"rotated",
         [&]
         {
             Background();
             Picture(root, &cover, 50, 40)->SetRotation(0.3f);
         },
         nullptr, false},
        {"tinted node",
         [&]
         {
             Background();
             auto tinted = boost::shared_ptr<TColorizedImageRenderable>(new TColorizedImageRenderable(&cover, true));
             tinted->SetTint(Color(200, 100, 50, 255));
             root->CreateChild(tinted, "")->SetPosition(50, 40);
         },
         nullptr, false},
        {"tinting context",
         [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g)
         {
             g.SetTintImages(true);
             g.SetColor(Color(255, 255, 255, 200));
         },
         false},
        {"white tint", [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g)
         {
             g.SetTintImages(true);
             g.SetColor(Color::White);
         },
         true},
        {"additive context", [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g) { g.SetDrawMode(kDrawModeAdditive); }, false},
        {"smooth sampling", [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g) { g.SetSmoothSampling(true); }, false},
        {"with alpha", [&] { Background(), Picture(root, &seeThrough, 50, 40); }, nullptr, false},
        {"under a fader",
         [&]
         {
             Background();
             auto fader = boost::shared_ptr<TFader>(new TFader(&cover));
             fader->SetAlpha(0.5f);
             root->CreateChild(fader, "fader");
             const auto holder = root->CreateChild(boost::shared_ptr<TClipContent>(), "held");
             holder->SetFader(fader);
             Picture(holder, &cover, 50, 40);
         },
         nullptr, false},
        {"invisible", [&] { Background(), Picture(root, &cover, 50, 40)->SetVisible(false); }, nullptr, false},
        {"hidden parent",
         [&]
         {
             Background();
             const auto holder = root->CreateChild(boost::shared_ptr<TClipContent>(), "held");
             holder->SetVisible(false);
             Picture(holder, &cover, 50, 40);
         },
         nullptr, false},
        {"under a modifier",
         [&]
         {
             Background();
             const auto holder = root->CreateChild(boost::shared_ptr<TClipContent>(), "held");
             auto rotator = boost::shared_ptr<TRotator>(new TRotator());
             rotator->fRotationSpeed = 40.0f;
             rotator->fRotationMaxSpeed = 40.0f;
             holder->SetModifier(rotator);
             Picture(holder, &cover, 50, 40);
         },
         nullptr, false},
        {"cover drawn before", [&] { Picture(root, &cover, 50, 40), Background(); }, nullptr, false},
        {"cover after a clip-narrowing node",
         [&]
         {
             Background();
             root->CreateChild(boost::shared_ptr<ClipNarrower>(new ClipNarrower()), "");
             Picture(root, &cover, 50, 40);
         },
         nullptr, false},
        {"clip smaller than the cover", [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g) { g.SetClipArea(40, 30, 30, 20); }, true},
        {"clip across the cover", [&] { Background(), Picture(root, &cover, 50, 40); },
         [](Graphics& g) { g.SetClipArea(10, 30, 100, 25); }, true},
        {"nested clips with offsets",
         [&]
         {
             Background();
             const auto outer = root->CreateChild(boost::shared_ptr<TClipContent>(), "outer");
             outer->SetPosition(13, 7);
             const auto innerClip = outer->CreateChild(boost::shared_ptr<TClipContent>(), "inner");
             innerClip->SetPosition(-20, 11);
             Picture(innerClip, &cover, 50, 40);
         },
         [](Graphics& g) { g.Translate(3, -4); }, true},
        {"two covers and a picture between",
         [&]
         {
             Background();
             Picture(root, &cover, 40, 30);
             Picture(root, &seeThrough, 70, 50);
             Picture(root, &cover, 90, 60);
         },
         nullptr, true},
        {"a scene drawn inside, then a cover",
         [&]
         {
             Background();
             const boost::shared_ptr<Scene> outer = scene;
             ASSERT_TRUE(Load("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"inner\">\n<root>\n"
                              "</root>\n</scene>\n", "inner.xml"));
             inner = scene;
             scene = outer;
             Picture(inner->GetRoot(), &seeThrough, 50, 40);
             Picture(inner->GetRoot(), &cover, 60, 40);
             root->CreateChild(boost::shared_ptr<SceneInside>(new SceneInside(inner)), "");
             Picture(root, &cover, 50, 40);
         },
         nullptr, false},
        {"turned picture partly under a cover",
         [&]
         {
             Picture(root, &seeThrough, 60, 50)->SetRotation(0.4f);
             Picture(root, &cover, 50, 40);
         },
         nullptr, false},
        {"turned picture under a whole cover",
         [&]
         {
             Picture(root, &cover, 60, 50)->SetRotation(0.4f);
             Picture(root, &wholeCover, 100, 75);
         },
         nullptr, false},
    };
    // An opaque target and one with see-through pixels (drawn in another pixel format).
    for (const std::uint32_t targetFill : {kMarker, 0x00123456u})
    {
        fill = targetFill;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            root->Clear();
            c.build();
            const std::vector<std::uint32_t> whole = Paint(false, c.setUp);
            const int wholeArea = CopiedArea(&background);
            const std::vector<std::uint32_t> culled = Paint(true, c.setUp);
            EXPECT_TRUE(whole == culled) << std::hex << targetFill;
            if (c.culled)
            {
                EXPECT_LT(CopiedArea(&background), wholeArea);
            }
            else if (wholeArea > 0)
            {
                EXPECT_EQ(CopiedArea(&background), wholeArea);
            }
        }
    }
}

// Under a whole cover the background is not copied at all, a turned picture neither; under a
// part of it, only the rest is, and the drawn-picture log still names every picture drawn.
TEST_F(SceneCoversTest, CoveredCopiesAreLeftOut)
{
    const auto turned = Picture(root, &seeThrough, 60, 50);
    turned->SetRotation(0.4f);
    Background();
    Picture(root, &wholeCover, 100, 75);
    {
        DrawnPictureLog log(&target);
        background.mName = "background";
        seeThrough.mName = "turned";
        wholeCover.mName = "cover";
        Paint(true, nullptr);
        ASSERT_EQ(log.GetPictures().size(), 3u);
        EXPECT_EQ(log.GetPictures()[0].name, "turned");
        EXPECT_EQ(log.GetPictures()[1].name, "background");
    }
    ASSERT_EQ(target.copies.size(), 1u);
    EXPECT_EQ(target.copies[0].first, &wholeCover);

    root->Clear();
    Background();
    Picture(root, &cover, 50, 40);
    Paint(true, nullptr);
    EXPECT_EQ(CopiedArea(&background), kWidth * kHeight - 60 * 40);
}

} // namespace
