#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TCommandManager.h"
#include "game/core/BaseObject.h"

#include <boost/function.hpp>

#include <array>

class ItemContainer;

namespace Plox
{
class TImageExRenderable;
}

// The states of an item; each has its own picture, drawing mode, hit test and smoothing.
enum eItemState
{
    eItemInScene = 0,     // lying in the scene: Lay picture, drawn by its delegate, pixel hit test
    eItemInInventory = 1, // in the inventory (flying in or resting): Icon picture, drawn by it
    eItemHeld = 2,        // following the mouse: Icon picture, drawn by its delegate, smooth
    eItemInSlot = 3,      // in an item slot: Tex picture, drawn by the slot, pixel hit test, smooth
};
constexpr int kItemStateCount = 4;

// A thing the player picks up, carries, keeps in the inventory or a slot and uses on objects. It
// carries its use animation, a callback registered by name, played after a successful use.
class Item : public BaseObject
{
public:
    using Picture = boost::shared_ptr<Plox::TImageExRenderable>;
    using UseAnimation = boost::function<void(boost::shared_ptr<Plox::TTransformTree>, TCommandManager&)>;

    // The effect of the floating sparkle; the application sets it at start.
    static std::string sFloatingParticleName;

    Item();
    Item(const char* name, const char* path, const boost::weak_ptr<Scene>& scene, Plox::Image* layImage,
         Plox::Image* iconImage, Plox::Image* texImage, const std::string& pickSound,
         const std::string& dropSound);
    ~Item() override;

    static boost::shared_ptr<Item> Create(const char* name, const char* path,
                                          const boost::weak_ptr<Scene>& scene, Plox::Image* layImage,
                                          Plox::Image* iconImage, Plox::Image* texImage,
                                          const std::string& pickSound, const std::string& dropSound);

    Plox::TClipContent* Clone() const override { return nullptr; }
    // A button from the Tex picture's image.
    bool CreateButton() override;
    using BaseObject::CreateButton;
    void DrawObject(Plox::Graphics* g) override;
    void OnLeftDown() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    virtual void SetHitImages(bool pixelTest, bool allStates);
    // SetPosition, then the particle emitters follow (emitted particles stay).
    virtual void MoveTo(float x, float y);

    void SetState(int state);
    // Picture and size only: no sounds, cursor, smoothing, drawing mode or hit images.
    void SetStateSilently(int state);
    void SetStateHitImage(int state, Plox::Image* image);
    // The smooth sampling of the current picture.
    void SetImageFlag(bool on);
    int GetState() const { return miState; }
    const Picture& GetPicture(int state) const;
    const Picture& GetCurrentImage() const { return mpCurrentImage; }

    void PlayPickSound();
    void PlayDropSound();
    void PlayGatherSound();

    void SetOverParticle(const char* name);
    void StartFloatingParticle();
    void StopOverParticle();
    void SetUnderParticle(const char* name);

    void SetUseAnimation(const UseAnimation& animation) { mUseAnimation = animation; }
    void RunUseAnimation();

    boost::shared_ptr<ItemContainer> GetContainer() const { return mpContainer.lock(); }
    void SetContainer(const boost::weak_ptr<ItemContainer>& container) { mpContainer = container; }

    Picture mpTexImage;
    Picture mpIconImage;
    Picture mpLayImage;
    boost::shared_ptr<PFX::pfxParticleSystem> mpUnderParticle;
    boost::shared_ptr<PFX::pfxParticleSystem> mpOverParticle;
    Picture mpCurrentImage;
    std::string msType;
    boost::weak_ptr<ItemContainer> mpContainer;
    bool mbHintSuppressed = false;
    bool mbPickable = true;
    std::int32_t miState = eItemInScene;
    std::array<Plox::Image*, kItemStateCount> mpStateHitImages = {};
    std::string msPickSound;
    std::string msDropSound;
    std::string msGatherSound;
    float mfScale = 1.0f;
    float mfScale2 = 1.0f;
    Plox::Color mColor = Plox::Color(255, 255, 255, 255);
    UseAnimation mUseAnimation;

    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        boost::serialization::split_member(ar, *this, version);
    }

private:
    void PlaySoundOf(const std::string& name);
    // Picture and size of the state (steps shared by SetState and SetStateSilently).
    void TakeStatePicture(int state);
    void TakeButtonImage();
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(Item, "Item")
