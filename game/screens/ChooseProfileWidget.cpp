/*
 * Lets the player pick, create or delete a profile. AddedToManager loads the scene and wires the
 * buttons; from then on clicks arrive through callbacks that work on two pieces of shared state,
 * the list of occupied slots and the selected row. RefreshList rebuilds the list from the files,
 * which can shift the rows, so the code that removes a profile clears the selection right after
 * it. The Ok and Exit buttons double as yes and no while the delete question is open. Results
 * leave through the new, chosen and closed callbacks.
 */
#include "game/screens/ChooseProfileWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"
#include "game/screens/ProfileSlots.h"
#include "game/screens/SceneWidgets.h"
#include "game/screens/UnreadableProfile.h"

#include <algorithm>

namespace
{
constexpr const char* kClickSound = "SND_COMMON_MENUCLICK";
constexpr const char* kHoverSound = "SND_COMMON_GUI_OVER";
constexpr int kRowSpacing = 45;
} // namespace

ChooseProfileWidget::ChooseProfileWidget(ScreenHost* host, MenuHost* menuHost)
    : mHost(host), mMenuHost(menuHost), mScene(Scene::Create())
{
    if (mHost != nullptr && mHost->FindImage("IMAGE_MM_PROFILES_LIST") != nullptr)
        SetBounds(0, 0, mHost->GetWidth(), mHost->GetHeight());
}

ChooseProfileWidget::~ChooseProfileWidget() = default;

void ChooseProfileWidget::PlaySound(const char* name)
{
    if (mHost == nullptr)
        return;
    const int id = mHost->FindSoundId(name);
    if (id < 0)
        return;
    // The instance is released at once because the widget never needs to stop or change the sound.
    if (Plox::SoundInstance* sound = mHost->PlaySoundId(id, 0, 1.0, false))
        mHost->ReleaseSoundInstance(sound);
}

boost::shared_ptr<Plox::ButtonEx>
ChooseProfileWidget::MakeButton(const std::string& normal, const std::string& over, const std::string& down,
                                const std::string& clipPath, const Callback& onClick)
{
    boost::shared_ptr<Plox::ButtonEx> button = MakeImageButton(mHost, this, kButtonId, normal, over, down);
    button->SetClickCallback(onClick);
    button->SetMouseEnterCallback([this] { PlaySound(kHoverSound); });
    AttachWidgetToClip(mScene.get(), clipPath, button);
    // The button starts hidden and takes no hits; SetVisible later switches the hits on and leaves
    // the button itself hidden.
    button->SetShown(false);
    button->SetHitWhenHidden(false);
    if (Plox::WidgetManager* manager = GetManager())
        manager->AdoptWidget(button.get(), manager);
    return button;
}

void ChooseProfileWidget::AddedToManager(Plox::WidgetManager* manager)
{
    Plox::Widget::AddedToManager(manager);
    mScene->LoadScene("properties/ProfilesWidget.xml");
    const auto parent = mScene->GetClipAs("_root.ProfileButtons");
    for (int i = 0; i < kRows; ++i)
    {
        const std::string name = "Button_" + std::to_string(i);
        mRowClips[i] = parent ? parent->CreateChild(Clip::ContentPtr(), name) : nullptr;
        // Without the parent clip the row gets a clip of its own, so the lines below still have
        // one to move and hide.
        if (!mRowClips[i])
            mRowClips[i] = Clip::CreateClip(name, mScene);
        mRowButtons[i] =
            MakeButton("IMAGE_MM_PROFILES_BUTT", "IMAGE_MM_PROFILES_BUTT", "IMAGE_MM_PROFILES_BUTT",
                       "_root.ProfileButtons." + name, [this, i] { SelectRow(i); });
        // Replaces the enter callback from MakeButton: OnRowHover plays the hover sound itself,
        // and only for a row that holds a player.
        mRowButtons[i]->SetMouseEnterCallback([this, i] { OnRowHover(i, true); });
        mRowButtons[i]->SetMouseLeaveCallback([this, i] { OnRowHover(i, false); });
        // Rows stand 45 apart: row 0 stays in place, row 3 moves down by 135.
        mRowClips[i]->GetTransform()->Translate(0.0f, static_cast<float>(kRowSpacing * i));
        mRowClips[i]->SetVisible(false);
    }
    mNew = MakeButton("IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H", "IMAGE_MM_PLAYER_BUTT_O",
                      "_root.BUTTONS.New", [this] { OnNew(); });
    mDelete = MakeButton("IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H", "IMAGE_MM_PLAYER_BUTT_O",
                         "_root.BUTTONS.Delete", [this] { OnDelete(); });
    mOk = MakeButton("IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O", "_root.Ok",
                     [this] { OnOk(); });
    mExit = MakeButton("IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O", "_root.Exit",
                       [this] { OnExit(); });
    // The blocker takes hits only while the delete question is open, to keep clicks from the
    // widgets beneath it.
    mBlocker.reset(new Plox::ButtonEx(kBlockerId, this));
    mBlocker->mSelf = mBlocker;
    mBlocker->Resize(0, 0, 1024, 768);
    mBlocker->SetShown(false);
    mBlocker->SetHitWhenHidden(false);
    manager->AdoptWidget(mBlocker.get(), manager);
    RefreshList();
}

std::vector<boost::shared_ptr<Plox::ButtonEx>> ChooseProfileWidget::AllButtons() const
{
    std::vector<boost::shared_ptr<Plox::ButtonEx>> buttons(mRowButtons.begin(), mRowButtons.end());
    // The blocker is left out: its hits follow the delete question, not the visibility of the
    // chooser.
    buttons.insert(buttons.end(), {mNew, mDelete, mOk, mExit});
    return buttons;
}

bool ChooseProfileWidget::LoadPlayerName(int index, std::wstring& name)
{
    return ReadProfilePlayerName(ProfileSlotName(index + 1), name);
}

void ChooseProfileWidget::RefreshList()
{
    // Empty slots leave no gap, so a row number is not a slot number: with players in slots 1 and
    // 3, row 1 holds slot 3. The selected and hovered rows are not adjusted here.
    mList.clear();
    for (int k = 0; k < kRows; ++k)
    {
        std::wstring name;
        if (LoadPlayerName(k, name))
            mList.push_back({name, k + 1});
    }
}

bool ChooseProfileWidget::IsNameListed(const std::wstring& name) const
{
    return std::any_of(mList.begin(), mList.end(),
                       [&name](const ProfileListEntry& e) { return e.name == name; });
}

void ChooseProfileWidget::SetClipVisible(const std::string& path, bool visible)
{
    if (const auto clip = mScene->GetClipAs(path))
        clip->SetVisible(visible);
}

void ChooseProfileWidget::SetVisible(bool show, bool notify)
{
    SetShown(show);
    // Before AddedToManager has made the buttons there is only the shown flag to set.
    if (!mRowButtons[0])
        return;
    ShowDeleteQuestion(false);
    // The list is read again at each opening, since the files may have changed meanwhile. The
    // closed callback runs only on hiding with notify set; OnNew hides without it and reports
    // through its own callback.
    if (show)
        RefreshList();
    else if (notify && mOnClosed)
        mOnClosed();
    for (const auto& button : AllButtons())
        if (button)
            button->SetHitWhenHidden(show);
}

void ChooseProfileWidget::Paint(Plox::Graphics* g)
{
    mScene->Draw(g);
    Plox::Font* font = mMenuHost != nullptr ? mMenuHost->FindFont("FONT_PLAYER_NAME_CHOOSE") : nullptr;
    // Without the font the scene is still drawn, just without names.
    if (font == nullptr)
        return;
    g->SetFont(font);
    const int descent = font->GetDescent();
    const int rows = std::min(static_cast<int>(mList.size()), kRows);
    for (int i = 0; i < rows; ++i)
    {
        const std::wstring& name = mList[i].name;
        const int width = font->StringWidth(name);
        // A grey copy one pixel up and to the left goes under the name. With a width of 1024 and a
        // name 200 wide, the copy starts at 411 and the name at 412.
        g->SetColor(Plox::Color(128, 128, 128));
        g->DrawString(name, mWidth / 2 - 1 - width / 2, descent + 164 + kRowSpacing * i);
        // Selection wins over hovering when both fall on the same row.
        if (i == miSelected)
            g->SetColor(Plox::Color(255, 64, 64));
        else if (i == miHovered)
            g->SetColor(Plox::Color(192, 192, 255));
        else
            g->SetColor(Plox::Color(255, 255, 255));
        g->DrawString(name, mWidth / 2 - width / 2, descent + 165 + kRowSpacing * i);
    }
}

void ChooseProfileWidget::OnRowHover(int row, bool entering)
{
    if (!entering)
    {
        miHovered = -1;
        return;
    }
    // An empty row is remembered too, but it makes no sound and Paint never reaches it.
    miHovered = row;
    if (IsListedRow(row))
        PlaySound(kHoverSound);
}

void ChooseProfileWidget::SelectRow(int row)
{
    // Callers pass -1 to clear the selection, which stays silent.
    if (row >= 0)
        PlaySound(kClickSound);
    // A row past the list is stored as it is and gets no highlight; OnOk clamps it and OnDelete
    // ignores it.
    miSelected = row;
    for (const auto& clip : mRowClips)
        if (clip)
            clip->SetVisible(false);
    if (IsListedRow(row) && mRowClips[row])
        mRowClips[row]->SetVisible(true);
}

void ChooseProfileWidget::OnNew()
{
    // With all ten slots taken there is no room for another player, so the click does nothing.
    if (mList.size() >= static_cast<std::size_t>(kRows))
        return;
    PlaySound(kClickSound);
    SetVisible(false, false);
    if (mOnNew)
        mOnNew();
}

void ChooseProfileWidget::OnDelete()
{
    PlaySound(kClickSound);
    // The only remaining player cannot be deleted from here, and a listed row must be selected.
    if (mList.size() >= 2 && IsListedRow(miSelected))
        ShowDeleteQuestion(true);
}

void ChooseProfileWidget::ShowDeleteQuestion(bool show)
{
    mbDeleteQuestion = show;
    SetClipVisible("_root.YESNO", show);
    if (mBlocker)
        mBlocker->SetHitWhenHidden(show);
    SetClipVisible("_root.BUTTONS", !show);
    Plox::WidgetManager* manager = GetManager();
    if (!show || manager == nullptr)
        return;
    // The order matters: the blocker rises above the other widgets first, then Exit and Ok rise
    // above the blocker and stay clickable as the answers.
    for (const auto& button : {mBlocker, mExit, mOk})
        if (button)
            manager->RaiseToTop(button.get());
}

void ChooseProfileWidget::OnOk()
{
    PlaySound(kClickSound);
    // While the question is open, Ok means yes.
    if (mbDeleteQuestion)
    {
        DeleteProfile();
        return;
    }
    if (mList.empty())
    {
        SetVisible(false, true);
        return;
    }
    // With no selection, -1 becomes row 0; with three players, a click on empty row 7 becomes row
    // 2. The list is not empty here, so the upper bound is at least 0.
    miSelected = std::clamp(miSelected, 0, static_cast<int>(mList.size()) - 1);
    // The active profile is saved before loading another one takes its place.
    SaveProfileIfActive();
    if (!LoadProfileOrKeepAside(ProfileSlotName(mList[miSelected].slot), mHost, mMenuHost))
    {
        // Its files went aside (and the player was told): the row goes; with no row left the
        // name entry asks for a new player.
        RefreshList();
        // The rows may have shifted, so the old index could now point at another player.
        SelectRow(-1);
        if (mList.empty())
            OnNew();
        return;
    }
    // The chosen callback runs before the closed one, which SetVisible calls.
    if (mOnChosen)
        mOnChosen();
    SetVisible(false, true);
}

void ChooseProfileWidget::OnExit()
{
    PlaySound(kClickSound);
    // While the question is open, Exit means no and the chooser stays.
    if (mbDeleteQuestion)
    {
        ShowDeleteQuestion(false);
        return;
    }
    // Leaving needs an active profile, so without one the first profile file that can be found is
    // tried.
    if (!GetCurrentProfile())
    {
        std::string base;
        if (FindProfileFile(base) && !LoadProfileOrKeepAside(base, mHost, mMenuHost))
        {
            RefreshList();
            SelectRow(-1);
            if (mList.empty())
            {
                OnNew();
                return;
            }
        }
    }
    // Asked again because the load above may have set it; if there is still none, the chooser
    // stays open.
    const auto profile = GetCurrentProfile();
    if (!profile)
        return;
    // The active profile's row is the row of its slot.
    const int slot = ProfileSlotNumber(profile->GetFileName());
    const bool listed =
        std::any_of(mList.begin(), mList.end(),
                    [slot](const ProfileListEntry& e) { return slot != 0 && e.slot == slot; });
    // When the active profile has no row in the list, Ok's path loads the selected row, or the
    // first one, instead.
    if (listed)
        SetVisible(false, true);
    else
        OnOk();
}

void ChooseProfileWidget::DeleteProfile()
{
    ShowDeleteQuestion(false);
    if (IsListedRow(miSelected))
    {
        // The file name is taken before RefreshList rebuilds the list and the row changes its
        // meaning.
        const std::string base = ProfileSlotName(mList[miSelected].slot);
        DeleteProfileFiles(base);
        // The row stands for its files: only the profile loaded from them stops being active.
        const auto profile = GetCurrentProfile();
        if (profile && profile->GetFileName() == base)
            ClearCurrentProfile();
    }
    RefreshList();
    SelectRow(-1);
    // With no players left nothing may stay active, and the name entry is asked for at once.
    if (mList.empty())
    {
        ClearCurrentProfile();
        OnNew();
    }
}
