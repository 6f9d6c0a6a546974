#include "game/screens/ScenePictureState.h"

#include "framework/base/KindByType.h"
#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PaintCovers.h"
#include "platform/Geometry.h"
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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace
{

// FNV-1a over the values added, taken eight bytes at a time (a value's last bytes padded with
// zeros). Each step is one-to-one in the running hash, so any one value that changes changes the
// fingerprint.
class Fingerprint
{
public:
    template <class T> void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[(sizeof(T) + 7) / 8 * 8] = {};
        std::memcpy(bytes, &value, sizeof(T));
        for (std::size_t at = 0; at < sizeof bytes; at += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            mHash = (mHash ^ word) * 0x100000001B3ull;
        }
    }
    void AddColor(const Plox::Color& color)
    {
        Add(color.mRed);
        Add(color.mGreen);
        Add(color.mBlue);
        Add(color.mAlpha);
    }
    void AddMatrix(const Plox::PloxMatrix3& matrix) { Add(matrix.m); }
    std::uint64_t Value() const { return mHash; }

private:
    std::uint64_t mHash = 0xCBF29CE484222325ull;
};

// What the walk over the clips finds besides the fingerprint.
struct MovingParts
{
    bool any = false;
    bool placeUnknown = false;
    Plox::TRect<int> area;
    // Where in the area the pixels change: a glow with a clear middle leaves its middle.
    std::vector<Plox::TRect<int>> parts;
    std::vector<boost::shared_ptr<Plox::TFaderInf>> faders;

    // A moving part that draws the same pixels at the next draw: nothing to paint again.
    void AddUnchanged() { any = true; }
    void Add(const Plox::TRect<int>& rect, const Plox::TRect<int>& unchangedMiddle)
    {
        any = true;
        area = area.Union(rect);
        const Platform::Rect whole{rect.mX, rect.mY, rect.mWidth, rect.mHeight};
        Platform::Rect pieces[4];
        const int count = Platform::Outside(
            whole, Platform::Rect{unchangedMiddle.mX, unchangedMiddle.mY, unchangedMiddle.mWidth, unchangedMiddle.mHeight},
            pieces);
        for (int i = 0; i < count; ++i)
            parts.emplace_back(pieces[i].x, pieces[i].y, pieces[i].width, pieces[i].height);
    }
    void AddUnplaced()
    {
        any = true;
        placeUnknown = true;
    }
};

// Where a fader of the clip draws its picture: the picture's middle where the clip's matrix
// takes (0, 0), stretched to the fader's size; whole pixels, one to spare on each side for
// smooth sampling. False when the clip's own modifier moves it at the draw.
bool FaderArea(const Clip& clip, const Plox::TFader& fader, Plox::TRect<int>& area)
{
    const Plox::Image* image = fader.GetImage();
    if (clip.GetModifier() || image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return false;
    Plox::PloxMatrix3 scale;
    Plox::PloxMatrix3::MakeScale(scale, float(double(fader.GetWidth()) / double(image->GetWidth())),
                                 float(double(fader.GetHeight()) / double(image->GetHeight())));
    const Plox::PloxMatrix3 matrix = clip.GetWorldMatrix() * scale;
    const float halfWidth = float(image->GetWidth()) / 2.0f;
    const float halfHeight = float(image->GetHeight()) / 2.0f;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool first = true;
    for (const float cx : {-halfWidth, halfWidth})
        for (const float cy : {-halfHeight, halfHeight})
        {
            const Plox::PloxVector3 corner = matrix.TransformVector(Plox::PloxVector3(cx, cy, 1.0f));
            left = first ? corner.x : std::min(left, corner.x);
            top = first ? corner.y : std::min(top, corner.y);
            right = first ? corner.x : std::max(right, corner.x);
            bottom = first ? corner.y : std::max(bottom, corner.y);
            first = false;
        }
    if (!(right - left < 1.0e6f && bottom - top < 1.0e6f))
        return false;
    const int x0 = int(std::floor(left)) - 1;
    const int y0 = int(std::floor(top)) - 1;
    const int x1 = int(std::ceil(right)) + 1;
    const int y1 = int(std::ceil(bottom)) + 1;
    area = Plox::TRect<int>(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// The pixels a fader's draw leaves as they are, whatever its level: under the clear box round
// its picture's middle, when the picture is drawn at its own size and upright (moved only).
// Empty when not known.
Plox::TRect<int> FaderUnchangedMiddle(const Clip& clip, const Plox::TFaderInf& fader)
{
    const Plox::Image* image = fader.GetImage();
    if (image == nullptr || fader.GetWidth() != image->GetWidth() || fader.GetHeight() != image->GetHeight())
        return {};
    return Plox::MatrixCopyUntouched(
        image, clip.GetWorldMatrix(),
        Plox::TRect<float>(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight())), 0.0f, 0.0f,
        fader.IsAdditive() ? Plox::kDrawModeAdditive : Plox::kDrawModeNormal);
}

// Which of the kinds the fingerprint knows a content is (or derives from), first match in this
// order; worked out once per dynamic type.
enum class ContentKind
{
    LoopingFader, // a TFaderInf, which is also a fader
    Fader,
    Image,
    ImageEx,
    Text,
    Controller,
    Variable,
    Other,
};

ContentKind KindOfContent(const Plox::TClipContent& content)
{
    thread_local Plox::KindByType<ContentKind> kinds;
    return kinds.Get(typeid(content),
                     [&]
                     {
                         if (dynamic_cast<const Plox::TFaderInf*>(&content) != nullptr)
                             return ContentKind::LoopingFader;
                         if (dynamic_cast<const Plox::TFader*>(&content) != nullptr)
                             return ContentKind::Fader;
                         if (dynamic_cast<const Plox::TImageRenderable*>(&content) != nullptr)
                             return ContentKind::Image;
                         if (dynamic_cast<const Plox::TImageExRenderable*>(&content) != nullptr)
                             return ContentKind::ImageEx;
                         if (dynamic_cast<const Plox::TRenderableString*>(&content) != nullptr)
                             return ContentKind::Text;
                         if (dynamic_cast<const Plox::TWidgetControler*>(&content) != nullptr)
                             return ContentKind::Controller;
                         if (dynamic_cast<const TClipVar*>(&content) != nullptr)
                             return ContentKind::Variable;
                         return ContentKind::Other;
                     });
}

// The content's share of the fingerprint; what moves by itself goes to `moving` instead.
void AddContent(const Clip& clip, const Plox::TClipContent& content, Fingerprint& print, MovingParts& moving)
{
    const ContentKind kind = KindOfContent(content);
    if (kind == ContentKind::LoopingFader)
    {
        const auto* fader = static_cast<const Plox::TFaderInf*>(&content);
        print.Add(fader->IsRunning());
        if (fader->IsRunning())
        {
            // Its level changes at every draw; its picture, size and colour do not.
            print.Add(fader->GetImage());
            print.Add(fader->GetWidth());
            print.Add(fader->GetHeight());
            print.AddColor(fader->GetDrawingColor());
            moving.faders.push_back(boost::static_pointer_cast<Plox::TFaderInf>(clip.GetContent()));
            Plox::TRect<int> area;
            if (!FaderArea(clip, *fader, area))
                moving.AddUnplaced();
            else if (fader->NextDrawChangesPicture())
                moving.Add(area, FaderUnchangedMiddle(clip, *fader));
            else
                moving.AddUnchanged();
            return;
        }
        print.Add(fader->IsEnabled());
    }
    if (kind == ContentKind::LoopingFader || kind == ContentKind::Fader)
    {
        const auto* fader = static_cast<const Plox::TFader*>(&content);
        print.Add(fader->GetImage());
        print.Add(fader->GetAlpha());
        print.AddColor(fader->GetDrawingColor());
        return;
    }
    if (kind == ContentKind::Image)
    {
        const auto* image = static_cast<const Plox::TImageRenderable*>(&content);
        print.Add(image->GetImage());
        return;
    }
    if (kind == ContentKind::ImageEx)
    {
        const auto* image = static_cast<const Plox::TImageExRenderable*>(&content);
        // Cells played in turn or a scrolling picture move by themselves.
        if (image->GetFrameCount() > 1 || image->GetScrollX() != 0.0f || image->GetScrollY() != 0.0f)
        {
            moving.AddUnplaced();
            return;
        }
        print.Add(image->GetImage());
        print.Add(image->GetCurrentFrame());
        print.Add(image->GetDrawMode());
        print.AddColor(image->GetTintedColor());
        const auto& source = image->GetSourceRect();
        print.Add(source.mX);
        print.Add(source.mY);
        print.Add(source.mWidth);
        print.Add(source.mHeight);
        return;
    }
    if (kind == ContentKind::Text)
    {
        const auto* text = static_cast<const Plox::TRenderableString*>(&content);
        print.Add(std::hash<std::wstring>{}(text->GetText()));
        print.Add(text->GetFont());
        print.AddColor(text->GetDrawingColor());
        print.Add(text->GetJustification());
        return;
    }
    if (kind == ContentKind::Controller)
    {
        const auto* controller = static_cast<const Plox::TWidgetControler*>(&content);
        // A widget painted in the scene (a menu button): where it is and the state it shows.
        print.Add(controller->mVisible);
        print.Add(controller->mAbsolute);
        const Plox::Widget* widget = controller->GetWidget().get();
        print.Add(widget);
        if (widget == nullptr)
            return;
        print.Add(widget->mX);
        print.Add(widget->mY);
        print.Add(widget->mWidth);
        print.Add(widget->mHeight);
        print.Add(widget->mVisible);
        print.Add(widget->mDisabled);
        print.Add(widget->mIsOver);
        print.Add(widget->mIsDown);
        print.Add(widget->mHasFocus);
        if (const auto* button = Plox::CastByType<Plox::ButtonWidget>(widget))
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
            return;
        }
        // Other widgets may change what they paint on their own.
        moving.AddUnplaced();
        return;
    }
    // Variables draw nothing.
    if (kind != ContentKind::Variable)
        moving.AddUnplaced();
}

// Adds the clip and everything below it.
void AddClip(const Clip& clip, Fingerprint& print, MovingParts& moving)
{
    print.Add(clip.IsVisible());
    print.Add(clip.GetChildCount());
    if (!clip.IsVisible())
        return;
    // A modifier moves the clip in the scene's update: its matrix of this update is what shows.
    if (const auto& modifier = clip.GetModifier())
        print.AddMatrix(modifier->GetMatrix());
    print.AddMatrix(clip.GetLocalMatrix());
    print.AddMatrix(clip.GetParentMatrix());
    print.AddColor(clip.GetOwnColor());
    print.AddColor(clip.GetInheritedColor());
    const auto& content = clip.GetContent();
    print.Add(content.get());
    if (content)
        AddContent(clip, *content, print, moving);
    for (const auto& child : clip.GetChildren())
    {
        const Clip* childClip = Clip::AsClip(child.get());
        print.Add(child.get());
        if (childClip != nullptr)
            AddClip(*childClip, print, moving);
        else if (child != nullptr)
            moving.AddUnplaced();
    }
}

} // namespace

ScenePictureState ReadScenePictureState(const Scene& scene)
{
    Fingerprint print;
    MovingParts moving;
    ScenePictureState state;
    const auto& root = scene.GetRoot();
    print.Add(root.get());
    if (root)
        AddClip(*root, print, moving);
    state.fingerprint = print.Value();
    state.moving = moving.any;
    state.movingAreaKnown = moving.any && !moving.placeUnknown;
    if (state.movingAreaKnown)
    {
        state.movingArea = moving.area;
        state.changedParts = std::move(moving.parts);
    }
    state.runningFaders = std::move(moving.faders);
    return state;
}
