/*
 * Drives the main menu through a player's session: restoring the last profile, making a new one,
 * the quit question and the moves to other screens. Open builds the menu and puts it into the
 * widget manager; Update then lets its timed steps happen, a hundredth of a second at a time.
 * Results are read from menuHost (settings, notices, pushed screens), from app (volumes, cursors,
 * screen mode) and from the global current profile. A profile must be on disk before the restore
 * is due, as that is when it is looked for.
 */
#include "MenuTestSupport.h"

#include "framework/base/Log.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/EditWidget.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/Cutscene.h"
#include "game/screens/ProfileSlots.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"

#include <functional>

#include <sys/stat.h>

namespace
{
using MenuTest::MenuFixture;

class TMenuScreenTest : public MenuFixture
{
protected:
    void TearDown() override
    {
        // The menu goes first, while the hosts it was built with are still set up.
        Close();
        MenuFixture::TearDown();
    }

    TMenuScreen& Open()
    {
        menu.reset(new TMenuScreen(&host, &menuHost));
        menu->mSelf = menu;
        host.manager.InsertChild(menu.get());
        return *menu;
    }
    // The manager was given a raw pointer, so the menu leaves it before it is released. A second
    // call does nothing, which TearDown relies on after a test that closed the menu itself.
    void Close()
    {
        if (menu && menu->GetManager() != nullptr)
            host.manager.DetachChild(menu.get());
        menu.reset();
    }
    // Past the profile restore 1.5 s after the set-up.
    void WaitForRestore() { Update(160); }
    // A profile of that player saved in the slot.
    void SaveProfile(int slot, const std::wstring& name)
    {
        boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
        profile->SetPlayerName(name);
        // SaveProfileFiles takes a slot name but no profile, so the profile is made current for
        // the save. It is cleared afterwards, so that the menu has to restore it from disk.
        SetCurrentProfile(profile);
        ASSERT_TRUE(SaveProfileFiles(ProfileSlotName(slot)));
        folder.Write(ProfileSlotName(slot) + ".locsave", "state");
        ClearCurrentProfile();
    }
    void Type(const std::wstring& text) { menu->GetNameEntry()->SetEditText(text, true); }
    // Key 13 is Enter, handed to the menu's key filter directly instead of through the entry.
    bool PressEnter() { return menu->OnEditFilterKey(TMenuScreen::kNameEntryId, 13); }
    std::wstring ActiveName() const
    {
        const auto profile = GetCurrentProfile();
        return profile ? profile->GetPlayerName() : L"<none>";
    }

    boost::shared_ptr<TMenuScreen> menu;
};

TEST_F(TMenuScreenTest, FirstStartAsksForANameAndEnterCreatesSlotOne)
{
    Open();
    EXPECT_EQ(menuHost.musicSets, std::vector<std::string>{"TMenuScreen"});
    EXPECT_EQ(menuHost.tables.size(), 3u);
    // The name is not asked for at once: until the restore has run, the menu cannot know that
    // there is no player.
    EXPECT_FALSE(menu->IsNameEntryOpen());
    WaitForRestore();
    ASSERT_TRUE(menu->IsNameEntryOpen());
    EXPECT_FALSE(menu->GetNameCancelButton()->mVisible) << "a first player cannot cancel";
    EXPECT_FALSE(menu->GetPlayButton()->GetHitWhenHidden());

    Type(L"Ann");
    Update();
    EXPECT_TRUE(menu->GetNameOkButton()->mVisible);
    EXPECT_FALSE(PressEnter()) << "the entry does not handle Enter itself";
    EXPECT_FALSE(menu->IsNameEntryOpen());
    EXPECT_EQ(ActiveName(), L"Ann");
    EXPECT_EQ(GetCurrentProfile()->GetFileName(), "Profile_01");
    EXPECT_TRUE(menu->GetPlayButton()->GetHitWhenHidden());
    EXPECT_EQ(menu->GetShownPlayerName(), L"Ann");
    // Both files of a profile are for their owner alone: the mask 0777 keeps the permission bits,
    // and 0600 is read and write for the owner with nothing for group and others.
    for (const char* file : {"Profile_01.xml", "Profile_01_wide_strings.xml"})
    {
        // The word struct is needed, as stat is also the name of the function called below.
        struct stat info
        {
        };
        ASSERT_EQ(stat(folder.File(file).c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    // The stored slot is looked at once the menu has gone, as the next start would find it.
    Close();
    EXPECT_EQ(menuHost.settings["CurrentProfilePath"], "Profile_01");
}

// Enter stands for the OK button: no blank or duplicate player is made with it.
TEST_F(TMenuScreenTest, EnterCreatesOnlyWhatOkWouldAccept)
{
    SaveProfile(1, L"Ann");
    menuHost.settings["CurrentProfilePath"] = "Profile_01";
    Open();
    WaitForRestore();
    ASSERT_EQ(ActiveName(), L"Ann");
    menu->OnChangeProfile();
    menu->GetChooser()->OnNew();
    ASSERT_TRUE(menu->IsNameEntryOpen());
    EXPECT_TRUE(menu->GetNameCancelButton()->mVisible);

    // Blank texts in several forms, then the name that slot 1 already has. Each time Enter has to
    // leave the entry open and the active player unchanged.
    for (const std::wstring text : {L"", L"   ", L" \t\n", L"Ann"})
    {
        Type(text);
        Update();
        EXPECT_FALSE(menu->GetNameOkButton()->mVisible);
        EXPECT_FALSE(PressEnter());
        EXPECT_TRUE(menu->IsNameEntryOpen());
        EXPECT_EQ(ActiveName(), L"Ann");
    }
    // A file left behind by a refused try would take slot 2 and push the accepted name below into
    // slot 3.
    EXPECT_FALSE(ProfileFileExists("Profile_02.xml"));

    Type(L"ann");
    Update();
    EXPECT_TRUE(menu->GetNameOkButton()->mVisible) << "names compare case-sensitively";
    PressEnter();
    EXPECT_EQ(ActiveName(), L"ann");
    EXPECT_EQ(GetCurrentProfile()->GetFileName(), "Profile_02");
}

TEST_F(TMenuScreenTest, StaleOrHostileCurrentProfilePathLoadsTheFirstSlot)
{
    SaveProfile(1, L"One");
    SaveProfile(3, L"Three");
    // The first value has the right form but no file, the second is no slot name, the third is
    // good. So the first two fall back to the lowest slot and the third loads its own player.
    for (const char* stored : {"Profile_05", "../../x", "Profile_03"})
    {
        // The round before left its player active; cleared, the name checked below can only come
        // from this round's restore.
        ClearCurrentProfile();
        menuHost.settings["CurrentProfilePath"] = stored;
        Open();
        WaitForRestore();
        EXPECT_EQ(ActiveName(), std::string(stored) == "Profile_03" ? L"Three" : L"One") << stored;
        EXPECT_FALSE(menu->IsNameEntryOpen());
        EXPECT_TRUE(menu->GetPlayButton()->GetHitWhenHidden());
        Close();
    }
    EXPECT_EQ(menuHost.settings["CurrentProfilePath"], "Profile_03");

    Open();
    WaitForRestore();
    menu->OnChangeProfile();
    menu->GetChooser()->OnNew();
    Type(L"Two");
    menu->CreateProfile();
    EXPECT_EQ(GetCurrentProfile()->GetFileName(), "Profile_02") << "the gap is reused";
}

// With no slot left (or a failed save) nothing unsaved becomes the player: the profile before
// stays active and play stays as it was.
TEST_F(TMenuScreenTest, ProfileThatCannotBeSavedLeavesThePreviousOneActive)
{
    std::vector<std::string> log;
    SetLogSink([&log](const char* line) { log.emplace_back(line); });
    Open();
    WaitForRestore();
    // Taken after the restore: an unreadable profile found by the restore is set aside, which
    // frees its slot.
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
        folder.Write(ProfileSlotName(slot) + ".xml", "taken");
    ASSERT_EQ(GetCurrentProfile(), nullptr) << "the taken slots hold no readable profile";
    ASSERT_TRUE(menu->IsNameEntryOpen());
    Type(L"Bob");
    menu->CreateProfile();
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_FALSE(menu->GetPlayButton()->GetHitWhenHidden());
    EXPECT_TRUE(menu->IsNameEntryOpen());
    // The logged line is Polish for "no free space for a new profile", which tells this refusal
    // from a failed write.
    EXPECT_NE(std::find(log.begin(), log.end(), "Menu: brak wolnego miejsca na nowy profil"), log.end());

    boost::shared_ptr<PlayerProfile> previous(new PlayerProfile);
    previous->SetPlayerName(L"Ann");
    SetCurrentProfile(previous);
    Type(L"Cid");
    menu->CreateProfile();
    // The pointers are compared, so putting an equal but different profile in place would fail
    // too.
    EXPECT_EQ(GetCurrentProfile(), previous);
    EXPECT_TRUE(menu->GetPlayButton()->GetHitWhenHidden());
    // The sink refers to the local list, so it is taken out before the list goes.
    SetLogSink({});
}

TEST_F(TMenuScreenTest, NameFrameWithoutAnActiveProfileShowsNoName)
{
    SaveProfile(1, L"Ann");
    Open();
    WaitForRestore();
    ASSERT_EQ(menu->GetShownPlayerName(), L"Ann");
    menu->HidePlayerNameFrame();
    ClearCurrentProfile();
    // This brings back the frame hidden above. The name has to be taken anew from the profile, or
    // Ann would still stand there without being active.
    menu->OnQuitNo();
    EXPECT_EQ(menu->GetShownPlayerName(), L"");
    EXPECT_TRUE(menu->GetChangeProfileButton()->GetHitWhenHidden());
}

TEST_F(TMenuScreenTest, EscapeAsksToQuitWithoutTogglingAndNoClosesTheQuestion)
{
    SaveProfile(1, L"Ann");
    Open();
    WaitForRestore();
    // Key 27 is Escape. Pressed a second time below it must leave the question open, so a repeated
    // key cannot make it come and go.
    menu->OnKeyPressed(27);
    EXPECT_TRUE(menu->IsQuitQuestionShown());
    EXPECT_TRUE(menu->GetQuitYesButton()->GetHitWhenHidden());
    menu->OnKeyPressed(27);
    EXPECT_TRUE(menu->IsQuitQuestionShown());
    menu->OnQuitNo();
    EXPECT_FALSE(menu->IsQuitQuestionShown());
    EXPECT_FALSE(menu->GetQuestionBlocker()->GetHitWhenHidden());

    menu->OnQuitYes();
    // Within 0.6 s of the answer the menu is popped once and the application told to quit once.
    Update(60);
    EXPECT_EQ(menuHost.pops, 1);
    EXPECT_EQ(menuHost.quits, 1);
}

TEST_F(TMenuScreenTest, QuitQuestionDoesNotOpenOverTheNameEntry)
{
    Open();
    WaitForRestore();
    ASSERT_TRUE(menu->IsNameEntryOpen());
    // The key and AskQuit are two ways to the same question, and the open name entry has to hold
    // back both.
    menu->OnKeyPressed(27);
    EXPECT_FALSE(menu->IsQuitQuestionShown());
    menu->AskQuit();
    EXPECT_FALSE(menu->IsQuitQuestionShown());
}

TEST_F(TMenuScreenTest, PlayWithoutAnyLocationSaysSoAndStaysOnTheMenu)
{
    Open();
    menu->OnPlay();
    EXPECT_TRUE(menuHost.notices.empty()) << "no profile: play does nothing";
    // Saved after the menu opened but before the restore is due, so the profile is still found.
    // Play then has a player but no location, which gives one notice and, even 0.6 s later, no
    // screen.
    SaveProfile(1, L"Ann");
    WaitForRestore();
    menu->OnPlay();
    ASSERT_EQ(menuHost.notices.size(), 1u);
    Update(60);
    EXPECT_TRUE(menuHost.pushed.empty());
    EXPECT_FALSE(menu->GetTransitionBlocker()->GetHitWhenHidden());
}

TEST_F(TMenuScreenTest, CreditsAndTrophiesArePushedAfterTheFadeOnlyTrophiesBehindTheBlocker)
{
    Open();
    menu->OnCredits();
    EXPECT_FALSE(menu->GetTransitionBlocker()->GetHitWhenHidden()) << "the credits leave the blocker alone";
    EXPECT_TRUE(menuHost.pushed.empty());
    // The push waits for the fade: nothing is there right after the call, and 45 updates, 0.45 s,
    // are enough for it.
    Update(45);
    ASSERT_EQ(menuHost.pushed.size(), 1u);
    EXPECT_NE(boost::dynamic_pointer_cast<Cutscene>(menuHost.pushed[0]), nullptr);

    menu->OnTrophies();
    EXPECT_TRUE(menu->GetTransitionBlocker()->GetHitWhenHidden());
    EXPECT_EQ(menuHost.pushed.size(), 1u);
    Update(45);
    ASSERT_EQ(menuHost.pushed.size(), 2u);
    EXPECT_STREQ(menuHost.pushed[1]->GetClassName(), "TTrophyRoom");
}

TEST_F(TMenuScreenTest, ComingBackRebuildsTheSceneAndRestoresAgain)
{
    SaveProfile(1, L"Ann");
    Open();
    WaitForRestore();
    const auto firstChooser = menu->GetChooser();
    host.manager.DetachChild(menu.get());
    host.manager.InsertChild(menu.get());
    EXPECT_EQ(menu->GetChooser(), firstChooser) << "rebuilt only after the fade";
    Update(45);
    EXPECT_NE(menu->GetChooser(), firstChooser);
    // Once for the first opening and once for the return.
    EXPECT_EQ(menuHost.musicSets.size(), 2u);
}

// The last profile is restored 1.5 s after the menu appears. A setting the player changed before
// that (in the options opened at once, or the screen mode on the splash or the title) is the
// latest choice: it holds, and the profile takes it; the profile's other settings apply. The
// changes are made through the dialog's listener calls and the host, as a unit test of the restore.
TEST_F(TMenuScreenTest, WhatThePlayerChoseBeforeTheRestoreHoldsAndTheProfileTakesIt)
{
    // Saved with music 0.3, sound 0.4, custom cursors, full screen; the program starts with
    // music and sound at 0.85, custom cursors, full screen.
    app.music = 0.3f;
    app.sound = 0.4f;
    app.customCursors = true;
    app.windowed = false;
    SaveProfile(1, L"Ann");

    struct Case
    {
        const char* change;
        // True for a change made before Open, which the menu then finds already in force.
        bool beforeTheMenu;
        std::function<void(SettingsDialog&)> choose;
        // This and the next three are expected after the restore in the application, the open
        // dialog and the profile alike.
        float music;
        float sound;
        bool customCursors;
        bool windowed;
    };
    // In the music case, for example, the chosen 0.6 beats the saved 0.3, while the untouched
    // sound goes from its start value of 0.85 to the saved 0.4.
    const Case cases[] = {
        {"nothing", false, [](SettingsDialog&) {}, 0.3f, 0.4f, true, false},
        {"music", false, [](SettingsDialog& d) { d.OnSliderValue(SettingsDialog::kMusicSliderId, 0.6, 60.0); },
         0.6f, 0.4f, true, false},
        {"sound", false, [](SettingsDialog& d) { d.OnSliderValue(SettingsDialog::kSoundSliderId, 0.6, 60.0); },
         0.3f, 0.6f, true, false},
        {"cursors", false, [](SettingsDialog& d) { d.OnCheckboxToggled(SettingsDialog::kCursorBoxId, false); },
         0.3f, 0.4f, false, false},
        {"full screen box", false,
         [](SettingsDialog& d) { d.OnCheckboxToggled(SettingsDialog::kFullscreenBoxId, false); }, 0.3f, 0.4f, true,
         true},
        {"screen mode on the title", true, [](SettingsDialog&) {}, 0.3f, 0.4f, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        // Each case begins like a fresh start of the program: no active player and an application
        // with its starting values, while Ann's profile stays on disk.
        ClearCurrentProfile();
        app = MenuTest::RecordingProfileHost();
        app.customCursors = true;
        if (c.beforeTheMenu)
            app.SetWindowed(true);
        Open();
        // This wait and the one after the choice make 1.0 s, short of the restore at 1.5 s, so the
        // choice comes first. WaitForRestore then adds 1.6 s and passes it.
        Update(50);
        menu->OnEscape();
        ASSERT_TRUE(menu->GetSettingsDialog()->IsActive());
        c.choose(*menu->GetSettingsDialog());
        Update(50);
        ASSERT_EQ(GetCurrentProfile(), nullptr) << "restored before its time";
        WaitForRestore();

        ASSERT_EQ(ActiveName(), L"Ann");
        EXPECT_FLOAT_EQ(app.music, c.music);
        EXPECT_FLOAT_EQ(app.sound, c.sound);
        EXPECT_EQ(app.customCursors, c.customCursors);
        EXPECT_EQ(app.windowed, c.windowed);
        // The open options show the values in force.
        const SettingsDialog& dialog = *menu->GetSettingsDialog();
        EXPECT_NEAR(dialog.GetMusicSlider()->GetValue(), c.music, 1e-6);
        EXPECT_NEAR(dialog.GetSoundSlider()->GetValue(), c.sound, 1e-6);
        EXPECT_EQ(dialog.GetCursorBox()->IsChecked(), c.customCursors);
        // The box and the profile count full screen, the application and the cases count windowed,
        // hence the negation here and below.
        EXPECT_EQ(dialog.GetFullscreenBox()->IsChecked(), !c.windowed);
        // The profile keeps them.
        const auto profile = GetCurrentProfile();
        EXPECT_FLOAT_EQ(profile->GetMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(profile->GetSoundVolume(), c.sound);
        EXPECT_EQ(profile->IsCustomCursor(), c.customCursors);
        EXPECT_EQ(profile->IsFullscreen(), !c.windowed);
        // Closing must leave the saved 0.3 and 0.4 on disk as they were: the sound case expects
        // music at 0.3 again, although the music case before it chose 0.6.
        Close();
    }
}
} // namespace
