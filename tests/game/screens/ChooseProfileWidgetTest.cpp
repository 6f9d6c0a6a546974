/*
 * Drives the profile chooser through its handlers, with profile files in the fixture's folder, and
 * checks the rows, the files, the current profile and the callbacks. Each test saves its slots
 * first and then calls Attach, which puts the widget under the manager and shows it. Rows count
 * from 0 over the listed profiles while slots count from 1, so the two numbers must not be mixed.
 * OnOk has two roles: it confirms a delete question that is showing, and otherwise loads the
 * selected slot.
 */
#include "MenuTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/ProfileSlots.h"

namespace
{
using MenuTest::MenuFixture;

class ChooseProfileWidgetTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        chooser.reset(new ChooseProfileWidget(&host, &menuHost));
        chooser->mSelf = chooser;
        chooser->SetOnNew([this] { ++news; });
        chooser->SetOnChosen([this] { ++chosen; });
        chooser->SetOnClosed([this] { ++closed; });
    }
    void TearDown() override
    {
        // The manager was given a raw pointer, so the widget is detached before the fixture drops
        // its reference.
        host.manager.DetachChild(chooser.get());
        chooser.reset();
        MenuFixture::TearDown();
    }
    void Attach()
    {
        host.manager.AdoptWidget(chooser.get(), &host.manager);
        chooser->SetVisible(true, false);
    }
    // SaveProfileFiles takes just the slot's name and writes the current profile, so the profile
    // is made current first and cleared afterwards. A test that needs an active profile loads one
    // itself. The .locsave file is written by hand to complete the slot's three files.
    boost::shared_ptr<PlayerProfile> SaveProfile(int slot, const std::wstring& name)
    {
        boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
        profile->SetPlayerName(name);
        SetCurrentProfile(profile);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(SaveProfileFiles(ProfileSlotName(slot)));
        folder.Write(ProfileSlotName(slot) + ".locsave", "state");
        ClearCurrentProfile();
        return profile;
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(folder.File(file)); }

    boost::shared_ptr<ChooseProfileWidget> chooser;
    int news = 0;
    int chosen = 0;
    int closed = 0;
};

TEST_F(ChooseProfileWidgetTest, ListsReadableSlotsInSlotOrder)
{
    // Slot 4 is saved before slot 2 to show that the order comes from the slot number. Slot 7 has
    // files that cannot be read and gets no row.
    SaveProfile(4, L"Dee");
    SaveProfile(2, L"Bo");
    folder.Write("Profile_07.xml", "x");
    folder.Write("Profile_07_wide_strings.xml", "not an archive");
    Attach();
    ASSERT_EQ(chooser->GetList().size(), 2u);
    EXPECT_EQ(chooser->GetList()[0].name, L"Bo");
    EXPECT_EQ(chooser->GetList()[0].slot, 2);
    EXPECT_EQ(chooser->GetList()[1].slot, 4);
}

// Two players may carry the same name: a deleted row removes its own three files, and only the
// profile loaded from them stops being active.
TEST_F(ChooseProfileWidgetTest, DeleteWorksOnTheRowsFilesNotOnItsName)
{
    SaveProfile(1, L"Ann");
    SaveProfile(2, L"Ann");
    ASSERT_TRUE(LoadProfileFiles("Profile_02"));
    // Kept to show later that the very same object is still current.
    const auto active = GetCurrentProfile();
    Attach();

    // Row 0 is slot 1, while the active profile came from slot 2.
    chooser->SelectRow(0);
    chooser->OnDelete();
    ASSERT_TRUE(chooser->IsDeleteQuestionShown());
    chooser->OnOk();
    EXPECT_FALSE(chooser->IsDeleteQuestionShown());
    for (const char* file : {"Profile_01.xml", "Profile_01_wide_strings.xml", "Profile_01.locsave"})
        EXPECT_FALSE(Exists(file)) << file;
    EXPECT_TRUE(Exists("Profile_02.xml"));
    EXPECT_EQ(GetCurrentProfile(), active);
    ASSERT_EQ(chooser->GetList().size(), 1u);
    EXPECT_EQ(chooser->GetSelectedRow(), -1);

    chooser->SelectRow(0);
    chooser->OnDelete();
    EXPECT_FALSE(chooser->IsDeleteQuestionShown()) << "the last profile cannot be deleted";
}

TEST_F(ChooseProfileWidgetTest, DeletingTheActiveProfilesRowClearsIt)
{
    SaveProfile(1, L"Ann");
    SaveProfile(2, L"Bo");
    ASSERT_TRUE(LoadProfileFiles("Profile_02"));
    Attach();
    // Row 1 is slot 2, the profile loaded above.
    chooser->SelectRow(1);
    chooser->OnDelete();
    chooser->OnOk();
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_FALSE(Exists("Profile_02.xml"));
}

TEST_F(ChooseProfileWidgetTest, OkClampsTheSelectionAndLoadsThatSlot)
{
    SaveProfile(3, L"Cy");
    SaveProfile(5, L"Eve");
    Attach();
    // With two rows, 9 is brought down to row 1, which is slot 5.
    chooser->SelectRow(9);
    chooser->OnOk();
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Eve");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(chooser->mVisible);
}

TEST_F(ChooseProfileWidgetTest, NewIsRefusedWithTenPlayers)
{
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
        SaveProfile(slot, L"P" + std::to_wstring(slot));
    Attach();
    chooser->OnNew();
    EXPECT_EQ(news, 0);
    EXPECT_TRUE(chooser->mVisible);
}

TEST_F(ChooseProfileWidgetTest, RowsWithoutAPlayerGiveNoHoverSound)
{
    SaveProfile(1, L"Ann");
    Attach();
    // Earlier steps may have played sounds, so the checks compare against this count.
    const std::size_t before = host.played.size();
    chooser->OnRowHover(5, true);
    EXPECT_EQ(host.played.size(), before);
    chooser->OnRowHover(0, true);
    EXPECT_EQ(host.played.size(), before + 1);
    EXPECT_EQ(chooser->GetHoveredRow(), 0);
}
} // namespace
