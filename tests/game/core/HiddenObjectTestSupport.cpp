/*
 * Builds and takes down the screen that the hidden-object tests share, and makes items and started
 * lists for them. SetUp readies fonts and overlays before the screen exists, then attaches it and
 * gives it two sub-games. PlacedItem is the base of HeldItem, which moves the item from the scene
 * to the hand.
 */
#include "HiddenObjectTestSupport.h"

#include "framework/scene/Scene.h"
#include "game/core/GameCoreState.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/ObjectsContainer.h"

namespace HoTest
{
namespace
{
const char* const kScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root><clip name="Spot" transx="40" transy="50"/></root>
  <variables>
    <struct name="ItemDesc" Tex="item.tex" Icon="item.icon" Lay="item.lay"/>
  </variables></scene>)";
} // namespace

void HoFixture::SetUp()
{
    ScreenTest::ScreenFixture::SetUp();
    HiddenObjectsList::SetFont(&font);
    SetHintFont(&hintFont);
    overlays.reset(new HintTest::FakeOverlayFactory);
    SetOverlayFactory(overlays);
    host.AddItemPictures("item");
    screen.reset(new HoScreen(&host));
    screen->mSelf = screen;
    screen->SetSceneImage(&fadeImage);
    host.manager.InsertChild(screen.get());
    screen->ClearFade();
    screen->PrepareOverlays(true);
    sub = std::make_unique<TakeUseGamesBase::sSubGame>();
    other = std::make_unique<TakeUseGamesBase::sSubGame>();
    ASSERT_TRUE(sub->mScene->LoadScene(dir.Write("ho.xml", kScene)));
    ASSERT_TRUE(other->mScene->LoadScene(dir.Write("other.xml", "<scene><root/></scene>")));
    screen->SetSubGames(sub.get(), other.get(), nullptr, nullptr, nullptr);
    screen->SetActiveSubGame(sub.get());
    screen->GetInventory()->mPosition = Plox::PloxVector2(0.0f, 700.0f);
    // Moves the clock on by 100 updates before a test begins.
    Run(1.0f);
}

void HoFixture::TearDown()
{
    // The manager holds a raw pointer to the screen and the screen holds raw pointers to the
    // sub-games, so they are released in this order: detach, screen, sub-games.
    host.manager.DetachChild(screen.get());
    screen.reset();
    sub.reset();
    other.reset();
    ScreenTest::ScreenFixture::TearDown();
}

boost::shared_ptr<Item> HoFixture::PlacedItem(const std::string& name, const std::string& kind, float x,
                                              float y)
{
    boost::shared_ptr<Item> item = screen->CreateItem(name, kind, "ItemDesc");
    EXPECT_TRUE(item);
    if (item)
    {
        EXPECT_TRUE(screen->PlaceItem(item, x, y, false));
    }
    return item;
}

boost::shared_ptr<Item> HoFixture::HeldItem(const std::string& name, const std::string& kind)
{
    boost::shared_ptr<Item> item = PlacedItem(name, kind, 300.0f, 200.0f);
    // Taken into the hand without any list seeing it.
    if (item)
        sub->mObjects->TakeObject(item->miId);
    // Replaces whatever the hand held before.
    screen->HeldItemSlot() = item;
    return item;
}

boost::shared_ptr<HiddenObjectsList>
HoFixture::StartedList(const std::vector<std::tuple<std::wstring, std::string, int>>& entries)
{
    // The returned pointer is what keeps the list alive, as the screen refers to it weakly. The
    // entries go in before LayOut, which measures them.
    boost::shared_ptr<HiddenObjectsList> list = GamesBase::CreateHiddenObjectsList(screen, "TestList");
    for (const auto& [text, kind, count] : entries)
        list->AddEntry(text, kind, count);
    list->LayOut();
    list->Start();
    return list;
}
} // namespace HoTest
