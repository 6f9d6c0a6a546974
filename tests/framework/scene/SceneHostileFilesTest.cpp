// Small hostile scene files: each is refused, or loads without its oversized part, at once and in
// little memory.
#include "SceneFixture.h"

#include "framework/scene/TRenderableString.h"
#include "framework/scene/TextLimits.h"

#include <algorithm>

#include <string>

namespace
{
bool LoggedPart(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

std::string NewlineEscapes(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "a\\n";
    return text;
}
} // namespace

// A text larger than a screen can show is left out with a log line (the scene still loads); a
// text within the limits is read.
TEST_F(SceneFixture, OversizedTextsAreLeftOutWithALogLine)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        const char* reason;
    };
    const Case cases[] = {
        {"huge wrap width", "sText=\"x\" WordWrap=\"2000000000\"", "wrap width 2000000000 above 4096"},
        {"long text", "sText=\"" + std::string(20000, 'x') + "\"", "20000 characters, above 16384"},
        {"many lines", "sText=\"" + NewlineEscapes(200) + "\" WordWrap=\"300\"", "201 lines, above 128"},
    };
    for (const Case& c : cases)
    {
        logLines.clear();
        ASSERT_TRUE(Load("<scene><root><text name=\"Big\" " + c.attributes +
                         "/><clip name=\"After\"/></root></scene>"))
            << c.what;
        EXPECT_FALSE(ClipAt("_root.Big")) << c.what;
        EXPECT_TRUE(ClipAt("_root.After")) << c.what;
        EXPECT_TRUE(LoggedPart(logLines, c.reason)) << c.what;
    }
    ASSERT_TRUE(Load("<scene><root><text name=\"Fits\" sText=\"" + NewlineEscapes(100) +
                     "\" WordWrap=\"1024\"/></root></scene>"));
    EXPECT_TRUE(scene->FindContentAs<Plox::TRenderableString>("_root.Fits"));
}

// Each text is rendered into a picture of its own as the file is read: the pictures of one file
// are bounded together. Thousands of texts, each within the limits of a single text, are refused
// with a log line before their pictures pass the bound; a file of some hundred texts reads whole.
TEST_F(SceneFixture, TheTextPicturesOfAFileAreBoundedTogether)
{
    const auto texts = [](long long count)
    {
        std::string body = "<scene><root>";
        for (long long i = 0; i < count; ++i)
            body += "<text name=\"T" + std::to_string(i) + "\" sText=\"line\" WordWrap=\"1024\"/>";
        return body + "</root></scene>";
    };
    ASSERT_TRUE(Load(texts(200)));
    long long pixels = 0;
    for (int i = 0; i < 200; ++i)
    {
        const auto text = scene->FindContentAs<Plox::TRenderableString>("_root.T" + std::to_string(i));
        ASSERT_TRUE(text) << i;
        pixels += static_cast<long long>(text->GetWidth()) * text->GetHeight();
    }
    ASSERT_GT(pixels, 0);
    EXPECT_LE(pixels, Plox::kMaxFileTextPixels);

    // Enough texts of that size to pass the bound, and some thousands in any case.
    const long long count = std::max<long long>(Plox::kMaxFileTextPixels / (pixels / 200) + 1, 3000);
    logLines.clear();
    EXPECT_FALSE(Load(texts(count)));
    EXPECT_TRUE(LoggedPart(logLines, "Teksty sceny zajmują ponad " + std::to_string(Plox::kMaxFileTextPixels) +
                                         " pikseli - odrzucam plik"))
        << (logLines.empty() ? "" : logLines.back());
    EXPECT_FALSE(ClipAt("_root.T0")) << "nothing of the refused file stays";
}

// Each library clip imports the one before it twice: the tree would double with every line. The
// load is refused once the clips pass the limit, before they are made.
TEST_F(SceneFixture, ImportsThatMultiplyAreRefused)
{
    std::string text = "<scene><library><clip name=\"L0\"><clip name=\"a\"/></clip>";
    for (int level = 1; level <= 40; ++level)
    {
        const std::string previous = "L" + std::to_string(level - 1);
        text += "<clip name=\"L" + std::to_string(level) + "\"><import name=\"a\" id=\"" + previous +
                "\"/><import name=\"b\" id=\"" + previous + "\"/></clip>";
    }
    text += "</library><root><import name=\"All\" id=\"L40\"/></root></scene>";
    EXPECT_LT(text.size(), 4000u);
    EXPECT_FALSE(Load(text));
    EXPECT_TRUE(LoggedPart(logLines, "ponad 25000 klipów")) << (logLines.empty() ? "" : logLines.front());

    // Ten doublings stay far below the limit and load whole.
    text = "<scene><library><clip name=\"L0\"><clip name=\"a\"/></clip>";
    for (int level = 1; level <= 10; ++level)
    {
        const std::string previous = "L" + std::to_string(level - 1);
        text += "<clip name=\"L" + std::to_string(level) + "\"><import name=\"a\" id=\"" + previous +
                "\"/><import name=\"b\" id=\"" + previous + "\"/></clip>";
    }
    text += "</library><root><import name=\"All\" id=\"L10\"/></root></scene>";
    ASSERT_TRUE(Load(text));
    EXPECT_TRUE(ClipAt("_root.All.a.b.a.b.a.b.a.b.a.b.a"));
}

// Siblings of one name: the first stays, each later one is refused with its line, also among
// many siblings and across a library file included into the library section.
TEST_F(SceneFixture, TakenNamesAreRefusedAmongManySiblings)
{
    dir.Write("lib.xml", "<library><clip name=\"S5\"/><clip name=\"FromFile\"/></library>");
    std::string text = "<scene><library>";
    for (int i = 0; i < 3000; ++i)
        text += "<clip name=\"S" + std::to_string(i) + "\" transx=\"" + std::to_string(i) + "\"/>";
    text += "<include name=\"" + dir.File("lib.xml") + "\"/><clip name=\"S2999\" transx=\"-1\"/>";
    text += "</library><root/></scene>";
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(scene->GetLibrary()->GetChildCount(), 3001);
    EXPECT_TRUE(ClipAt("_libray.FromFile"));
    EXPECT_FLOAT_EQ(ClipAt("_libray.S2999")->GetPosition().x, 2999.0f);
    EXPECT_TRUE(LoggedPart(logLines, "Nie mogę dodać klipu S5 do _library"));
    EXPECT_TRUE(LoggedPart(logLines, "Nie mogę dodać klipu S2999 do _library"));
}
