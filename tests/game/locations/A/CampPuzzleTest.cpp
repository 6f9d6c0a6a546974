// The camp played like a player on the sample data: the excavation's search gives the chest key,
// the chest the machete, the casket's game the shed key, the shed the torch, the machete cuts the
// path and the path leads on; wrong items get their refusals, the signs and observations are
// noted once, and a state saved midway brings the puzzle back.
#include "CampTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/WordlessPictures.h"

#include <string>
#include <vector>

namespace
{
using CampTest::StandIn;
using GameAppTest::kClick;
using GameAppTest::kHover;

class CampPuzzleTest : public CampTest::CampPlayFixture
{
protected:
    void Enter(bool tutorialDone)
    {
        SetReturningPlayer(tutorialDone);
        camp = EnterCamp();
        ASSERT_TRUE(camp);
        ASSERT_TRUE(camp->GetCampScene().mScene->IsLoaded()) << LogText();
        log.clear();
    }

    boost::shared_ptr<ActiveObject> Object(const std::string& name) const
    {
        for (const boost::shared_ptr<ActiveObject>& object : camp->GetCampScene().mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    // The item of that name resting in (or flying into) the inventory.
    boost::shared_ptr<Item> InInventory(const std::string& name) const
    {
        const Inventory& inventory = *camp->GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        for (const Inventory::sFloating& floating : inventory.GetFloating())
            if (floating.mpItem && floating.mpItem->msName == name)
                return floating.mpItem;
        return {};
    }

    // Takes the item out of the inventory and lets go of it over the object. The message shown
    // after it, or "" when none.
    std::wstring Use(const std::string& item, const std::string& target)
    {
        const boost::shared_ptr<Item> taken = InInventory(item);
        const boost::shared_ptr<ActiveObject> object = Object(target);
        EXPECT_TRUE(taken) << item;
        EXPECT_TRUE(object) << target;
        if (!taken || !object)
            return L"?";
        ForgetMessage();
        EXPECT_TRUE(camp->PickUpItem(taken)) << item;
        EXPECT_EQ(camp->GetHeldItem(), taken);
        const Plox::PloxVector2 at = object->GetTransform()->GetAbsolutePosition();
        taken->MoveTo(at.x, at.y);
        EXPECT_TRUE(camp->ApplyHeldItem());
        return camp->IsMessageShowing() ? camp->GetMessageHint()->GetText() : std::wstring();
    }

    void Click(const std::string& target)
    {
        const boost::shared_ptr<ActiveObject> object = Object(target);
        ASSERT_TRUE(object) << target;
        ForgetMessage();
        object->OnClick();
    }

    // The message shown so far is gone: the next one is the step's own.
    void ForgetMessage()
    {
        camp->ClearMessageState();
        if (camp->GetMessageHint())
            camp->GetMessageHint()->SetText(L"");
    }

    std::wstring Message() const
    {
        return camp->IsMessageShowing() ? camp->GetMessageHint()->GetText() : std::wstring();
    }

    // The clip is drawn: it and its picture are switched on.
    static bool Shown(const boost::shared_ptr<Clip>& clip)
    {
        if (!clip || !clip->IsVisible())
            return false;
        const auto* image = dynamic_cast<const Plox::TImageExRenderable*>(clip->GetContent().get());
        return image == nullptr || image->IsVisible();
    }

    bool Drawn(const std::string& path) const { return Shown(camp->GetCampScene().mScene->GetClipAs(path)); }

    bool HasNote(const std::string& name) const { return CountNotes(name) > 0; }

    std::wstring NoteText(const std::string& name) const
    {
        for (const Plox::NotebookInfo::sNote& note : app->GetNotebookInfo()->GetNotes())
            if (note.name == name)
                return note.text;
        return L"(no note)";
    }

    int CountNotes(const std::string& name) const
    {
        int count = 0;
        for (const Plox::NotebookInfo::sNote& note : app->GetNotebookInfo()->GetNotes())
            count += note.name == name ? 1 : 0;
        return count;
    }

    // Finds every element of the excavation's search, which then hands the camp back.
    void FinishExcavation()
    {
        HOSubgame& ho = camp->GetHoGame();
        std::vector<boost::shared_ptr<Item>> elements;
        for (const auto& object : ho.GetSubGame().mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object))
                elements.push_back(item);
        ASSERT_EQ(elements.size(), 6u);
        for (const boost::shared_ptr<Item>& element : elements)
        {
            ASSERT_TRUE(camp->PickUpItem(element));
            Updates(150);
        }
        // The fade, the way back to the camp and the HUD's switch to its inventory bar.
        Updates(500);
    }
};

// Along the chain, each object's two texts after each step: the chest, the casket, the path and
// the shed change their hover texts; the casket, once open, also answers a click as open, while
// the chest and the shed keep their click words, which fit them open and shut alike.
TEST_F(CampPuzzleTest, ThePuzzleChainPlaysFromTheExcavationUpThePath)
{
    const auto find = [this](const std::string& name) { return Object(name); };
    Enter(true);
    // The two signs noted at the load have given the tents, the traces and the path their hover
    // texts already; the casket's hover text is its minigame pointer's.
    GameAppTest::ExpectObjectTexts("a returning player's camp", find,
                                   {{"Chest", kClick, L"A small chest with a keyhole."},
                                    {"Chest", kHover, L""},
                                    {"casket", kClick, L"A casket with a lock of pipes."},
                                    {"casket", kHover, L"Play the puzzle"},
                                    {"shed", kClick, L"A shed with a lock on its door."},
                                    {"shed", kHover, L""},
                                    {"path", kClick, L"A path into the jungle."},
                                    {"path", kHover, L"The jungle is too dense."},
                                    {"tents", kClick, L"The tents."},
                                    {"tents", kHover, L"The tent is empty."},
                                    {"traces", kClick, L"Traces in the mud."},
                                    {"traces", kHover, L"Footprints lead to the path."}});
    EXPECT_TRUE(Drawn("_root.Jungle"));
    EXPECT_FALSE(Drawn("_root.BoxOpened"));
    EXPECT_FALSE(Drawn("_root.casket"));
    EXPECT_FALSE(Drawn("_root.DoorsOpened"));

    // The excavation: entered after the fade; every element found gives the chest key.
    Click("Excavations");
    Updates(60);
    ASSERT_EQ(camp->GetActiveSubGame(), &camp->GetHoGame().GetSubGame());
    ASSERT_TRUE(camp->GetHoGame().IsEntered());
    FinishExcavation();
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene()) << LogText();
    EXPECT_TRUE(camp->mbHoCompleted);
    EXPECT_FALSE(camp->mChestKeyItem) << "released once given";
    ASSERT_TRUE(InInventory("ChestKey"));
    // The key reached the inventory: no line says it could not.
    EXPECT_FALSE(Logged("Nie mogłem przenieść przedmiotu 'ChestKey' do ekwipunku !")) << LogText();
    EXPECT_FALSE(camp->GetHeldItem());
    EXPECT_TRUE(camp->GetInventory()->IsActive()) << "back once the HUD has switched";
    EXPECT_FALSE(camp->mExcavations->mbActive);
    EXPECT_EQ(camp->mExcavations->GetButton()->GetHoverCursor(), 0);
    EXPECT_TRUE(camp->mExcavationsHint->IsDone());
    EXPECT_TRUE(camp->mCasket->mbActive);
    EXPECT_TRUE(camp->mCasketPointer->IsEnabled());
    // A second click on the finished search does nothing.
    Click("Excavations");
    Updates(60);
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());

    // The small chest: the key opens it and the machete flies into the inventory.
    const int points = profile->GetPoints();
    EXPECT_EQ(Use("ChestKey", "Chest"), L"");
    EXPECT_FALSE(camp->GetHeldItem());
    EXPECT_FALSE(InInventory("ChestKey")) << "used up";
    ASSERT_TRUE(camp->mMacheteItem);
    EXPECT_EQ(InInventory("Machete"), camp->mMacheteItem);
    EXPECT_TRUE(camp->mMacheteItem->mbPickable);
    EXPECT_TRUE(camp->mMacheteItem->mUseAnimation);
    EXPECT_TRUE(camp->mbChestOpened);
    EXPECT_TRUE(Drawn("_root.BoxOpened"));
    GameAppTest::ExpectObjectTexts(
        "the chest opened", find,
        {{"Chest", kClick, L"A small chest with a keyhole."}, {"Chest", kHover, L"The chest is open."}});
    Click("Chest");
    EXPECT_EQ(Message(), L"A small chest with a keyhole.") << "a click on the open chest";
    EXPECT_GT(profile->GetPoints(), points) << "a correct action scores";
    Updates(100);

    // The casket: its game is launched, and a win opens it a moment later with the shed key.
    GameAppTest::ExpectObjectTexts(
        "the excavation searched", find,
        {{"casket", kClick, L"A casket with a lock of pipes."}, {"casket", kHover, L"Play the puzzle"}});
    Click("casket");
    Updates(60);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(app->GetTopScreen(), camp->GetRotateGame().get());
    app->PopScreen();
    requests[0].onFinish(true);
    EXPECT_FALSE(camp->mbCasketOpened) << "opens 0.1 s later";
    Updates(20);
    EXPECT_TRUE(camp->mbCasketOpened);
    EXPECT_FALSE(camp->mbCasketGameAvailable);
    ASSERT_TRUE(camp->mShedKeyItem);
    EXPECT_EQ(InInventory("ShedKey"), camp->mShedKeyItem);
    EXPECT_TRUE(camp->mShedKeyItem->mbPickable);
    EXPECT_TRUE(Drawn("_root.casket"));
    // Neither the pointer's hover text nor the one the casket had before it.
    GameAppTest::ExpectObjectTexts(
        "the casket's game won", find,
        {{"casket", kClick, L"A casket with a lock of pipes."}, {"casket", kHover, L""}});
    Click("casket");
    EXPECT_EQ(Message(), L"A casket with a lock of pipes.") << "a click on the open casket";
    EXPECT_FALSE(camp->mCasket->mOnClick);
    EXPECT_TRUE(camp->mCasketHint->IsDone());
    EXPECT_FALSE(camp->mCasketPointer) << "released";
    Updates(100);

    // The path is cut before the shed is open: the exit shows, but it is too dark to go.
    Click("path");
    EXPECT_EQ(Message(), L"A path into the jungle.") << "an overgrown path only shows its click message";
    EXPECT_FALSE(Drawn(camp->mExitPointer->GetClipPath()));
    EXPECT_EQ(Use("Machete", "path"), L"The path is clear.");
    EXPECT_TRUE(camp->mbPathCleared);
    EXPECT_FALSE(camp->mPath->mUseTest);
    GameAppTest::ExpectObjectTexts("the path cut", find,
                                   {{"path", kClick, L"A path into the jungle."}, {"path", kHover, L""}});
    EXPECT_TRUE(Drawn(camp->mExitPointer->GetClipPath()));
    const auto jungle = camp->GetCampScene().mScene->FindContentAs<Plox::TFaderInf>("_root.Jungle");
    ASSERT_TRUE(jungle);
    EXPECT_FLOAT_EQ(jungle->GetTime(), 0.0f) << "the bushes fade from the start";
    // An accepted item stays in the hand until the player returns it: long after its chops the
    // machete is still held, and offered to the cut path again it is refused with the scene's
    // default text, still in the hand.
    EXPECT_EQ(camp->GetHeldItem(), camp->mMacheteItem);
    Updates(300);
    ASSERT_EQ(camp->GetHeldItem(), camp->mMacheteItem) << "nothing but the player puts the machete away";
    EXPECT_FALSE(InInventory("Machete"));
    ForgetMessage();
    const Plox::PloxVector2 pathAt = Object("path")->GetTransform()->GetAbsolutePosition();
    camp->mMacheteItem->MoveTo(pathAt.x, pathAt.y);
    EXPECT_TRUE(camp->ApplyHeldItem());
    EXPECT_EQ(Message(), L"That does not work here.");
    EXPECT_EQ(camp->GetHeldItem(), camp->mMacheteItem) << "a refused item stays in the hand";
    // The right click's handler returns it to its cell.
    EXPECT_TRUE(camp->ReturnHeldItem());
    EXPECT_FALSE(camp->GetHeldItem());
    EXPECT_EQ(InInventory("Machete"), camp->mMacheteItem);
    Updates(100);
    Click("path");
    EXPECT_EQ(Message(), L"It is too dark without a torch.");

    // The shed: the key opens it, the critical moment shows the torch, which is on the HUD once
    // the picture closes.
    auto* hud = dynamic_cast<TMenuWidget*>(camp->GetHud().get());
    ASSERT_NE(hud, nullptr);
    const boost::shared_ptr<Clip> torch = hud->GetClipTree()->GetClipAs("_root.Torch");
    ASSERT_TRUE(torch);
    EXPECT_FALSE(Shown(torch));
    EXPECT_EQ(Use("ShedKey", "shed"), L"");
    EXPECT_FALSE(InInventory("ShedKey"));
    EXPECT_FALSE(camp->mShedKeyItem);
    EXPECT_TRUE(camp->mbShedOpened);
    EXPECT_TRUE(Drawn("_root.DoorsOpened"));
    EXPECT_FALSE(Object("shed")->mUseTest);
    GameAppTest::ExpectObjectTexts("the shed opened", find,
                                   {{"shed", kClick, L"A shed with a lock on its door."},
                                    {"shed", kHover, L"The open shed. You took its torch."}});
    Updates(5);
    ASSERT_TRUE(camp->GetMajorHintScreen());
    EXPECT_TRUE(camp->GetMajorHintScreen()->IsVisible());
    EXPECT_FALSE(camp->mbTorchTaken);
    Updates(800);
    EXPECT_FALSE(camp->GetMajorHintScreen()->IsVisible());
    EXPECT_TRUE(camp->mbTorchTaken);
    EXPECT_TRUE(Shown(torch));
    Click("shed");
    EXPECT_EQ(Message(), L"A shed with a lock on its door.") << "a click on the open shed";

    // Up the path: the next location half a second after the click, after the fade.
    boost::shared_ptr<GamesBase> next;
    RegisterLocationClass("TLocationB",
                          [&next](ScreenHost* h)
                          {
                              next.reset(new StandIn(h, "TLocationB"));
                              return next;
                          });
    Click("path");
    EXPECT_FALSE(next);
    Updates(60);
    ASSERT_TRUE(next);
    Updates(60);
    EXPECT_EQ(app->GetTopScreen(), next.get()) << LogText();
}

// Every refusal: the item, the object, whether the object's lock is open yet, and the message.
struct Refusal
{
    const char* item;
    const char* target;
    bool opened;
    const wchar_t* message;
};

const Refusal kRefusals[] = {
    {"Machete", "wallRuins", false, L"Careful with the relics."},
    {"Machete", "ruins", false, L"Careful with the relics."},
    {"Machete", "statues2", false, L"Careful with the relics."},
    {"Machete", "ceramics", false, L"Careful with the relics."},
    {"Machete", "tents", false, L"No need to cut that."},
    {"Machete", "table", false, L"No need to cut that."},
    {"Machete", "bottle", false, L"The bottle stays where it is."},
    {"Machete", "LargeChest", false, L"The machete will not open this chest."},
    {"ChestKey", "LargeChest", false, L"The key does not fit."},
    {"Machete", "Chest", false, L"The machete does not open the small chest."},
    {"ShedKey", "Chest", false, L"The key does not fit."},
    {"ShedKey", "Chest", true, L"The chest is open already."},
    {"Machete", "casket", false, L"Cutting will not open the casket."},
    {"Machete", "casket", true, L"The casket is open."},
    {"ChestKey", "casket", false, L"The casket has no keyhole."},
    {"ChestKey", "casket", true, L"The casket is open already."},
    {"ShedKey", "casket", false, L"This key belongs to the shed."},
    {"Machete", "shed", false, L"The machete will not open the shed."},
    {"Machete", "shed", true, L"The shed is open."},
    {"ChestKey", "shed", false, L"The key does not fit."},
    {"ChestKey", "shed", true, L"The shed is open already."},
    // Objects that do not know the item: the scene's can't-use answer.
    {"ChestKey", "tents", false, L"That does not work here."},
    {"ShedKey", "wallRuins", false, L"That does not work here."},
    {"Machete", "spade", false, L"That does not work here."},
};

TEST_F(CampPuzzleTest, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    Enter(true);
    for (const char* name : {"ChestKey", "ShedKey", "Machete"})
    {
        boost::shared_ptr<Item> item;
        ASSERT_TRUE(camp->CreateItemInInventory(name, name, std::string(name) + "Def", item)) << name;
    }
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target + (row.opened ? " (open)" : ""));
        camp->mbChestOpened = camp->mbCasketOpened = camp->mbShedOpened = row.opened;
        camp->SetCombo(3);
        const int points = profile->GetPoints();
        EXPECT_EQ(Use(row.item, row.target), row.message);
        // A refusal ends the combo; an object that does not react leaves it.
        EXPECT_EQ(camp->GetCombo(), std::wstring(row.message) == L"That does not work here." ? 3 : 0);
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(camp->GetHeldItem());
        EXPECT_EQ(camp->GetHeldItem()->msName, row.item) << "the item stays in hand";
        camp->CancelHeldItem();
        EXPECT_TRUE(InInventory(row.item));
        // It flies back into its cell.
        Updates(100);
    }
    // Nothing was opened by any of it.
    EXPECT_FALSE(Drawn("_root.BoxOpened"));
    EXPECT_FALSE(Drawn("_root.DoorsOpened"));
    EXPECT_TRUE(Object("shed")->mUseTest);
    EXPECT_TRUE(Object("path")->mUseTest);
}

TEST_F(CampPuzzleTest, SignsAreNotedAtLoadAndEachObservationIsRevealedOnce)
{
    Enter(true);
    // Both signs are noted by the loader, once however often the camp loads.
    EXPECT_TRUE(camp->mbFirstTraceFound);
    EXPECT_TRUE(camp->mbSecondTraceFound);
    EXPECT_EQ(camp->mTents->mwsContext, L"The tent is empty.");
    EXPECT_EQ(camp->mTraces->mwsContext, L"Footprints lead to the path.");
    EXPECT_EQ(camp->mPath->mwsContext, L"The jungle is too dense.");
    camp->Reload();
    Updates(60);
    EXPECT_EQ(CountNotes("A_SignHint0"), 1);
    EXPECT_EQ(CountNotes("A_SignHint1"), 1);
    EXPECT_EQ(NoteText("A_SignHint0"), L"Someone left the tents in a hurry.");
    EXPECT_EQ(NoteText("A_SignHint1"), L"Footprints lead into the jungle.");

    // The observations: the message, the note, points; the object answers no more clicks.
    struct Observation
    {
        const char* object;
        const char* note;
        const wchar_t* message;
    };
    const Observation observations[] = {{"wallRuins", "A_Observation1", L"The wall is older than the camp."},
                                        {"statues3", "A_Observation2", L"The statues face the jungle."},
                                        {"ceramics", "A_Observation3", L"The pottery shows a river."}};
    for (const Observation& row : observations)
    {
        SCOPED_TRACE(row.object);
        const int points = profile->GetPoints();
        ASSERT_TRUE(Object(row.object)->mOnClick);
        Click(row.object);
        EXPECT_EQ(Message(), row.message);
        EXPECT_TRUE(HasNote(row.note));
        EXPECT_EQ(profile->GetPoints(), points + 200) << "the sample's OBSERVABLE_REVEALED";
        EXPECT_FALSE(Object(row.object)->mOnClick);
        Updates(10);
    }
    // The two statues share theirs.
    EXPECT_FALSE(Object("statues2")->mOnClick);
    EXPECT_EQ(CountNotes("A_Observation2"), 1);
    EXPECT_EQ(NoteText("A_Observation3"), L"The pottery shows a river.");
}

// A unit test of the chest's use test and the casket's opening in their tutorial branch, from a
// prepared state (the tutorial flag set and the chest key made in code; a player's path through
// the tutorial is in CampTutorialTest): while the tutorial leads the player, the machete and the
// shed key cannot be taken out of the inventory, so the tutorial says when they are used.
TEST_F(CampPuzzleTest, DuringTheTutorialTheGivenItemsStayInTheInventory)
{
    Enter(false);
    camp->mbTutorialStarted = true;
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(camp->CreateItemInInventory("ChestKey", "ChestKey", "ChestKeyDef", key));
    EXPECT_EQ(Use("ChestKey", "Chest"), L"");
    ASSERT_TRUE(camp->mMacheteItem);
    EXPECT_FALSE(camp->mMacheteItem->mbPickable);
    EXPECT_FALSE(camp->PickUpItem(camp->mMacheteItem));
    // The end of the search shows the casket's pointer 2 s later and opens the casket to clicks.
    ASSERT_TRUE(camp->mCasketPointer);
    EXPECT_FALSE(camp->mCasketPointer->IsEnabled());
    EXPECT_FALSE(camp->mCasket->mbActive);
    camp->mOnHoCompleted();
    EXPECT_TRUE(camp->mCasket->mbActive);
    EXPECT_FALSE(camp->mExcavations->mbActive);
    Updates(150);
    EXPECT_FALSE(camp->mCasketPointer->IsEnabled());
    Updates(60);
    EXPECT_TRUE(camp->mCasketPointer->IsEnabled());

    camp->mOpenCasket();
    ASSERT_TRUE(camp->mShedKeyItem);
    EXPECT_FALSE(camp->mShedKeyItem->mbPickable);
    EXPECT_FLOAT_EQ(camp->GetIdleTime(), 30.0f);
}

// Without the picture of the critical moment the torch comes with the open shed at once: the
// path must stay walkable.
TEST_F(CampPuzzleTest, WithoutTheCriticalMomentsPictureTheTorchComesAtOnce)
{
    SetOverlayFactory({});
    Enter(true);
    ASSERT_FALSE(camp->GetMajorHintScreen());
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(camp->CreateItemInInventory("ShedKey", "ShedKey", "ShedKeyDef", key));
    EXPECT_EQ(Use("ShedKey", "shed"), L"");
    EXPECT_TRUE(camp->mbShedOpened);
    EXPECT_TRUE(camp->mbTorchTaken);
}

// The shed gives the torch: once the picture of the open shed closes, the torch stands on the HUD
// as a picture, and the shed, under the pointer where it is drawn, says that its torch was taken.
// The torch itself is no thing of the camp: nothing takes a click where it is drawn. A state
// saved then brings back the one torch and the shed's words.
TEST_F(CampPuzzleTest, TheOpenShedSaysItsTorchIsTakenAndTheTorchStandsOnTheHud)
{
    Enter(true);
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(camp->CreateItemInInventory("ShedKey", "ShedKey", "ShedKeyDef", key));
    key.reset();
    EXPECT_EQ(Use("ShedKey", "shed"), L"");
    ASSERT_TRUE(UpdateUntil([this] { return camp->mbTorchTaken; }, 2000));
    const auto expectTheTorchTaken = [&](const char* step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(UpdateUntil(
            [this] { return !GameAppTest::DrawnMiddlesOf(*app, "IMAGE_GUI_TORCH").empty(); }, 300));
        const std::vector<Plox::PloxVector2> torch = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_GUI_TORCH");
        ASSERT_EQ(torch.size(), 1u);
        EXPECT_FALSE(GameAppTest::AThingTakesAClickAt(*app->GetWidgetManager(), int(torch.front().x),
                                                      int(torch.front().y)))
            << "the torch on the HUD takes clicks";
        // The pointer goes away and comes over the open shed.
        const std::vector<Plox::PloxVector2> shed = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_CAMP_DOORS_OPEN");
        ASSERT_EQ(shed.size(), 1u);
        app->GetWidgetManager()->DispatchMouseMotion(512, 300);
        Updates(2);
        app->GetWidgetManager()->DispatchMouseMotion(int(shed.front().x), int(shed.front().y));
        Updates(2);
        Hint* hover = camp->GetObjectCursorHint();
        ASSERT_NE(hover, nullptr);
        EXPECT_TRUE(hover->IsShowing());
        EXPECT_EQ(hover->GetText(), L"The open shed. You took its torch.");
    };
    expectTheTorchTaken("taken");
    camp->SaveProgress();
    app->PopScreen();
    camp.reset();
    camp = EnterCamp();
    ASSERT_TRUE(camp);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_TRUE(camp->mbTorchTaken);
    expectTheTorchTaken("resumed");
}

// Midway: the chest and the casket open, the path cut; the player leaves and comes back.
TEST_F(CampPuzzleTest, AStateSavedMidwayBringsThePuzzleBack)
{
    Enter(true);
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(camp->CreateItemInInventory("ChestKey", "ChestKey", "ChestKeyDef", key));
    key.reset();
    EXPECT_EQ(Use("ChestKey", "Chest"), L"");
    camp->mOpenCasket();
    Updates(100);
    EXPECT_EQ(Use("Machete", "path"), L"The path is clear.");
    camp->CancelHeldItem();
    Updates(100);
    camp->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(LocationStateFilePath(profile->GetFileName()))) << LogText();
    app->PopScreen();
    camp.reset();

    camp = EnterCamp();
    ASSERT_TRUE(camp);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_TRUE(camp->mbChestOpened);
    EXPECT_TRUE(camp->mbCasketOpened);
    EXPECT_FALSE(camp->mbCasketGameAvailable);
    EXPECT_TRUE(camp->mbPathCleared);
    EXPECT_FALSE(camp->mbShedOpened);
    EXPECT_FALSE(camp->mbTorchTaken);
    // The items and the objects as they were left, their handlers bound again by name.
    ASSERT_TRUE(camp->mMacheteItem);
    EXPECT_EQ(InInventory("Machete"), camp->mMacheteItem);
    ASSERT_TRUE(camp->mShedKeyItem);
    EXPECT_EQ(InInventory("ShedKey"), camp->mShedKeyItem);
    EXPECT_FALSE(InInventory("ChestKey"));
    // The machete's use animation was saved by its registered name and plays after the resume.
    ASSERT_TRUE(camp->mMacheteItem->mUseAnimation);
    const std::size_t pivots = camp->mMacheteItem->mpTransform->GetChildCount();
    camp->mMacheteItem->RunUseAnimation();
    EXPECT_EQ(camp->mMacheteItem->mpTransform->GetChildCount(), pivots + 1);
    EXPECT_EQ(camp->mChest->mwsContext, L"The chest is open.");
    EXPECT_FALSE(camp->mCasket->mOnClick);
    EXPECT_FALSE(camp->mPath->mUseTest);
    EXPECT_TRUE(camp->mCasketHint->IsDone());

    // The puzzle goes on from there: the casket stays shut to its game, the shed key works.
    Click("casket");
    Updates(60);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Use("ShedKey", "shed"), L"");
    EXPECT_TRUE(camp->mbShedOpened);
    EXPECT_EQ(Use("Machete", "Chest"), L"The machete does not open the small chest.");
}

// The casket's pointer and the path's way out, shown where they rest, leave the names they lie on
// whole (the way out lay over the middle of the path's name); so does the picture of the shed's
// critical moment.
TEST_F(CampPuzzleTest, TheMarksAndTheMomentLeaveTheNamesTheyLieOnWhole)
{
    Enter(true);
    ASSERT_TRUE(camp->mCasketPointer && camp->mExitPointer);
    camp->mCasketPointer->mMinigamePointerEnable(true);
    camp->mExitPointer->Enable(true);
    Updates(600);
    EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, {"IMAGE_ROTATE_WHEEL", "IMAGE_CAMP_MEW"}), std::vector<std::string>());
    ASSERT_TRUE(camp->GetCriticalScene());
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, *camp, camp->GetCriticalScene(), [this] { Updates(1); }),
              std::vector<std::string>());
}

} // namespace
