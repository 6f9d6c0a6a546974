// The room of the paintings D3: its cubby opens a panel of ten buttons played as a hidden-object
// list; the tenth button pressed slides the doors aside and gives the third wheel.

#include "game/locations/D/TLocationD.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"

#include <boost/bind/bind.hpp>

namespace
{
// The order the panel's list shows its entries in.
constexpr const char* kListOrder[] = {"Button1", "Button8", "Button5", "Button9", "Button3",
                                      "Button7", "Button2", "Button4", "Button6", "Button10"};
// A pressed button sinks towards the screen's middle for this time.
constexpr float kPressTime = 0.5f;
// The D3 doors slide aside in this time; the wheel behind them can be taken after it.
constexpr float kDoorsTime = 2.0f;
} // namespace

void TLocationD::mD3CubbyClick(ActiveObject& object)
{
    object.mSetActive(false);
    Scene* scene = mSceneD3.mScene.get();
    for (int i = 1; i <= kButtonCount; ++i)
    {
        const std::string name = "Button" + std::to_string(i);
        const boost::shared_ptr<ActiveObject> button = CreateActiveObject("_root", name, "ButtonDef");
        if (!button)
            continue;
        ActiveObject::SetClickHandler(button, boost::bind(&TLocationD::mD3ButtonClick, this, boost::placeholders::_1));
        if (const boost::shared_ptr<Plox::TImageExRenderable> off = FindNode(scene, "_root." + name + ".off"))
            button->SetHitImage(off->GetImage());
        mLastButton = button;
    }
    PrepareOverlays(true);
    for (const boost::shared_ptr<ActiveObject>& painting : mPaintings)
        if (painting)
            painting->mSetActive(false);
    StartButtonList();
}

void TLocationD::StartButtonList()
{
    if (!mButtonList)
        return;
    mButtonList->mFoundColour = Plox::Color(150, 150, 200, 255);
    mButtonList->mbColourFound = true;
    for (const char* name : kListOrder)
        mButtonList->AddEntry(mSceneD3.mScene ? mSceneD3.mScene->GetWideString(name, L"") : std::wstring(), name, 1);
    mButtonList->LayOut();
    mButtonList->Start();
    ShowButtonListBar();
    ShowStringMessage("D3_HO_ACTIVATE");
}

void TLocationD::mD3ButtonClick(ActiveObject& object)
{
    object.mSetActive(false);
    ++miButtonsPressed;
    const std::string& name = object.GetName();
    const std::string path = "_root." + name;
    Scene* scene = mSceneD3.mScene.get();
    if (scene != nullptr)
        if (const boost::shared_ptr<Clip> clip = scene->GetClipAs(path))
        {
            const Plox::PloxVector2 at = clip->GetTransform()->GetAbsolutePosition();
            const float sx = at.x < 512.0f ? 1.0f : -1.0f;
            const float sy = at.y < 384.0f ? 1.0f : -1.0f;
            AddMoveController(clip->GetTransform(), 8.0f * sx, 4.0f * sy, kPressTime, 0.0f, true);
        }
    ShowClip(scene, path + ".on");
    // The glow's path: "Glow" before the button's number.
    ShowClip(scene, "_root.ButtonGlow" + name.substr(std::string("Button").size()) + ".glow");
    if (mButtonList)
        mButtonList->CountFoundByName(name);
    PlayEffect("SOUND_D_HO_BUTTON_PRESS");
    if (miButtonsPressed == kButtonCount)
    {
        OpenD3Doors();
        CloseButtonList();
    }
}

void TLocationD::OpenD3Doors()
{
    Scene* scene = mSceneD3.mScene.get();
    if (scene != nullptr)
        if (const boost::shared_ptr<Clip> doors = scene->GetClipAs("_root.Doors"))
            AddMoveController(doors->GetTransform(), -32.5f, 0.0f, kDoorsTime, 0.0f, true);
    // The wheel lies behind the doors at its clip "_root.Wheel"; it can be taken once they have
    // slid aside.
    if (const boost::shared_ptr<Item> wheel = CreateItemFull("Wheel", "Wheel", "WheelDef", "_root"))
    {
        wheel->mbPickable = false;
        PlaceItem(wheel, 0.0f, 0.0f, true);
        // By a registered name: a state saved while the doors slide keeps the step.
        AddScreenCommand(boost::bind(&TLocationD::mMakeWheelPickable, this, boost::weak_ptr<Item>(wheel)),
                         0.0f, kDoorsTime);
    }
    PlayEffect("SOUND_D_CUBBY_OPEN");
}

void TLocationD::mMakeWheelPickable(boost::weak_ptr<Item> wheel)
{
    if (const boost::shared_ptr<Item> item = wheel.lock())
        item->mbPickable = true;
}

void TLocationD::ShowButtonListBar()
{
    ReturnHeldItem();
    if (mInventory)
        mInventory->mSetActive(false);
    if (!mButtonList)
        return;
    mButtonList->mSetActive(false);
    // The switch's end by registered names: a state saved during the switch keeps it (the HUD's
    // load runs it).
    SwitchHud(1, boost::bind(&HiddenObjectsList::mSetActive, mButtonList, true));
}

void TLocationD::ShowInventoryBar()
{
    if (!mInventory)
    {
        SwitchHud(0, {});
        return;
    }
    SwitchHud(0, boost::bind(&Inventory::mSetActive, mInventory, true));
}

void TLocationD::CloseButtonList()
{
    ShowInventoryBar();
    if (mButtonList)
        mButtonList->Finish(true);
    mButtonList.reset();
}
