// A text shown as an id instead of words is told in the log, once per text.
#include "SceneFixture.h"

#include "framework/base/StringHelpers.h"
#include "framework/scene/ShownTextIds.h"

#include <algorithm>

namespace
{

// Adds two known texts to the scene fixture and clears the record of ids around each test. That
// record outlives a single scene, so ids told or learnt in one test would otherwise change the
// next.
class ShownTextIdsTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ResetShownTextIds();
        services.texts["MEMO_TUT_LAUNCH"] = L"Press the button to launch the jewels.";
        // Board looks like an ordinary word, so only the string table can mark it as an id.
        services.texts["Board"] = L"A plank of the bridge.";
    }
    void TearDown() override
    {
        ResetShownTextIds();
        SceneFixture::TearDown();
    }
    // Counts exact matches of the full log line, so an id that is merely part of a longer text is
    // not counted.
    long Told(const std::string& text) const
    {
        return std::count(logLines.begin(), logLines.end(), "Text shown as its id: " + text);
    }
};

TEST_F(ShownTextIdsTest, IdsAreToldFromWords)
{
    struct Case
    {
        const wchar_t* text;
        bool id;
    };
    // A capital alone is not enough (Bird), nor is a digit without a capital (x2), and a space
    // rules out the shape even with an underscore (A_B C).
    const Case cases[] = {
        // The shape of an id: a capital with an underscore or a digit, one word.
        {L"MEMO_TUT_PICKUP_GEMS", true},
        {L"E1Button", true},
        {L"HO_Bird", true},
        {L"Elem10", true},
        {L"TUTORIAL_2", true},
        {L"L#D1_TABLE_HINT", true},
        {L"L#Missing", true},
        // An id of the string tables, whatever its shape.
        {L"MEMO_TUT_LAUNCH", true},
        {L"Board", true},
        // Words, numbers, names and counters.
        {L"That does not work here.", false},
        {L"Bird", false},
        {L"Spider 0/3", false},
        {L"Amet.", false},
        {L"Credits", false},
        {L"DefaultCantUse", false}, // a scene text only once its scene gives it its own name
        {L"x2", false},
        {L"100", false},
        {L"", false},
        {L"  ", false},
        {L"A_B C", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTextId(c.text), c.id) << Plox::WideToNarrow(c.text);
}

// Loading a scene teaches the check new ids: a variable whose value equals its own name has no
// real words. DefaultCantUse is such a variable, while GotStatute has a sentence as its value and
// stays a plain word.
TEST_F(ShownTextIdsTest, ASceneTextNamedAsItReadsIsAnIdWhereItShows)
{
    ASSERT_TRUE(Load(R"(<scene><root/>
      <variables>
        <var name="DefaultCantUse" value="DefaultCantUse"/>
        <var name="GotStatute" value="You have the statue."/>
        <var name="Text" value="L#MEMO_TUT_LAUNCH"/>
        <var name="Count" value="Count"/>
      </variables>
    </scene>)"));
    EXPECT_TRUE(IsTextId(L"DefaultCantUse"));
    EXPECT_TRUE(IsTextId(L"Count"));
    EXPECT_FALSE(IsTextId(L"GotStatute")) << "its words are not its name";
    EXPECT_FALSE(IsTextId(L"You have the statue."));
    EXPECT_FALSE(IsTextId(L"Press the button to launch the jewels."));
    // Resetting forgets what the scene taught, so the same word is no longer an id.
    ResetShownTextIds();
    EXPECT_FALSE(IsTextId(L"DefaultCantUse"));
}

TEST_F(ShownTextIdsTest, EachIdShownIsToldOnceAndWordsNever)
{
    // Three rounds show that repeats are remembered per text, not just when they directly follow
    // each other.
    for (int i = 0; i < 3; ++i)
    {
        CheckShownText(L"E1Button");
        CheckShownText(L"HO_Bird");
        CheckShownText(L"That does not work here.");
    }
    EXPECT_EQ(Told("E1Button"), 1);
    EXPECT_EQ(Told("HO_Bird"), 1);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ShownTextIdsTest, ASceneTextElementThatIsAnIdIsTold)
{
    ASSERT_TRUE(Load(R"(<scene><root>
        <text name="ok" sText="L#MEMO_TUT_LAUNCH" sFont="FONT_DEFAULT"/>
        <text name="raw" sText="L#CUTSCENE_LINE_1" sFont="FONT_DEFAULT"/>
        <text name="words" sText="Back" sFont="FONT_DEFAULT"/>
      </root></scene>)"));
    // The id has no text, so the element keeps its raw value with the L# prefix, and that is what
    // the log names.
    EXPECT_EQ(Told("L#CUTSCENE_LINE_1"), 1);
    EXPECT_EQ(Told("Press the button to launch the jewels."), 0);
    // Back and the resolved sentence add no line.
    EXPECT_EQ(logLines.size(), 1u);
}

} // namespace
