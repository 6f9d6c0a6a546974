// The cutscene reader: a generated file of every kind of element read into its model, the
// reader's defaults and precedences, and the exact log line of each malformed file.
#include "CutsceneTestSupport.h"

#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransform.h"
#include "game/screens/CutsceneReader.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <string>

using namespace CutsceneTest;

namespace
{

class CutsceneReaderTest : public CutsceneFixture
{
protected:
    // Reads the body wrapped in a root from text.
    bool Read(const std::string& body)
    {
        const std::string text = "<cutscene name=\"Test\">" + body + "</cutscene>";
        return CutsceneReader::ReadText(std::wstring(text.begin(), text.end()), definition);
    }

    template <class T> boost::shared_ptr<T> FrameAs(std::size_t part, std::size_t index)
    {
        return boost::dynamic_pointer_cast<T>(definition.mParts.at(part).mFrames.at(index));
    }

    CutsceneDefinition definition;
};

TEST_F(CutsceneReaderTest, GeneratedCutsceneReadsIntoItsModel)
{
    services.AddPicture("IMAGE_LOGO", 40, 20, 0xFF3060A0u);
    services.texts["CUT_HELLO"] = L"Hello there";
    const std::string path = WriteCutscene(
        "Model.xml",
        "  <!-- defaults first: they set the parts' duration -->\n"
        "  <defaults frameTime=\"2.5\"><image name=\"IMAGE_LOGO\"/></defaults>\n"
        "  <frame>\n"
        "    <text sText=\"L#CUT_HELLO\" positionX=\"512\" positionY=\"600\" fadingTime=\"0.5\" time=\"1\"\n"
        "          justification=\"left\" wordWrap=\"300\" darkBackground=\"true\" color=\"0x80FF0000\"/>\n"
        "    <image name=\"IMAGE_LOGO\" align=\"left\" valign=\"bottom\" positionX=\"100\" "
        "positionY=\"200\"\n"
        "           fadeInTime=\"0.25\" additive=\"1\" Filtering=\"0\" color=\"0xFF00FF00\">\n"
        "      <move speedX=\"10\" speedY=\"-5\" delay=\"0.5\" time=\"2\" accelTime=\"0.5\" "
        "slowdownTime=\"1\"/>\n"
        "      <zoom scale=\"2\" delay=\"1\" time=\"0.5\"/>\n"
        "      <rotate angle=\"90\" time=\"0\"/>\n"
        "    </image>\n"
        "  </frame>\n"
        "  <frame time=\"4\">\n"
        "    <clip transx=\"10\" transy=\"20\" scale=\"0.5\"><Sound id=\"SOUND_WIND\" looping=\"true\" "
        "time=\"3\" volume=\"0.75\" balance=\"-20\" fadeout=\"1\" delay=\"0.5\"/><move "
        "speedX=\"1\"/></clip>\n"
        "    <focus positionX=\"300\" alpha=\"300\"/>\n"
        "  </frame>\n"
        "  <skipRanges><skipRange begTime=\"0.5\" endTime=\"2\"/><skipRange begTime=\"3\" "
        "endTime=\"6\"/></skipRanges>\n");

    ASSERT_TRUE(CutsceneReader::ReadFile(path, definition)) << (log.empty() ? "" : log.back());
    EXPECT_EQ(definition.msTitle, L"Test");
    EXPECT_FLOAT_EQ(definition.mDefaults.mfTime, 2.5f);
    ASSERT_EQ(definition.mDefaults.mFrames.size(), 1u);
    ASSERT_EQ(definition.mParts.size(), 2u);
    EXPECT_FLOAT_EQ(definition.mParts[0].mfTime, 2.5f);
    EXPECT_FLOAT_EQ(definition.mParts[1].mfTime, 4.0f);

    // The text: localized, rendered with its settings, listed among the part's texts and frames.
    const CutsceneFrame& first = definition.mParts[0];
    ASSERT_EQ(first.mTexts.size(), 1u);
    ASSERT_EQ(first.mFrames.size(), 2u);
    const auto text = FrameAs<CutsceneFrameText>(0, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text, first.mTexts[0]);
    EXPECT_EQ(text->mText->GetText(), L"Hello there");
    EXPECT_EQ(text->miJustification, Plox::TRenderableString::kLeft);
    EXPECT_EQ(text->miWrapWidth, 300);
    EXPECT_EQ(text->mText->GetWidth(), 300);
    EXPECT_TRUE(text->mbDarkBackground);
    EXPECT_EQ(text->mColor, Plox::Color(255, 0, 0, 0x80));
    EXPECT_EQ(text->mText->GetOwnColor(), Plox::Color(255, 0, 0, 0x80));
    EXPECT_FLOAT_EQ(text->mfFadeInTime, 0.5f);
    EXPECT_FLOAT_EQ(text->mfFadeOutTime, 0.5f);
    EXPECT_FLOAT_EQ(text->mfTime, 1.0f);
    EXPECT_EQ(text->mTransform->GetPosition(), Plox::PloxVector2(512.0f, 600.0f));

    // The picture: left and bottom aligned by half its size, tinted, additive, unsmoothed.
    const auto picture = FrameAs<CutsceneFrameImage>(0, 1);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->mImage);
    EXPECT_EQ(picture->mImage->GetImage(), services.images["IMAGE_LOGO"].get());
    EXPECT_EQ(picture->mTransform->GetPosition(), Plox::PloxVector2(120.0f, 190.0f));
    EXPECT_EQ(picture->mImage->GetDrawMode(), 1);
    EXPECT_FALSE(picture->mImage->mSmooth);
    EXPECT_TRUE(picture->mImage->mUseTint);
    EXPECT_FLOAT_EQ(picture->mfFadeInTime, 0.25f);
    ASSERT_EQ(picture->mMoves.size(), 1u);
    const CutsceneImageMove& move = picture->mMoves[0];
    EXPECT_EQ((std::vector<float>{move.mfSpeedX, move.mfSpeedY, move.mfDelay, move.mfTime, move.mfAccelTime,
                                  move.mfSlowdownTime}),
              (std::vector<float>{10.0f, -5.0f, 0.5f, 2.0f, 0.5f, 1.0f}));
    ASSERT_EQ(picture->mZooms.size(), 1u);
    EXPECT_FLOAT_EQ(picture->mZooms[0].mfScale, 2.0f);
    EXPECT_FLOAT_EQ(picture->mZooms[0].mfDelay, 1.0f);
    EXPECT_FLOAT_EQ(picture->mZooms[0].mfTime, 0.5f);
    ASSERT_EQ(picture->mRotations.size(), 1u);
    EXPECT_FLOAT_EQ(picture->mRotations[0].mfAngle, 90.0f);
    EXPECT_FLOAT_EQ(picture->mRotations[0].mfTime, 0.0f);

    // The clip with its sound and its own move; then the focus mark.
    const auto clip = FrameAs<CutsceneClip>(1, 0);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->CutsceneFrameBase::mfTime, 2.5f);
    EXPECT_EQ(clip->mTransform->GetPosition(), Plox::PloxVector2(10.0f, 20.0f));
    EXPECT_NEAR(clip->mTransform->GetScale().x, 0.5f, 1e-6f);
    ASSERT_EQ(clip->mMoves.size(), 1u);
    EXPECT_FLOAT_EQ(clip->mMoves[0].mfTime, 1.0f);
    ASSERT_EQ(clip->mFrames.size(), 1u);
    const auto sound = boost::dynamic_pointer_cast<CutsceneFrameSound>(clip->mFrames[0]);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->msSoundId, "SOUND_WIND");
    EXPECT_TRUE(sound->mbLooping);
    EXPECT_TRUE(sound->mbFadeOut);
    EXPECT_EQ(sound->miBalance, -20);
    EXPECT_DOUBLE_EQ(sound->mdVolume, 0.75);
    EXPECT_FLOAT_EQ(sound->mfTime, 3.0f);
    EXPECT_FLOAT_EQ(sound->mfDelay, 0.5f);
    const auto focus = FrameAs<CutsceneFrameImage>(1, 1);
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->mbFocus);
    EXPECT_FALSE(focus->mImage);
    EXPECT_EQ(focus->mAlpha, 300 & 0xFF);
    EXPECT_FLOAT_EQ(focus->mfX, 300.0f);
    EXPECT_FLOAT_EQ(focus->mfY, 384.0f);

    EXPECT_EQ(definition.mSkipRanges, (std::vector<std::pair<float, float>>{{0.5f, 2.0f}, {3.0f, 6.0f}}));
}

TEST_F(CutsceneReaderTest, FileWithoutSignatureReadsItsTextAsUtf8)
{
    services.texts["CUT_\xC3\x9C"] = L"found";
    const std::string path = dir.Write("Utf8.xml", "<cutscene name=\"Stra\xC3\x9F"
                                                   "e\"><frame>"
                                                   "<text sText=\"Gr\xC3\xBC\xC3\x9F"
                                                   "e \xF0\x9F\x98\x80\"/>"
                                                   "<text sText=\"L#CUT_\xC3\x9C\"/></frame></cutscene>");
    ASSERT_TRUE(CutsceneReader::ReadFile(path, definition)) << (log.empty() ? "" : log.back());
    EXPECT_EQ(definition.msTitle, L"Stra\u00dfe");
    ASSERT_EQ(definition.mParts.size(), 1u);
    ASSERT_EQ(definition.mParts[0].mTexts.size(), 2u);
    EXPECT_EQ(definition.mParts[0].mTexts[0]->mText->GetText(),
              L"Gr\u00fc\u00dfe " + std::wstring(1, static_cast<wchar_t>(0x1F600)));
    EXPECT_EQ(definition.mParts[0].mTexts[1]->mText->GetText(), L"found")
        << "the string-table id keeps its bytes";
}

TEST_F(CutsceneReaderTest, DefaultsApplyToLaterPartsAndResetOnEachSection)
{
    ASSERT_TRUE(Read("<frame/><defaults frameTime=\"2\"/><frame/><defaults/><frame/><frame time=\"0\"/>"));
    ASSERT_EQ(definition.mParts.size(), 4u);
    EXPECT_FLOAT_EQ(definition.mParts[0].mfTime, 5.0f);
    EXPECT_FLOAT_EQ(definition.mParts[1].mfTime, 2.0f);
    EXPECT_FLOAT_EQ(definition.mParts[2].mfTime, 5.0f);
    EXPECT_FLOAT_EQ(definition.mParts[3].mfTime, 0.0f);

    ASSERT_TRUE(Read(""));
    EXPECT_TRUE(definition.mParts.empty());
}

TEST_F(CutsceneReaderTest, LaterAttributesWinAndOddValuesKeepDefaults)
{
    services.AddPicture("IMAGE_A", 10, 10, 0xFF00FF00u);
    ASSERT_TRUE(Read("<frame>"
                     "<clip positionX=\"1\" transx=\"7\" scale=\"3\" scaleX=\"2\"/>"
                     "<clip bFlipH=\"2\" bFlipV=\"1\"/>"
                     "<text sText=\"L#\" color=\"255\" darkBackground=\"1\"/>"
                     "<text sText=\"L#NOPE\"/>"
                     "<image name=\"IMAGE_A\" color=\"255\"/>"
                     "<image name=\"IMAGE_MISSING\"><zoom/><move/></image>"
                     "</frame>"));
    const auto scaled = FrameAs<CutsceneClip>(0, 0);
    EXPECT_FLOAT_EQ(scaled->mfX, 7.0f);
    EXPECT_NEAR(scaled->mTransform->GetScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(scaled->mTransform->GetScale().y, 3.0f, 1e-5f);
    // Only 1 mirrors: flipped vertically, not horizontally.
    const auto flipped = FrameAs<CutsceneClip>(0, 1);
    const Plox::PloxVector2 signedScale = flipped->mTransform->GetSignedScale();
    EXPECT_GT(signedScale.x, 0.0f);
    EXPECT_LT(signedScale.y, 0.0f);
    const auto shortText = FrameAs<CutsceneFrameText>(0, 2);
    EXPECT_EQ(shortText->mText->GetText(), L"L#");
    EXPECT_EQ(shortText->mColor, Plox::Color::White);
    EXPECT_FALSE(shortText->mbDarkBackground);
    EXPECT_EQ(FrameAs<CutsceneFrameText>(0, 3)->mText->GetText(), L"L#NOPE");
    // On a picture 255 is a blue tint of full alpha.
    EXPECT_EQ(FrameAs<CutsceneFrameImage>(0, 4)->mImage->GetTintedColor(), Plox::Color(0, 0, 255, 255));
    const auto missing = FrameAs<CutsceneFrameImage>(0, 5);
    ASSERT_TRUE(missing->mImage);
    EXPECT_EQ(missing->mImage->GetImage(), nullptr);
    EXPECT_FLOAT_EQ(missing->mZooms.at(0).mfScale, 0.0f);
    EXPECT_FLOAT_EQ(missing->mMoves.at(0).mfSpeedX, 0.0f);
    EXPECT_FLOAT_EQ(missing->mMoves.at(0).mfTime, 1.0f);
}

struct MalformedCase
{
    const char* name;
    std::string text;
    const char* line;
};

const MalformedCase kMalformed[] = {
    {"WrongRoot", "<scene/>", "Błąd parsowania xml 'Oczekiwałem sekcji 'cutscene' a dostałem 'scene''"},
    {"UnknownSection", "<cutscene><frames/></cutscene>",
     "Błąd parsowania xml 'Nieoczekiwana sekcja 'frames''"},
    {"UnknownFrameElement", "<cutscene><frame><picture/></frame></cutscene>",
     "Błąd parsowania xml 'Nieoczekiwana sekcja 'picture''"},
    {"MoveInsideFrame", "<cutscene><frame><move/></frame></cutscene>",
     "Błąd parsowania xml 'Nieoczekiwana sekcja 'move''"},
    {"FrameInsideText", "<cutscene><frame><text><clip/></text></frame></cutscene>",
     "Błąd parsowania xml 'Nieoczekiwana sekcja 'clip''"},
    {"OtherSkipChild", "<cutscene><skipRanges><range/></skipRanges></cutscene>",
     "Błąd parsowania xml 'Nieoczekiwana sekcja 'range''"},
    {"SkipRangeWithoutTimes", "<cutscene><skipRanges><skipRange/></skipRanges></cutscene>",
     "Błąd parsowania xml 'Brak parametru begTime'"},
    {"SkipRangeWithoutEnd", "<cutscene><skipRanges><skipRange begTime=\"1\"/></skipRanges></cutscene>",
     "Błąd parsowania xml 'Brak parametru endTime'"},
    {"FlipAsWord", "<cutscene><frame><clip bFlipH=\"true\"/></frame></cutscene>",
     "Błąd parsowania wartości liczbowej"},
    {"CommaDecimal", "<cutscene><frame time=\"1,5\"/></cutscene>", "Błąd parsowania wartości liczbowej"},
    {"TrailingText", "<cutscene><defaults frameTime=\"2s\"/></cutscene>",
     "Błąd parsowania wartości liczbowej"},
    {"AdditiveWord", "<cutscene><frame><image additive=\"yes\"/></frame></cutscene>",
     "Błąd parsowania wartości liczbowej"},
    {"HugeWrap", "<cutscene><frame><text wordWrap=\"100000000\"/></frame></cutscene>",
     "Błąd parsowania wartości liczbowej"},
    {"TooManyLines",
     "<cutscene><frame><text sText=\"" + std::string(200, 'a') + [] {
         std::string lines;
         for (int i = 0; i < 200; ++i)
             lines += "\\n";
         return lines;
     }() + "\"/></frame></cutscene>",
     "Błąd parsowania xml 'Tekst za duży: 201 lines, above 128'"},
    {"TooLongText", "<cutscene><frame><text sText=\"" + std::string(20000, 'a') + "\"/></frame></cutscene>",
     "Błąd parsowania xml 'Tekst za duży: 20000 characters, above 16384'"},
    {"UnknownFont", "<cutscene><frame><text font=\"FONT_NONE\"/></frame></cutscene>",
     "Nieznany błąd parsowania xml"},
    {"TextBeforeRoot", "text<cutscene/>", "Błąd parsowania xml 'Nieoczekiwana sekcja 'text''"},
};

class CutsceneMalformedTest : public CutsceneReaderTest, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(CutsceneMalformedTest, LogsItsTextAndLeavesNoParts)
{
    const std::string path = dir.Write("Bad.xml", GetParam().text);
    definition.mParts.resize(3);
    EXPECT_FALSE(CutsceneReader::ReadFile(path, definition));
    EXPECT_TRUE(definition.mParts.empty());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Files, CutsceneMalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<MalformedCase>& param)
                         { return std::string(param.param.name); });

TEST_F(CutsceneReaderTest, MissingAndCutShortFilesFail)
{
    EXPECT_FALSE(CutsceneReader::ReadFile(dir.File("None.xml"), definition));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Błąd parsowania xml 'Nie mozna otworzyc pliku '" + dir.File("None.xml") + "''");

    // Cut off inside the root: no parts, and none of the reader's lines.
    log.clear();
    EXPECT_FALSE(
        CutsceneReader::ReadFile(dir.Write("Cut.xml", "<cutscene><frame time=\"1\"></frame>"), definition));
    EXPECT_TRUE(definition.mParts.empty());
    EXPECT_TRUE(log.empty());
}

// Each text is rendered into a picture of its own as the file is read: the pictures of one file
// are bounded together. Thousands of texts, each within the limits of a single text, are refused
// with a log line; a file of some hundred texts reads.
TEST_F(CutsceneReaderTest, TheTextPicturesOfAFileAreBoundedTogether)
{
    auto texts = [](int count)
    {
        std::string body = "<frame>";
        for (int i = 0; i < count; ++i)
            body += "<text sText=\"line " + std::to_string(i) + "\"/>";
        return body + "</frame>";
    };
    ASSERT_TRUE(Read(texts(200)));
    long long pixels = 0;
    for (const auto& text : definition.mParts.at(0).mTexts)
        pixels += static_cast<long long>(text->mText->GetWidth()) * text->mText->GetHeight();
    ASSERT_GT(pixels, 0);
    EXPECT_LE(pixels, CutsceneReader::kMaxTextPixels);

    // Enough texts of that size to pass the bound, and some thousands in any case.
    const long long count = std::max<long long>(CutsceneReader::kMaxTextPixels / (pixels / 200) + 1, 3000);
    log.clear();
    EXPECT_FALSE(Read(texts(int(count))));
    EXPECT_TRUE(definition.mParts.empty());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Błąd parsowania xml 'Teksty przerywnika zajmują ponad " +
                              std::to_string(CutsceneReader::kMaxTextPixels) + " pikseli - odrzucam plik'");
}

TEST_F(CutsceneReaderTest, DeepClipsAreRefused)
{
    std::string body = "<frame>";
    for (int i = 0; i < 200; ++i)
        body += "<clip>";
    for (int i = 0; i < 200; ++i)
        body += "</clip>";
    body += "</frame>";
    EXPECT_FALSE(Read(body));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("Clips nest deeper than"), std::string::npos);

    std::string shallow = "<frame>";
    for (int i = 0; i < 20; ++i)
        shallow += "<clip>";
    for (int i = 0; i < 20; ++i)
        shallow += "</clip>";
    EXPECT_TRUE(Read(shallow + "</frame>"));
}

} // namespace
