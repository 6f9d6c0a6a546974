/*
 * Checks how values defined in a scene's variables section are read back as numbers, flags, texts,
 * vectors and description records. A getter returns whether it found a fitting variable and
 * otherwise writes the caller's default to the output. Plain variables and structure members go
 * through different parsers, so the same text can give different numbers. The last test covers the
 * value type that clips hold, without loading a scene.
 */
#include "SceneFixture.h"

TEST_F(SceneFixture, VariablesAndTheirAccessors)
{
    services.texts["TXT_HINT"] = L"Podpowiedź";
    ASSERT_TRUE(Load(R"(<scene><root/>
      <variables>
        <var name="Hex" value="0x10"/>
        <var name="Exp" value="1e2"/>
        <var name="Yes" value="yes"/>
        <var name="True" value="true"/>
        <var name="Text" value="L#TXT_HINT"/>
        <var name="Unknown" value="L#NOPE"/>
        <var name="Short" value="L#"/>
        <var value="x"/>
        <var name="" value="empty name"/>
        <struct name="Pos" x="10" y="20" h="0x10" f="1e2" b="yes"/>
      </variables>
      <variables><var name="Hex" value="second"/></variables>
    </scene>)"));
    // A missing name attribute is an error, but an empty one is a valid name, as the lookup of ""
    // below shows. The second variables section is read too, and its Hex clashes with the first.
    const std::vector<std::string> expected = {"Brak nazwy zmiennej",
                                               "Zmienna 'Hex' jest już zdefiniowana !"};
    EXPECT_EQ(logLines, expected);

    int i = -1;
    // Plain variables are read as decimal, so 0x10 stops at the x and gives 0.
    EXPECT_TRUE(scene->GetIntVar("Hex", i, 7));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(scene->GetIntVar("Missing", i, 7));
    EXPECT_EQ(i, 7);
    float f = 0;
    EXPECT_TRUE(scene->GetFloatVar("Exp", f, 0));
    EXPECT_FLOAT_EQ(f, 100.0f);
    // Both the output and the default are true, so a false can only come from reading the word
    // yes.
    bool b = true;
    EXPECT_TRUE(scene->GetBoolVar("Yes", b, true));
    EXPECT_FALSE(b);
    EXPECT_TRUE(scene->GetBoolVar("True", b, false));
    EXPECT_TRUE(b);
    EXPECT_EQ(scene->GetWideString("Text", L""), L"Podpowiedź");
    // An id with no text keeps its whole value, prefix included, and so does a bare L#.
    EXPECT_EQ(scene->GetWideString("Unknown", L""), L"L#NOPE");
    EXPECT_EQ(scene->GetWideString("Short", L""), L"L#");
    EXPECT_EQ(scene->GetWideString("", L"-"), L"empty name");
    // The default holds a backslash and an n as two characters. They come back as one line break,
    // so defaults are unescaped too.
    EXPECT_EQ(scene->GetWideString("Missing", L"a\\nb"), L"a\nb");

    std::string s = "x";
    // A structure has no text of its own, yet it counts as found: the output becomes empty and the
    // default is not used.
    EXPECT_TRUE(scene->GetStringVar("Pos", s, "default"));
    EXPECT_EQ(s, "");
    Plox::PloxVector2 v;
    EXPECT_TRUE(scene->GetVectorVar("Pos", v, Plox::PloxVector2(1, 2)));
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    EXPECT_FLOAT_EQ(v.y, 20.0f);
    // A plain variable has no x and y members, so the call fails and the default (1, 2) is
    // written.
    EXPECT_FALSE(scene->GetVectorVar("Text", v, Plox::PloxVector2(1, 2)));
    EXPECT_FLOAT_EQ(v.x, 1.0f);

    const sVar& pos = scene->GetVariables().at("Pos");
    ASSERT_TRUE(pos.members);
    std::vector<std::string> names;
    for (const sNamedSubVar& m : *pos.members)
        names.push_back(m.name);
    // Members come out sorted by name, not in the order written, and the name attribute is itself
    // a member.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "f", "h", "name", "x", "y"}));
    // Members follow other rules than plain variables: 0x10 is 16 here, while 1e2 stops at the e
    // and gives 1 instead of 100.
    EXPECT_TRUE(pos.GetSubInt("h", i, 0));
    EXPECT_EQ(i, 16);
    EXPECT_TRUE(pos.GetSubFloat("f", f, 0));
    EXPECT_FLOAT_EQ(f, 1.0f);
    b = true;
    pos.GetSubBool("b", b, true);
    EXPECT_TRUE(b);

    // A second load keeps the variables and reports a definition made again.
    logLines.clear();
    // The scene is not cleared between the loads, so Exp from the first file is still defined.
    // Clear is what drops the variables.
    path = dir.Write("second.xml",
                     R"(<scene><root/><variables><var name="Exp" value="3"/></variables></scene>)");
    EXPECT_TRUE(scene->LoadScene(path));
    EXPECT_EQ(logLines, std::vector<std::string>{"Zmienna 'Exp' jest już zdefiniowana !"});
    EXPECT_TRUE(scene->GetIntVar("Hex", i, 7));
    scene->Clear();
    EXPECT_FALSE(scene->GetIntVar("Hex", i, 7));
}

TEST_F(SceneFixture, DescriptionRecordsFromStructures)
{
    ASSERT_TRUE(Load(R"(<scene><root/><variables>
      <struct name="Area" Width="30" Height="40" HintTime="5" Hint="a\nb" Context="ctx" HitImage="HIT"
              OverImage="OVER" OnImage="ON" Glimmering="1" ClickSound="CLICK"/>
      <struct name="Slot" Width="3" ItemShiftX="1.5" SnapItem="true" ClickSound="IGNORED"/>
      <struct name="Btn" Image="IMG" UseMask="true" Text="Start" ID="0x20"/>
      <struct name="Item" Lay="LAY" Icon="ICON" Tex="TEX" PickSound="P" DropSound="D" GatherSound="G"
              Hint="hint" Glimmering="true"/>
      <var name="Plain" value="1"/>
    </variables></scene>)"));
    HintAreaDesc area;
    EXPECT_TRUE(scene->GetHintAreaVar("Area", area, HintAreaDesc()));
    EXPECT_EQ(area.width, 30);
    EXPECT_EQ(area.height, 40);
    EXPECT_EQ(area.hintTime, 5);
    EXPECT_EQ(area.hint, L"a\nb");
    EXPECT_EQ(area.clickSound, "CLICK");
    EXPECT_EQ(area.onImage, "ON");
    EXPECT_TRUE(area.glimmering);

    // Members absent from the structure are taken from this record, so its odd values show which
    // fields were not read.
    ItemSlotDesc fallback;
    fallback.height = 99;
    fallback.clickSound = "KEEP";
    ItemSlotDesc slot;
    EXPECT_TRUE(scene->GetItemSlotDescVar("Slot", slot, fallback));
    EXPECT_EQ(slot.width, 3);
    EXPECT_EQ(slot.height, 99);
    // The structure does have a ClickSound, but the slot reader does not take it, so the
    // fallback's value stays.
    EXPECT_EQ(slot.clickSound, "KEEP");
    EXPECT_FLOAT_EQ(slot.itemShiftX, 1.5f);
    EXPECT_TRUE(slot.snapItem);
    // The default may be the output record itself.
    EXPECT_TRUE(scene->GetItemSlotDescVar("Slot", slot, slot));
    EXPECT_EQ(slot.height, 99);
    // Plain is no structure, so the fallback is copied whole. Its width of 0 replaces the 3 left
    // by the earlier reads.
    EXPECT_FALSE(scene->GetItemSlotDescVar("Plain", slot, fallback));
    EXPECT_EQ(slot.width, 0);

    ButtonDesc button;
    EXPECT_TRUE(scene->GetButtonDescVar("Btn", button, ButtonDesc()));
    EXPECT_EQ(button.image, "IMG");
    EXPECT_TRUE(button.useMask);
    EXPECT_EQ(button.text, L"Start");
    // Members accept hexadecimal, and 0x20 is 32.
    EXPECT_EQ(button.id, 32);

    HoItemDesc itemFallback;
    itemFallback.name = "keep";
    HoItemDesc item;
    EXPECT_TRUE(scene->GetItemDescVar("Item", item, itemFallback));
    // The structure's name attribute is not copied into the item.
    EXPECT_STREQ(item.name, "keep");
    EXPECT_EQ(item.layerImage, "LAY");
    EXPECT_EQ(item.icon, "ICON");
    EXPECT_EQ(item.texture, "TEX");
    EXPECT_EQ(item.pickSound, "P");
    EXPECT_EQ(item.dropSound, "D");
    EXPECT_EQ(item.gatherSound, "G");
    EXPECT_EQ(item.hint, L"hint");
    EXPECT_TRUE(item.glimmering);
}

TEST(TClipVar, ValueForms)
{
    EXPECT_EQ(TClipVar(2.75f).GetText(), L"2.750000");
    EXPECT_EQ(TClipVar(2.75f).GetInt(), 2);
    // Conversion cuts towards zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(TClipVar(-2.75f).GetInt(), -2);
    EXPECT_EQ(TClipVar(int32_t(-7)).GetText(), L"-7");
    EXPECT_FLOAT_EQ(TClipVar(int32_t(-7)).GetFloat(), -7.0f);
    EXPECT_EQ(TClipVar(true).GetInt(), 1);
    // Text is not parsed as a number, even when it holds digits.
    EXPECT_EQ(TClipVar(std::wstring(L"12")).GetInt(), 0);
    // A float beyond the int range stops at the largest int.
    EXPECT_EQ(TClipVar(3.0e38f).GetInt(), 2147483647);
    // Clone hands over a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    std::unique_ptr<Plox::TClipContent> copy(TClipVar(false).Clone());
    EXPECT_EQ(static_cast<TClipVar*>(copy.get())->GetText(), L"false");
}
