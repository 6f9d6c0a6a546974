#pragma once

#include <string>

class Scene;

namespace Plox
{
class ButtonWidget;
}

// A button whose picture several buttons share says what it does in words. The scene writes the
// words as the text "Words" in the button's clip; a button drawn as a widget lies over the scene,
// which would hide that text, so the button takes the words (with their font and colour) as its
// own label and the scene's text is hidden. Nothing changes when the clip holds no such text.
void TakeButtonWords(Plox::ButtonWidget& button, Scene& scene, const std::string& buttonClip);
