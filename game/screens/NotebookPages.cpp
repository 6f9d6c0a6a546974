/*
 * Chooses, lays out and turns the pages of the notebook. The state is the chapter, the tab and the
 * page index; ReloadPages turns the first two into lists of names and texts, and RefreshPage shows
 * the indexed page. Each change therefore sets the state first, reloads if the chapter or tab
 * changed, and refreshes last. The visible swap happens later, in FadeInPage, once the old page
 * has faded out.
 */
#include "framework/base/Format.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/ShownTextIds.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/cFaderControler2.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"
#include "game/screens/NotebookScreen.h"

// The book of the notebook screen: one note per page, the notes of the chapter on show whose
// kind matches the tab, with fades between pages.

namespace
{
const Plox::Color kInk(56, 43, 34, 255);
const Plox::Color kLabel(255, 255, 255, 255);
constexpr const char* kArrowImages[] = {"_root.ArrowLeft.ArrowClip.image",
                                        "_root.ArrowRight.ArrowClip.image"};
constexpr const char* kSketchPath = "_root.Sketch";

// Copies char by char without decoding, which is enough for the digits and slash of the page
// number but not for localized text.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}
} // namespace

boost::shared_ptr<Plox::TRenderableString>
NotebookScreen::MakeText(const std::string& path, const std::string& child, const std::string& font,
                         const Plox::Color& color, const std::wstring& text)
{
    Plox::Font* face = mMenuHost != nullptr ? mMenuHost->FindFont(font) : nullptr;
    boost::shared_ptr<Plox::TRenderableString> renderable(new Plox::TRenderableString(text, face, true));
    renderable->SetOwnColor(color);
    // Without a scene the text is still created and returned, just not attached, so CreateTexts
    // can use the result without testing it.
    if (mScene != nullptr)
        mScene->AddContentClip(path, renderable, child);
    return renderable;
}

void NotebookScreen::CreateTexts()
{
    // The starting text of these three objects is replaced by FadeInPage when the first page comes
    // in.
    mPageTextObj = MakeText("_root.Text", "TextObj", "FONT_NOTEBOOK_TEXT", kInk, L"zaslepka");
    mPageTextObj->SetWidth(370, true);
    mPageTextObj->SetJustificationAndRebuild(Plox::TRenderableString::kLeft, true);
    mChapterTitleObj = MakeText("_root.ChapterNameText", "TextObj", "FONT_NOTEBOOK_TEXT", kInk, L"zaslepka");
    mChapterTitleObj->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
    mPageNumberObj = MakeText("_root.PageNrText", "TextObj", "FONT_NOTEBOOK_TEXT", kInk, L"zaslepka");
    mPageNumberObj->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
    const char* const labels[][2] = {{"_root.BookmarkLetters.text", "NOTE_LETTERS"},
                                     {"_root.BookmarkNotes.text", "NOTE_NOTES"},
                                     {"_root.BookmarkMap.text", "NOTE_MAP_CONTEXT"}};
    // The label objects are not kept in members, since nothing changes them after this.
    for (const auto& [path, id] : labels)
        MakeText(path, "string", "FONT_NOTEBOOK_BOOKMARKS", kLabel, Text(id))
            ->SetJustificationAndRebuild(Plox::TRenderableString::kCentred, true);
    miPage = 0;
}

void NotebookScreen::ChooseOpeningPage()
{
    std::string location;
    std::string name;
    int kind = 0;
    // Opens at the note the notebook reports as the last one: its chapter, its tab and the last
    // page there. Without such a note it opens the first page of chapter 1 on the notes tab.
    if (mNotebook && mNotebook->GetLastNote(location, name, kind))
    {
        msChapter = mNotebook->FindEntry(location);
        // A note of a location outside every chapter (a hand-edited profile) opens the first.
        if (msChapter.empty())
            msChapter = "1";
        mbLetters = (kind & kLettersMask) != 0;
        // ReloadPages reads msChapter and mbLetters, so both must be set by now, and the page
        // count below is valid only after it.
        ReloadPages();
        miPage = GetPageCount() - 1;
        return;
    }
    msChapter = "1";
    miPage = 0;
    mbLetters = false;
}

void NotebookScreen::ReloadPages()
{
    // Names and texts are parallel lists filled by one CollectNotes call, and one page index
    // serves both. Both are cleared first, so without a notebook there are no pages.
    mvPageNames.clear();
    mvPageTexts.clear();
    if (mNotebook)
        mvPageTexts = mNotebook->CollectNotes(msChapter, mbLetters ? kLettersMask : kNotesMask, mvPageNames);
}

void NotebookScreen::UpdatePageTexts()
{
    const int count = GetPageCount();
    mwsPageText.clear();
    // The index may lie outside the list: a chapter without notes gives page 0 or -1 of 0. The
    // text then stays empty and the empty-page wording is used below.
    if (miPage >= 0 && miPage < count && static_cast<std::size_t>(miPage) < mvPageTexts.size())
        mwsPageText = mvPageTexts[static_cast<std::size_t>(miPage)];
    // An arrow takes clicks only where there is a page to turn to, never on the empty page. Its
    // state is set only when it changes: a change ends a hover (its glow and wave go off), and an
    // arrow that stays active keeps glowing under the mouse after the click that turned the page.
    const bool hasText = !mwsPageText.empty();
    // With three pages, page 0 has only the right arrow active (0 < 2), page 1 has both, and page
    // 2 only the left one.
    const std::pair<const boost::shared_ptr<ActiveObject>*, bool> arrows[] = {
        {&mLeftArrow, hasText && miPage > 0}, {&mRightArrow, hasText && miPage < count - 1}};
    for (const auto& [arrow, active] : arrows)
        if (*arrow && (*arrow)->mbActive != active)
            (*arrow)->mSetActive(active);
    if (!hasText)
    {
        // hasText was worked out before this substitution, so the wording of an empty page does
        // not switch the arrows on. A missing translation becomes a space, which keeps the text
        // from being empty.
        mwsPageText = Text("NOTE_EMPTY_PAGE");
        if (mwsPageText.empty())
            mwsPageText = L" ";
    }
    mwsChapterTitle = Text(Plox::FormatText("NOTE_CHAPTER_NAME_%s", msChapter.c_str()));
    // The index counts from 0 and the display from 1: index 0 of 3 pages reads "1/3".
    mwsPageNumber = count > 0 ? Widen(Plox::FormatText("%d/%d", miPage + 1, count)) : std::wstring(L" ");
}

void NotebookScreen::FadeArrow(int index, bool in)
{
    // Quick page turns can ask for a new fade while the last one runs. The old one is removed
    // first, so that two fades do not pull the same arrow's alpha in opposite directions.
    if (mArrowFades[index])
        mCommands.RemoveCommand(mArrowFades[index]);
    mArrowFades[index].reset();
    const boost::shared_ptr<Plox::TFader> fader = FaderAt(kArrowImages[index]);
    if (!fader)
        return;
    // A scene may hide the arrow's picture until it is first needed: fading in alone would
    // raise the alpha of a picture that is never drawn, leaving an unseen arrow that takes clicks.
    if (in)
        if (const Scene::ClipPtr clip = mScene->GetClipAs(kArrowImages[index]))
            clip->SetVisible(true);
    mArrowFades[index] = AddFadeCommand(fader, mCommands, in, mTuning.mfTextFadingTime, 0.0f);
}

void NotebookScreen::FadeOutPage()
{
    const float time = mTuning.mfTextFadingTime;
    for (const auto& text : {mPageTextObj, mChapterTitleObj, mPageNumberObj})
        if (text)
            AddFadeCommand(text->GetFader(), mCommands, false, time, 0.0f);
    FadeArrow(0, false);
    FadeArrow(1, false);
    // This path finds the child that FadeInPage creates under the name "image"; the two names have
    // to match.
    if (const boost::shared_ptr<Plox::TFader> sketch = FaderAt(std::string(kSketchPath) + ".image"))
        AddFadeCommand(sketch, mCommands, false, time, 0.0f);
}

// Reads the texts and the page index when it runs, not when it was queued. If the page is turned
// twice within one fade, both queued calls show the latest page.
void NotebookScreen::FadeInPage()
{
    const float time = mTuning.mfTextFadingTime;
    const std::pair<boost::shared_ptr<Plox::TRenderableString>, const std::wstring*> texts[] = {
        {mPageTextObj, &mwsPageText}, {mChapterTitleObj, &mwsChapterTitle}, {mPageNumberObj, &mwsPageNumber}};
    for (const auto& [renderable, text] : texts)
    {
        if (!renderable)
            continue;
        CheckShownText(*text);
        renderable->SetText(*text);
        AddFadeCommand(renderable->GetFader(), mCommands, true, time, 0.0f);
    }
    const boost::shared_ptr<ActiveObject> arrows[] = {mLeftArrow, mRightArrow};
    // An inactive arrow stays faded out, so a visible arrow is one that can be clicked.
    for (int i = 0; i < 2; ++i)
        if (arrows[i] && arrows[i]->mbActive)
            FadeArrow(i, true);

    // Guards the index into mvPageNames, as an empty chapter has no entry to read.
    if (miPage < 0 || miPage >= GetPageCount() || mHost == nullptr || mScene == nullptr)
        return;
    const std::string& name = mvPageNames[static_cast<std::size_t>(miPage)];
    Plox::Image* image = mHost->FindImage("IMAGE_NOTE_SKETCH_" + name);
    const Scene::ClipPtr sketch = mScene->GetClipAs(kSketchPath);
    // A note without a picture ends here; the previous sketch stays in the scene, already faded
    // out by FadeOutPage.
    if (image == nullptr || !sketch)
        return;
    boost::shared_ptr<Plox::TFader> picture(new Plox::TFader(image));
    // The picture starts clear so that it does not flash at full strength before its fade begins.
    picture->SetAlpha(0.0f);
    // The old sketch goes before the new one is added, so the path to "image" leads to the current
    // picture.
    while (sketch->GetChildCount() > 0)
        sketch->RemoveChildClip(sketch->GetChild(0));
    sketch->CreateChild(picture, "image");
    AddFadeCommand(picture, mCommands, true, time, 0.0f);
}

void NotebookScreen::RefreshPage()
{
    // The texts and arrow states change at once, while the old page is still drawn. A click during
    // the fade is therefore judged against the new page; the drawn texts follow after the fading
    // time.
    UpdatePageTexts();
    FadeOutPage();
    AddScreenCommand([this] { FadeInPage(); }, 0.0f, mTuning.mfTextFadingTime);
}

void NotebookScreen::OnNextPage(ActiveObject& /*object*/)
{
    if (miPage + 1 >= GetPageCount())
        return;
    ++miPage;
    RefreshPage();
    PlaySoundNamed(kPageSound, 0, 1.0, false, -1.0f, false);
}

void NotebookScreen::OnPreviousPage(ActiveObject& /*object*/)
{
    if (miPage <= 0)
        return;
    --miPage;
    RefreshPage();
    PlaySoundNamed(kPageSound, 0, 1.0, false, -1.0f, false);
}

void NotebookScreen::OnLettersBookmarkClicked(ActiveObject& /*object*/)
{
    SelectTab(true);
}

void NotebookScreen::OnNotesBookmarkClicked(ActiveObject& /*object*/)
{
    SelectTab(false);
}

// Moves the bookmarks by relative amounts, so calling it for the tab already chosen would push
// them further apart. The chosen bookmark being inactive prevents that.
void NotebookScreen::SelectTab(bool letters)
{
    mbLetters = letters;
    miPage = 0;
    ReloadPages();
    RefreshPage();
    // The chosen tab's bookmark rises and goes inactive; the other comes down and can be chosen.
    SlideClip(letters ? "_root.BookmarkLetters" : "_root.BookmarkNotes", -1.0f, -10.0f);
    SlideClip(letters ? "_root.BookmarkNotes" : "_root.BookmarkLetters", 1.0f, 10.0f);
    const boost::shared_ptr<ActiveObject>& chosen = letters ? mLettersBookmark : mNotesBookmark;
    const boost::shared_ptr<ActiveObject>& other = letters ? mNotesBookmark : mLettersBookmark;
    if (chosen)
        chosen->mSetActive(false);
    if (other)
        other->mSetActive(true);
}

void NotebookScreen::OnMapIconClicked(ActiveObject& object)
{
    const std::string& name = object.GetName();
    // Drops the five characters of "ICON_", the prefix SetupScene puts before the location:
    // "ICON_X" gives "X". A name with nothing after the prefix gives an empty location.
    const std::string location = name.size() > 5 ? name.substr(5) : std::string();
    const std::string chapter = mNotebook ? mNotebook->FindEntry(location) : std::string();
    // A location of the chapter already open changes nothing, so the reader keeps the current
    // page.
    if (chapter.empty() || chapter == msChapter)
        return;
    // The old glow is switched off while msChapter still names the old chapter.
    ShowChapterGlow(msChapter, false);
    msChapter = chapter;
    ShowChapterGlow(msChapter, true);
    ReloadPages();
    // Opens the chapter at its last page, or at 0 when the current tab has no notes there.
    miPage = GetPageCount() > 0 ? GetPageCount() - 1 : 0;
    RefreshPage();
}
