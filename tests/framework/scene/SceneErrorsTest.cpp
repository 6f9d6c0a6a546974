/*
 * Feeds broken scene files to the reader and pins down how each one fails: the result of the load,
 * the log lines and what is left of the clip tree. Most texts go through the fixture's Load, which
 * writes them to disk and reads them into a new scene while the log sink fills logLines. Some
 * faults refuse the whole scene, others cost only the faulty part and the load still succeeds. The
 * last test needs no fixture and checks the exception text alone.
 */
#include "SceneFixture.h"

TEST_F(SceneFixture, UnclosedImageLogsItsLineAndEmptiesTheRoot)
{
    EXPECT_FALSE(
        Load("<scene>\n<root>\n<clip name=\"A\"/>\n<Image name=\"I\" Path=\"IMG_A\">\n<clip name=\"B\"/>\n"
             "</Image>\n</root>\n</scene>\n"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "Błąd parsowania sceny '" + path + "' w linii 005 : 'Brak zamkniecia elementu'");
    ASSERT_TRUE(scene->GetRoot());
    EXPECT_EQ(scene->GetRoot()->GetName(), "_root");
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    EXPECT_FALSE(scene->IsLoaded());
    EXPECT_EQ(scene->GetSection(), 3);
}

TEST_F(SceneFixture, BrokenFilesGiveTheirLogLines)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool loads;
        std::vector<std::string> lines; // "%f" stands for the file name
        int rootChildren;
    };
    // The whole log is compared, so an empty list demands silence: the empty file fails without a
    // line, the bad attributes load without one. Texts on one line report 001, the missing root
    // 003, where the scene closes.
    const Case cases[] = {
        {"missing root",
         "<scene>\n<library/>\n</scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 003 : 'Brak sekcji 'root' w scenie !'"},
         0},
        {"wrong first element",
         "<scena><root/></scena>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Oczekiwałem sekcji 'scene'a dostałem 'scena''"},
         0},
        {"text before the scene",
         "hello<scene><root/></scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Nieoczekiwana sekcja 'hello''"},
         0},
        {"unknown section",
         "<scene><root/><extra/></scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Nieoczekiwana sekcja 'extra' '"},
         0},
        {"second root",
         "<scene><root/><root/></scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Nieoczekiwana sekcja 'root' '"},
         0},
        {"bad attributes keep their defaults",
         "<scene><root><clip name=\"A\" scale=\"x\" visible=\"maybe\"/></root></scene>",
         true,
         {},
         1},
        {"unknown element with later siblings",
         "<scene><root><clip name=\"A\"><widget><clip name=\"In\"/></widget><clip name=\"B\"/></clip>"
         "<clip name=\"C\"/></root></scene>",
         true,
         {"Nieznany element 'widget' w A - pomijam"},
         2},
        {"empty file", "", false, {}, 0},
        {"variables with an element",
         "<scene><root/><variables><x/></variables></scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Nieoczekiwany obiekt 'x' '"},
         0},
        {"variable with content",
         "<scene><root/><variables><var name=\"a\"><b/></var></variables></scene>",
         false,
         {"Błąd parsowania sceny '%f' w linii 001 : 'Brak zamkniecia elementu'"},
         0},
    };
    for (const Case& c : cases)
    {
        // Load makes a new scene but does not touch the log, so lines of the previous case would
        // otherwise count here.
        logLines.clear();
        EXPECT_EQ(Load(c.text), c.loads) << c.name;
        std::vector<std::string> expected;
        for (std::string line : c.lines)
        {
            // The path is known only after Load, so the name is filled in here. A line without the
            // mark, such as the one for widget, is compared as written.
            if (size_t at = line.find("%f"); at != std::string::npos)
                line.replace(at, 2, path);
            expected.push_back(line);
        }
        EXPECT_EQ(logLines, expected) << c.name;
        ASSERT_TRUE(scene->GetRoot()) << c.name;
        EXPECT_EQ(scene->GetRoot()->GetChildCount(), c.rootChildren) << c.name;
        if (std::string(c.name) == "unknown element with later siblings")
        {
            // The unknown element took its content with it, nothing more.
            EXPECT_TRUE(ClipAt("_root.A.B"));
            EXPECT_FALSE(ClipAt("_root.A.In"));
        }
    }
}

TEST_F(SceneFixture, MissingFileIsLogged)
{
    // Load would write the file first, so the scene is made by hand and given a path that was
    // never written.
    scene = Scene::Create();
    const std::string missing = dir.File("nothing.xml");
    EXPECT_FALSE(scene->LoadScene(missing));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Nie mogę otworzyć pliku " + missing), std::string::npos) << logLines[0];
    EXPECT_TRUE(scene->GetRoot());
}

TEST_F(SceneFixture, FailingIncludesAreLoggedAndReadingGoesOn)
{
    dir.Write("wrong.xml", "<root/>");
    dir.Write("unclosed.xml", "<library>\n<Image name=\"I\" Path=\"IMG_A\"><clip/></Image></library>");
    // S is read before the file includes itself; the inner include is refused and S stays in the
    // library.
    dir.Write("self.xml",
              "<library><clip name=\"S\"/><include name=\"" + dir.File("self.xml") + "\"/></library>");
    const std::string text = "<scene><library>"
                             "<include name=\"" +
                             dir.File("missing.xml") +
                             "\"/>"
                             "<include name=\"" +
                             dir.File("wrong.xml") +
                             "\"/>"
                             "<include name=\"" +
                             dir.File("unclosed.xml") +
                             "\"/>"
                             "<include name=\"" +
                             dir.File("self.xml") +
                             "\"/>"
                             "<clip name=\"After\"/></library><root/></scene>";
    ASSERT_TRUE(Load(text));
    const std::vector<std::string> expected = {
        "Błąd parsowania biblioteki '' w linii 000 : 'Nie mogę otworzyć pliku " + dir.File("missing.xml") +
            "'",
        "Bład przy includowaniu " + dir.File("missing.xml") + " ",
        "Błąd parsowania biblioteki '" + dir.File("wrong.xml") +
            "' w linii 001 : 'Oczekiwałem sekcji 'library'a dostałem 'root''",
        "Bład przy includowaniu " + dir.File("wrong.xml") + " ",
        "Błąd parsowania biblioteki '" + dir.File("unclosed.xml") +
            "' w linii 002 : 'Brak zamkniecia elementu'",
        "Bład przy includowaniu " + dir.File("unclosed.xml") + " ",
        "Bład przy includowaniu " + dir.File("self.xml") + " ",
    };
    EXPECT_EQ(logLines, expected);
    EXPECT_TRUE(ClipAt("_libray.After"));
    EXPECT_TRUE(ClipAt("_libray.S"));
}

// All 1000 clips are closed again, so the depth alone is the reason for the refusal. One log line
// is expected, not one for each level.
TEST_F(SceneFixture, DeepNestingIsRefused)
{
    std::string text = "<scene><root>";
    for (int i = 0; i < 1000; ++i)
        text += "<clip>";
    for (int i = 0; i < 1000; ++i)
        text += "</clip>";
    text += "</root></scene>";
    EXPECT_FALSE(Load(text));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Zbyt głębokie"), std::string::npos);
}

TEST(SceneException, LongTextsAreCutOnACharacterBoundary)
{
    // The limit is 254 bytes and this text has 255; dropping just the last byte would leave half a
    // character, so the whole letter goes.
    std::string text(253, 'a');
    text += "ł"; // two bytes: only one fits
    Scene::xSceneException e(text.c_str());
    EXPECT_EQ(std::string(e.GetText()), std::string(253, 'a'));
    try
    {
        Scene::ThrowError("%s %s", std::string(2000, 'b').c_str(), "end");
    }
    catch (const Scene::xSceneException& thrown)
    {
        // The formatted text has 2004 bytes, and with one-byte letters at the cut all 254 are
        // kept.
        EXPECT_EQ(std::string(thrown.GetText()), std::string(254, 'b'));
    }
}
