/*
 * Ties widgets and texts to a scene's clip tree. A button is built from named images and can then
 * be handed to a clip as its content, so that the scene decides where it appears. A separate
 * helper wraps a scene text to the width of a scene picture. Missing clips, images and texts are
 * tolerated: the helper then does less or nothing.
 */
#include "game/screens/SceneWidgets.h"

#include "framework/graphics/Image.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/ScreenHost.h"

bool AttachWidgetToClip(Scene* scene, const std::string& path, const boost::shared_ptr<Plox::Widget>& widget,
                        bool drawn)
{
    const auto clip = scene != nullptr ? scene->GetClipAs(path) : nullptr;
    if (!clip)
        return false;
    boost::shared_ptr<Plox::TWidgetControler> controller(new Plox::TWidgetControler(widget));
    controller->mAbsolute = true;
    // The flag goes on the controller, not on the widget, whose own shown state stays as it was.
    controller->mVisible = drawn;
    clip->SetContent(controller);
    return true;
}

boost::shared_ptr<Plox::ButtonEx> MakeImageButton(ScreenHost* host, Plox::ButtonListener* listener, int id,
                                                  const std::string& normal, const std::string& over,
                                                  const std::string& down)
{
    const auto find = [host](const std::string& name) -> Plox::Image*
    { return host != nullptr && !name.empty() ? host->FindImage(name) : nullptr; };
    boost::shared_ptr<Plox::ButtonEx> button(new Plox::ButtonEx(id, listener));
    // The constructor cannot set this, because the owning pointer exists only after construction.
    button->mSelf = button;
    Plox::Image* image = find(normal);
    button->SetButtonImages(image, find(over), find(down));
    button->EnableExtraImage(true);
    // Without a normal image no size is set here, so a caller that wants an invisible click area
    // must size the button itself.
    if (image != nullptr)
        button->Resize(0, 0, image->GetWidth(), image->GetHeight());
    return button;
}

void FitTextToFrame(Scene& scene, const std::string& textPath, const std::string& framePath, int margin)
{
    const auto text = scene.FindContentAs<Plox::TRenderableString>(textPath);
    const auto frame = scene.FindContentAs<Plox::TImageRenderable>(framePath);
    if (!text || !frame || frame->GetImage() == nullptr)
        return;
    // A picture 500 wide with a margin of 24 leaves 452: a text 452 wide stays as it is, one of
    // 453 is wrapped. A margin that uses up the whole picture leaves the text alone.
    const int width = frame->GetImage()->GetWidth() - 2 * margin;
    if (width <= 0 || text->GetWidth() <= width)
        return;
    // A width of its own anchors a text at its left edge; the offset puts its middle back.
    const int offsetY = text->GetOffsetY();
    text->SetWidth(width, true);
    text->SetOffset(0, offsetY);
}
