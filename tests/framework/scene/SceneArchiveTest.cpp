// Saving scenes: clip trees with their contents, running commands and particle
// nodes written to the binary save archive and read back.

#include "ParticleTestSupport.h"
#include "SceneFixture.h"

#include "framework/archive/ExportKey.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/archive/StoredPointer.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TCommandManager.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/cBezierPath.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/scene/pfxParticleSystem.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <sstream>

namespace SceneArchiveTest
{
// The object that saved callbacks are bound to, as a game screen would be.
struct Screen
{
    virtual ~Screen() = default;
    void mFirst() { calls.push_back(name + ":first"); }
    void mThird() { calls.push_back(name + ":third"); }
    void mUnregistered() { calls.push_back(name + ":unregistered"); }

    std::string name;
    std::vector<std::string> calls;

    template <class Archive> void serialize(Archive& ar, const unsigned int) { ar& name; }
};

// A content whose clip-content part does not start the object.
struct Padding
{
    virtual ~Padding() = default;
    int mPad = 0;
};
struct ShiftedContent : Padding, Plox::TRenderable
{
    Plox::TClipContent* Clone() const override { return nullptr; }
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<Plox::TRenderable>(*this);
    }
};
} // namespace SceneArchiveTest

PLOX_EXPORT_CLASS(SceneArchiveTest::Screen, "SceneArchiveTest::Screen")
PLOX_EXPORT_CLASS(SceneArchiveTest::ShiftedContent, "SceneArchiveTest::ShiftedContent")
PLOX_REGISTER_MEMBER(SceneArchiveTest::Screen, mFirst, "SceneArchiveTest::mFirst")
PLOX_REGISTER_MEMBER(SceneArchiveTest::Screen, mThird, "SceneArchiveTest::mThird")

namespace
{
using namespace SceneArchiveTest;
using boost::placeholders::_1;
using Plox::PloxMatrix3;
using Plox::PloxVector2;

// A game screen that makes particle systems by resource name.
class ParticleScreen : public RecordingSceneOwner
{
public:
    boost::shared_ptr<PFX::pfxParticleSystem> SpawnParticle(const std::string& name) override
    {
        requests.push_back("spawn " + name);
        return Make(name);
    }
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& name) override
    {
        requests.push_back("create " + name);
        return Make(name);
    }

    static boost::shared_ptr<PFX::pfxParticleSystem> Make(const std::string& name)
    {
        if (name != "PS_FIRE")
            return {};
        boost::shared_ptr<PFX::pfxParticleSystem> system(new PFX::pfxParticleSystem(true));
        PFX::TPfxParticleSystemInfo& info = system->GetInfo();
        info.mEmission = 30.0f;
        info.mLifetime = -1.0f;
        info.mParticleLifeMin = info.mParticleLifeMax = 10.0f;
        info.mKeyCount = 2;
        system->SetResourceName(name);
        system->Restart();
        return system;
    }

    std::vector<std::string> requests;
};

class SceneArchiveTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Plox::GameClock::Instance().Reset();
        auto sheet = std::make_unique<PloxTest::RecordingImage>(services.drawLog, 256, 128);
        sheet->mNumCols = 4;
        sheet->mNumRows = 2;
        sheet->mName = "IMG_SHEET";
        services.images["IMG_SHEET"] = std::move(sheet);
        services.images["IMG_A"]->mName = "IMG_A";
        PFX::EnsureRandomSeeded();
        SetCurrentSceneOwner(&screen);
    }
    void TearDown() override
    {
        SetCurrentSceneOwner(nullptr);
        ClearStoredPointers();
        SceneFixture::TearDown();
    }

    Plox::Image* Sheet() { return services.images["IMG_SHEET"].get(); }

    int CountLog(const std::string& line) const
    {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }

    ParticleTest::FakeParticleServices particleServices;
    ParticleScreen screen;
    PloxTest::RecordingImage screenImage{services.drawLog, 640, 480};
};

// Writes the values into one archive and returns its bytes.
template <class... T> std::string SaveAll(const T&... values)
{
    std::ostringstream out;
    {
        Plox::BinaryOArchive ar(out);
        (ar << ... << values);
    }
    return out.str();
}

template <class... T> void LoadAll(const std::string& bytes, T&... values)
{
    Plox::BinaryIArchive ar(bytes.data(), bytes.size());
    (ar >> ... >> values);
}

TEST_F(SceneArchiveTest, SceneWithAnimationFaderCommandsWalkerParticleAndVariablesRoundTrips)
{
    ASSERT_TRUE(Load(R"(<scene name="Saved"><root>
        <clip name="Anim" transx="10" transy="20" rotate="30"/>
        <clip name="Glow" scale="2"/>
        <clip name="Fade"/>
        <clip name="Walker" transx="5"/>
        <clip name="Fx"/>
      </root>
      <variables><var name="Speed" value="3"/><struct name="Spot" x="5" y="6"/></variables></scene>)"));

    boost::shared_ptr<Plox::TImageExRenderable> anim(new Plox::TImageExRenderable(Sheet()));
    anim->Play();
    ASSERT_TRUE(scene->SetContentAtPath("_root.Anim", anim));
    Plox::Graphics g(&screenImage);
    Plox::GameClock::Instance().SetFromUpdateCount(10.0f, 7, 1.0f);
    anim->Draw(&g, PloxMatrix3());
    Plox::GameClock::Instance().SetFromUpdateCount(10.0f, 14, 1.0f);
    anim->Draw(&g, PloxMatrix3());

    boost::shared_ptr<Plox::TFaderInf> glow(new Plox::TFaderInf(Sheet()));
    glow->SetFadeInTime(2.0f);
    ASSERT_TRUE(scene->SetContentAtPath("_root.Glow", glow));
    Plox::GameClock::Instance().SetFromUpdateCount(10.0f, 20, 1.0f);
    glow->Draw(&g, PloxMatrix3());

    boost::shared_ptr<Plox::TFader> fade(new Plox::TFader(services.images["IMG_A"].get()));
    ASSERT_TRUE(scene->SetContentAtPath("_root.Fade", fade));
    TCommandManager commands;
    AddFadeCommand(fade, commands, true, 1.0f, 0.0f);

    boost::shared_ptr<PathWalker> walker(new PathWalker(ClipAt("_root.Walker")));
    walker->AddLinePath(LinePath(2.0f, PloxVector2(100.0f, 0.0f)));
    AddPathWalkerCommand(walker, commands, 0.0f);

    boost::shared_ptr<PFX::pfxParticleSystem> fire = ParticleScreen::Make("PS_FIRE");
    fire->Stop(true);
    ASSERT_TRUE(scene->SetContentAtPath(
        "_root.Fx", boost::shared_ptr<Plox::TParticleControler>(new Plox::TParticleControler(fire, true))));

    commands.Update(0.5f);
    const float fadeAlpha = fade->GetAlpha();
    const PloxVector2 walkerAt = ClipAt("_root.Walker")->GetPosition();
    EXPECT_NEAR(fadeAlpha, 0.5f, 1e-5f);
    EXPECT_NEAR(walkerAt.x, 30.0f, 1e-4f);

    const std::string bytes = SaveAll(scene, commands);

    boost::shared_ptr<Scene> loaded;
    TCommandManager loadedCommands;
    LoadAll(bytes, loaded, loadedCommands);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), scene->GetName());
    EXPECT_EQ(loaded->mpGameBase, &screen);

    // The same tree, paths and matrices.
    for (const char* path : {"_root.Anim", "_root.Glow", "_root.Fade", "_root.Walker", "_root.Fx"})
    {
        auto before = scene->GetClipAs(path);
        auto after = loaded->GetClipAs(path);
        ASSERT_TRUE(after) << path;
        EXPECT_EQ(after->GetPath(), before->GetPath());
        EXPECT_EQ(after->GetWorldMatrix(), before->GetWorldMatrix()) << path;
        EXPECT_EQ(after->GetScene(), loaded);
    }
    int speed = 0;
    EXPECT_TRUE(loaded->GetIntVar("Speed", speed, 0));
    EXPECT_EQ(speed, 3);
    ASSERT_EQ(loaded->GetVariables().count("Spot"), 1u);
    EXPECT_NE(loaded->GetVariables().at("Spot").FindMember("y"), nullptr);

    // The animation keeps its clock and frame.
    auto loadedAnim = loaded->FindContentAs<Plox::TImageExRenderable>("_root.Anim");
    ASSERT_TRUE(loadedAnim);
    EXPECT_EQ(loadedAnim->GetImage(), Sheet());
    EXPECT_EQ(loadedAnim->GetClock(), anim->GetClock());
    EXPECT_EQ(loadedAnim->GetCurrentFrame(), anim->GetCurrentFrame());
    EXPECT_TRUE(loadedAnim->IsPlaying());

    auto loadedGlow = loaded->FindContentAs<Plox::TFaderInf>("_root.Glow");
    ASSERT_TRUE(loadedGlow);
    EXPECT_EQ(loadedGlow->GetTime(), glow->GetTime());
    EXPECT_EQ(loadedGlow->GetAlpha(), glow->GetAlpha());
    EXPECT_EQ(loadedGlow->GetFadeInTime(), 2.0f);

    // The fade and the walk continue on the loaded objects where they were.
    auto loadedFade = loaded->FindContentAs<Plox::TFader>("_root.Fade");
    ASSERT_TRUE(loadedFade);
    ASSERT_EQ(loadedCommands.GetCommands().size(), 2u);
    loadedCommands.Update(0.25f);
    EXPECT_NEAR(loadedFade->GetAlpha(), 0.75f, 1e-5f);
    EXPECT_NEAR(fade->GetAlpha(), fadeAlpha, 0.0f);
    EXPECT_NEAR(loaded->GetClipAs("_root.Walker")->GetPosition().x, 42.5f, 1e-4f);
    EXPECT_NEAR(ClipAt("_root.Walker")->GetPosition().x, walkerAt.x, 0.0f);

    // The particle is made again from its resource and killed again.
    auto loadedFx = loaded->FindContentAs<Plox::TParticleControler>("_root.Fx");
    ASSERT_TRUE(loadedFx);
    EXPECT_EQ(screen.requests, std::vector<std::string>{"create PS_FIRE"});
    ASSERT_TRUE(loadedFx->GetSystem());
    EXPECT_NE(loadedFx->GetSystem(), fire);
    EXPECT_TRUE(loadedFx->GetSystem()->IsFinished());
    EXPECT_EQ(loadedFx->GetSystem()->GetAge(), -2.0f);
    EXPECT_TRUE(loadedFx->GetMoveParticles());
}

TEST_F(SceneArchiveTest, FadeAndFinishCallbacksRunOnTheLiveObjectAfterTheRetargetPasses)
{
    boost::shared_ptr<Screen> saved(new Screen);
    saved->name = "saved";
    boost::shared_ptr<Plox::TFader> fader(new Plox::TFader(nullptr));
    TCommandManager commands;
    boost::shared_ptr<cFaderControler2> controller(new cFaderControler2(1.0f, fader));
    commands.AddUpdateCommand(boost::bind(&cFaderControler2::mUpdate, controller, _1), 1.0f, 0.0f);
    auto action = commands.AddCommand(TCommand::Action(), 0.5f, 0.0f);
    action->AddOnFinish(boost::bind(&Screen::mFirst, saved.get()));
    action->AddOnFinish(boost::bind(&Screen::mUnregistered, saved.get()));
    action->AddOnFinish(boost::bind(&Screen::mThird, saved.get()));

    const std::string bytes = SaveAll(saved, fader, commands);
    EXPECT_EQ(CountLog("Saving boost::function failed - There is no function info\n"), 1);

    boost::shared_ptr<Screen> loadedScreen;
    boost::shared_ptr<Plox::TFader> loadedFader;
    auto loadedCommands = std::make_unique<TCommandManager>();
    LoadAll(bytes, loadedScreen, loadedFader, *loadedCommands);
    ASSERT_EQ(loadedScreen->name, "saved");
    ASSERT_EQ(loadedCommands->GetCommands().size(), 2u);
    EXPECT_EQ(loadedCommands->GetCommands()[1]->GetFinishCount(), 2u);

    boost::shared_ptr<Screen> live(new Screen);
    live->name = "live";
    RetargetStoredSharedPtrs(loadedScreen, live);
    RetargetStoredPtrs(loadedScreen.get(), live.get());
    ClearStoredPointers();
    loadedScreen.reset();

    loadedCommands->Update(0.5f);
    EXPECT_NEAR(loadedFader->GetAlpha(), 0.5f, 1e-6f);
    EXPECT_EQ(fader->GetAlpha(), 0.0f);
    EXPECT_EQ(live->calls, (std::vector<std::string>{"live:first", "live:third"}));
    EXPECT_TRUE(saved->calls.empty());
    loadedCommands.reset();
}

TEST_F(SceneArchiveTest, UnregisteredCallbacksAreLeftOutAndTheRestOfTheArchiveStaysAligned)
{
    Screen target;
    boost::shared_ptr<TCommand> first(
        new TCommand(TCommand::Action(boost::bind(&Screen::mUnregistered, &target)), 1.5f, 0.25f));
    first->AddOnFinish(boost::bind(&Screen::mUnregistered, &target));
    first->SetAlive(false);
    boost::shared_ptr<TCommand> second(new TCommandUpdateCounter(TCommand::Action(), 4, 0.75f));
    boost::shared_ptr<TCommand> unsaved(new TCommand(TCommand::Action(), 3.0f, 2.0f, false));

    const std::string bytes = SaveAll(first, second, unsaved);
    EXPECT_EQ(CountLog("Saving boost::function failed - There is no function info\n"), 2);

    boost::shared_ptr<TCommand> a, b, c;
    LoadAll(bytes, a, b, c);
    EXPECT_FALSE(a->HasAction());
    EXPECT_EQ(a->GetFinishCount(), 0u);
    EXPECT_EQ(a->GetDuration(), 1.5f);
    EXPECT_EQ(a->GetDelay(), 0.25f);
    EXPECT_FALSE(a->IsAlive());
    auto* counter = dynamic_cast<TCommandUpdateCounter*>(b.get());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetCounter(), 4);
    EXPECT_EQ(counter->GetDelay(), 0.75f);
    // A command that is not saved comes back empty and finished.
    EXPECT_FALSE(c->IsSaved());
    EXPECT_EQ(c->GetDuration(), 0.0f);
    EXPECT_EQ(c->GetDelay(), 0.0f);
    EXPECT_TRUE(c->IsFinished());
}

TEST_F(SceneArchiveTest, ACommandWithNothingToCallIsSixteenBytes)
{
    TCommand command(TCommand::Action(), 1.0f, 2.0f);
    std::ostringstream out;
    std::size_t header = 0;
    {
        Plox::BinaryOArchive ar(out);
        header = out.str().size();
        ar << boost::serialization::make_nvp("c", command);
    }
    const std::string bytes = out.str().substr(header);
    // The library's class information (version and tracking) goes first.
    ASSERT_GE(bytes.size(), 16u);
    const std::string record = bytes.substr(bytes.size() - 16);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[2], 1);
    EXPECT_EQ(record.substr(7, 4), std::string(4, '\0'));
    EXPECT_EQ(record[15], 1);
}

TEST_F(SceneArchiveTest, MissingImageIsLoggedOnceAndTheRestLoads)
{
    ASSERT_TRUE(Load(R"(<scene><root><clip name="A"/><clip name="B" transx="7"/></root></scene>)"));
    boost::shared_ptr<Plox::TImageExRenderable> pic(new Plox::TImageExRenderable(Sheet()));
    ASSERT_TRUE(scene->SetContentAtPath("_root.A", pic));
    boost::shared_ptr<Plox::TImageRenderable> none(new Plox::TImageRenderable(nullptr, false));
    ASSERT_TRUE(scene->SetContentAtPath("_root.B", none));
    const std::string bytes = SaveAll(scene);

    services.images.erase("IMG_SHEET");
    logLines.clear();
    boost::shared_ptr<Scene> loaded;
    ASSERT_TRUE(LoadSceneArchive(bytes.data(), bytes.size(), loaded));
    EXPECT_EQ(logLines, std::vector<std::string>{"Can't load image 'IMG_SHEET'"});
    auto a = loaded->FindContentAs<Plox::TImageExRenderable>("_root.A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetImage(), nullptr);
    auto b = loaded->FindContentAs<Plox::TImageRenderable>("_root.B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetClipAs("_root.B")->GetPosition().x, 7.0f);
}

TEST_F(SceneArchiveTest, DamagedArchiveFreesWhatWasReadAndEmptiesTheStoredPointers)
{
    ASSERT_TRUE(Load(R"(<scene name="Cut"><root><clip name="A"><clip name="B"/></clip><clip name="C"/></root>
      <variables><struct name="S" a="1"/></variables></scene>)"));
    ASSERT_TRUE(
        scene->SetContentAtPath("_root.A", boost::shared_ptr<Plox::TFaderInf>(new Plox::TFaderInf(Sheet()))));
    ASSERT_TRUE(scene->SetContentAtPath("_root.A.B", boost::shared_ptr<TClipVar>(new TClipVar(7))));
    ASSERT_TRUE(scene->SetContentAtPath(
        "_root.C", boost::shared_ptr<Plox::TParticleControler>(
                       new Plox::TParticleControler(ParticleScreen::Make("PS_FIRE"), false))));
    std::ostringstream out;
    ASSERT_TRUE(SaveSceneArchive(out, scene));
    const std::string bytes = out.str();

    boost::shared_ptr<Scene> kept = Scene::Create();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        boost::shared_ptr<Scene> target = kept;
        EXPECT_FALSE(LoadSceneArchive(bytes.data(), cut, target)) << cut;
        EXPECT_EQ(target, kept) << cut;
        EXPECT_EQ(StoredPointerCount(), 0u) << cut;
    }
    // Bytes changed in place: any outcome but a crash or a leak, and no stored pointer left on failure.
    for (std::size_t at = 8; at < bytes.size(); ++at)
    {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        boost::shared_ptr<Scene> target;
        if (!LoadSceneArchive(damaged.data(), damaged.size(), target))
        {
            EXPECT_EQ(StoredPointerCount(), 0u) << at;
        }
        ClearStoredPointers();
    }
    boost::shared_ptr<Scene> whole;
    EXPECT_TRUE(LoadSceneArchive(bytes.data(), bytes.size(), whole));
}

TEST_F(SceneArchiveTest, ForgedSceneWhoseClipOwnsItsAncestorIsRefusedAndFreed)
{
    ASSERT_TRUE(Load(R"(<scene><root><clip name="A"><clip name="B"/></clip></root></scene>)"));
    // B holds A as its content: A owns B owns A.
    ASSERT_TRUE(scene->SetContentAtPath("_root.A.B", ClipAt("_root.A")));
    std::ostringstream out;
    ASSERT_TRUE(SaveSceneArchive(out, scene));
    ClipAt("_root.A.B")->SetContent({});
    const std::string bytes = out.str();

    logLines.clear();
    boost::shared_ptr<Scene> target;
    EXPECT_FALSE(LoadSceneArchive(bytes.data(), bytes.size(), target));
    EXPECT_FALSE(target);
    EXPECT_EQ(StoredPointerCount(), 0u);
    EXPECT_EQ(logLines, std::vector<std::string>{"Loading scene failed: a clip owns itself"});
    // Cut short after the loop was read: the reader fails, and the loop is still freed.
    for (std::size_t cut = bytes.size() / 2; cut < bytes.size(); ++cut)
    {
        EXPECT_FALSE(LoadSceneArchive(bytes.data(), cut, target)) << cut;
        EXPECT_EQ(StoredPointerCount(), 0u) << cut;
    }
}

TEST_F(SceneArchiveTest, ShiftedContentPointerStopsTheSave)
{
    ASSERT_TRUE(Load(R"(<scene><root><clip name="A"/></root></scene>)"));
    ASSERT_TRUE(scene->SetContentAtPath("_root.A", boost::shared_ptr<ShiftedContent>(new ShiftedContent)));
    std::ostringstream out;
    EXPECT_FALSE(SaveSceneArchive(out, scene));
    EXPECT_EQ(CountLog("Error : SaveContentPtr - saving shifted pointer !"), 1);
}

TEST_F(SceneArchiveTest, ReferencesWithoutATargetAreOneZeroByte)
{
    std::ostringstream out;
    std::size_t header = 0;
    {
        Plox::BinaryOArchive ar(out);
        header = out.str().size();
        SaveImageRef(ar, nullptr);
        SaveFontRef(ar, nullptr);
        SaveParticleRef(ar, {});
    }
    EXPECT_EQ(out.str().substr(header), std::string(3, '\0'));
    const std::string bytes = out.str();
    Plox::BinaryIArchive in(bytes.data(), bytes.size());
    Plox::Image* image = Sheet();
    Plox::Font* font = services.fonts["FONT_DEFAULT"].get();
    boost::shared_ptr<PFX::pfxParticleSystem> system = ParticleScreen::Make("PS_FIRE");
    LoadImageRef(in, image);
    LoadFontRef(in, font);
    LoadParticleRef(in, system);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(font, nullptr);
    EXPECT_FALSE(system);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SceneArchiveTest, ColorizedRenderableReadsBackAsItsClassWithTheDefaultTint)
{
    boost::shared_ptr<Plox::TColorizedImageRenderable> tinted(
        new Plox::TColorizedImageRenderable(Sheet(), false));
    tinted->SetTint(Plox::Color(1, 2, 3, 4));
    const boost::shared_ptr<Plox::TRenderable> asBase = tinted;
    const std::string bytes = SaveAll(asBase);
    EXPECT_NE(bytes.find("Plox::TColorizedImageRenderable"), std::string::npos);
    boost::shared_ptr<Plox::TRenderable> loaded;
    LoadAll(bytes, loaded);
    auto* back = dynamic_cast<Plox::TColorizedImageRenderable*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetImage(), Sheet());
    EXPECT_EQ(back->GetTint(), Plox::Color(0, 0, 0, 255));
}

TEST_F(SceneArchiveTest, ManagedParticleIsSpawnedAndMissingOneIsLogged)
{
    boost::shared_ptr<PFX::pfxParticleSystem> fire = ParticleScreen::Make("PS_FIRE");
    fire->SetManaged(true);
    fire->SetColorF(0.25f, 0.5f, 0.75f, 1.0f);
    fire->SetOptional(true);
    boost::shared_ptr<PFX::pfxParticleSystem> gone = ParticleScreen::Make("PS_FIRE");
    gone->SetResourceName("PS_GONE");
    std::ostringstream out;
    {
        Plox::BinaryOArchive ar(out);
        SaveParticleRef(ar, fire);
        SaveParticleRef(ar, gone);
    }
    const std::string bytes = out.str();
    Plox::BinaryIArchive in(bytes.data(), bytes.size());
    boost::shared_ptr<PFX::pfxParticleSystem> a, b;
    LoadParticleRef(in, a);
    LoadParticleRef(in, b);
    EXPECT_EQ(screen.requests, (std::vector<std::string>{"spawn PS_FIRE", "create PS_GONE"}));
    ASSERT_TRUE(a);
    float r = 0, g = 0, bl = 0, al = 0;
    a->GetColor(r, g, bl, al);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(al, 1.0f);
    EXPECT_TRUE(a->IsOptional());
    EXPECT_FALSE(b);
    EXPECT_EQ(logLines, std::vector<std::string>{"Can't load particle 'PS_GONE'"});
}

TEST_F(SceneArchiveTest, TextIsRenderedAgainWithItsStoredSizeAndFont)
{
    Plox::Font* font = services.fonts["FONT_DEFAULT"].get();
    font->SetName("FONT_DEFAULT");
    boost::shared_ptr<Plox::TRenderableString> text(new Plox::TRenderableString(L"Zapis", font, true));
    text->SetJustificationAndRebuild(Plox::TRenderableString::kRight, true);
    ASSERT_TRUE(text->GetImage());
    const boost::shared_ptr<Plox::TRenderable> asBase = text;
    const std::string bytes = SaveAll(asBase);

    boost::shared_ptr<Plox::TRenderable> loaded;
    LoadAll(bytes, loaded);
    auto* back = dynamic_cast<Plox::TRenderableString*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText(), L"Zapis");
    EXPECT_EQ(back->GetFont(), font);
    EXPECT_EQ(back->GetJustification(), Plox::TRenderableString::kRight);
    EXPECT_EQ(back->GetOffsetX(), text->GetOffsetX());
    ASSERT_TRUE(back->GetImage());
    EXPECT_NE(back->GetImage(), text->GetImage());
    EXPECT_EQ(back->GetImage()->GetWidth(), text->GetWidth());
    EXPECT_EQ(back->GetImage()->GetHeight(), text->GetHeight());
}

// Modifiers and paths read back through their base pointers move and turn as before.
TEST_F(SceneArchiveTest, ModifiersAndPathsReadBackAsTheirKinds)
{
    Plox::GameClock::Instance().SetSeconds(2.0f);
    std::vector<boost::shared_ptr<TTransModifer>> modifiers;
    boost::shared_ptr<TWaver> waver(new TWaver);
    waver->fWaveScaleX = 3.0f;
    waver->fWaveSpeedX = 1.5f;
    waver->fRotateScale = 0.5f;
    waver->fXDampingScaleFact = 0.25f;
    boost::shared_ptr<TRotator> rotator(new TRotator);
    rotator->fRotationSpeed = 2.0f;
    rotator->fRotationMaxSpeed = 4.0f;
    boost::shared_ptr<TScaler> scaler(new TScaler);
    scaler->fScaleX = 0.5f;
    scaler->fScaleSpeedY = 3.0f;
    modifiers = {waver, rotator, scaler};
    for (const auto& modifier : modifiers)
        modifier->Update();

    std::vector<boost::shared_ptr<Path>> paths;
    paths.emplace_back(new LinePath(2.0f, PloxVector2(10.0f, -4.0f)));
    paths.emplace_back(new CirclePath(20.0f, 90.0f, 180.0f, 5.0f));
    boost::shared_ptr<cBezierPath> bezier(new cBezierPath);
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f})
        bezier->AddPoint(x, x * 0.5f);
    bezier->SetPackedColor(0x11223344);
    paths.push_back(bezier);

    const std::string bytes = SaveAll(modifiers, paths);
    std::vector<boost::shared_ptr<TTransModifer>> loadedModifiers;
    std::vector<boost::shared_ptr<Path>> loadedPaths;
    LoadAll(bytes, loadedModifiers, loadedPaths);
    ASSERT_EQ(loadedModifiers.size(), 3u);
    ASSERT_NE(dynamic_cast<TWaver*>(loadedModifiers[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<TRotator*>(loadedModifiers[1].get()), nullptr);
    ASSERT_NE(dynamic_cast<TScaler*>(loadedModifiers[2].get()), nullptr);
    for (std::size_t i = 0; i < modifiers.size(); ++i)
        EXPECT_EQ(loadedModifiers[i]->GetMatrix(), modifiers[i]->GetMatrix()) << i;
    EXPECT_EQ(static_cast<TRotator&>(*loadedModifiers[1]).GetAngle(), rotator->GetAngle());

    ASSERT_EQ(loadedPaths.size(), 3u);
    auto* loadedBezier = dynamic_cast<cBezierPath*>(loadedPaths[2].get());
    ASSERT_NE(loadedBezier, nullptr);
    EXPECT_EQ(loadedBezier->GetPackedColor(), 0x11223344);
    EXPECT_EQ(loadedBezier->GetSegmentCount(), bezier->GetSegmentCount());
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        EXPECT_EQ(loadedPaths[i]->GetDuration(), paths[i]->GetDuration()) << i;
        for (float t : {0.0f, 0.3f, 1.0f})
        {
            const PloxVector2 before = paths[i]->GetPosition(t);
            const PloxVector2 after = loadedPaths[i]->GetPosition(t);
            EXPECT_EQ(after.x, before.x) << i << " at " << t;
            EXPECT_EQ(after.y, before.y) << i << " at " << t;
        }
    }
}

TEST(SceneArchiveNames, EveryKeyAndRegisteredNameOfTheSceneGraphIsKnown)
{
    for (const char* key : {"Plox::TTransform",
                            "Plox::TTransformTree",
                            "Plox::TImageExRenderable",
                            "Plox::TImageRenderable",
                            "Plox::TImageCellRenderable",
                            "Plox::TRenderableString",
                            "Plox::TStringRenderable",
                            "Plox::TParticleControler",
                            "Plox::TParticleRenderable",
                            "Plox::TParticleUpdatable",
                            "Plox::TRenderableParticleSystem",
                            "Plox::TColorizedImageRenderable",
                            "TCommand",
                            "TCommandUpdateCounter",
                            "TCommandWithStops",
                            "Plox::TFader",
                            "Plox::TFaderInf",
                            "LinePath",
                            "CirclePath",
                            "PathWalker",
                            "TClipVar",
                            "Clip",
                            "cBezierPath",
                            "TWaver",
                            "TRotator",
                            "TScaler"})
    {
        EXPECT_NE(boost::serialization::extended_type_info::find(key), nullptr) << key;
    }
    for (const char* name : {"TTransform::mTTransformSetTranslationAbsolute", "PathWalker::mUpdate",
                             "cFaderControler2::mUpdate", "TImageExRenderable::mSetVisible"})
        EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName(name), nullptr) << name;
}
} // namespace
