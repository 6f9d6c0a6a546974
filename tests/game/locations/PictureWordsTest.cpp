// The words the locations' sample pictures show, as the sample data lists what it wrote on each
// picture: a player reads them to tell what a thing is, so they are words, not resource ids.
#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cctype>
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

} // namespace PictureWords
