/*
 * Ties a scene object to its entry in the id table, its render delegate in the clip tree and its
 * invisible click button. Drawing comes in through the delegate, which finds the object by id and
 * calls Draw; mouse events come in through the button's callbacks. The clip is looked up by path
 * and name, so both must be set before attaching, and the delegate must come out before either
 * changes. The button needs an owner, whose screen supplies its font and parent, and SetPosition
 * and the sizing methods centre it again on the transform's absolute position.
 */
#include "game/core/BaseObject.h"

#include "framework/base/Log.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"
#include "game/core/SceneObjectOwner.h"

#include <boost/bind/bind.hpp>

#include <cstdio>

namespace
{
constexpr int kButtonIdBase = 1000;

// Pads to two digits: id 7 gives "BaseObject07", id 100 gives "BaseObject100", and an object
// without a table entry (id -1) gives "BaseObject-1".
std::string DefaultName(std::int32_t id)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "BaseObject%02d", static_cast<int>(id));
    return buffer;
}
} // namespace

// --- render delegate ---

void BaseObject::BaseRenderDelegate::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix)
{
    if (BaseObject* owner = GetObjectById(static_cast<unsigned int>(miOwnerId)))
        owner->Draw(g, matrix);
}

void BaseObject::BaseRenderDelegate::SetParentMatrix(const Plox::PloxMatrix3& matrix)
{
    if (!mbFollowClip)
        return;
    if (BaseObject* owner = GetObjectById(static_cast<unsigned int>(miOwnerId)))
    {
        // Only the translation is taken over, not the clip's rotation or scale. SetPosition also
        // moves the button, so the click area follows the clip.
        const Plox::PloxVector2 at = matrix.GetTranslation();
        owner->SetPosition(at.x, at.y);
    }
}

// --- construction ---

BaseObject::BaseObject() : mpTransform(new Plox::TTransformTree)
{
    // miId is still -1 and there is no scene yet, so AttachDelegate returns at once without making
    // a delegate.
    msName = DefaultName(miId);
    AttachDelegate();
}

BaseObject::BaseObject(const char* name, const char* path, const boost::weak_ptr<Scene>& scene)
    : mpTransform(new Plox::TTransformTree)
{
    // When all 128 entries are taken miId stays -1: the object is then found neither by id nor by
    // name, and its delegate draws nothing.
    for (int i = 0; i < kClicableMapSize; ++i)
        if (ClicableMap[i] == nullptr)
        {
            ClicableMap[i] = this;
            miId = i;
            break;
        }
    // The scene, name and path must be in place before AttachDelegate looks the clip up; the id
    // comes earlier still, because the default name and the delegate use it.
    mpScene = scene;
    msName = name != nullptr && name[0] != '\0' ? std::string(name) : DefaultName(miId);
    msPath = path != nullptr && path[0] != '\0' ? std::string(path) : std::string("_root");
    AttachDelegate();
}

BaseObject::~BaseObject()
{
    // After ClearClicableMap a newer object may have taken this entry, so it is emptied only while
    // it still points here.
    if (miId >= 0 && miId < kClicableMapSize && ClicableMap[miId] == this)
        ClicableMap[miId] = nullptr;
    DetachDelegate();
    RemoveClickWidget();
}

// --- drawing ---

void BaseObject::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    // DrawInContainer tests the same flag the other way round, so an object is drawn by one path
    // and not by both. The flag starts true, so the delegate's path draws nothing until it is
    // cleared.
    if (!mbDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawInContainer(Plox::Graphics* g)
{
    if (mbDrawnByContainer)
        DrawObject(g);
}

void BaseObject::DrawObject(Plox::Graphics* /*g*/) {}

// --- table ---

BaseObjectHandle BaseObject::FindByName(int after, const std::string& name)
{
    // Passing the id of the last match walks through objects that share a name: after 4 the search
    // starts at 5, and any negative value starts it at 0.
    const int start = after < 0 ? 0 : after + 1;
    for (int i = start; i < kClicableMapSize; ++i)
        if (ClicableMap[i] != nullptr && ClicableMap[i]->msName == name)
            return BaseObjectHandle(i);
    return BaseObjectHandle();
}

BaseObjectHandle BaseObject::FindByName(const std::string& name)
{
    return FindByName(-1, name);
}

// --- button ---

bool BaseObject::CreateButton()
{
    // The old button goes first, so a call that fails for want of an owner leaves the object with
    // no button at all.
    RemoveClickWidget();
    if (mpOwner == nullptr)
        return false;
    GamesBase& screen = mpOwner->GetObjectScreen();
    mpButton.reset(new Plox::ButtonEx(kButtonIdBase + miId, &screen));
    mpButton->mSelf = mpButton;
    if (screen.GetFont() != nullptr)
        mpButton->SetFont(screen.GetFont());
    // Never drawn, but hit while hidden.
    mpButton->mVisible = false;
    mpButton->SetHitWhenHidden(true);
    mpButton->EnableExtraImage(mbPixelHitTest);
    mpButton->SetShowsHandCursor(false);
    miWidth = 1;
    miHeight = 1;
    // The button is given the container that holds the screen as its parent, or the manager when
    // the screen has none.
    Plox::WidgetContainer* parent = screen.GetParent();
    if (parent == nullptr)
        parent = screen.GetManager();
    screen.AdoptWidget(mpButton.get(), parent);
    screen.KeepObjectButton(mpButton);
    // The button runs its hook before it tells the screen, so the object reacts first.
    mpButton->SetLeftDownCallback(boost::bind(&BaseObject::OnLeftDown, this));
    // Member pointers keep virtual dispatch, so a derived class's overrides are what run. Each
    // callback holds a bare this, which is why the destructor takes the button away.
    mpButton->SetRightDownCallback(boost::bind(&BaseObject::OnRightDown, this));
    mpButton->SetClickCallback(boost::bind(&BaseObject::OnLeftUp, this));
    mpButton->SetMouseEnterCallback(boost::bind(&BaseObject::OnMouseEnter, this));
    mpButton->SetMouseLeaveCallback(boost::bind(&BaseObject::OnMouseLeave, this));
    return true;
}

bool BaseObject::CreateButton(int width, int height)
{
    // The qualified call runs the base version even where a derived class overrides
    // CreateButton(). It resets the size to 1 by 1, so the real size is stored after it and before
    // PlaceButton, which reads it.
    BaseObject::CreateButton();
    if (mpButton)
        mpButton->Resize(0, 0, width, height);
    miWidth = static_cast<std::int16_t>(width);
    miHeight = static_cast<std::int16_t>(height);
    PlaceButton();
    return true;
}

bool BaseObject::CreateButtonFromImage(Plox::Image* image)
{
    BaseObject::CreateButton();
    if (mpButton)
        mpButton->mNormalImage = image;
    mpHitImage = image;
    // Without an image the object keeps the 1 by 1 size that CreateButton set.
    if (image != nullptr)
    {
        if (mpButton)
            mpButton->Resize(0, 0, image->GetWidth(), image->GetHeight());
        miWidth = static_cast<std::int16_t>(image->GetCelWidth());
        miHeight = static_cast<std::int16_t>(image->GetCelHeight());
    }
    PlaceButton();
    return true;
}

// Centres the button on the object. The halves are integer divisions: an 81 by 40 object at (300,
// 200) puts the corner at (260, 180).
void BaseObject::PlaceButton()
{
    if (!mpButton)
        return;
    const Plox::PloxVector2 at = mpTransform->GetAbsolutePosition();
    mpButton->MoveTo(at.x - static_cast<float>(miWidth / 2), at.y - static_cast<float>(miHeight / 2));
}

void BaseObject::RemoveClickWidget()
{
    if (mpButton)
    {
        // AdoptWidget was given a bare pointer, so the button leaves its parent before this
        // reference to it is dropped.
        if (Plox::WidgetContainer* parent = mpButton->GetParent())
            parent->DetachChild(mpButton.get());
    }
    mpHitImage = nullptr;
    mpButton.reset();
}

void BaseObject::SetPixelHitTest(bool on)
{
    // The flag is kept even without a button, since CreateButton reads it later. Switching on
    // reaches an existing button only if it has a normal image; switching off always does.
    mbPixelHitTest = on;
    if (mpButton && (!on || mpButton->mNormalImage != nullptr))
        mpButton->EnableExtraImage(on);
}

void BaseObject::SetHitImage(Plox::Image* image)
{
    // The image has to be set after the button is made: without a button the call is ignored, and
    // CreateButton drops any earlier hit image.
    if (image == nullptr || !mpButton)
        return;
    mpHitImage = image;
    mpButton->SetExtraImage(image);
}

boost::shared_ptr<Plox::ButtonEx> BaseObject::RaiseButton()
{
    if (mpButton)
        if (Plox::WidgetContainer* parent = mpButton->GetParent())
            parent->RaiseToTop(mpButton.get());
    return mpButton;
}

void BaseObject::LowerButton()
{
    if (mpButton)
        if (Plox::WidgetContainer* parent = mpButton->GetParent())
            parent->LowerToBottom(mpButton.get());
}

void BaseObject::PlaceButtonInFrontOf(Plox::Widget* widget)
{
    if (mpButton)
        if (Plox::WidgetContainer* parent = mpButton->GetParent())
            parent->PlaceInFrontOf(mpButton.get(), widget);
}

void BaseObject::UpdateButtonBounds()
{
    if (!mpButton)
        return;
    // Resize also puts the corner at (0, 0), so PlaceButton has to follow.
    mpButton->Resize(0, 0, miWidth, miHeight);
    PlaceButton();
}

// --- enable flags ---

void BaseObject::UpdateButtonEnabled(bool disabled)
{
    // Remembered so that a later mSetActive can work out the button's state again. Here the button
    // is enabled only when container, clickable and active flags are all true.
    mbContainerEnabled = !disabled;
    if (mpButton)
        mpButton->SetDisabled(disabled || !mbClickable || !mbActive);
}

void BaseObject::SetClickDisabled(bool disabled)
{
    if (mbClickable == !disabled)
        return;
    mbClickable = !disabled;
    if (mpButton)
    {
        mpButton->SetDisabled(disabled);
        mpButton->SetHitWhenHidden(!disabled);
    }
}

void BaseObject::mSetActive(bool active)
{
    // A hover is ended through the virtual hook while mbActive still has its old value, and this
    // happens on activation as well.
    if (mbHovered)
        OnMouseLeave();
    mbActive = active;
    if (mpButton)
        mpButton->SetDisabled(!(mbContainerEnabled && mbClickable && active));
}

// --- placement ---

void BaseObject::SetPosition(float x, float y)
{
    mpTransform->SetTranslation(x, y);
    PlaceButton();
}

void BaseObject::SetRotationDegrees(float degrees)
{
    // The button is left as it is, since its placement uses only position and size.
    mpTransform->SetRotationDegrees(degrees);
}

void BaseObject::RotateDegrees(float degrees)
{
    mpTransform->RotateDegrees(degrees);
}

boost::shared_ptr<PFX::pfxParticleSystem> BaseObject::SpawnParticle(const char* name, bool drawnByManager)
{
    if (name == nullptr || mpOwner == nullptr)
        return {};
    const Plox::PloxVector2 at = mpTransform->GetAbsolutePosition();
    return mpOwner->GetObjectScreen().SpawnParticle(name, at.x, at.y, drawnByManager);
}

// --- clip and delegate ---

namespace
{
boost::shared_ptr<Clip> ParentClip(const Clip& clip)
{
    return boost::dynamic_pointer_cast<Clip>(clip.GetParent());
}
} // namespace

boost::shared_ptr<Clip> BaseObject::GetNamedClip() const
{
    const boost::shared_ptr<Scene> scene = mpScene.lock();
    if (!scene)
        return {};
    return scene->GetClipAs(msPath + "." + msName);
}

std::string BaseObject::GetOwnClipName() const
{
    // The id keeps copies apart: "wheel" with id 8 gives "wheel#8".
    return msName + "#" + std::to_string(miId);
}

boost::shared_ptr<Clip> BaseObject::GetOwnClip(const boost::shared_ptr<Clip>& named) const
{
    if (!named || !mpDelegate)
        return {};
    const boost::shared_ptr<Clip> parent = ParentClip(*named);
    if (!parent)
        return {};
    const int index = parent->FindChildIndex(GetOwnClipName());
    const boost::shared_ptr<Clip> own = index < 0 ? boost::shared_ptr<Clip>()
                                                  : boost::dynamic_pointer_cast<Clip>(parent->GetChild(index));
    // A child with the right name counts only if it holds this very delegate.
    return own && own->GetContent() == mpDelegate ? own : boost::shared_ptr<Clip>();
}

boost::shared_ptr<Clip> BaseObject::GetClip() const
{
    const boost::shared_ptr<Clip> named = GetNamedClip();
    if (const boost::shared_ptr<Clip> own = GetOwnClip(named))
        return own;
    return named;
}

boost::shared_ptr<Clip> BaseObject::MakeOwnClip(const boost::shared_ptr<Clip>& named) const
{
    const boost::shared_ptr<Clip> parent = ParentClip(*named);
    if (!parent || parent->FindChildIndex(GetOwnClipName()) >= 0)
        return {};
    // The named clip's own settings (place, colours, visibility, fader), none of its nodes: its
    // children stay drawn once, by the named clip.
    const boost::shared_ptr<Clip> own = named->CloneTree();
    own->Clear();
    own->SetName(GetOwnClipName());
    if (!parent->AttachChild(own))
        return {};
    parent->MoveChildAbove(own, named);
    return own;
}

// Two objects named "wheel" with ids 3 and 8 show both cases: the first fills the empty clip
// "_root.wheel", the second gets the copy "wheel#8". Detaching first keeps the delegate in one
// clip at a time.
bool BaseObject::AttachDelegate()
{
    if (mpScene.expired())
        return false;
    if (!mpDelegate)
        mpDelegate.reset(new BaseRenderDelegate(miId, false));
    DetachDelegate();
    const boost::shared_ptr<Clip> named = GetNamedClip();
    if (named && !named->GetContent())
    {
        named->SetContent(mpDelegate);
        return true;
    }
    // Another live thing of this name holds the named clip (three rubies, two wheels): this one
    // gets a copy of the clip beside it, so it is drawn in the same place of the drawing order.
    if (named && boost::dynamic_pointer_cast<BaseRenderDelegate>(named->GetContent()))
        if (const boost::shared_ptr<Clip> own = MakeOwnClip(named))
        {
            own->SetContent(mpDelegate);
            return true;
        }
    WriteLog("Nie mogłem dodać delegata '%s.%s' ", msPath.c_str(), msName.c_str());
    return false;
}

void BaseObject::DetachDelegate()
{
    if (!mpDelegate)
        return;
    const boost::shared_ptr<Clip> named = GetNamedClip();
    // The own copy is checked first, because the named clip then holds another object's delegate
    // and must be left alone.
    if (const boost::shared_ptr<Clip> own = GetOwnClip(named))
    {
        if (const boost::shared_ptr<Clip> parent = ParentClip(*own))
            parent->RemoveChildClip(own);
        return;
    }
    if (named && named->GetContent() == mpDelegate)
        named->SetContent({});
}

void BaseObject::SetDelegateFlag(bool follow)
{
    // The flag lives in the delegate, so it survives a change of name or path, but the call does
    // nothing before a delegate exists.
    if (mpDelegate)
        mpDelegate->mbFollowClip = follow;
}

void BaseObject::SetName(const std::string& name)
{
    // Detaching searches by the current name, so it must come before the change; otherwise the
    // delegate would stay behind in the old clip.
    DetachDelegate();
    msName = name;
    AttachDelegate();
}

void BaseObject::SetPath(const std::string& path)
{
    DetachDelegate();
    msPath = path;
    AttachDelegate();
}
