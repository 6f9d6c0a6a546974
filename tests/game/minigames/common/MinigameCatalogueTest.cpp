// The progress keys and tutorial flags are stored in profiles: their order and names are data.
#include "game/minigames/common/MinigameCatalogue.h"

#include <gtest/gtest.h>

// The copy's name does not sit in one fixed place: "Third" follows SlidersMinigame, while "K" and
// "H" come before their class text. A changed order or spelling makes a lookup in an existing
// profile miss the stored value and return its default.
TEST(MinigameCatalogueTest, ProgressKeysJoinClassAndCopyInEachClasssOrder)
{
    EXPECT_EQ(SlidersProgressKey("Third"), "SlidersMinigameThird_LAST_STAGE");
    EXPECT_EQ(WheelsProgressKey("K"), "KTMinigameWheels2D_LAST_WHEELS_NR");
    EXPECT_EQ(TrapProgressKey("H"), "HTrapMiniGame");
    EXPECT_EQ(TwoMatchingProgressKey("First"), "FirstTwoMatchingMinigame");
    // The argument goes into the key whole, folder and extension included, so moving or renaming
    // that scene file also changes its key.
    EXPECT_EQ(RotateProgressKey("properties/SceneL_Rotate.xml"), "properties/SceneL_Rotate.xmlTRotateGame");
    EXPECT_EQ(RiddleProgressKey("Riddle_D"), "Riddle_DTRiddleGame");
    EXPECT_EQ(HiddenMatchingProgressKey("TLocationE"), "TLocationEHiddenMatchingElements");
}

TEST(MinigameCatalogueTest, TutorialFlagsGroupsAndDefaults)
{
    struct Case
    {
        const char* className;
        const char* flag;
        const char* group;
        int defaultProgress;
    };
    for (const Case& c : {Case{"SlidersMinigame", "SlidersMinigame", "SlidersGame", 1},
                          Case{"TRiddleGame", "AncientChest", "RiddleMinigame", 0},
                          Case{"TMemoBoard", "MemoGame", "MemoGame", 0},
                          Case{"TMinigameWheels2D", "TMinigameWheels2D", "", 4},
                          Case{"TrapMiniGame", "TrapMiniGame", "TrapMiniGame", 1}})
    {
        // The lookup gives null for a class without an entry, so the assertion must come before
        // the reads; a failure ends the whole test and skips the later cases.
        const MinigameInfo* info = FindMinigameInfo(c.className);
        ASSERT_NE(info, nullptr) << c.className;
        EXPECT_STREQ(info->tutorialFlag, c.flag) << c.className;
        EXPECT_STREQ(info->group, c.group) << c.className;
        EXPECT_EQ(info->defaultProgress, c.defaultProgress) << c.className;
    }
    EXPECT_EQ(FindMinigameInfo("TLocationA"), nullptr);
}
