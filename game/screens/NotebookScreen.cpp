/*
 * Runs the notebook screen from loading to closing: scene, controls, discovered map, hover effects
 * and tutorial. AddedToManager calls Reload, which fades out, unloads and queues SetupScene; that
 * loads the scene and builds everything that depends on it. The helpers reach the scene through
 * mScene, which is null between Unload and the next set-up, so they test it and do nothing. If the
 * scene cannot be loaded, mbSceneMissing turns a mouse press or Escape into a way out.
 */
#include "game/screens/NotebookScreen.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/NumberParsing.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/cFaderControler2.h"
#include "game/core/Inventory.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/FadeOutThen.h"
#include "game/screens/MenuHost.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
constexpr float kTutorialDelay = 0.3f;
constexpr const char* kLettersPath = "_root.BookmarkLetters";
constexpr const char* kNotesPath = "_root.BookmarkNotes";
} // namespace

NotebookScreen::NotebookScreen(ScreenHost* host, MenuHost* menuHost, const Plox::ResourceGroupRef& group)
    : TakeUseGamesBase(host), mMenuHost(menuHost), mGroup(group)
{
    if (mMenuHost != nullptr)
        mButtonFont = mMenuHost->FindFont("FONT_DEFAULT");
    SetActiveSubGame(&mSubGame);
    // Both the profile host and the notebook may be missing; the screen then opens without notes
    // or map icons. The profile is read here, well before SetupScene asks for entries and notes.
    if (ProfileHost* profiles = GetProfileHost())
        mNotebook = profiles->GetNotebookInfo();
    if (mNotebook)
        mNotebook->LoadFromProfile();
}

NotebookScreen::~NotebookScreen()
{
    // Runs before the members and the base class are destroyed. The pointers are cleared so that
    // later teardown finds null instead of a sub-game that is going away.
    mMapIcons.clear();
    mActiveSubGame = nullptr;
    mScene = nullptr;
}

// --- life cycle ---

void NotebookScreen::AddedToManager(Plox::WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    ShowFaderWidget();
    Reload();
    // The notebook's pictures load on the loader thread while the screen is black.
    if (mbGroupUsed)
        mGroup.Load();
    Plox::BeginGroupLoading();
}

void NotebookScreen::Reload()
{
    // Walks a copy, because RemoveCommand changes the list. The fades queued here belong to the
    // scene about to be unloaded, and they are removed before FadeOut and AddCommand so that the
    // new set-up is not removed with them.
    const std::vector<CommandPtr> queued = mCommands.GetCommands();
    for (const CommandPtr& command : queued)
        mCommands.RemoveCommand(command);
    const float time = FadeOut();
    Unload();
    // Waits for the time FadeOut reports, so the new scene is built after the fade.
    AddCommand([this] { SetupScene(); }, time);
}

// Runs both from Reload and at the start of SetupScene, so it has to work with nothing loaded.
// Every handle to a control, waver or arrow fade is dropped together with the scene it belongs to;
// one left behind would act on the old scene.
void NotebookScreen::Unload()
{
    SetActiveSubGame(&mSubGame);
    mSubGame.mActiveObjects.clear();
    TakeUseGamesBase::Unload();
    mSubGame.Reset();
    mScene = nullptr;
    mMapIcons.clear();
    mLeftArrow.reset();
    mRightArrow.reset();
    mLettersBookmark.reset();
    mNotesBookmark.reset();
    mExit2.reset();
    mExit3.reset();
    mLeftWaver.reset();
    mRightWaver.reset();
    mArrowFades[0].reset();
    mArrowFades[1].reset();
}

void NotebookScreen::Exit()
{
    // A second close during the fade would take the screen below with it.
    if (mbLeaving)
        return;
    mbLeaving = true;
    BeforeExit();
    // Hands over the cursor number SetupScene stored before it chose its own.
    FadeOutThenLeave(*this, mMenuHost, miSavedCursor);
}

void NotebookScreen::Tick()
{
    TakeUseGamesBase::Tick();
    if (mInventory)
        mInventory->UpdateFloatingItems();
    Invalidate();
}

void NotebookScreen::Paint(Plox::Graphics* g)
{
    // Between unloading and set-up there may be no scene to draw, and nothing is painted then.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return;
    mActiveSubGame->mScene->Draw(g);
    // Later calls paint over earlier ones: particles over the scene, hints over both, and the base
    // class on top.
    PaintParticles(g);
    PaintHintLayer(g);
    TakeUseGamesBase::Paint(g);
}

void NotebookScreen::OnKeyPressed(int virtualKey)
{
    if (virtualKey == kEscapeKey)
    {
        // Escape changes nothing in a working notebook. Passed on, it would reach the notebook's
        // own HUD, whose in-game menu (its buttons hidden here) pauses the notebook while nothing
        // of it shows, and every click after went unanswered.
        if (mbSceneMissing)
            Exit();
        return;
    }
    TakeUseGamesBase::OnKeyPressed(virtualKey);
}

void NotebookScreen::OnMouseDown(int x, int y, int clickCount)
{
    // Without a scene there is no exit control to click, so a press anywhere closes the notebook.
    if (mbSceneMissing)
    {
        Exit();
        return;
    }
    TakeUseGamesBase::OnMouseDown(x, y, clickCount);
}

// --- set-up ---

std::wstring NotebookScreen::Text(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void NotebookScreen::ReadTuning()
{
    struct Entry
    {
        const char* name;
        float sTuning::*field;
    };
    // Pairs each scene variable with the field it sets. A new setting needs a field with its
    // default in sTuning and one line here.
    static constexpr Entry kEntries[] = {
        {"ButtonsFadeTime", &sTuning::mfButtonsFadeTime},
        {"WaverScale", &sTuning::mfWaverScale},
        {"WaverSpeed", &sTuning::mfWaverSpeed},
        {"WaverDamping", &sTuning::mfWaverDamping},
        {"BookmarkSlideTime", &sTuning::mfBookmarkSlideTime},
        {"TextFadingTime", &sTuning::mfTextFadingTime},
        {"MapFadeTime", &sTuning::mfMapFadeTime},
    };
    const sTuning defaults;
    // Starts from the defaults, so a value from an earlier load does not survive when the variable
    // is gone from the scene.
    mTuning = defaults;
    for (const Entry& entry : kEntries)
    {
        const float fallback = defaults.*entry.field;
        std::wstring text;
        mSubGame.mScene->GetWideStringVar(entry.name, text, L"");
        double value = 0.0;
        // A missing variable and an unreadable one are both logged and leave the default in place;
        // only text that parses as a number replaces it.
        if (text.empty())
            WriteLog("Brak zmiennej '%s' w scenie notatnika, przyjmuję %g", entry.name, double(fallback));
        else if (!Plox::WideStringToDoubleStrict(text, value))
            WriteLog("Zła wartość zmiennej '%s' w scenie notatnika: '%ls', przyjmuję %g", entry.name,
                     text.c_str(), double(fallback));
        else
            mTuning.*entry.field = static_cast<float>(value);
    }
    // Applied after the loop, so it covers the default as well as a scene value: 1.5 becomes 1 and
    // -0.2 becomes 0.
    mTuning.mfWaverDamping = std::clamp(mTuning.mfWaverDamping, 0.0f, 1.0f);
}

boost::shared_ptr<ActiveObject>
NotebookScreen::MakeControl(const std::string& parent, const std::string& clip, const std::string& desc,
                            void (NotebookScreen::*onClick)(ActiveObject&),
                            void (NotebookScreen::*onEnter)(const std::string&),
                            void (NotebookScreen::*onLeave)(const std::string&))
{
    boost::shared_ptr<ActiveObject> object = CreateActiveObject(parent, clip, desc);
    if (!object)
        return object;
    // The handlers hold a plain pointer to this screen, so the control must not call them once the
    // screen is gone.
    object->mOnClick = boost::bind(onClick, this, boost::placeholders::_1);
    // The hover handlers get the clip's full path, such as "_root.ArrowLeft.ArrowClip", and build
    // the path of its glow from it.
    const std::string path = parent + "." + clip;
    if (onEnter != nullptr)
        object->mOnMouseEnter = boost::bind(onEnter, this, path);
    if (onLeave != nullptr)
        object->mOnMouseLeave = boost::bind(onLeave, this, path);
    return object;
}

void NotebookScreen::SetupScene()
{
    Unload();
    // Comes first because the labels, icon hints and page texts below are looked up during set-up.
    if (mMenuHost != nullptr)
        mMenuHost->LoadStringTable(kStringTable);
    if (!mSubGame.mScene->LoadScene(kSceneFile))
    {
        WriteLog("Nie mogę wczytać sceny notatnika '%s'", kSceneFile);
        // Set-up stops here with no controls or pages; OnMouseDown and OnKeyPressed read the flag.
        mbSceneMissing = true;
        return;
    }
    mbSceneMissing = false;
    // Unload has set mScene to null. This has to come before the texts, fades and slides below,
    // whose helpers skip their work without a scene.
    SetActiveSubGame(&mSubGame);
    // Needs the loaded scene, and has to run before the wavers, slides and fades that use the
    // values.
    ReadTuning();
    // In a fresh scene the bookmarks are at rest. A flag left true would swallow the first hover
    // and let the first leave push a bookmark down.
    mbLettersHover = false;
    mbNotesHover = false;

    mExit2 = MakeControl("_root", "Exit2", "Exit2Def", &NotebookScreen::OnExitClicked, nullptr, nullptr);
    mExit3 = MakeControl("_root", "Exit3", "Exit3Def", &NotebookScreen::OnExitClicked, nullptr, nullptr);

    const std::vector<std::string> discovered =
        mNotebook ? mNotebook->GetEntries() : std::vector<std::string>();
    for (const std::string& location : discovered)
    {
        const boost::shared_ptr<ActiveObject> icon =
            MakeControl("_root", "ICON_" + location, "MapButtonDef", &NotebookScreen::OnMapIconClicked,
                        &NotebookScreen::OnIconEnter, &NotebookScreen::OnIconLeave);
        // A location whose icon control cannot be created is skipped, so mMapIcons may be shorter
        // than the list of entries and holds no null.
        if (!icon)
            continue;
        icon->mwsHint = Text("NOTE_LOCATION_NAME_" + location);
        mMapIcons.push_back(icon);
    }

    CreateArrowWavers();
    mLeftArrow =
        MakeControl("_root.ArrowLeft", "ArrowClip", "ArrowButtonDef", &NotebookScreen::OnPreviousPage,
                    &NotebookScreen::OnArrowEnter, &NotebookScreen::OnArrowLeave);
    mRightArrow = MakeControl("_root.ArrowRight", "ArrowClip", "ArrowButtonDef", &NotebookScreen::OnNextPage,
                              &NotebookScreen::OnArrowEnter, &NotebookScreen::OnArrowLeave);
    // Both arrows start inactive; RefreshPage below activates those that have a page to turn to.
    for (const boost::shared_ptr<ActiveObject>& arrow : {mLeftArrow, mRightArrow})
        if (arrow)
            arrow->mSetActive(false);
    // The glows light only under the mouse, whatever the scene shows them as at first.
    for (const char* arrow : {"_root.ArrowLeft.ArrowClip", "_root.ArrowRight.ArrowClip"})
        SetClipEnabled(std::string(arrow) + ".glow", false);
    mLettersBookmark = MakeControl("_root", "BookmarkLetters", "BookmarkButtonDef",
                                   &NotebookScreen::OnLettersBookmarkClicked,
                                   &NotebookScreen::OnBookmarkEnter, &NotebookScreen::OnBookmarkLeave);
    mNotesBookmark =
        MakeControl("_root", "BookmarkNotes", "BookmarkButtonDef", &NotebookScreen::OnNotesBookmarkClicked,
                    &NotebookScreen::OnBookmarkEnter, &NotebookScreen::OnBookmarkLeave);

    // CreateTexts sets the page to 0, so it must come before ChooseOpeningPage or the chosen page
    // would be lost.
    CreateTexts();
    ChooseOpeningPage();
    // ChooseOpeningPage loads the pages only when there is a last note; this call covers the other
    // case.
    ReloadPages();
    RefreshPage();
    ShowChapterGlow(msChapter, true);

    // Puts the bookmark of the opening tab at the same raised offset SelectTab uses, so a later
    // switch brings it back exactly to rest.
    SlideClip(mbLetters ? kLettersPath : kNotesPath, -1.0f, -10.0f);
    if (const boost::shared_ptr<ActiveObject>& selected = mbLetters ? mLettersBookmark : mNotesBookmark)
        selected->mSetActive(false);

    ShowDiscoveredMap();
    PrepareOverlays(false);
    // Queued on every set-up; RunTutorialStep returns at once when the tutorial is already
    // completed.
    AddScreenCommand([this] { RunTutorialStep(0); }, 0.0f, kTutorialDelay);

    if (mMenuHost != nullptr)
    {
        // The number is read before the cursor changes, otherwise Exit would hand back the
        // notebook's own cursor.
        miSavedCursor = mMenuHost->GetCursorNumber();
        mMenuHost->SelectCursor(0);
    }
    if (mHud)
        mHud->SetButtonsHidden(true);
    // The HUD's in-game menu offers only its YES/NO box over the notebook.
    if (auto* bar = dynamic_cast<TMenuWidget*>(mHud.get()))
        bar->SetYesNoOnly(true);
}

// Gives each arrow clip its own wave, switched off until the mouse is over it. A missing clip
// leaves its member null, and SetArrowWaving then does nothing for either arrow.
void NotebookScreen::CreateArrowWavers()
{
    const char* const paths[] = {"_root.ArrowLeft.ArrowClip", "_root.ArrowRight.ArrowClip"};
    boost::shared_ptr<TWaver>* const wavers[] = {&mLeftWaver, &mRightWaver};
    for (int i = 0; i < 2; ++i)
    {
        const Scene::ClipPtr clip = mSubGame.mScene->GetClipAs(paths[i]);
        if (!clip)
            continue;
        boost::shared_ptr<TWaver> waver(new TWaver);
        waver->fWaveScaleX = mTuning.mfWaverScale;
        waver->fWaveSpeedX = mTuning.mfWaverSpeed;
        waver->fXDampingScaleFact = mTuning.mfWaverDamping;
        waver->bEnabled = false;
        clip->SetModifier(waver);
        *wavers[i] = waver;
    }
}

void NotebookScreen::ShowDiscoveredMap()
{
    if (!mNotebook)
        return;
    const std::vector<std::string> chapters = mNotebook->GetDiscoveredChapters();
    for (const std::string& chapter : chapters)
        ShowChapterMap(chapter);
    const std::vector<std::string> locations = mNotebook->GetEntries();
    for (const std::string& location : locations)
        ShowLocationIcon(location);
}

void NotebookScreen::ShowChapterMap(const std::string& chapter)
{
    FadeInFromClear(Plox::FormatText("_root.MAP_%s", chapter.c_str()), mTuning.mfMapFadeTime);
}

// Fades in the picture inside the icon's clip, for a location "X" the path "_root.ICON_X.icon";
// the control made in SetupScene sits on the parent clip.
void NotebookScreen::ShowLocationIcon(const std::string& location)
{
    FadeInFromClear(Plox::FormatText("_root.ICON_%s.icon", location.c_str()), mTuning.mfMapFadeTime);
}

void NotebookScreen::ShowChapterGlow(const std::string& chapter, bool on)
{
    if (mScene == nullptr)
        return;
    const boost::shared_ptr<Plox::TFaderInf> glow =
        mScene->FindContentAs<Plox::TFaderInf>(Plox::FormatText("_root.MAP_%s_GLOW", chapter.c_str()));
    if (!glow)
        return;
    if (on)
    {
        // The lit glow loops with a minimum alpha of 0.5, so it does not sink to fully clear.
        // Switching it off lowers the minimum to 0 again before disabling it.
        glow->SetMinAlpha(0.5f);
        glow->SetFadeInDirection(true);
        glow->SetLoopForever(true);
        glow->Restart();
    }
    else
    {
        glow->SetMinAlpha(0.0f);
        glow->SetEnabled(false);
    }
}

boost::shared_ptr<Plox::TFader> NotebookScreen::FaderAt(const std::string& path) const
{
    if (mScene == nullptr)
        return {};
    const Scene::ClipPtr clip = mScene->GetClipAs(path);
    if (!clip)
        return {};
    // A clip's content may itself be a fader, as with the sketch FadeInPage adds; that one is used
    // first. Otherwise the clip's own fader is returned.
    if (const auto fader = boost::dynamic_pointer_cast<Plox::TFader>(clip->GetContent()))
        return fader;
    return clip->GetFader();
}

void NotebookScreen::FadeInFromClear(const std::string& path, float seconds)
{
    const Scene::ClipPtr clip = mScene != nullptr ? mScene->GetClipAs(path) : Scene::ClipPtr();
    if (!clip)
        return;
    // Either the clip or its image may be hidden in the scene, and both must be visible for the
    // fade to show.
    clip->SetVisible(true);
    if (const auto image = boost::dynamic_pointer_cast<Plox::TImageRenderable>(clip->GetContent()))
        image->SetVisible(true);
    if (const boost::shared_ptr<Plox::TFader> fader = FaderAt(path))
    {
        // Set to clear before the fade is queued, or the picture would appear at full strength for
        // a moment.
        fader->SetAlpha(0.0f);
        AddFadeCommand(fader, mCommands, true, seconds, 0.0f);
    }
}

// Moves by an offset, not to a position, so each slide must later be undone by its exact opposite
// or the clip drifts.
void NotebookScreen::SlideClip(const std::string& path, float dx, float dy)
{
    const Scene::ClipPtr clip = mScene != nullptr ? mScene->GetClipAs(path) : Scene::ClipPtr();
    if (!clip)
        return;
    const float time = mTuning.mfBookmarkSlideTime;
    // A time of 0 moves the clip at once and avoids the division below. Otherwise the offset
    // becomes a speed: -10 over 0.5 seconds is -20 per second for 0.5 seconds.
    if (time <= 0.0f)
        clip->TranslateBy(Plox::PloxVector2(dx, dy));
    else
        AddMoveController(clip->GetTransform(), dx / time, dy / time, time, 0.0f, false);
}

// --- controls ---

void NotebookScreen::OnExitClicked(ActiveObject& /*object*/)
{
    Exit();
}

void NotebookScreen::OnIconEnter(const std::string& path)
{
    SetClipEnabled(path + ".glow", true);
}

void NotebookScreen::OnIconLeave(const std::string& path)
{
    SetClipEnabled(path + ".glow", false);
}

void NotebookScreen::OnArrowEnter(const std::string& path)
{
    SetArrowWaving(path, true);
}

void NotebookScreen::OnArrowLeave(const std::string& path)
{
    SetArrowWaving(path, false);
}

void NotebookScreen::SetArrowWaving(const std::string& path, bool on)
{
    if (!mLeftWaver || !mRightWaver || mScene == nullptr)
        return;
    SetClipEnabled(path + ".glow", on);
    const Scene::ClipPtr clip = mScene->GetClipAs(path);
    // The wave is fetched from the clip the path names, so the code need not know whether it is
    // the left or the right arrow.
    auto* waver = clip ? dynamic_cast<TWaver*>(clip->GetModifier().get()) : nullptr;
    if (waver == nullptr)
        return;
    waver->bEnabled = on;
    if (!on)
        return;
    // A damped wave dies down; every hover starts it at full size again.
    waver->fWaveScaleX = mTuning.mfWaverScale;
    waver->Reset();
}

void NotebookScreen::OnBookmarkEnter(const std::string& path)
{
    // Two bookmarks have hover handlers, and "Letters" occurs in the path of just one of them.
    const bool letters = path.find("Letters") != std::string::npos;
    const boost::shared_ptr<ActiveObject>& bookmark = letters ? mLettersBookmark : mNotesBookmark;
    // The selected tab's bookmark is inactive and stays where it is.
    if (!bookmark || !bookmark->mbActive)
        return;
    bool& hover = letters ? mbLettersHover : mbNotesHover;
    // The flag makes enter and leave alternate, so each rise is matched by one descent even if an
    // enter is reported twice.
    if (hover)
        return;
    hover = true;
    SlideClip(path, -3.0f, -25.0f);
}

void NotebookScreen::OnBookmarkLeave(const std::string& path)
{
    // Tests the hover flag and not whether the bookmark is active, since a click under the mouse
    // makes it inactive while raised. Vertically, hover gives -25, the click adds -10, and leaving
    // adds 25, which ends at -10, the place of the chosen tab.
    bool& hover = path.find("Letters") != std::string::npos ? mbLettersHover : mbNotesHover;
    if (!hover)
        return;
    hover = false;
    SlideClip(path, 3.0f, 25.0f);
}

// Shows one message per step and passes along a callback that runs the next step, so the sequence
// advances through the messages and not through a loop.
void NotebookScreen::RunTutorialStep(int step)
{
    if (IsGameCompleted(kCompletedName))
        return;
    // Calling next() produces the callback; it does not run the step. The step number is captured
    // by value, so the callback still has it after this call has returned.
    const auto next = [this, step] { return [this, step] { RunTutorialStep(step + 1); }; };
    const boost::shared_ptr<Plox::ButtonEx> firstIcon =
        mMapIcons.empty() ? boost::shared_ptr<Plox::ButtonEx>() : mMapIcons.front()->GetButton();
    switch (step)
    {
    case 0:
        ShowTutorialMessage(Text("TUT_HINT_1"), next(), true);
        break;
    case 1:
        // With at least one discovered location the message points at the first icon. With none it
        // appears at a fixed place, so the tutorial goes on either way.
        if (firstIcon)
        {
            ShowTutorialMessage(Text("TUT_HINT_2"), next(), true);
            PointAtObject(firstIcon, {}, PointingHint::kNoMousePicture);
        }
        else
        {
            ShowTutorialMessageAt(Text("TUT_HINT_2"), 333.0f, 240.0f, next(), true, true);
        }
        break;
    case 2:
        // Ends the pointing begun in step 1, which happened only if there was an icon.
        if (firstIcon)
            EndPointing(firstIcon);
        ShowTutorialMessageAt(Text("TUT_HINT_3"), kBookmarksHintX, kBookmarksHintY, next(), true, true);
        break;
    case 3:
        ShowTutorialMessageAt(Text("TUT_HINT_4"), kCloseHintX, kCloseHintY, next(), true, true);
        break;
    case 4:
        EndPointing({});
        // Marked at the last step, so a notebook closed midway through the tutorial starts it
        // again from step 0 next time.
        MarkGameCompleted(kCompletedName);
        if (mHud)
            mHud->SetButtonsHidden(true);
        break;
    default:
        break;
    }
}
