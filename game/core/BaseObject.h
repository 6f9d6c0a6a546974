#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ClicableMap.h"

#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>

class Clip;
class Hint;
class Scene;
class SceneObjectOwner;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class ButtonEx;
class Image;
class Widget;
} // namespace Plox

namespace PFX
{
class pfxParticleSystem;
}

// The base of every scene thing the player sees or clicks (active objects, item slots, items). An
// object holds an entry of ClicableMap (its id), an invisible click button with id 1000 + id whose
// hooks call the object's virtual operations, a transform that places it, and a render delegate
// that it puts in its clip so the clip tree draws it in the clip's place and order.
class BaseObject : public Plox::TRenderable
{
public:
    // The object's renderable inside the clip tree. It names its object by id, so a delegate left
    // in a clip after its object is gone draws nothing.
    class BaseRenderDelegate : public Plox::TUpdatable
    {
    public:
        BaseRenderDelegate() = default;
        BaseRenderDelegate(std::int32_t ownerId, bool followClip)
            : miOwnerId(ownerId), mbFollowClip(followClip)
        {
        }

        BaseRenderDelegate* Clone() const override { return new BaseRenderDelegate(miOwnerId, mbFollowClip); }
        void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;
        void SetParentMatrix(const Plox::PloxMatrix3& matrix) override;

        template <class Archive> void serialize(Archive& ar, const unsigned int version);

        std::int32_t miOwnerId = -1;
        bool mbFollowClip = false;
    };

    // Every member at its default, no table entry; used when an object is read from an archive.
    BaseObject();
    // Takes the first free table entry; an empty or null name becomes "BaseObject%02d" with the id,
    // an empty or null path "_root".
    BaseObject(const char* name, const char* path, const boost::weak_ptr<Scene>& scene);
    ~BaseObject() override;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // --- clip content ---
    Plox::TClipContent* Clone() const override = 0;
    // The delegate's path: draws the object when it is not drawn by its container.
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;

    // --- object operations ---
    virtual bool CreateButton(int width, int height);
    virtual bool CreateButtonFromImage(Plox::Image* image);
    virtual bool CreateButton();
    virtual void SetPixelHitTest(bool on);
    // The container's path: draws the object when it is drawn by its container.
    virtual void DrawInContainer(Plox::Graphics* g);
    virtual void SetPosition(float x, float y);
    // The object's own picture; the base draws nothing.
    virtual void DrawObject(Plox::Graphics* g);
    virtual void OnLeftDown() { mbPressed = true; }
    virtual void OnRightDown() {}
    virtual void OnLeftUp() { mbPressed = false; }
    virtual void OnMouseEnter() { mbHovered = true; }
    virtual void OnMouseLeave() { mbHovered = false; }

    // --- table ---
    // The first object after id `after` named exactly so; empty handle when none.
    static BaseObjectHandle FindByName(int after, const std::string& name);
    static BaseObjectHandle FindByName(const std::string& name);

    // --- enable flags ---
    // The registered callback "BaseObject::mSetActive".
    void mSetActive(bool active);
    void UpdateButtonEnabled(bool disabled);
    void SetClickDisabled(bool disabled);

    // --- button ---
    const boost::shared_ptr<Plox::ButtonEx>& GetButton() const { return mpButton; }
    void SetHitImage(Plox::Image* image);
    boost::shared_ptr<Plox::ButtonEx> RaiseButton();
    void LowerButton();
    void PlaceButtonInFrontOf(Plox::Widget* widget);
    void UpdateButtonBounds();
    void RemoveClickWidget();

    // --- placement ---
    void SetRotationDegrees(float degrees);
    void RotateDegrees(float degrees);
    boost::shared_ptr<PFX::pfxParticleSystem> SpawnParticle(const char* name, bool drawnByManager);

    // --- clip and delegate ---
    // The clip that holds the delegate: the clip of the object's path and name, or the object's own
    // copy of it when another object of the same name holds that one; the named clip otherwise.
    boost::shared_ptr<Clip> GetClip() const;
    // Puts the delegate into the named clip, or into an own copy of it beside it when another
    // object's delegate is there; false, with a log line, when there is no such clip or it holds
    // content of another kind.
    bool AttachDelegate();
    // Takes the delegate out of its clip; an own copy is removed with it.
    void DetachDelegate();
    void SetDelegateFlag(bool follow);
    void SetName(const std::string& name);
    void SetPath(const std::string& path);

    template <class T> boost::shared_ptr<T> LockSelfAs() const
    {
        return boost::dynamic_pointer_cast<T>(mSelf.lock());
    }

    std::int16_t GetWidth() const { return miWidth; }
    std::int16_t GetHeight() const { return miHeight; }
    std::int32_t GetId() const { return miId; }
    const std::string& GetName() const { return msName; }
    const std::string& GetPath() const { return msPath; }
    const boost::shared_ptr<Plox::TTransformTree>& GetTransform() const { return mpTransform; }
    Plox::Image* GetHitImage() const { return mpHitImage; }
    SceneObjectOwner* GetOwner() const { return mpOwner; }
    void SetOwner(SceneObjectOwner* owner) { mpOwner = owner; }
    void SetSelf(const boost::shared_ptr<BaseObject>& self) { mSelf = self; }
    void SetScene(const boost::weak_ptr<Scene>& scene) { mpScene = scene; }

    SceneObjectOwner* mpOwner = nullptr;
    std::int16_t miWidth = 1;
    std::int16_t miHeight = 1;
    std::int32_t miHintTime = -1;
    std::wstring mwsHint;
    std::wstring mwsContext;
    Hint* mpContextHint = nullptr;
    float mfContextTime = 5.0f;
    float mfReserved = 0.8f;
    boost::shared_ptr<Plox::TTransformTree> mpTransform;
    bool mbDrawnByContainer = true;
    bool mbReserved = false;
    boost::weak_ptr<BaseObject> mSelf;
    bool mbVisible = true;
    bool mbPressed = false;
    bool mbHovered = false;
    bool mbClickable = true;
    bool mbContainerEnabled = true;
    bool mbActive = true;
    bool mbPixelHitTest = false;
    bool mbGlimmering = false;
    std::string msName;
    std::string msPath = "_root";
    boost::shared_ptr<BaseRenderDelegate> mpDelegate;
    Plox::Image* mpHitImage = nullptr;
    std::int32_t miId = -1;
    boost::shared_ptr<Plox::ButtonEx> mpButton;
    boost::weak_ptr<Scene> mpScene;

    // The archive record (SceneObjectArchives.cpp).
    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        boost::serialization::split_member(ar, *this, version);
    }

private:
    boost::shared_ptr<Clip> GetNamedClip() const;
    // The name of the object's own copy of the named clip: the name and the object's id.
    std::string GetOwnClipName() const;
    // The copy beside the named clip that holds this object's delegate, or empty.
    boost::shared_ptr<Clip> GetOwnClip(const boost::shared_ptr<Clip>& named) const;
    // A copy of the named clip's own settings, without content or children, just above it.
    boost::shared_ptr<Clip> MakeOwnClip(const boost::shared_ptr<Clip>& named) const;
    // Moves the button to the absolute position minus the integer halves of the size.
    void PlaceButton();
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(BaseObject, "BaseObject")
BOOST_CLASS_EXPORT_KEY2(BaseObject::BaseRenderDelegate, "BaseObject::BaseRenderDelegate")
