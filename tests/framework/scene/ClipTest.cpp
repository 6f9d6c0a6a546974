/*
 * Builds small trees of clips and checks what reaches their contents and the screen. Drawing goes
 * to a recording image whose log keeps the picture and matrix of each draw, while probe contents
 * remember the colour, parent matrix and update time they were handed. Trees start at a root clip
 * and grow through the create, copy and replace calls, which give back an empty pointer when they
 * refuse. Tests with moving parts set the shared game clock first, then update or draw, because
 * animation depends on it.
 */
#include "framework/scene/Clip.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "support/GameClockUpdates.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plox;
using PloxTest::DrawLog;
using PloxTest::RecordingImage;

namespace
{

// A content that records the colours and matrices it is handed and can be
// copied, counting its live copies.
class ProbeContent : public TRenderable
{
public:
    // The counter belongs to the test and must outlive every probe that points to it. Null means
    // that this probe is not counted.
    explicit ProbeContent(int* live = nullptr) : mLive(live)
    {
        if (mLive != nullptr)
            ++*mLive;
    }
    // A copy counts itself on the same counter and takes the colour over. The matrix and the
    // update time are left at their defaults, so they show just what the copy itself was handed.
    ProbeContent(const ProbeContent& other) : TRenderable(other), mLive(other.mLive), color(other.color)
    {
        if (mLive != nullptr)
            ++*mLive;
    }
    ~ProbeContent() override
    {
        if (mLive != nullptr)
            --*mLive;
    }
    // The new object is a bare pointer that the caller has to take over.
    ProbeContent* Clone() const override { return new ProbeContent(*this); }
    void SetColor(const Color& c) override { color = c; }
    void SetParentMatrix(const PloxMatrix3& m) override { parent = m; }
    // Time is added up, so a test can tell how many seconds of updates arrived, not only that one
    // did.
    void Update(float dt) override { updated += dt; }

    int* mLive;
    Color color = Color::White;
    PloxMatrix3 parent;
    float updated = 0.0f;
};

class ClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is a single instance for the whole process, and a time left by another test
        // would shift the animations here.
        GameClock::Instance().Reset();
        for (int i = 0; i < 3; ++i)
        {
            images[i].mWidth = 10 + i;
            images[i].mHeight = 10;
        }
    }

    // The content points at the fixture's own picture, so a log entry can be matched to it by
    // address.
    boost::shared_ptr<TImageRenderable> ImageContent(int i)
    {
        return boost::shared_ptr<TImageRenderable>(new TImageRenderable(&images[i], true));
    }

    // The order matters: the screen refers to the log and the graphics to the screen, so each is
    // built after the one it needs.
    DrawLog log;
    RecordingImage screen{log, 1024, 768};
    Graphics g{&screen};
    Image images[3];
};

} // namespace

TEST_F(ClipTest, DrawsChildrenInOrderThenContentWithTheOffsetOutsideAllTransforms)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetPosition(10.0f, 0.0f);
    root->SetContent(ImageContent(2));
    const Clip::ClipPtr a = root->CreateChild(ImageContent(0), "A");
    const Clip::ClipPtr b = root->CreateChild(ImageContent(1), "B");
    a->SetRotation(1.0f);
    b->SetScale(2.0f);

    // Were the offset applied inside B's scale of 2, B would land at (210, 100), that is 2 * (100,
    // 50) plus root's (10, 0), and not at (110, 50).
    root->DrawAt(&g, 100.0f, 50.0f);

    ASSERT_EQ(log.size(), 3u);
    // Children come first, in the order they were created, and the clip's own content is drawn
    // last, on top of them.
    EXPECT_EQ(log[0].image, &images[0]);
    EXPECT_EQ(log[1].image, &images[1]);
    EXPECT_EQ(log[2].image, &images[2]);
    // The content: root's (10, 0) plus the screen offset (100, 50).
    EXPECT_EQ(log[2].matrix.GetTranslation(), PloxVector2(110.0f, 50.0f));
    // The children add the offset once, after their own transforms.
    EXPECT_EQ(log[0].matrix.GetTranslation(), PloxVector2(110.0f, 50.0f));
    // The angle read back from the matrix has the opposite sign of the one given to SetRotation.
    EXPECT_NEAR(log[0].matrix.GetRotationAngle(), -1.0f, 1e-5f);
    EXPECT_EQ(log[1].matrix.GetScale(), PloxVector2(2.0f, 2.0f));
    EXPECT_EQ(log[1].matrix.GetTranslation(), PloxVector2(110.0f, 50.0f));
}

TEST_F(ClipTest, HiddenClipDrawsNothingBelowIt)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetContent(ImageContent(0));
    const Clip::ClipPtr a = root->CreateChild(ImageContent(1), "A");
    a->CreateChild(ImageContent(2), "B");
    // B is itself still visible, but being under A is enough to keep it from being drawn. Root's
    // own content is not affected.
    a->SetVisible(false);
    root->DrawAtOrigin(&g);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].image, &images[0]);
    root->Show(false);
    // The log is not cleared between the draws, so a count that stays at 1 means that the second
    // draw added nothing.
    root->DrawAtOrigin(&g);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClipTest, MatricesArePushedToContentAndChildrenAtOnce)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetPosition(5.0f, 5.0f);
    boost::shared_ptr<ProbeContent> probe(new ProbeContent);
    const Clip::ClipPtr a = root->CreateChild(probe, "A");
    // A new child gets the parent's world matrix, and its content too.
    EXPECT_EQ(a->GetParentMatrix().GetTranslation(), PloxVector2(5.0f, 5.0f));
    // The probe's clip has no transform of its own, so its content sees root's position unchanged.
    EXPECT_EQ(probe->parent.GetTranslation(), PloxVector2(5.0f, 5.0f));
    // No draw or update follows: the move alone must carry the new matrix down to the child and
    // its content.
    root->Translate(10.0f, 0.0f);
    EXPECT_EQ(a->GetAbsolutePosition(), PloxVector2(15.0f, 5.0f));
    EXPECT_EQ(probe->parent.GetTranslation(), PloxVector2(15.0f, 5.0f));
    // The local position is worked out from the parent's: (100, 50) less root's (15, 5) gives (85,
    // 45).
    a->SetAbsolutePosition(100.0f, 50.0f);
    EXPECT_EQ(a->GetPosition(), PloxVector2(85.0f, 45.0f));
}

TEST_F(ClipTest, ColoursCombineDownTheTreeAndFromAFader)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    boost::shared_ptr<ProbeContent> rootProbe(new ProbeContent);
    boost::shared_ptr<ProbeContent> childProbe(new ProbeContent);
    root->SetContent(rootProbe);
    const Clip::ClipPtr a = root->CreateChild(childProbe, "A");

    // Root's own content and the child both get the colour. The child's own colour is still white,
    // so the product is root's colour unchanged.
    root->SetOwnColor(Color(255, 0, 0, 128));
    EXPECT_EQ(rootProbe->color, Color(255, 0, 0, 128));
    EXPECT_EQ(childProbe->color, Color(255, 0, 0, 128));
    EXPECT_EQ(a->GetInheritedColor(), Color(255, 0, 0, 128));

    // Packed: an alpha byte of 0 stays 0.
    root->SetOwnColorPacked(0x0000FF00u);
    // The packed value holds alpha, red, green and blue from the top byte down: 00, 00, FF, 00.
    EXPECT_EQ(root->GetOwnColor(), Color(0, 255, 0, 0));

    // A fader link at 0.5 sets the inherited alpha to 127 at the next draw.
    root->SetOwnColor(Color::White);
    boost::shared_ptr<TFader> fader(new TFader(&images[0]));
    fader->SetAlpha(0.5f);
    root->SetFader(fader);
    // The fader is looked at while drawing, so the draw must come before the checks. Half of 255
    // is 127.5, which is cut to 127.
    root->DrawAtOrigin(&g);
    EXPECT_EQ(root->GetInheritedColor().mAlpha, 127);
    EXPECT_EQ(childProbe->color, Color(255, 255, 255, 127));
    // The link is weak: a fader that has gone changes nothing.
    fader.reset();
    root->DrawAtOrigin(&g);
    // The last alpha taken from the fader stays; it does not go back to 255 when the fader is
    // gone.
    EXPECT_EQ(root->GetInheritedColor().mAlpha, 127);
}

TEST_F(ClipTest, ModifierPlacesTheDrawWithoutChangingTheLocalMatrix)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetPosition(20.0f, 30.0f);
    boost::shared_ptr<ProbeContent> childProbe(new ProbeContent);
    root->SetContent(ImageContent(0));
    root->CreateChild(childProbe, "A");
    boost::shared_ptr<TScaler> scaler(new TScaler);
    root->SetModifier(scaler);

    // The clock is put at 0 before the scaler is reset, so that half a second has passed at the
    // draw. With a speed of pi the wave is then at its peak, and 1 + 0.5 * 1 gives 1.5.
    GameClock::Instance().SetSeconds(0.0f);
    scaler->Reset();
    scaler->fScaleX = 0.5f;
    scaler->fScaleY = 0.5f;
    scaler->fScaleSpeedX = 3.1415927f;
    scaler->fScaleSpeedY = 3.1415927f;
    GameClock::Instance().SetSeconds(0.5f); // sin = 1: scale 1.5
    root->DrawAtOrigin(&g);

    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].matrix.GetScale().x, 1.5f, 1e-4f);
    // The scale works on the picture and not on the clip's place; scaled as well, the position
    // would be (30, 45).
    EXPECT_EQ(log[0].matrix.GetTranslation(), PloxVector2(20.0f, 30.0f));
    // The clip's own local matrix is back to unscaled; the child keeps the
    // modified placement until the next change.
    EXPECT_EQ(root->GetScale(), PloxVector2(1.0f, 1.0f));
    EXPECT_NEAR(childProbe->parent.GetScale().x, 1.5f, 1e-4f);

    // Baking writes the modifier's present effect into the local matrix. The clock still stands at
    // half a second, so the scale is again 1.5.
    root->BakeModifier();
    EXPECT_NEAR(root->GetScale().x, 1.5f, 1e-4f);
}

TEST_F(ClipTest, ChildLookupsPathsAndNames)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    // A clip may have no content at all and serve just as a node to hold children.
    const Clip::ClipPtr a = root->CreateChild(Clip::ContentPtr(), "A");
    const Clip::ClipPtr b = a->CreateChild(Clip::ContentPtr(), "B");
    // A taken name refuses; an empty name does not.
    EXPECT_FALSE(root->CreateChild(Clip::ContentPtr(), "A"));
    EXPECT_TRUE(root->CreateChild(Clip::ContentPtr(), ""));
    EXPECT_TRUE(root->CreateChild(Clip::ContentPtr(), ""));
    // The three are A and the two unnamed clips; the refused one left nothing behind.
    EXPECT_EQ(root->GetChildCount(), 3);

    // A path to look up starts below the clip that is asked, whereas GetPath begins with the name
    // of the root.
    EXPECT_EQ(root->FindChildByPath("A.B"), b);
    EXPECT_FALSE(root->FindChildByPath("A.X"));
    EXPECT_FALSE(root->FindChildByPath(""));
    EXPECT_EQ(root->FindChildByPath("A"), a);
    // Names are exact: no trimming, no case folding.
    EXPECT_FALSE(root->FindChildByPath("a.B"));
    EXPECT_FALSE(root->FindChildByPath("A.B "));
    EXPECT_EQ(b->GetPath(), "_root.A.B");
    EXPECT_EQ(root->GetChild(0), a);
    // An index below zero or at the count gives an empty pointer.
    EXPECT_FALSE(root->GetChild(-1));
    EXPECT_FALSE(root->GetChild(3));

    // A path longer than the path table is refused, not overrun.
    std::string longPath = "A";
    // This makes a path of 121 names.
    for (int i = 0; i < 120; ++i)
        longPath += ".B";
    EXPECT_FALSE(root->FindChildByPath(longPath));
}

TEST_F(ClipTest, ParentLinksRefuseCycles)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    const Clip::ClipPtr a = root->CreateChild(Clip::ContentPtr(), "A");
    const Clip::ClipPtr b = a->CreateChild(Clip::ContentPtr(), "B");
    // Root would become a child of its own grandchild. The call is ignored and root stays without
    // a parent.
    root->SetParent(b);
    EXPECT_FALSE(root->GetParent());
    // A clip as its own parent is the shortest cycle. The refusal leaves the parent it already
    // had.
    a->SetParent(a);
    EXPECT_EQ(a->GetParent(), root);
    // Descent counts over more than one level: B is under A, which is under root.
    EXPECT_TRUE(b->IsDescendantOf(*root));
    EXPECT_FALSE(root->IsDescendantOf(*b));
}

TEST_F(ClipTest, ReorderingAndRemovingChildren)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    // The pointers keep their meaning while the tree is reordered: c[0] is A, c[1] is B and c[2]
    // is C throughout.
    std::vector<Clip::ClipPtr> c;
    for (const char* name : {"A", "B", "C"})
        c.push_back(root->CreateChild(ImageContent(0), name));
    // Spells the children from first to last, which is also their drawing order, so the last
    // letter is the topmost clip.
    auto names = [&]
    {
        std::string s;
        for (int i = 0; i < root->GetChildCount(); ++i)
            s += static_cast<Clip&>(*root->GetChild(i)).GetName();
        return s;
    };
    root->MoveChildToTop(c[0]);
    EXPECT_EQ(names(), "BCA");
    root->MoveChildToBottom(c[0]);
    EXPECT_EQ(names(), "ABC");
    // Above means directly after the other clip in the list: from ABC, A goes behind B and gives
    // BAC.
    root->MoveChildAbove(c[0], c[1]);
    EXPECT_EQ(names(), "BAC");
    // With no clip to go above, the child goes to the very top.
    root->MoveChildAbove(c[1], Clip::ClipBasePtr());
    EXPECT_EQ(names(), "ACB");
    // The new clip goes right behind A and not at the end.
    const Clip::ClipPtr d = root->CreateChildAfter(c[0], ImageContent(1), "D");
    EXPECT_EQ(names(), "ADCB");

    EXPECT_TRUE(root->RemoveChild("C"));
    // The test still holds C, so it outlives its removal, and its link to the old parent must be
    // cut.
    EXPECT_FALSE(c[2]->GetParent());
    EXPECT_FALSE(root->RemoveChild("C"));
    EXPECT_FALSE(root->RemoveChild(""));
    // Removal by content compares the content object. D's was made for D alone, so no other child
    // can match.
    EXPECT_TRUE(root->RemoveChildWithRenderable(d->GetRenderable()));
    EXPECT_TRUE(root->RemoveChildClip(c[1]));
    EXPECT_EQ(names(), "A");

    root->SetModifier(boost::shared_ptr<TTransModifer>(new TScaler));
    root->SetContent(ImageContent(2));
    // Clearing lets go of the children and the content but leaves the modifier in place.
    root->Clear();
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_FALSE(root->GetContent());
    EXPECT_FALSE(c[0]->GetParent());
    EXPECT_TRUE(root->GetModifier());
}

TEST_F(ClipTest, ReplacingAChildKeepsItsPlaceAndOptionallyItsTransform)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->CreateChild(ImageContent(0), "X");
    const Clip::ClipPtr old = root->CreateChild(ImageContent(0), "A");
    root->CreateChild(ImageContent(0), "Y");
    old->SetPosition(30.0f, 40.0f);

    const Clip::ClipPtr source = Clip::CreateRootClip("Source");
    source->SetContent(ImageContent(1));
    source->SetPosition(1.0f, 2.0f);

    // The copy takes over the name and, because of the last argument, the position of the clip it
    // replaces: (30, 40) and not the source's (1, 2).
    const Clip::ClipPtr copy = root->ReplaceChildWithCopy(source, "A", true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "A");
    EXPECT_EQ(copy->GetPosition(), PloxVector2(30.0f, 40.0f));
    // Index 1 is the old place between X and Y; a new child added in the ordinary way would come
    // last.
    EXPECT_EQ(root->GetChild(1), copy);
    EXPECT_FALSE(old->GetParent());
    EXPECT_EQ(copy->GetParent(), root);
    // The content is copied too, so later changes to the copy's content do not reach the source.
    EXPECT_NE(copy->GetContent(), source->GetContent());

    // Without keeping the transform, the new clip starts at the origin and (30, 40) is lost.
    const Clip::ClipPtr replaced = root->ReplaceChildWithRenderable(ImageContent(2), "A", false);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetPosition(), PloxVector2(0.0f, 0.0f));
    EXPECT_EQ(root->GetChild(1), replaced);

    // With no child of that name there is nothing to replace. The result is empty and the tree
    // still has its three children.
    EXPECT_FALSE(root->ReplaceChildWithCopy(source, "missing", true));
    EXPECT_FALSE(root->ReplaceChildWithRenderable(ImageContent(2), "", true));
    EXPECT_EQ(root->GetChildCount(), 3);
}

TEST_F(ClipTest, DeepCopiesShareNoNodeAndFreeEachOnce)
{
    // Counts the probes alive, so a copy that leaks or is freed twice shows up in the number.
    int live = 0;
    boost::shared_ptr<ProbeContent> shared(new ProbeContent(&live));
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    const Clip::ClipPtr a = root->CreateChild(shared, "A");
    // The same content held by two clips of the tree.
    const Clip::ClipPtr b = root->CreateChild(shared, "B");
    b->SetPosition(3.0f, 4.0f);
    b->SetOwnColor(Color(10, 20, 30, 40));
    b->SetModifier(boost::shared_ptr<TTransModifer>(new TScaler));
    // A transform cannot be copied: its copy has no content.
    b->CreateChild(boost::shared_ptr<TTransform>(new TTransform), "T");

    {
        const Clip::ClipPtr copy = root->CloneTree();
        EXPECT_FALSE(copy->GetParent());
        EXPECT_EQ(copy->GetChildCount(), 2);
        const Clip& copyB = static_cast<Clip&>(*copy->GetChild(1));
        EXPECT_EQ(copyB.GetPosition(), PloxVector2(3.0f, 4.0f));
        EXPECT_EQ(copyB.GetOwnColor(), Color(10, 20, 30, 40));
        EXPECT_EQ(copyB.GetParent(), copy);
        EXPECT_TRUE(copyB.GetModifier());
        EXPECT_NE(copyB.GetModifier(), b->GetModifier());
        EXPECT_NE(copyB.GetContent(), shared);
        EXPECT_FALSE(static_cast<Clip&>(*copyB.GetChild(0)).GetContent());
        // The original probe and one copy for each clip that held it make 3: the sharing between A
        // and B is not carried over into the copy.
        EXPECT_EQ(live, 3);
        // The copy's transform is its own.
        copy->GetTransform()->Translate(5.0f, 0.0f);
        EXPECT_EQ(root->GetPosition(), PloxVector2(0.0f, 0.0f));
    }
    // With the copied tree gone, both of its probes are gone too and the original alone is left.
    EXPECT_EQ(live, 1);
    EXPECT_EQ(a->GetParent(), root);

    // A copy-constructed clip shares none of the source's nodes, so releasing it
    // detaches nothing, and without a self pointer its transform is detached.
    {
        Clip plain(*root);
        EXPECT_EQ(plain.GetChildCount(), 0);
        EXPECT_FALSE(plain.GetContent());
        const boost::shared_ptr<TTransform> t = plain.GetTransform();
        // Moving the detached transform must not move the clip it was asked from.
        t->Translate(7.0f, 0.0f);
        EXPECT_EQ(plain.GetPosition(), PloxVector2(0.0f, 0.0f));
    }
    EXPECT_EQ(a->GetParent(), root);
    // A clip held by a shared pointer is its own transform, so here the same object comes back.
    EXPECT_EQ(root->GetTransform().get(), root.get());

    // Copies as new children: refused for a taken name.
    EXPECT_FALSE(root->AddChildCopy(a));
    const Clip::ClipPtr source = Clip::CreateRootClip("C");
    // The copy goes directly after A, ahead of B, and gets its place in the tree at once, as its
    // path shows.
    const Clip::ClipPtr added = root->AddChildCopyAfter(a, source);
    ASSERT_TRUE(added);
    EXPECT_EQ(root->GetChild(1), added);
    EXPECT_EQ(added->GetPath(), "_root.C");
}

TEST_F(ClipTest, UpdateTreeRunsContentThenChildren)
{
    boost::shared_ptr<ProbeContent> top(new ProbeContent);
    boost::shared_ptr<ProbeContent> below(new ProbeContent);
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    root->SetContent(top);
    root->CreateChild(below, "A");
    // The sums show that each content got the full time step once, whatever its depth.
    root->UpdateTree(0.25f);
    EXPECT_FLOAT_EQ(top->updated, 0.25f);
    EXPECT_FLOAT_EQ(below->updated, 0.25f);
}

// What moves as it is drawn stands still while its clip, or a clip above it, is hidden: a damped
// waver neither dies out nor calls back in the hidden updates, and a glow that ends once does not
// end at its first draw after a long hidden stretch; the contents' own updates still run. Shown
// again, both go on from where they stood.
TEST_F(ClipTest, HiddenSubtreeAnimationsStandStill)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    const Clip::ClipPtr parent = root->CreateChild(boost::shared_ptr<TClipContent>(), "Parent");
    const boost::shared_ptr<TFaderInf> glow(new TFaderInf(&images[0]));
    // Set to run once, the glow reports its end through the callback; a looping one would hide a
    // premature end.
    glow->SetLoopForever(false);
    glow->SetFadeInTime(0.5f);
    int glowEnds = 0;
    glow->SetFinishCallback([&glowEnds] { ++glowEnds; });
    const boost::shared_ptr<ProbeContent> probe(new ProbeContent);
    const Clip::ClipPtr child = parent->CreateChild(glow, "Glow");
    child->CreateChild(probe, "Probe");
    const boost::shared_ptr<TWaver> waver(new TWaver);
    waver->fWaveScaleX = 10.0f;
    waver->fWaveSpeedX = 3.0f;
    waver->fXDampingScaleFact = 0.1f;
    int waverEnds = 0;
    waver->SetOnFinished([&waverEnds] { ++waverEnds; });
    // The glow and the waver sit on the same clip, so hiding that clip or its parent must stop
    // both.
    child->SetModifier(waver);

    float seconds = 0.0f;
    // One step moves the clock by 0.01 seconds, updates the tree and then draws. The time carries
    // on from call to call, so hidden stretches are real gaps on the clock.
    const auto runUpdates = [&](int count, bool drawn)
    {
        for (int i = 0; i < count; ++i)
        {
            seconds += 0.01f;
            PloxTest::RunUpdateAt(seconds);
            root->UpdateTree(0.01f);
            if (drawn)
                root->DrawAtOrigin(&g);
        }
    };
    runUpdates(5, true);
    // The second pass starts from where the first left both animations, so they must have survived
    // one hidden stretch to be tested in another.
    for (const bool hideParent : {true, false})
    {
        SCOPED_TRACE(hideParent ? "the parent hidden" : "the clip itself hidden");
        const float amplitude = waver->fWaveScaleX;
        const float alpha = glow->GetAlpha();
        // Both must be part way through here; an animation not yet begun or already over would
        // stand still anyway.
        ASSERT_LT(amplitude, 10.0f);
        ASSERT_GT(alpha, 0.0f);
        ASSERT_LT(alpha, 0.5f);
        Clip& hidden = hideParent ? *parent : *child;
        hidden.SetVisible(false);
        const float updatedBefore = probe->updated;
        // This is 3 seconds, six times the fade-in, so a glow that counted hidden time would be
        // long finished. The draws go on and must have no effect.
        runUpdates(300, true);
        EXPECT_FLOAT_EQ(waver->fWaveScaleX, amplitude) << "the waver died out while hidden";
        EXPECT_EQ(waverEnds, 0);
        // The probe hangs below the hidden clip and still gets 300 updates of 0.01 seconds.
        EXPECT_NEAR(probe->updated - updatedBefore, 3.0f, 1e-3f) << "the contents' updates stopped";
        hidden.SetVisible(true);
        runUpdates(1, true);
        EXPECT_EQ(glowEnds, 0) << "the glow ended at its first draw after the hidden stretch";
        // One update of 0.01 seconds in a fade of 0.5 seconds adds 0.02.
        EXPECT_NEAR(glow->GetAlpha(), alpha + 0.02f, 1e-4f) << "one update's step, not the hidden ones";
        EXPECT_EQ(waverEnds, 0);
    }
    // Shown, both run out and call back once.
    runUpdates(100, true);
    // The 100 shown updates last 1 second, longer than the whole fade-in. The counts of 1 also
    // rule out a callback repeated in later updates.
    EXPECT_EQ(glowEnds, 1);
    EXPECT_EQ(waverEnds, 1);
}
