#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class Scene;
class ScreenHost;

namespace Plox
{
class ButtonEx;
class ButtonListener;
class Widget;
} // namespace Plox

// Widgets placed by the clip tree of a screen's scene.

// Makes a controller of the widget the content of the clip at the path, so the clip places the
// widget at its own position (and draws it unless drawn is false). False when the clip is missing.
bool AttachWidgetToClip(Scene* scene, const std::string& path, const boost::shared_ptr<Plox::Widget>& widget,
                        bool drawn = true);

// A button of the id with the three images (an empty or unknown name counts as none), its extra
// image on, sized to the normal image at (0, 0) when there is one. It is not added anywhere.
boost::shared_ptr<Plox::ButtonEx> MakeImageButton(ScreenHost* host, Plox::ButtonListener* listener, int id,
                                                  const std::string& normal, const std::string& over,
                                                  const std::string& down);

// The room a question's text leaves on each side of its box.
constexpr int kQuestionMargin = 24;

// Wraps the scene text at the path so that its lines fit the picture at the frame path with the
// margin on each side, still centred where it was drawn (a question on its box). Nothing when
// either is missing or the text's lines already fit.
void FitTextToFrame(Scene& scene, const std::string& textPath, const std::string& framePath, int margin);
