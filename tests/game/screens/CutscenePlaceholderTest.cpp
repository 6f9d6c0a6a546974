// The cutscene placeholder: black with its centre node, and one exit (a fade, then one pop of the
// top screen) however many keys and releases arrive while it leaves.
#include "CutsceneTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/TImageRenderable.h"
#include "game/screens/CutscenePlaceholder.h"

using namespace CutsceneTest;

namespace
{

class CutscenePlaceholderTest : public CutsceneFixture
{
protected:
    CutscenePlaceholder& Make()
    {
        Plox::MemoryImage& picture = services.AddPicture("IMAGE_CENTRE", 20, 10, 0xFFC04020u);
        screen.reset(new CutscenePlaceholder(
            &host, boost::shared_ptr<Plox::TRenderable>(new Plox::TImageRenderable(&picture, true))));
        screen->mSelf = screen;
        screen->SetSceneImage(&blackPixel);
        Attach(*screen);
        return *screen;
    }

    boost::shared_ptr<CutscenePlaceholder> screen;
};

TEST_F(CutscenePlaceholderTest, KeyOrReleaseLeavesWithOnePop)
{
    for (const bool byKey : {true, false})
    {
        SCOPED_TRACE(byKey);
        host.pops = 0;
        CutscenePlaceholder& placeholder = Make();
        Update(50);
        EXPECT_FALSE(placeholder.IsLeaving());
        for (int i = 0; i < 5; ++i)
        {
            if (byKey)
                placeholder.OnKeyPressed('A');
            else
                placeholder.OnMouseUpAt(100 + i, 100);
            Update(3);
        }
        EXPECT_TRUE(placeholder.IsLeaving());
        EXPECT_EQ(host.pops, 0);
        Update(50);
        EXPECT_EQ(host.pops, 1);
        placeholder.OnMouseUpAt(1, 1);
        Update(50);
        EXPECT_EQ(host.pops, 1);
        host.manager.DetachChild(screen.get());
    }
}

TEST_F(CutscenePlaceholderTest, DrawsBlackWithTheCentreNode)
{
    CutscenePlaceholder& placeholder = Make();
    Plox::MemoryImage frame;
    frame.Create(1024, 768);
    Plox::Graphics g(&frame);
    g.SetColor(Plox::Color(255, 255, 255, 255));
    g.FillRect(0, 0, 1024, 768);
    g.SetColor(Plox::Color(1, 2, 3, 255));
    placeholder.Paint(&g);
    const std::uint32_t* bits = frame.GetBits();
    EXPECT_EQ(bits[0], 0xFF000000u);
    EXPECT_EQ(bits[std::size_t(767) * 1024 + 1023], 0xFF000000u);
    EXPECT_EQ(bits[std::size_t(384) * 1024 + 506] & 0xFFFFFF, 0xC04020u);
    EXPECT_EQ(bits[std::size_t(384) * 1024 + 530], 0xFF000000u);
    EXPECT_EQ(g.GetColor(), Plox::Color(1, 2, 3, 255));
}

} // namespace
