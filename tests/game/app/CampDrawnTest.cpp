// What the camp draws as a new player plays it on the sample data through the real application
// (the camp's stage of the story, every step a click or a key through the window): the tutorial's
// pointing arrow and the search's list, the camp after the casket's pipes game with the trophy's
// popup put away, the inventory with the shed key and the machete, and the torch the shed gives,
// also after a quit and a Continue from the main menu. Each check reads the frame or the drawing
// context's record of where the pictures landed.
#include "framework/base/ImageLib.h"
#include "framework/scene/GameClock.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/PointingHint.h"
#include "game/locations/A/TLocationA.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/CampStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace CampDrawn
{

class CampDrawnTest : public Story::StoryPlayer
{
protected:
    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }

    // The pictures of the id drawn in the next frame.
    std::vector<Plox::DrawnPicture> DrawnOf(const std::string& id)
    {
        std::vector<Plox::DrawnPicture> found;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("\\" + id + ".png") != std::string::npos)
                found.push_back(drawn);
        return found;
    }
    // The one drawn picture of the id.
    Plox::DrawnPicture OneDrawn(const std::string& id)
    {
        const std::vector<Plox::DrawnPicture> found = DrawnOf(id);
        EXPECT_EQ(found.size(), 1u) << id << " drawn so often";
        return found.empty() ? Plox::DrawnPicture() : found.front();
    }
    static bool InsideTheScreen(const Plox::TRect<float>& box)
    {
        return box.mX >= 0.0f && box.mY >= 0.0f && box.mX + box.mWidth <= float(ScreenLayout::kScreenWidth) &&
               box.mY + box.mHeight <= float(ScreenLayout::kScreenHeight);
    }
    // The inventory cell a drawn picture lies in, or -1 when it spreads over two cells (or none).
    int CellOf(const Plox::DrawnPicture& drawn) const
    {
        const Inventory& inventory = *Camp()->GetInventory();
        const auto cell = [&inventory](float x)
        { return int(std::floor((x - inventory.mPosition.x) / inventory.mfSlotWidth)); };
        const int left = cell(drawn.destination.mX + 1.0f);
        const int right = cell(drawn.destination.mX + drawn.destination.mWidth - 1.0f);
        return left == right && left >= 0 && left < Inventory::kGroupCount ? left : -1;
    }
    // The camp played to the end of the casket's pipes game: its trophy's popup put away, the shed
    // key in the inventory.
    void PlayToAfterThePipes()
    {
        PlayTheCampToTheHelpHint(*this);
        if (HasFatalFailure())
            return;
        CampStage::OpenTheChest(*this);
        if (HasFatalFailure())
            return;
        CampStage::PlayTheCasket(*this);
        if (HasFatalFailure())
            return;
        // The key flies into its cell.
        Play(2.0f);
    }
};

std::uint32_t PixelOf(const ImageLib::Image& frame, int x, int y)
{
    return frame.GetBits()[std::size_t(y) * std::size_t(frame.GetWidth()) + std::size_t(x)];
}

// How many pixels of the arrow's red a line across the arrow meets: `along` pixels from the arrow's
// middle towards its target, within `reach` pixels on either side of its axis.
int RedAcross(const ImageLib::Image& frame, Plox::PloxVector2 middle, Plox::PloxVector2 axis, float along, int reach)
{
    int red = 0;
    for (int side = -reach; side <= reach; ++side)
    {
        const int x = int(std::lround(middle.x + axis.x * along - axis.y * float(side)));
        const int y = int(std::lround(middle.y + axis.y * along + axis.x * float(side)));
        if (x < 0 || y < 0 || x >= frame.GetWidth() || y >= frame.GetHeight())
            continue;
        const std::uint32_t pixel = PixelOf(frame, x, y);
        const int r = int((pixel >> 16) & 0xFF);
        const int g = int((pixel >> 8) & 0xFF);
        const int b = int(pixel & 0xFF);
        red += r > 170 && g < 100 && b < 100 ? 1 : 0;
    }
    return red;
}

// The pixels of a drawn picture's name line as the frame shows them (the line's width, then its
// pixels row by row).
std::vector<std::uint32_t> NameLineAsDrawn(const ImageLib::Image& frame, const Plox::DrawnPicture& drawn,
                                           const Plox::TRect<int>& line)
{
    std::vector<std::uint32_t> pixels{std::uint32_t(line.mWidth)};
    const int left = int(std::lround(drawn.destination.mX)) + line.mX;
    const int top = int(std::lround(drawn.destination.mY)) + line.mY;
    for (int y = top; y < top + line.mHeight; ++y)
        for (int x = left; x < left + line.mWidth; ++x)
            pixels.push_back(PixelOf(frame, x, y));
    return pixels;
}

// The tutorial's first prompt points at the small chest, one of two chests: the arrow shows a tip
// at the end it points with and carries its name, and the two chests show names of their own.
// The search's list then writes its entries with a clear gap between them.
TEST_F(CampDrawnTest, TheTutorialsArrowShowsItsTipAndTheSearchListsEntriesApart)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return Camp() != nullptr && Camp()->IsSceneReady(); }, 30.0f));
    ASSERT_TRUE(WaitForText(L"The camp. Something happened here.", 5.0f));
    Play(1.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Open the small chest.", 2.0f));
    Play(1.0f);

    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    const Plox::DrawnPicture arrow = OneDrawn("IMAGE_ARROW");
    ASSERT_FALSE(arrow.name.empty()) << "the tutorial's arrow is not drawn";
    const auto arrowName = std::find_if(names.begin(), names.end(), [](const auto& entry)
                                        { return entry.first.find("image_arrow.png") != std::string::npos; });
    ASSERT_NE(arrowName, names.end());
    EXPECT_FALSE(arrowName->second.lines.empty()) << "the arrow carries no name";
    EXPECT_TRUE(arrowName->second.turns);

    // Across the arrow near its tip it is narrow, across the tip's foot (before the name at its
    // tail) wide.
    const PointingHint& pointer = *Camp()->GetHintArrow();
    const Plox::PloxVector2 target(pointer.GetTargetX(), pointer.GetTargetY());
    Plox::PloxVector2 axis(target.x - pointer.GetAnchorX(), target.y - pointer.GetAnchorY());
    axis = axis / axis.Length();
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_NE(frame, nullptr);
    // Where the arrow's middle was drawn: 48 pixels before the target, bobbing by up to 16; its
    // tip where the top of what its picture shows lies.
    const float bob = 16.0f * std::sin(3.14f * Plox::GetGameTimeSeconds());
    const Plox::PloxVector2 middle = target - axis * (48.0f - bob);
    const float tip = ScreenLayout::ArrowTipAhead(arrow);
    const int nearTip = RedAcross(*frame, middle, axis, tip - 4.0f, 30);
    const int shaft = RedAcross(*frame, middle, axis, tip - 26.0f, 30);
    EXPECT_GT(shaft, 30) << "the arrow's shaft is not drawn where it points from";
    EXPECT_LT(nearTip * 2, shaft) << "the arrow shows no tip: " << nearTip << " red pixels across it near its "
                                  << "tip, " << shaft << " across its shaft";

    // The chest the arrow means and the other one do not show the same name.
    const Plox::DrawnPicture smallChest = OneDrawn("IMAGE_SAMPLE_A_SMALL_CHEST");
    const Plox::DrawnPicture tentChest = OneDrawn("IMAGE_SAMPLE_A_TENT_CHEST");
    const auto lines = [](const std::string& file)
    {
        for (const auto& [path, name] : names)
            if (file.size() >= path.size() &&
                std::equal(path.rbegin(), path.rend(), file.rbegin(),
                           [](char a, char b) { return a == std::tolower(b == '\\' ? '/' : b); }))
                return name.lines;
        return std::vector<Plox::TRect<int>>();
    };
    const std::vector<Plox::TRect<int>> smallLines = lines(smallChest.name);
    const std::vector<Plox::TRect<int>> tentLines = lines(tentChest.name);
    ASSERT_FALSE(smallLines.empty());
    ASSERT_FALSE(tentLines.empty());
    EXPECT_NE(NameLineAsDrawn(*frame, smallChest, smallLines.front()), NameLineAsDrawn(*frame, tentChest, tentLines.front()))
        << "the two chests show the same name";
    const float tipToSmall = std::hypot(smallChest.destination.mX + smallChest.destination.mWidth / 2 - target.x,
                                        smallChest.destination.mY + smallChest.destination.mHeight / 2 - target.y);
    EXPECT_LT(tipToSmall, 2.0f) << "the arrow does not point at the small chest";

    // The search: its list on the HUD's bar, one row of entries, each clear of the next.
    ClickWidget(*Camp()->mChest->GetButton());
    ASSERT_TRUE(WaitForText(L"Search the excavation.", 4.0f));
    ClickWidget(*Camp()->mExcavations->GetButton());
    ASSERT_TRUE(WaitForText(L"Find the things on the list.", 5.0f));
    Play(0.5f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"The list shows what is still hidden.", 2.0f));
    Play(2.0f);
    std::vector<ScreenLayout::TextBox> entries;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        if (text.box.mY >= 690)
            entries.push_back(text);
    ASSERT_EQ(entries.size(), 5u) << "the list's entries on the bar";
    std::sort(entries.begin(), entries.end(),
              [](const ScreenLayout::TextBox& a, const ScreenLayout::TextBox& b) { return a.box.mX < b.box.mX; });
    // A gap wider than a few letters' spaces, so no two entries read as one.
    constexpr int kLeastGap = 16;
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_GE(entries[i].box.mX - (entries[i - 1].box.mX + entries[i - 1].box.mWidth), kLeastGap)
            << ScreenLayout::Describe(entries[i - 1]) << " runs into " << ScreenLayout::Describe(entries[i]);
}

// The pipes game's trophy comes back to the camp as a popup that waits for a click: it says so in
// words, and the inventory bar stands whole under it.
TEST_F(CampDrawnTest, TheTrophyPopupSaysAClickClosesItAndLeavesTheInventoryBarInSight)
{
    PlayTheCampToTheHelpHint(*this);
    ASSERT_FALSE(HasFatalFailure());
    CampStage::OpenTheChest(*this);
    ASSERT_FALSE(HasFatalFailure());
    CampStage::PlayTheCasketToItsTrophy(*this);
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0f);
    ASSERT_EQ(TrophyShown(), L"Pipe Fitter");
    bool saysClick = false;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        saysClick = saysClick || text.text == L"Click to close";
    EXPECT_TRUE(saysClick) << "the popup does not say that a click closes it";
    EXPECT_FALSE(DrawnOf("IMAGE_GUI_STUFFS").empty()) << "the inventory bar is hidden under the popup";
    EXPECT_TRUE(DrawnOf("IMAGE_GUI_CIRCLE_BKG").empty()) << "the bar's switch stands half way under the popup";
    // Kept beside the screens the layout test writes, to be looked at.
    if (const ImageLib::ImagePtr frame = DrawnFrame(); frame != nullptr)
    {
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        const std::filesystem::path screens = std::filesystem::path(binary != nullptr ? binary : ".") / "screens";
        std::filesystem::create_directories(screens);
        ImageLib::WritePNGImage((screens / "55-camp-trophy-popup.png").string(), *frame);
    }
}

// After the pipes game the trophy's popup, put away by a click, leaves no panel over the camp; the
// shed key lies in a cell of its own beside the machete, and a click on the key's left part takes
// it.
TEST_F(CampDrawnTest, AfterThePipesNoPopupPanelStaysAndTheKeyAndTheMacheteLieApart)
{
    PlayToAfterThePipes();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(DrawnOf("IMAGE_GUI_MAJOR_HINT_FRAME").empty()) << "the popup's panel stayed over the camp";
    EXPECT_TRUE(DrawnOf("IMAGE_GUI_IGM_SQUARE").empty());

    const Plox::DrawnPicture key = OneDrawn("IMAGE_CAMP_SHED_KEY_ICO");
    const Plox::DrawnPicture machete = OneDrawn("IMAGE_CAMP_MACHETE");
    ASSERT_FALSE(key.name.empty() || machete.name.empty());
    const int keyCell = CellOf(key);
    const int macheteCell = CellOf(machete);
    EXPECT_NE(keyCell, -1) << "the key spreads beyond its cell: x " << key.destination.mX << " width "
                           << key.destination.mWidth;
    EXPECT_NE(macheteCell, -1);
    EXPECT_NE(keyCell, macheteCell) << "the key and the machete share a cell";
    const Plox::TRect<float> shared = key.destination.Intersection(machete.destination);
    EXPECT_FALSE(shared.mWidth > 0.0f && shared.mHeight > 0.0f) << "the key is drawn over the machete";

    ClickGameAt(key.destination.mX + 4.0f, key.destination.mY + key.destination.mHeight / 2.0f);
    Play(0.2f);
    ASSERT_TRUE(Camp()->GetHeldItem()) << "a click on the key's left part took nothing";
    EXPECT_EQ(Camp()->GetHeldItem()->msName, "ShedKey");
}

// The torch the shed gives comes onto the HUD inside the screen, and is there again after the
// player quits and continues from the main menu.
TEST_F(CampDrawnTest, TheTorchLiesInsideTheScreenAlsoAfterContinue)
{
    PlayToAfterThePipes();
    ASSERT_FALSE(HasFatalFailure());
    CampStage::OpenTheShed(*this);
    ASSERT_FALSE(HasFatalFailure());
    const Plox::DrawnPicture torch = OneDrawn("IMAGE_GUI_TORCH");
    ASSERT_FALSE(torch.name.empty());
    EXPECT_TRUE(InsideTheScreen(torch.destination))
        << "the torch at " << torch.destination.mX << "," << torch.destination.mY << " is cut by the screen's edge";

    Story::QuitAndContinue(*this, "after the shed");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Camp() && Camp()->mbTorchTaken);
    const std::vector<Plox::DrawnPicture> after = DrawnOf("IMAGE_GUI_TORCH");
    ASSERT_EQ(after.size(), 1u) << "the torch is not on the HUD after Continue";
    EXPECT_TRUE(InsideTheScreen(after.front().destination));
}

} // namespace CampDrawn
