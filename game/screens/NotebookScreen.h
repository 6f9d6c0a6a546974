#pragma once

#include "framework/graphics/Color.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/shared_ptr.hpp>

#include <optional>
#include <string>
#include <vector>

class MenuHost;
class TWaver;

namespace Plox
{
class NotebookInfo;
class TFader;
class TRenderableString;
} // namespace Plox

// The player's notebook: one scene ("properties\\SceneNotebook.xml") with a map of the story's
// chapters, an icon per discovered location, and a book of two tabs (letters, and traces with
// observations) that shows one note per page with the chapter's title, a page counter and the
// note's sketch when there is one. Page arrows wave while hovered, the bookmarks switch the tab,
// a map icon switches the chapter, two close areas leave. A five-step tutorial runs once per
// profile. Everything shown comes from the application's notebook data; nothing is saved.
class NotebookScreen : public TakeUseGamesBase
{
public:
    // The scene's tuning values and what they are when the scene lacks one or it is no number.
    struct sTuning
    {
        float mfButtonsFadeTime = 0.3f;
        float mfWaverScale = 4.0f;
        float mfWaverSpeed = 8.0f;
        float mfWaverDamping = 0.0f;
        float mfBookmarkSlideTime = 0.2f;
        float mfTextFadingTime = 0.3f;
        float mfMapFadeTime = 1.0f;
    };

    static constexpr const char* kSceneFile = "properties\\SceneNotebook.xml";
    static constexpr const char* kStringTable = "properties\\localized\\Notebook.xml";
    static constexpr const char* kCompletedName = "NotebookScreen";
    // Where the tutorial's last step points to show how the notebook is closed.
    static constexpr float kCloseHintX = 601.0f;
    static constexpr float kCloseHintY = 734.0f;
    // Where the tutorial points to show the bookmarks that switch between letters and notes.
    static constexpr float kBookmarksHintX = 700.0f;
    static constexpr float kBookmarksHintY = 230.0f;
    static constexpr const char* kPageSound = "SND_COMMON_NOTEBOOK_PAGE";
    static constexpr int kLettersMask = 1;
    static constexpr int kNotesMask = 6;

    // The group handle is taken and its loading queued when the screen is shown; the notebook
    // data is the profile host's.
    NotebookScreen(ScreenHost* host, MenuHost* menuHost, const Plox::ResourceGroupRef& group);
    ~NotebookScreen() override;

    // --- screen ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int virtualKey) override;
    void OnMouseDown(int x, int y, int clickCount) override;
    void Unload() override;
    void Reload() override;
    void Exit() override;

    // --- set-up ---
    void SetupScene();
    void CreateArrowWavers();
    void ShowDiscoveredMap();
    void ShowChapterMap(const std::string& chapter);
    void ShowLocationIcon(const std::string& location);
    void ShowChapterGlow(const std::string& chapter, bool on);
    void RunTutorialStep(int step);

    // --- controls ---
    void OnExitClicked(ActiveObject& object);
    void OnMapIconClicked(ActiveObject& object);
    void OnPreviousPage(ActiveObject& object);
    void OnNextPage(ActiveObject& object);
    void OnLettersBookmarkClicked(ActiveObject& object);
    void OnNotesBookmarkClicked(ActiveObject& object);
    void OnIconEnter(const std::string& path);
    void OnIconLeave(const std::string& path);
    void OnArrowEnter(const std::string& path);
    void OnArrowLeave(const std::string& path);
    void OnBookmarkEnter(const std::string& path);
    void OnBookmarkLeave(const std::string& path);

    // --- pages ---
    void CreateTexts();
    // The newest note's chapter and tab on its last page; chapter "1", notes tab, page 0 without
    // notes.
    void ChooseOpeningPage();
    void ReloadPages();
    void UpdatePageTexts();
    void FadeOutPage();
    void FadeInPage();
    void RefreshPage();

    // --- state, for the HUD and tests ---
    const std::string& GetChapter() const { return msChapter; }
    bool IsLettersTab() const { return mbLetters; }
    int GetPage() const { return miPage; }
    int GetPageCount() const { return static_cast<int>(mvPageNames.size()); }
    const std::vector<std::string>& GetPageNames() const { return mvPageNames; }
    const std::wstring& GetPageText() const { return mwsPageText; }
    const std::wstring& GetChapterTitle() const { return mwsChapterTitle; }
    const std::wstring& GetPageNumberText() const { return mwsPageNumber; }
    const sTuning& GetTuning() const { return mTuning; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetMapIcons() const { return mMapIcons; }
    const boost::shared_ptr<ActiveObject>& GetLeftArrow() const { return mLeftArrow; }
    const boost::shared_ptr<ActiveObject>& GetRightArrow() const { return mRightArrow; }
    const boost::shared_ptr<ActiveObject>& GetLettersBookmark() const { return mLettersBookmark; }
    const boost::shared_ptr<ActiveObject>& GetNotesBookmark() const { return mNotesBookmark; }
    const boost::shared_ptr<ActiveObject>& GetExitArea(int index) const
    {
        return index == 0 ? mExit2 : mExit3;
    }
    // True once a set-up found no notebook scene: then any click or Escape leaves.
    bool IsSceneMissing() const { return mbSceneMissing; }
    int GetSavedCursor() const { return miSavedCursor.value_or(0); }
    const Plox::ResourceGroupRef& GetGroup() const { return mGroup; }

private:
    // The set-up's object on the clip under the parent: the description's click area, the click
    // handler, and hover handlers bound to the clip's path when given.
    boost::shared_ptr<ActiveObject> MakeControl(const std::string& parent, const std::string& clip,
                                                const std::string& desc,
                                                void (NotebookScreen::*onClick)(ActiveObject&),
                                                void (NotebookScreen::*onEnter)(const std::string&),
                                                void (NotebookScreen::*onLeave)(const std::string&));
    void ReadTuning();
    std::wstring Text(const std::string& id) const;
    // The fader that drives the picture at the path: the clip's content when it is one, else the
    // clip's fader link; empty when there is neither.
    boost::shared_ptr<Plox::TFader> FaderAt(const std::string& path) const;
    // Shows the picture at the path and fades it in from clear over the seconds.
    void FadeInFromClear(const std::string& path, float seconds);
    // Moves the clip by (dx, dy) over the bookmark slide time.
    void SlideClip(const std::string& path, float dx, float dy);
    void FadeArrow(int index, bool in);
    // The arrow's glow and wave on or off; nothing while either waver is missing.
    void SetArrowWaving(const std::string& path, bool on);
    // The tab becomes the shown one, on its first page, and the bookmarks slide to match.
    void SelectTab(bool letters);
    boost::shared_ptr<Plox::TRenderableString> MakeText(const std::string& path, const std::string& child,
                                                        const std::string& font, const Plox::Color& color,
                                                        const std::wstring& text);

    sSubGame mSubGame;
    MenuHost* mMenuHost = nullptr;
    Plox::ResourceGroupRef mGroup;
    bool mbGroupUsed = true;
    boost::shared_ptr<Plox::NotebookInfo> mNotebook;

    std::vector<std::wstring> mvPageTexts;
    std::vector<std::string> mvPageNames;
    std::wstring mwsPageText;
    std::wstring mwsChapterTitle;
    std::wstring mwsPageNumber;

    std::vector<boost::shared_ptr<ActiveObject>> mMapIcons;
    boost::shared_ptr<ActiveObject> mLeftArrow;
    boost::shared_ptr<ActiveObject> mRightArrow;
    boost::shared_ptr<ActiveObject> mLettersBookmark;
    boost::shared_ptr<ActiveObject> mNotesBookmark;
    boost::shared_ptr<Plox::TRenderableString> mPageTextObj;
    boost::shared_ptr<Plox::TRenderableString> mChapterTitleObj;
    boost::shared_ptr<Plox::TRenderableString> mPageNumberObj;
    boost::shared_ptr<TWaver> mLeftWaver;
    boost::shared_ptr<TWaver> mRightWaver;
    CommandPtr mArrowFades[2];

    std::string msChapter = "1";
    bool mbLetters = false;
    int miPage = 0;
    bool mbLettersHover = false;
    bool mbNotesHover = false;
    sTuning mTuning;
    boost::shared_ptr<ActiveObject> mExit3;
    boost::shared_ptr<ActiveObject> mExit2;
    // The application's cursor when the scene was set up; none before.
    std::optional<int> miSavedCursor;
    bool mbSceneMissing = false;
    bool mbLeaving = false;
};
