#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <string>
#include <vector>

class Clip;
class MenuHost;
class Scene;
class ScreenHost;

namespace Plox
{
class ButtonEx;
class Image;
} // namespace Plox

// One row of the profile chooser: the player's name and the profile slot (1 to 10) it lives in.
struct ProfileListEntry
{
    std::wstring name;
    int slot = 0;
};

// The profile chooser of the main menu: a full-window overlay drawn from
// "properties/ProfilesWidget.xml" with the players of the ten slots, New, Delete (with a YES/NO
// question), Ok and Exit. Rows belong to slots: choosing or deleting a row works on that row's
// files, whatever names the players gave themselves.
class ChooseProfileWidget : public Plox::Widget, public Plox::ButtonListener
{
public:
    using Callback = boost::function<void()>;
    static constexpr int kButtonId = 15005;
    static constexpr int kBlockerId = 45345402;
    static constexpr int kRows = 10;

    ChooseProfileWidget(ScreenHost* host, MenuHost* menuHost);
    ~ChooseProfileWidget() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    // The buttons report through their own callbacks.
    void OnButtonPress(int, int) override {}
    void Paint(Plox::Graphics* g) override;
    virtual void SetVisible(bool show, bool notify);

    void SetOnNew(const Callback& callback) { mOnNew = callback; }
    void SetOnChosen(const Callback& callback) { mOnChosen = callback; }
    void SetOnClosed(const Callback& callback) { mOnClosed = callback; }

    void RefreshList();
    // The player name of slot index k (slot k + 1); false when its wide-strings file is missing
    // or unreadable.
    static bool LoadPlayerName(int index, std::wstring& name);
    void SelectRow(int row);
    void OnRowHover(int row, bool entering);
    void OnNew();
    void OnDelete();
    void ShowDeleteQuestion(bool show);
    void DeleteProfile();
    void OnOk();
    void OnExit();

    bool IsNameListed(const std::wstring& name) const;
    const std::vector<ProfileListEntry>& GetList() const { return mList; }
    int GetSelectedRow() const { return miSelected; }
    int GetHoveredRow() const { return miHovered; }
    bool IsDeleteQuestionShown() const { return mbDeleteQuestion; }
    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }
    const boost::shared_ptr<Plox::ButtonEx>& GetOkButton() const { return mOk; }
    const boost::shared_ptr<Plox::ButtonEx>& GetExitButton() const { return mExit; }

private:
    boost::shared_ptr<Plox::ButtonEx> MakeButton(const std::string& normal, const std::string& over,
                                                 const std::string& down, const std::string& clipPath,
                                                 const Callback& onClick);
    bool IsListedRow(int row) const { return row >= 0 && row < static_cast<int>(mList.size()); }
    void PlaySound(const char* name);
    void SetClipVisible(const std::string& path, bool visible);
    std::vector<boost::shared_ptr<Plox::ButtonEx>> AllButtons() const;

    ScreenHost* mHost = nullptr;
    MenuHost* mMenuHost = nullptr;
    boost::shared_ptr<Scene> mScene;
    std::array<boost::shared_ptr<Plox::ButtonEx>, kRows> mRowButtons;
    std::array<boost::shared_ptr<Clip>, kRows> mRowClips;
    boost::shared_ptr<Plox::ButtonEx> mDelete;
    boost::shared_ptr<Plox::ButtonEx> mNew;
    boost::shared_ptr<Plox::ButtonEx> mOk;
    boost::shared_ptr<Plox::ButtonEx> mExit;
    boost::shared_ptr<Plox::ButtonEx> mBlocker;
    int miHovered = -1;
    int miSelected = -1;
    bool mbDeleteQuestion = false;
    Callback mOnNew;
    Callback mOnChosen;
    Callback mOnClosed;
    std::vector<ProfileListEntry> mList;
};
