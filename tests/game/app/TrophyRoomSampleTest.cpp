// The trophy room on the sample data: a won trophy on the shelf as a player meets it (the camp's
// search wins the first one; the HUD's hat opens the room, its "Next view" shows the shelf, the
// pointer rests on the trophy), and the progress bar a counting trophy draws in its row.
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProgressTrophy.h"
#include "game/core/TrophyBase.h"
#include "game/core/TrophyRowArt.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TTrophyRoom.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/CampStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace TrophyRoomSample
{

class TrophyRoomSampleTest : public Story::StoryPlayer
{
protected:
    TTrophyRoom* Room() const { return dynamic_cast<TTrophyRoom*>(app->GetTopScreen()); }

    // The frame's pixels in the box, row by row.
    std::vector<std::uint32_t> FramePixels(const Plox::TRect<int>& box)
    {
        std::vector<std::uint32_t> pixels;
        const ImageLib::ImagePtr frame = DrawnFrame();
        if (!frame)
            return pixels;
        for (int y = box.mY; y < box.mY + box.mHeight; ++y)
            for (int x = box.mX; x < box.mX + box.mWidth; ++x)
                pixels.push_back(frame->GetBits()[y * frame->GetWidth() + x]);
        return pixels;
    }
};

// A trophy of the counting kind with the count given.
class CountedTrophy : public ProgressTrophy
{
public:
    CountedTrophy(int total, int required) : ProgressTrophy(0, "TROPHIES_ARCH1", required) { iTotal = total; }
};

bool Overlap(const Plox::TRect<float>& a, const Plox::TRect<float>& b)
{
    const Plox::TRect<float> both = a.Intersection(b);
    return both.mWidth > 0.0f && both.mHeight > 0.0f;
}

// Resting the pointer on a won trophy on the shelf lights the glow round it, clear of the trophies
// beside it, with the trophy still showing through, and names the trophy in words.
TEST_F(TrophyRoomSampleTest, AWonTrophyOnTheShelfGlowsRoundItselfAndIsNamedUnderThePointer)
{
    PlayTheCampToTheHelpHint(*this);
    if (HasFatalFailure())
        return;
    ClickWidget(*Hud()->GetResetButton());
    ASSERT_TRUE(PlayUntil([this] { return Room() != nullptr && Room()->GetSlider(); }, 10.0f))
        << StackNames();
    Play(1.0f);
    TTrophyRoom& room = *Room();
    ASSERT_TRUE(room.IsListView());
    ClickClip(room.GetListScene(), "_root.ShowButton");
    ASSERT_TRUE(PlayUntil([&room] { return !room.IsListView(); }, 3.0f)) << "Next view showed no shelf";
    Play(1.0f);

    // The trophy the search won, where the shelf shows it.
    boost::shared_ptr<TrophyBase> won;
    for (const boost::shared_ptr<Trophy>& trophy : GetCurrentProfile()->GetTrophies())
        if (const auto kept = boost::dynamic_pointer_cast<TrophyBase>(trophy); kept && kept->IsFinished())
            won = kept;
    ASSERT_TRUE(won) << "the search won no trophy";
    const std::string place = TTrophyRoom::TrophyNameOfId(won->GetID());
    ASSERT_FALSE(place.empty());
    Scene& shelf = *room.GetShelfScene();
    const Plox::PloxVector2 at = shelf.GetClipAs("_root." + place)->GetTransform()->GetAbsolutePosition();
    const Plox::TRect<int> middle(int(at.x) - 8, int(at.y) - 8, 16, 16);
    const std::vector<std::uint32_t> unlit = FramePixels(middle);

    HoverGameAt(at.x, at.y);
    Play(0.5f);

    // The words: the trophy's name, as the game names it.
    const std::wstring name = won->GetNameText();
    bool named = false;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        named = named || text.text == name;
    EXPECT_TRUE(named) << "no words name the trophy under the pointer";

    // The glow rims the trophy: drawn round its picture, reaching no other trophy's place.
    const auto glowPicture = shelf.FindContentAs<Plox::TImageRenderable>("_root.glow.picture");
    ASSERT_TRUE(glowPicture && glowPicture->GetImage());
    const std::string glowFile = glowPicture->GetImage()->mName;
    const std::string trophyFile =
        shelf.FindContentAs<Plox::TImageRenderable>("_root." + place + ".picture")->GetImage()->mName;
    Plox::TRect<float> glow;
    Plox::TRect<float> trophy;
    for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
    {
        if (picture.name == glowFile)
            glow = picture.destination;
        if (picture.name == trophyFile)
            trophy = picture.destination;
    }
    ASSERT_GT(glow.mWidth, 0.0f) << "no glow drawn";
    ASSERT_GT(trophy.mWidth, 0.0f);
    EXPECT_TRUE(glow.Intersection(trophy) == trophy) << "the glow does not lie round the trophy";
    for (int id = 0; id < TTrophyRoom::kAreaSlots; ++id)
    {
        const boost::shared_ptr<ActiveObject> other = room.GetHoverArea(id);
        if (!other || id == won->GetID())
            continue;
        const Plox::TRect<int> area = ClickAreaOf(*other->GetButton());
        EXPECT_FALSE(Overlap(glow, Plox::TRect<float>(float(area.mX), float(area.mY), float(area.mWidth),
                                                      float(area.mHeight))))
            << "the glow reaches the place of " << TTrophyRoom::TrophyNameOfId(id);
    }
    EXPECT_EQ(FramePixels(middle), unlit) << "the trophy does not show through its glow";
}

// A counting trophy's bar, drawn in its row with the sample pictures: its fill lies inside the
// bar's frame, from the frame's start, and at a full count reaches the frame's end.
TEST_F(TrophyRoomSampleTest, TheProgressBarFillsItsFrameToTheEndAtAFullCount)
{
    StartToMenu();
    // The rows' font, as the room takes it before it draws them.
    LoadTrophyListFont();
    const auto drawRow = [](ProgressTrophy& trophy, Plox::TRect<float>* frameBox)
    {
        auto picture = std::make_unique<Plox::MemoryImage>();
        picture->Create(1024, 768);
        Plox::Graphics g(picture.get());
        g.SetColor(Plox::Color(128, 128, 192));
        g.FillRect(0, 0, 1024, 768);
        const Plox::DrawnPictureLog log(picture.get());
        trophy.DrawProgress(0, 0, &g);
        for (const Plox::DrawnPicture& drawn : log.GetPictures())
            if (frameBox != nullptr && drawn.name.find("IMAGE_TROP_BAR_BKG") != std::string::npos)
                *frameBox = drawn.destination;
        return picture;
    };
    CountedTrophy none(0, 7);
    Plox::TRect<float> frame;
    const auto empty = drawRow(none, &frame);
    ASSERT_GT(frame.mWidth, 0.0f) << "no bar frame drawn";
    for (const int count : {7, 9})
    {
        SCOPED_TRACE(count);
        CountedTrophy full(count, 7);
        const auto filled = drawRow(full, nullptr);
        // The bar's fill: what the full count changes round the frame's rows.
        int left = INT_MAX;
        int right = -1;
        bool outside = false;
        const int top = int(frame.mY) - 10;
        const int bottom = int(frame.mY + frame.mHeight) + 10;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 1024; ++x)
            {
                if (filled->GetBits()[y * 1024 + x] == empty->GetBits()[y * 1024 + x])
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                outside = outside || x < int(frame.mX) || x >= int(frame.mX + frame.mWidth) ||
                          y < int(frame.mY) || y >= int(frame.mY + frame.mHeight);
            }
        ASSERT_GE(right, 0) << "nothing of the bar is drawn";
        EXPECT_FALSE(outside) << "the bar is drawn off its frame";
        // The frame's one-pixel edge aside, the fill runs from its start to its end.
        EXPECT_LE(left, int(frame.mX) + 1);
        EXPECT_GE(right, int(frame.mX + frame.mWidth) - 2) << "the bar stops short of its frame's end";
    }
}

} // namespace TrophyRoomSample
