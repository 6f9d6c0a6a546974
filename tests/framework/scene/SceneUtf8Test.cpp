#include "SceneFixture.h"

#include "framework/scene/TRenderableString.h"

namespace
{
// Non-ASCII text in every place a scene carries it: a variable, a structure
// member, a clip name, a text field, a string clip variable and an included
// library. U+1F600 takes four bytes.
const char* const kLibrary = "<library><string name=\"Bücher\" value=\"\xF0\x9F\x98\x80\"/></library>";
const char* const kScene = "<scene name=\"Straße\"><library><include name=\"LIB\"/></library>"
                           "<root><clip name=\"Zürich\"><string name=\"Wert\" value=\"Ünïcödé\"/></clip>"
                           "<text name=\"Title\" sText=\"Grüße\" sFont=\"FONT_DEFAULT\"/></root>"
                           "<variables><var name=\"Town\" value=\"Straße\"/>"
                           "<var name=\"Emoji\" value=\"a\xF0\x9F\x98\x80z\"/>"
                           "<struct name=\"Hint\" Hint=\"Ünïcödé\" Größe=\"3\"/></variables></scene>";
} // namespace

TEST_F(SceneFixture, UnicodeTextFromFilesWithAndWithoutSignature)
{
    const std::wstring emoji(1, static_cast<wchar_t>(0x1F600));
    for (const std::string signature : {"", "\xEF\xBB\xBF"})
    {
        SCOPED_TRACE(signature.empty() ? "no signature" : "signature");
        const std::string library = dir.Write("LIB", signature + kLibrary);
        std::string text = kScene;
        text.replace(text.find("LIB"), 3, library);
        ASSERT_TRUE(Load(signature + text));

        EXPECT_EQ(scene->GetName(), L"Straße");
        EXPECT_EQ(scene->GetWideString("Town", L""), L"Straße");
        EXPECT_EQ(scene->GetWideString("Emoji", L""), L"a" + emoji + L"z");
        std::string narrow;
        EXPECT_TRUE(scene->GetStringVar("Town", narrow, ""));
        EXPECT_EQ(narrow, "Straße");
        const sVar& hint = scene->GetVariables().at("Hint");
        std::wstring wide;
        EXPECT_TRUE(hint.GetSubWideString("Hint", wide, L""));
        EXPECT_EQ(wide, L"Ünïcödé");
        int size = 0;
        EXPECT_TRUE(hint.GetSubInt("Größe", size, 0));
        EXPECT_EQ(size, 3);

        auto value = scene->FindContentAs<TClipVar>("_root.Zürich.Wert");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->GetText(), L"Ünïcödé");
        auto title = scene->FindContentAs<Plox::TRenderableString>("_root.Title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->GetText(), L"Grüße");
        auto fromLibrary = scene->FindContentAs<TClipVar>("_libray.Bücher");
        ASSERT_TRUE(fromLibrary);
        EXPECT_EQ(fromLibrary->GetText(), emoji);
    }
    // Without a signature, a byte that starts no character (a lone 0xE9, a cut
    // sequence) keeps its value instead of failing the file.
    ASSERT_TRUE(Load("<scene><root/><variables><var name=\"Bad\" value=\"caf\xE9!\xC3\"/>"
                     "</variables></scene>"));
    EXPECT_EQ(scene->GetWideString("Bad", L""), L"caf\u00e9!\u00c3");
}
