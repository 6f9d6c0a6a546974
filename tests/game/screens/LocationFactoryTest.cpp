#include "MenuTestSupport.h"

#include "game/core/PlayerProfile.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuScreen.h"

namespace
{
using MenuTest::MenuFixture;

// A stand-in location that remembers its class name.
class StandIn : public ScreenTest::TestScreen
{
public:
    StandIn(ScreenHost* host, std::string name) : TestScreen(host), mName(std::move(name)) {}
    const char* GetClassName() const override { return mName.c_str(); }
    std::string mName;
};

class LocationFactoryTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Each creator keeps its own copy of the name, because it runs long after this loop has
        // ended.
        for (const std::string& name : LocationClassNames())
            RegisterLocationClass(name, [name](ScreenHost* h)
                                  { return boost::shared_ptr<GamesBase>(new StandIn(h, name)); });
    }
    void TearDown() override
    {
        // A test may already have removed a name, as with TLocationB, so this can unregister it a
        // second time.
        for (const std::string& name : LocationClassNames())
            UnregisterLocationClass(name);
        MenuFixture::TearDown();
    }
};

TEST_F(LocationFactoryTest, TableHoldsTheTwelveStoryScreensInOrder)
{
    const std::vector<std::string> expected = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                               "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                               "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
    EXPECT_EQ(LocationClassNames(), expected);
    EXPECT_FALSE(RegisterLocationClass("TMenuScreen", {}));
}

// Only the whole name, case included, builds a screen; the memo board is a location too.
TEST_F(LocationFactoryTest, NamesMatchWholeAndCaseSensitive)
{
    // "TLocation" begins eleven of the table's names and "TLocationA " only adds a space; both
    // must still give null, not the nearest match.
    const struct
    {
        const char* name;
        bool built;
    } cases[] = {{"TMemoBoard", true}, {"TLocationL", true}, {"tlocationa", false},  {"TLocationA ", false},
                 {"", false},          {"None", false},      {"TMenuScreen", false}, {"TLocation", false}};
    for (const auto& c : cases)
    {
        const auto screen = ConstructLocation(c.name, &host);
        EXPECT_EQ(screen != nullptr, c.built) << c.name;
        if (screen)
        {
            EXPECT_STREQ(screen->GetClassName(), c.name);
        }
    }
    EXPECT_TRUE(RegisteredLocationClass("TLocationB"));
    UnregisterLocationClass("TLocationB");
    EXPECT_EQ(ConstructLocation("TLocationB", &host), nullptr);
    EXPECT_FALSE(RegisteredLocationClass("TLocationB")) << "nothing registered, nothing found";
}

TEST_F(LocationFactoryTest, ContinueResumesTheSavedLocationAfterTheFade)
{
    TMenuScreen menu(&host, &menuHost);
    EXPECT_FALSE(ContinueGame(menu));

    // The null pointer ends the list.
    static const char* const names[] = {"TLocationA", "TMemoBoard", nullptr};
    PlayerProfile::SetLocationNames(names);
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    EXPECT_FALSE(ContinueGame(menu)) << "a new profile has no location";

    profile->SetCurrentLocation("TMemoBoard");
    ASSERT_TRUE(ContinueGame(menu));
    EXPECT_TRUE(menuHost.pushed.empty()) << "pushed only when the fade has ended";
    // The push is one of the menu's queued commands, so nothing arrives until they are updated
    // past the fade.
    menu.GetCommands().Update(1.0f);
    ASSERT_EQ(menuHost.pushed.size(), 1u);
    EXPECT_STREQ(menuHost.pushed[0]->GetClassName(), "TMemoBoard");
    // The name list is static, so it is cleared here to keep it from later tests.
    PlayerProfile::SetLocationNames(nullptr);
}
} // namespace
