/*
 * Feeds small XML scenes to the scene reader and checks the clip tree, the clip contents and the
 * log lines that come out. Each test calls Load first and then looks clips up by dotted paths such
 * as _root.Board.Plain. Several tests compare the whole log, so a new, missing or reordered
 * message breaks them. The owner object records the items and particles that a scene asks for.
 */
#include "SceneFixture.h"

#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/cBezierPath.h"

namespace
{
// Becomes lib.xml on disk and enters the main scene through its include element. The main scene
// then imports Shared by id, just like a clip written in place.
const char* const kLibraryFile = R"(<?xml version="1.0" encoding="utf-8"?>
<library>
  <clip name="Shared" transx="5"><Image name="Pic" Path="IMG_A"/></clip>
</library>
)";

// Every element kind, an include and an import.
const char* const kFullScene = "\xEF\xBB\xBF"
                               R"(<?xml version="1.0" encoding="utf-8"?>
<scene name="Pełna">
  <library>
    <clip name="Button" transx="10" transy="20">
      <Image name="Face" Path="IMG_A"/>
    </clip>
    <clip name="Nested"><include name="INCLUDED"/></clip>
  </library>
  <properties><anything deep="1"><more/></anything></properties>
  <root>
    <clip name="Board" transx="100" transy="50" color="0x80FF0000">
      <Image name="Plain" Path="IMG_A"/>
      <Image name="Strip" Path="IMG_A" cell="true"/>
      <ImageEx name="Ex" Path="IMG_A" Paused="true" color="0xFF00FF00" fUPan="2.5"/>
      <text name="Title" sText="L#TXT_HELLO" align="left"/>
      <Fader name="Fade" Path="IMG_A" fMaxFade="0.5" visible="false"/>
      <InfFader name="Inf" Path="IMG_A" fFadeInTime="2" fWaitTime="3" Looping="false"/>
      <BezierPath name="Curve" PointsCount="3" PX0="0" PY0="0" PX2="10" PY2="10" fTime="4"/>
    </clip>
    <waver name="Wave" fWaveScaleX="3" fXDampingScaleFact="5"><clip name="Inside"/></waver>
    <rotator name="Spin" fRotationSpeed="90" fRotationDampingFact="-5000"/>
    <scaler name="Pulse" fScaleX="0.5" fYDampingScaleFact="-1"></scaler>
    <int name="Count" value="0x10"/>
    <float name="Speed" value="2.75"/>
    <bool name="Flag" value="1"/>
    <string name="Label" value="abc"/>
    <particle name="Sparks" Path="PS_OK" transx="7"/>
    <HoItem name="Key" Path="IMG_A" UnhiddenImg="IMG_KEY" InvNameID="TXT_HELLO" HintID="NOPE" PickUpSnd="SND" HoList="L1" bEnabled="true"/>
    <item name="Box" type="Crate" def="BoxDesc" bNoMaskCollision="true"/>
    <import name="Copy" id="Button" transx="1"/>
    <import name="Deep" id="Shared"/>
  </root>
  <variables><var name="Hex" value="0x10"/></variables>
</scene>
)";
} // namespace

TEST_F(SceneFixture, AllElementKindsIncludeAndImportLoad)
{
    // The library is written first, because loading the scene opens it.
    dir.Write("lib.xml", kLibraryFile);
    std::string text = kFullScene;
    // The include needs the path of the temporary file, known only at run time. The 8 is the
    // length of INCLUDED, so another placeholder needs another count.
    text.replace(text.find("INCLUDED"), 8, dir.File("lib.xml"));
    ASSERT_TRUE(Load(text));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_TRUE(scene->IsLoaded());
    EXPECT_EQ(scene->GetName(), L"Pełna");
    EXPECT_EQ(scene->GetSection(), 3);
    EXPECT_EQ(scene->GetLibrary()->GetName(), "_library");

    // The include nested in a library clip adds to the top of the library.
    ASSERT_TRUE(ClipAt("_libray.Shared"));
    EXPECT_EQ(ClipAt("_libray.Nested")->GetChildCount(), 0);

    // Plain and Strip are both Image elements; the cell attribute picks the cell renderable for
    // Strip.
    EXPECT_TRUE(
        boost::dynamic_pointer_cast<Plox::TImageRenderable>(ClipAt("_root.Board.Plain")->GetContent()));
    EXPECT_TRUE(
        boost::dynamic_pointer_cast<Plox::TImageCellRenderable>(ClipAt("_root.Board.Strip")->GetContent()));
    auto ex = scene->FindContentAs<Plox::TImageExRenderable>("_root.Board.Ex");
    ASSERT_TRUE(ex);
    EXPECT_TRUE(ex->IsPaused());
    EXPECT_TRUE(ex->mUseTint);
    EXPECT_FLOAT_EQ(ex->mScrollSpeedX, 2.5f);
    auto title = scene->FindContentAs<Plox::TRenderableString>("_root.Board.Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), L"Witaj");
    EXPECT_EQ(title->GetJustification(), -1);
    auto fader = scene->FindContentAs<Plox::TFader>("_root.Board.Fade");
    ASSERT_TRUE(fader);
    // fMaxFade sets the peak, while the current alpha is still 0 right after loading.
    EXPECT_FLOAT_EQ(fader->GetMaxAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.0f);
    EXPECT_FALSE(ClipAt("_root.Board.Fade")->IsVisible());
    auto inf = scene->FindContentAs<Plox::TFaderInf>("_root.Board.Inf");
    ASSERT_TRUE(inf);
    EXPECT_FLOAT_EQ(inf->GetFadeInTime(), 2.0f);
    EXPECT_FALSE(inf->IsLoopForever());
    auto curve = scene->FindContentAs<cBezierPath>("_root.Board.Curve");
    ASSERT_TRUE(curve);
    // PointsCount says 3, but PX1 and PY1 are not given. The gap is skipped rather than filled
    // with zeros, so points 0 and 2 make two control points.
    EXPECT_EQ(curve->GetControlPoints().size(), 2u);
    EXPECT_FLOAT_EQ(curve->GetDuration(), 4.0f);

    auto wave = boost::dynamic_pointer_cast<TWaver>(ClipAt("_root.Wave")->GetModifier());
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->fWaveScaleX, 3.0f);
    // The scale damping is held between 0 and 1: the 5 of Wave becomes 1, and the -1 of Pulse
    // becomes 0.
    EXPECT_FLOAT_EQ(wave->fXDampingScaleFact, 1.0f);
    ASSERT_TRUE(ClipAt("_root.Wave.Inside"));
    auto spin = boost::dynamic_pointer_cast<TRotator>(ClipAt("_root.Spin")->GetModifier());
    ASSERT_TRUE(spin);
    // -5000 is raised to the lower limit of -1000.
    EXPECT_FLOAT_EQ(spin->fRotationDampingFact, -1000.0f);
    auto pulse = boost::dynamic_pointer_cast<TScaler>(ClipAt("_root.Pulse")->GetModifier());
    ASSERT_TRUE(pulse);
    EXPECT_FLOAT_EQ(pulse->fYDampingScaleFact, 0.0f);
    EXPECT_FLOAT_EQ(pulse->fScaleX, 0.5f);

    auto count = scene->FindContentAs<TClipVar>("_root.Count");
    ASSERT_TRUE(count);
    // An int element reads hexadecimal, so 0x10 is 16. The variable Hex at the end of this test
    // has the same text and yields 0.
    EXPECT_EQ(count->GetInt(), 16);
    EXPECT_FALSE(ClipAt("_root.Count")->IsVisible());
    EXPECT_EQ(scene->FindContentAs<TClipVar>("_root.Speed")->GetText(), L"2.750000");
    EXPECT_EQ(scene->FindContentAs<TClipVar>("_root.Flag")->GetText(), L"true");
    EXPECT_EQ(scene->FindContentAs<TClipVar>("_root.Label")->GetText(), L"abc");

    // The particle's clip holds only a fixed marker text; the path goes to the owner.
    EXPECT_EQ(scene->FindContentAs<TClipVar>("_root.Sparks")->GetText(), L"particle");
    EXPECT_EQ(owner->particles, std::vector<std::string>{"PS_OK"});

    ASSERT_EQ(owner->hoItems.size(), 1u);
    const auto& key = owner->hoItems[0];
    EXPECT_EQ(key.name, "Key");
    // InvNameID is looked up as a text id, and TXT_HELLO gives Witaj. NOPE in HintID has no text,
    // which leaves the hint empty.
    EXPECT_EQ(key.typeName, "Witaj");
    EXPECT_EQ(key.layer, "IMG_A");
    // UnhiddenImg fills both the icon and the texture, while Path gives the layer.
    EXPECT_EQ(key.icon, "IMG_KEY");
    EXPECT_EQ(key.texture, "IMG_KEY");
    EXPECT_EQ(key.gatherSound, "SND");
    EXPECT_EQ(key.hint, L"");
    EXPECT_TRUE(key.glimmering);
    EXPECT_EQ(key.parentPath, "_root");
    EXPECT_EQ(key.listName, "L1");
    EXPECT_EQ(owner->items, std::vector<std::string>{"Box|Crate|BoxDesc|_root|on|nomask"});
    ASSERT_TRUE(ClipAt("_root.Key"));
    ASSERT_TRUE(ClipAt("_root.Box"));

    // The import copies the library clip with its children and composes the
    // element's transform with the copy's own.
    auto copy = ClipAt("_root.Copy");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(ClipAt("_root.Copy.Face"));
    // The import adds 1 to the 10 of the library clip. It gives no transy, so y stays at 20.
    EXPECT_FLOAT_EQ(copy->GetPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(copy->GetPosition().y, 20.0f);
    EXPECT_TRUE(ClipAt("_root.Deep.Pic"));
    // The library keeps its own clip.
    EXPECT_FLOAT_EQ(ClipAt("_libray.Button")->GetPosition().x, 10.0f);

    // Three numbers tell the outcomes apart: -1 means untouched, 5 is the default, and 0 is what
    // decimal reading makes of 0x10, as it stops at the x.
    int hex = -1;
    EXPECT_TRUE(scene->GetIntVar("Hex", hex, 5));
    EXPECT_EQ(hex, 0);
}

TEST_F(SceneFixture, PathsResolveFromRootAndMisspeltLibrary)
{
    // Leaf sits under a clip with an empty name, so the path to it has two dots in a row.
    ASSERT_TRUE(Load(R"(<scene><library><clip name="Lib"/></library>
      <root><clip name="Board"><clip name=""><clip name="Leaf"/></clip></clip></root></scene>)"));
    struct Case
    {
        const char* path;
        const char* found; // name of the clip found, or null
    };
    // A trailing dot is dropped: _root.Board. gives Board and not its unnamed child. An empty part
    // in the middle does name that child, which is how _root.Board..Leaf reaches Leaf. Case must
    // match, and _library finds nothing although the clip behind _libray has that name.
    const Case cases[] = {
        {"_root", "_root"},
        {"_root.Board", "Board"},
        {"_root.Board.", "Board"},
        {"_root.Board..Leaf", "Leaf"},
        {"_root.Board.", "Board"},
        {"_libray", "_library"},
        {"_libray.Lib", "Lib"},
        {"_library.Lib", nullptr},
        {"_library", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"root", nullptr},
        {"_root.board", nullptr},
        {"_root.Missing", nullptr},
    };
    for (const Case& c : cases)
    {
        auto clip = ClipAt(c.path);
        // A null expectation needs its own branch, because a string cannot be compared with a null
        // pointer.
        if (c.found == nullptr)
            EXPECT_FALSE(clip) << c.path;
        else
            EXPECT_EQ(clip ? clip->GetName() : "(none)", c.found) << c.path;
    }
    // More parts than the path table holds resolve to nothing.
    std::string longPath = "_root";
    for (int i = 0; i < 100; ++i)
        longPath += ".Board";
    EXPECT_FALSE(scene->GetClip(longPath));

    // A path that leads nowhere still gives a transform that can be moved. Moving it creates no
    // clip, so RemoveClip on the same path returns false.
    auto detached = scene->GetTransform("_root.Nothing");
    ASSERT_TRUE(detached);
    detached->Translate(5, 5);
    EXPECT_FALSE(scene->RemoveClip("_root.Nothing"));
    EXPECT_TRUE(scene->RemoveClip("_root.Board"));
    EXPECT_FALSE(ClipAt("_root.Board"));
}

// Attribute text that is malformed is not logged here: it yields a default or the part that could
// be read.
TEST_F(SceneFixture, AttributeGrammar)
{
    ASSERT_TRUE(Load(R"(<scene><root>
      <clip name="ScaleOnly" scale="2"/>
      <clip name="Override" scale="2" ScaleX="3" scaleX="4" scalex="5" ScaleY="6"/>
      <clip name="Green" color="0xFF00FF00"/>
      <clip name="BigX" color="0XFF00FF00"/>
      <clip name="Exp" transx="1e3" transy=".5"/>
      <clip name="Signs" transx="+2" transy="-" rotate="abc"/>
      <clip name="Centred" ScreenAlign="center" ScreenVAlign="bottom"/>
      <clip name="Hidden" visible="0"/>
      <clip name="NotBool" visible="yes"/>
    </root></scene>)"));
    EXPECT_TRUE(logLines.empty());
    // The clips measured here are not rotated, so the diagonal of the matrix holds the x and y
    // scale directly.
    auto scaleOf = [&](const char* p)
    {
        const Plox::PloxMatrix3& m = ClipAt(p)->GetLocalMatrix();
        return std::pair<float, float>(m.m[0][0], m.m[1][1]);
    };
    EXPECT_EQ(scaleOf("_root.ScaleOnly"), std::make_pair(2.0f, 2.0f));
    // An axis scale beats the uniform 2. XML names are case-sensitive, so the three spellings are
    // separate attributes, and the 5 of scalex is the one that holds.
    EXPECT_EQ(scaleOf("_root.Override"), std::make_pair(5.0f, 6.0f));
    // The hex digits run alpha, red, green, blue: FF, 00, FF, 00 becomes Color(0, 255, 0, 255).
    EXPECT_EQ(ClipAt("_root.Green")->GetOwnColor(), Plox::Color(0, 255, 0, 255));
    // With a capital X the text is not read as the hex colour above, and the alpha ends up 0.
    EXPECT_EQ(ClipAt("_root.BigX")->GetOwnColor().mAlpha, 0);
    // Exponents are not understood in a transform: 1e3 stops at the e and gives 1.
    EXPECT_FLOAT_EQ(ClipAt("_root.Exp")->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Exp")->GetPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Signs")->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Signs")->GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Centred")->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Centred")->GetPosition().y, 600.0f);
    EXPECT_FALSE(ClipAt("_root.Hidden")->IsVisible());
    // The word yes is not a boolean here, so the clip keeps its default and stays visible.
    EXPECT_TRUE(ClipAt("_root.NotBool")->IsVisible());
}

// One bad element does not cost the rest of the scene: Load succeeds although elements are
// repeated, incomplete or misplaced.
TEST_F(SceneFixture, ElementEdgeCases)
{
    ASSERT_TRUE(Load(R"(<scene><root>
      <clip name="Same"/><clip name="Same"/>
      <clip/><clip></clip>
      <text name="Empty"/>
      <text name="Unknown" sText="x" sFont="NOFONT"/>
      <text name="Centre" sText="abc" valign="center"/>
      <Image name="Missing" Path="IMG_NONE"/>
      <Image name="Left" Path="IMG_A" align="left" valign="bottom" scale="2"/>
      <import name="NoId"/>
      <import name="BadId" id="Nothing"/>
      <include name="x.xml"/>
      <HoItem name="Refused" Path="IMG_A" InvNameID="RAW_ID"/>
      <particle name="Dud" Path="PS_BAD"/>
    </root></scene>)"));
    // The messages come in document order. The text without sText and the two imports that find
    // nothing add no line.
    const std::vector<std::string> expected = {
        "Nie mogę dodać klipu Same do _root",
        "Nie mogę załadować czcionki 'NOFONT' dla Unknown",
        "nie mogę pobrać zasobu 'IMG_NONE'",
        "'include' poza sekcją 'library' - ignoruję",
        "Nie mogę stworzyć itema Refused o scieżce _root",
        "nie mogę stworzyć cząsteczki 'PS_BAD'",
    };
    EXPECT_EQ(logLines, expected);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 6);
    // The owner is asked for the item even though it ends up refused. RAW_ID has no text, so the
    // type name falls back to the id itself.
    EXPECT_EQ(owner->hoItems.at(0).typeName, "RAW_ID");
    EXPECT_FALSE(ClipAt("_root.Empty"));
    EXPECT_EQ(scene->FindContentAs<Plox::TRenderableString>("_root.Centre")->GetOffsetY(), 0);
    // Left-aligned, bottom-aligned: moved by half the cell, scaled.
    EXPECT_FLOAT_EQ(ClipAt("_root.Left")->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(ClipAt("_root.Left")->GetPosition().y, -20.0f);
}

// The two elements differ when there is no owner: the item still leaves its clip in the tree, the
// particle leaves none.
TEST_F(SceneFixture, OwnerlessScreenBuildsNoItemsOrParticles)
{
    // Comes before Load, as the elements need the owner while they are read.
    owner.reset();
    ASSERT_TRUE(Load(R"(<scene><root><particle name="P" Path="PS_OK"/><item name="I"/></root></scene>)"));
    const std::vector<std::string> expected = {
        "nie mogę stworzyć cząsteczki - brak wskaxnika na GameBase",
        "nie mogę stworzyć itema - brak wskaznika na GameBase",
    };
    EXPECT_EQ(logLines, expected);
    EXPECT_TRUE(ClipAt("_root.I"));
    EXPECT_FALSE(ClipAt("_root.P"));
}
