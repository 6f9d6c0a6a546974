/*
 * Turns the scene text under a button's clip into the button's own label.
 */
#include "game/screens/ButtonWords.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonWidget.h"

void TakeButtonWords(Plox::ButtonWidget& button, Scene& scene, const std::string& buttonClip)
{
    const std::string path = buttonClip + ".Words";
    const auto words = scene.FindContentAs<Plox::TRenderableString>(path);
    // An empty text counts as none, and the button keeps its label.
    if (!words || words->GetText().empty())
        return;
    button.mLabel = words->GetText();
    if (words->GetFont() != nullptr)
        button.SetFont(words->GetFont());
    button.SetColorAt(Plox::ButtonWidget::kColorLabel, words->GetOwnColor());
    // The text has one colour, so hovering does not change the label's.
    button.SetColorAt(Plox::ButtonWidget::kColorLabelHilite, words->GetOwnColor());
    if (const auto clip = scene.GetClipAs(path))
        clip->SetVisible(false);
}
