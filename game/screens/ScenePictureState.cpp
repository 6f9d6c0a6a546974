#include "game/screens/ScenePictureState.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TClipVar.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransModifer.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/TWidgetControler.h"

#include <cstring>
#include <string>

namespace
{

// FNV-1a over the bytes of each value added.
class Fingerprint
{
public:
    template <class T> void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes)
            mHash = (mHash ^ byte) * 0x100000001B3ull;
    }
    void AddColor(const Plox::Color& color)
    {
        Add(color.mRed);
        Add(color.mGreen);
        Add(color.mBlue);
        Add(color.mAlpha);
    }
    void AddMatrix(const Plox::PloxMatrix3& matrix)
    {
        for (const auto& row : matrix.m)
            for (const float cell : row)
                Add(cell);
    }
    std::uint64_t Value() const { return mHash; }

private:
    std::uint64_t mHash = 0xCBF29CE484222325ull;
};

// The content's share of the fingerprint; false when it may change by itself.
bool AddContent(const Plox::TClipContent& content, Fingerprint& print)
{
    if (const auto* fader = dynamic_cast<const Plox::TFaderInf*>(&content))
    {
        if (fader->IsRunning())
            return false;
        print.Add(fader->IsEnabled());
    }
    if (const auto* fader = dynamic_cast<const Plox::TFader*>(&content))
    {
        print.Add(fader->GetImage());
        print.Add(fader->GetAlpha());
        print.AddColor(fader->GetDrawingColor());
        return true;
    }
    if (const auto* image = dynamic_cast<const Plox::TImageRenderable*>(&content))
    {
        print.Add(image->GetImage());
        return true;
    }
    if (const auto* image = dynamic_cast<const Plox::TImageExRenderable*>(&content))
    {
        // Cells played in turn or a scrolling picture move by themselves.
        if (image->GetFrameCount() > 1 || image->GetScrollX() != 0.0f || image->GetScrollY() != 0.0f)
            return false;
        print.Add(image->GetImage());
        print.Add(image->GetCurrentFrame());
        print.Add(image->GetDrawMode());
        print.AddColor(image->GetTintedColor());
        const auto& source = image->GetSourceRect();
        print.Add(source.mX);
        print.Add(source.mY);
        print.Add(source.mWidth);
        print.Add(source.mHeight);
        return true;
    }
    if (const auto* text = dynamic_cast<const Plox::TRenderableString*>(&content))
    {
        print.Add(std::hash<std::wstring>{}(text->GetText()));
        print.Add(text->GetFont());
        print.AddColor(text->GetDrawingColor());
        print.Add(text->GetJustification());
        return true;
    }
    if (const auto* controller = dynamic_cast<const Plox::TWidgetControler*>(&content))
    {
        // A widget painted in the scene (a menu button): where it is and the state it shows.
        print.Add(controller->mVisible);
        print.Add(controller->mAbsolute);
        const Plox::Widget* widget = controller->GetWidget().get();
        print.Add(widget);
        if (widget == nullptr)
            return true;
        print.Add(widget->mX);
        print.Add(widget->mY);
        print.Add(widget->mWidth);
        print.Add(widget->mHeight);
        print.Add(widget->mVisible);
        print.Add(widget->mDisabled);
        print.Add(widget->mIsOver);
        print.Add(widget->mIsDown);
        print.Add(widget->mHasFocus);
        if (const auto* button = dynamic_cast<const Plox::ButtonWidget*>(widget))
        {
            print.Add(button->mNormalImage);
            print.Add(button->mOverImage);
            print.Add(button->mDownImage);
            print.Add(button->mDisabledImage);
            print.Add(button->mInverted);
            print.Add(button->mDrawsNothing);
            print.Add(button->mFrameless);
            print.Add(button->mOverAlpha);
            for (const auto* rect : {&button->mNormalRect, &button->mOverRect, &button->mDownRect,
                                     &button->mDisabledRect})
            {
                print.Add(rect->mX);
                print.Add(rect->mY);
                print.Add(rect->mWidth);
                print.Add(rect->mHeight);
            }
            print.Add(std::hash<std::wstring>{}(button->mLabel));
            return true;
        }
        // Other widgets may change what they paint on their own.
        return false;
    }
    // Variables draw nothing.
    return dynamic_cast<const TClipVar*>(&content) != nullptr;
}

// Adds the clip and everything below it; false when any of it may change by itself.
bool AddClip(const Clip& clip, Fingerprint& print)
{
    print.Add(clip.IsVisible());
    print.Add(clip.GetChildCount());
    if (!clip.IsVisible())
        return true;
    // A modifier moves the clip in the scene's update: its matrix of this update is what shows.
    if (const auto& modifier = clip.GetModifier())
        print.AddMatrix(modifier->GetMatrix());
    print.AddMatrix(clip.GetLocalMatrix());
    print.AddMatrix(clip.GetParentMatrix());
    print.AddColor(clip.GetOwnColor());
    print.AddColor(clip.GetInheritedColor());
    const auto& content = clip.GetContent();
    print.Add(content.get());
    if (content && !AddContent(*content, print))
        return false;
    for (int i = 0; i < clip.GetChildCount(); ++i)
    {
        const auto child = clip.GetChild(i);
        const auto* childClip = dynamic_cast<const Clip*>(child.get());
        print.Add(child.get());
        if (childClip == nullptr ? child != nullptr : !AddClip(*childClip, print))
            return false;
    }
    return true;
}

} // namespace

ScenePictureState ReadScenePictureState(const Scene& scene)
{
    Fingerprint print;
    ScenePictureState state;
    const auto& root = scene.GetRoot();
    print.Add(root.get());
    state.moving = root && !AddClip(*root, print);
    state.fingerprint = print.Value();
    return state;
}
