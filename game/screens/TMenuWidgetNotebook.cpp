// The notebook button and its icon, and the observation flight to it.
#include "game/screens/TMenuWidget.h"

#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"

void TMenuWidget::OnNotebookClick() {}

void TMenuWidget::OnNotebookEnter()
{
    if (mbNoteLocked)
        return;
    const std::wstring text = mOwner != nullptr && mOwner->GetHost() != nullptr
                                  ? mOwner->GetHost()->LookupText("COMMON_NOTE")
                                  : L"";
    ShowTooltip(text);
    mbNoteHovered = true;
}

void TMenuWidget::OnNotebookLeave()
{
    if (mbNoteLocked)
        return;
    HideTooltip();
    mbNoteHovered = false;
}

void TMenuWidget::FadeNoteButton()
{
    if (mbNoteLocked)
        return;
    mbNoteFaded = true;
    SetClipEnabled("_root.NoteFader", true);
    SetClipEnabled("_root.NoteOpen", false);
}

void TMenuWidget::FlyObservationToNote(float /*x*/, float /*y*/) {}
