// The scene's update walk leaves out the subtrees on which it would do nothing. These tests hold
// that a subtree which becomes animated (a content, a modifier or a child that moves, made shown
// or hidden) is walked again from the very next update, that changes made during the walk are
// met as a full walk would meet them, and that clips removed during their own update are safe.
#include "framework/scene/Clip.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/ContentUpdateWork.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransModifer.h"
#include "support/GameClockUpdates.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Plox;

namespace
{

// Counts its updates and the updates it was held still in; runs an action at its update.
class CountingContent : public TRenderable
{
public:
    CountingContent* Clone() const override { return new CountingContent(*this); }
    void Update(float) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void HoldStill() override { ++heldStill; }

    int updates = 0;
    int heldStill = 0;
    std::function<void()> onUpdate;
};

// A picture kind of its own that updates: a kind derived from a still one is not taken for it.
class UpdatingPicture : public TImageRenderable
{
public:
    UpdatingPicture() : TImageRenderable(nullptr, false) {}
    void Update(float) override { ++updates; }
    int updates = 0;
};

class CountingModifier : public TTransModifer
{
public:
    PloxMatrix3 GetMatrix() const override { return PloxMatrix3(); }
    void Update() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void Reset() override {}
    CountingModifier* Clone() const override { return new CountingModifier(*this); }
    void CatchUp() override {}

    int updates = 0;
    std::function<void()> onUpdate;
};

boost::shared_ptr<TImageRenderable> StillPicture()
{
    return boost::shared_ptr<TImageRenderable>(new TImageRenderable(nullptr, false));
}

class ClipUpdateWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameClock::Instance().Reset();
        // _root > A > B > C, and _root > D, all still pictures; E under A hidden.
        root = Clip::CreateRootClip("_root");
        a = root->CreateChild(StillPicture(), "A");
        b = a->CreateChild(StillPicture(), "B");
        c = b->CreateChild(StillPicture(), "C");
        d = root->CreateChild(StillPicture(), "D");
        e = a->CreateChild(StillPicture(), "E");
        e->SetVisible(false);
        // Walked once still, so every clip knows its subtree is idle.
        Update();
    }

    void Update()
    {
        seconds += 0.01f;
        PloxTest::RunUpdateAt(seconds);
        root->UpdateTree(0.01f);
    }

    float seconds = 0.0f;
    Clip::ClipPtr root, a, b, c, d, e;
};

TEST(ContentUpdateWorkTest, KnownKindsByTheirDeclarationsOthersDoEverything)
{
    const struct
    {
        const char* kind;
        boost::shared_ptr<TClipContent> content;
        uint8_t work;
    } cases[] = {
        {"still picture", StillPicture(), kContentUpdateWorkNone},
        {"text", boost::shared_ptr<TClipContent>(new TRenderableString()), kContentUpdateWorkNone},
        {"animated picture", boost::shared_ptr<TClipContent>(new TImageExRenderable()), kContentHoldsStill},
        {"cells", boost::shared_ptr<TClipContent>(new TImageCellRenderable()), kContentHoldsStill},
        {"glow", boost::shared_ptr<TClipContent>(new TFaderInf()), kContentHoldsStill},
        {"particles", boost::shared_ptr<TClipContent>(new TParticleControler()), kContentUpdates},
        {"a kind unknown here", boost::shared_ptr<TClipContent>(new CountingContent()), kContentUpdateWorkAll},
        {"derived from a still picture", boost::shared_ptr<TClipContent>(new UpdatingPicture()),
         kContentUpdateWorkAll},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ClassifyContentUpdateWork(*c.content), c.work);
    }
    static_assert(UpdateWorkDeclaredBy<TImageRenderable>() == kContentUpdateWorkNone);
    static_assert(UpdateWorkDeclaredBy<UpdatingPicture>() == kContentUpdates);
    static_assert(UpdateWorkDeclaredBy<CountingContent>() == kContentUpdateWorkAll);
}

// Each change turns part of the still tree into one that moves; the very next update must move it.
TEST_F(ClipUpdateWalkTest, ASubtreeThatStartsToMoveIsUpdatedFromTheNextUpdate)
{
    const boost::shared_ptr<CountingContent> probe(new CountingContent);
    const boost::shared_ptr<CountingModifier> modifier(new CountingModifier);
    const struct
    {
        const char* change;
        std::function<void()> make;
        // Updates expected of the probe content and of the modifier at the next update.
        int contentUpdates;
        int modifierUpdates;
    } cases[] = {
        {"content replaced deep down", [&] { c->SetContent(probe); }, 1, 0},
        {"modifier set deep down", [&] { c->SetModifier(modifier); }, 0, 1},
        {"child added", [&] { b->CreateChild(probe, "New"); }, 1, 0},
        {"child added after another",
         [&] { root->CreateChildAfter(a, probe, "New"); }, 1, 0},
        {"clip attached",
         [&]
         {
             const Clip::ClipPtr loose = Clip::CreateRootClip("Loose");
             loose->CreateChild(StillPicture(), "Still")->SetModifier(modifier);
             d->AttachChild(loose);
         },
         0, 1},
        {"child replaced by a renderable",
         [&] { b->ReplaceChildWithRenderable(probe, "C", false); }, 1, 0},
        {"hidden clip made shown",
         [&]
         {
             e->SetModifier(modifier);
             Update();
             EXPECT_EQ(modifier->updates, 0) << "a hidden modifier moved";
             e->SetVisible(true);
         },
         0, 1},
        {"hidden parent made shown",
         [&]
         {
             a->SetVisible(false);
             c->SetModifier(modifier);
             Update();
             EXPECT_EQ(modifier->updates, 0) << "a hidden modifier moved";
             a->Show(true);
         },
         0, 1},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.change);
        SetUp();
        probe->updates = 0;
        modifier->updates = 0;
        k.make();
        Update();
        EXPECT_EQ(probe->updates, k.contentUpdates);
        EXPECT_EQ(modifier->updates, k.modifierUpdates);
        Update();
        EXPECT_EQ(probe->updates, 2 * k.contentUpdates) << "not updated again";
        EXPECT_EQ(modifier->updates, 2 * k.modifierUpdates) << "not updated again";
    }
}

// What holds still only while hidden is left out while shown, and held still from the first
// update it is hidden in: an animated picture under a parent hidden later, a modifier alone.
TEST_F(ClipUpdateWalkTest, WhatHoldsStillWhileHiddenIsHeldFromTheFirstHiddenUpdate)
{
    const boost::shared_ptr<CountingContent> probe(new CountingContent);
    c->SetContent(probe);
    Update();
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(probe->heldStill, 0);
    a->SetVisible(false);
    Update();
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(probe->heldStill, 1);
    // Taken out of the hidden subtree and put under a shown clip: updated, not held.
    b->RemoveChild("C");
    d->AttachChild(c);
    Update();
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(probe->heldStill, 1);
}

// A glow in a still subtree: hidden, restarted while hidden, and shown again, it takes one
// update's step at its first draw, as a glow walked at every update does.
TEST_F(ClipUpdateWalkTest, AGlowRestartedWhileHiddenStandsStillUntilShown)
{
    Image picture;
    picture.mWidth = 8;
    picture.mHeight = 8;
    const boost::shared_ptr<TFaderInf> glow(new TFaderInf(&picture));
    glow->SetLoopForever(true);
    glow->SetFadeInTime(1.0f);
    glow->SetFadeOutTime(1.0f);
    c->SetContent(glow);
    PloxTest::DrawLog log;
    PloxTest::RecordingImage screen{log, 64, 64};
    Graphics g{&screen};
    for (int i = 0; i < 10; ++i)
    {
        Update();
        root->DrawAtOrigin(&g);
    }
    a->SetVisible(false);
    Update();
    glow->Restart();
    const float restartAlpha = glow->GetAlpha();
    for (int i = 0; i < 50; ++i)
        Update();
    a->SetVisible(true);
    Update();
    root->DrawAtOrigin(&g);
    EXPECT_NEAR(glow->GetAlpha(), restartAlpha + 0.01f, 1e-4f) << "the hidden updates were owed to the glow";
}

// A change made by an update during the walk is met as a full walk meets it: a clip later in the
// walk moves in the same update, one already passed from the next.
TEST_F(ClipUpdateWalkTest, ChangesMadeDuringTheWalkAreMetInTheSameOrder)
{
    const boost::shared_ptr<CountingContent> mover(new CountingContent);
    const boost::shared_ptr<CountingModifier> later(new CountingModifier);
    const boost::shared_ptr<CountingModifier> earlier(new CountingModifier);
    b->SetContent(mover);
    mover->onUpdate = [&]
    {
        if (mover->updates != 2)
            return;
        d->SetModifier(later);   // walked after A's subtree
        a->SetModifier(earlier); // A was walked already
    };
    Update();
    Update();
    EXPECT_EQ(later->updates, 1);
    EXPECT_EQ(earlier->updates, 0);
    Update();
    EXPECT_EQ(later->updates, 2);
    EXPECT_EQ(earlier->updates, 1);

    // A modifier's update puts a content that moves in its own clip: the content moves at once.
    const boost::shared_ptr<CountingContent> putIn(new CountingContent);
    const boost::shared_ptr<CountingModifier> putter(new CountingModifier);
    putter->onUpdate = [&] { c->SetContent(putIn); };
    c->SetModifier(putter);
    Update();
    EXPECT_EQ(putIn->updates, 1);
}

// A clip whose content's update removes it, its parent, or empties the whole tree: the walk goes
// on safely (ASan holds it) and the clips still in the tree are updated.
TEST_F(ClipUpdateWalkTest, ClipsRemovedDuringTheirOwnUpdateAreSafe)
{
    // The clips are found by their paths: the test holds none of them at the update.
    const auto clip = [this](const char* path) { return Clip::AsClip(root->FindChildByPath(path)); };
    const struct
    {
        const char* removal;
        std::function<void()> remove;
        bool laterSiblingUpdated;
    } cases[] = {
        {"the clip itself", [&] { clip("A.B")->RemoveChild("C"); }, true},
        {"its parent", [&] { clip("A")->RemoveChild("B"); }, true},
        {"its grandparent's children cleared", [&] { clip("A")->Clear(); }, true},
        {"the whole tree", [&] { root->Clear(); }, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.removal);
        SetUp();
        const boost::shared_ptr<CountingContent> remover(new CountingContent);
        const boost::shared_ptr<CountingContent> sibling(new CountingContent);
        c->SetContent(remover);
        d->SetContent(sibling);
        remover->onUpdate = [&] { k.remove(); };
        // Only the tree holds the clips below the root from here.
        a.reset();
        b.reset();
        c.reset();
        d.reset();
        e.reset();
        Update();
        EXPECT_EQ(remover->updates, 1);
        EXPECT_EQ(sibling->updates, k.laterSiblingUpdated ? 1 : 0);
        Update();
        EXPECT_EQ(remover->updates, 1) << "a removed clip was updated";
        EXPECT_EQ(sibling->updates, k.laterSiblingUpdated ? 2 : 0);
    }
}

} // namespace
