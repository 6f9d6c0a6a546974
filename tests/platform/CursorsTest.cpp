/*
 * Checks that a cursor picture with a bad hot spot or a short row is refused, and that each shape
 * can then be shown.
 */
#include "platform/Cursors.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(CursorsTest, PicturesAreCheckedAndEveryShapeCanBeShown)
{
    Platform::Window window;
    Platform::WindowConfig config;
    config.startHidden = true;
    ASSERT_TRUE(window.Create(config)) << window.LastError();

    // The strings own the characters and rows only points into them, so text must stay unchanged
    // once rows is filled.
    std::vector<std::string> text(32, std::string(32, ' '));
    text[0] = "X.";
    text[0].resize(32, ' ');
    std::vector<const char*> rows;
    for (const std::string& row : text)
        rows.push_back(row.c_str());
    Platform::CursorSet cursors;
    // With 32 columns the last is 31, so 32 lies just outside.
    EXPECT_FALSE(cursors.SetCustom(Platform::CursorShape::Hand, rows.data(), 32, 0));
    EXPECT_FALSE(cursors.SetCustom(Platform::CursorShape::Hand, rows.data(), 0, -1));
    const std::string shortRow = "X";
    rows[5] = shortRow.c_str();
    EXPECT_FALSE(cursors.SetCustom(Platform::CursorShape::Hand, rows.data(), 0, 0));
    rows[5] = text[5].c_str();
    // The dummy driver may refuse pointers; nothing else may go wrong.
    cursors.SetCustom(Platform::CursorShape::Hand, rows.data(), 0, 0);
    for (int shape = 0; shape < static_cast<int>(Platform::CursorShape::Count); ++shape)
    {
        cursors.Show(static_cast<Platform::CursorShape>(shape));
        // Holds for Hand too, even if its picture was refused above.
        EXPECT_EQ(cursors.Current(), static_cast<Platform::CursorShape>(shape));
    }
}

} // namespace
