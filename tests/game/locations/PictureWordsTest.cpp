// The words the locations' sample pictures show, as the sample data lists what it wrote on each
// picture: a player reads them to tell what a thing is, so they are words, not resource ids.
#include "framework/base/PakInterface.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/ClickableThings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace PictureWords
{

const ScreenLayout::NameList& Names()
{
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    return names;
}

// The file's name without its folders and its ending.
std::string Stem(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    return stem.substr(0, stem.rfind('.'));
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words a picture shows, by its file's name (any letter case); empty when it shows none.
std::string WordsOf(const std::string& file)
{
    for (const auto& [path, name] : Names())
        if (Stem(path) == Lower(file))
            return name.words;
    return {};
}

// A critical moment's picture says in words what it lights, not its id.
TEST(PictureWordsTest, ACriticalMomentsPictureSaysWhatItLights)
{
    int moments = 0;
    for (const auto& [path, name] : Names())
    {
        const std::string stem = Stem(path);
        if (stem.rfind("crit_mom_", 0) != 0)
            continue;
        ++moments;
        SCOPED_TRACE(path);
        ASSERT_FALSE(name.words.empty()) << "the picture shows no words";
        EXPECT_EQ(name.words.find('_'), std::string::npos) << "it shows an id: " << name.words;
        EXPECT_NE(Lower(name.words).find(' '), std::string::npos) << "it shows no words: " << name.words;
    }
    EXPECT_GE(moments, 12) << "the critical moments' pictures are listed";
}

// The words of a text, in lower case.
std::vector<std::string> WordsIn(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ")
    {
        if (std::isalpha(static_cast<unsigned char>(c)))
        {
            word += char(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
    }
    return words;
}

// The words of the sentences a location's packed files show a player: its string tables' texts
// and its scenes' texts (the values written with blanks; ids and paths have none).
std::set<std::string> SentenceWords(const std::vector<std::string>& files)
{
    std::set<std::string> words;
    GetPakInterface()->AddPakFile(GameAppTest::SampleDataFolder() + "/Properties.pak", "properties\\");
    for (const std::string& file : files)
    {
        std::string bytes;
        if (PakFile* packed = pak_fopen(("properties\\" + file).c_str(), "rb"))
        {
            char buffer[4096];
            for (std::size_t got; (got = pak_fread(buffer, 1, sizeof buffer, packed)) > 0;)
                bytes.append(buffer, got);
            pak_fclose(packed);
        }
        EXPECT_FALSE(bytes.empty()) << file;
        for (std::size_t at = 0; (at = bytes.find_first_of(">\"", at)) != std::string::npos;)
        {
            const char close = bytes[at] == '>' ? '<' : '"';
            const std::size_t end = bytes.find(close, at + 1);
            if (end == std::string::npos)
                break;
            const std::string text = bytes.substr(at + 1, end - at - 1);
            if (text.find(' ') != std::string::npos && text.find('=') == std::string::npos)
                for (const std::string& word : WordsIn(text))
                    words.insert(word);
            at = end + 1;
        }
    }
    GetPakInterface()->UnmountAll();
    return words;
}

// The raft's stages on I3's island say how far the raft is in the words the location's texts
// use: a word cut short of one of them (as ids are) reads as an id.
TEST(PictureWordsTest, TheRaftsStagesSayInTheLocationsWordsWhatTheyNeed)
{
    const std::set<std::string> texts =
        SentenceWords({"SceneI1.xml", "SceneI2.xml", "SceneI3.xml", "localized\\I1.xml", "localized\\I3.xml"});
    ASSERT_TRUE(texts.count("stalactites")) << "the location's texts are read";
    for (int stage = 1; stage <= 4; ++stage)
    {
        const std::string picture = "IMAGE_SAMPLE_I3_ISLANDS" + std::to_string(stage);
        SCOPED_TRACE(picture);
        const std::string words = WordsOf(picture);
        ASSERT_FALSE(words.empty());
        for (const std::string& word : WordsIn(words))
        {
            if (word.size() < 4 || texts.count(word) > 0)
                continue;
            for (const std::string& text : texts)
                EXPECT_FALSE(text.size() > word.size() && text.compare(0, 4, word, 0, 4) == 0)
                    << "\"" << word << "\" in \"" << words << "\" is \"" << text << "\" cut short";
        }
    }
}

// Two different things a player carries do not go by one word, once as one and once as many.
TEST(PictureWordsTest, TwoItemsOfOneLocationAreNotOneWordInTwoNumbers)
{
    std::vector<std::string> labels;
    for (const auto& [path, name] : Names())
        if (Stem(path).rfind("image_sample_i_", 0) == 0 && !name.words.empty())
            labels.push_back(Lower(name.words));
    ASSERT_GE(labels.size(), 5u);
    for (const std::string& one : labels)
        for (const std::string& other : labels)
            EXPECT_NE(one + "s", other) << "\"" << one << "\" and \"" << other << "\" read as one thing";
}

// Whether a picture is one of the pictures a location's scene draws over its clickable things (the
// camp's, the entrance's, the memo board's and locations D to L's folders of object pictures).
bool IsLocationObjectPicture(const std::string& path)
{
    static const std::regex kFolder(R"(images[\\/](camp|entrance|memo|location[d-l])[\\/][^\\/]*)",
                                    std::regex::icase);
    return std::regex_match(path, kFolder);
}

// What a player clicks in a location's scene (a thing, a way out, an item) says what it is in
// words, not by the name its scene gives its area ("F1Gate", "Snake_1", "TENT_CHEST"), in every
// state the scene may show it in. (The pictures of the resource table that take clicks are
// judged as the screens draw them, by the story's player.)
TEST(PictureWordsTest, TheClickableThingsOfTheLocationsSayWhatTheyAreInWords)
{
    using GameAppTest::ReadsAsAnId;
    ASSERT_TRUE(ReadsAsAnId("D1GotoD2") && ReadsAsAnId("TENT_ CHEST") && ReadsAsAnId("wallRuins") &&
                ReadsAsAnId("Balloon1") && ReadsAsAnId("BLU1") && ReadsAsAnId("RUBIN") && ReadsAsAnId("IT") &&
                ReadsAsAnId("ResetButton") && !ReadsAsAnId("Way to D2") && !ReadsAsAnId("Stairs 1") &&
                !ReadsAsAnId("Essence B1") && !ReadsAsAnId("OK") && !ReadsAsAnId("Fire 3"))
        << "the check tells ids from words";
    int pictures = 0;
    for (const auto& [path, name] : Names())
    {
        if (!IsLocationObjectPicture(path))
            continue;
        ++pictures;
        EXPECT_FALSE(ReadsAsAnId(name.words)) << path << " shows \"" << name.words << "\"";
    }
    EXPECT_GE(pictures, 200) << "the locations' object pictures are listed";
}

// Every picture drawn to be clicked (a thing, a way out, an item, a button), wherever a screen
// shows it (the menus, the HUD, the notebook, a cutscene, the trophy room, the minigames, the
// resource table's pictures of the locations), says what it is in words: one a player meets only
// off the story's path (a cutscene's skip button, the notebook's page arrows) no less.
TEST(PictureWordsTest, EveryPictureDrawnToBeClickedSaysWhatItIsInWords)
{
    int pictures = 0;
    for (const auto& [path, name] : Names())
    {
        if (!GameAppTest::DrawnToBeClicked(GameAppTest::KindOfDrawn(path)) || name.words.empty())
            continue;
        ++pictures;
        EXPECT_FALSE(GameAppTest::ReadsAsAnId(name.words))
            << path << ", drawn as a " << GameAppTest::KindOfDrawn(path) << ", shows \"" << name.words << "\"";
    }
    EXPECT_GE(pictures, 400) << "the pictures drawn to be clicked are listed";
}

} // namespace PictureWords
