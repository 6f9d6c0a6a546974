/*
 * Checks which strings pass as web addresses, by running a table of them through one predicate,
 * and that text put on the clipboard comes back byte for byte. The address test needs no window;
 * the clipboard test first expects refusal, then creates a window and expects the same calls to
 * work.
 */
#include "platform/Dialogs.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(DialogsTest, OnlyWebAddressesAreHandedToTheDesktop)
{
    struct Case
    {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#frag", true},
        {"HTTPS://Example.com", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://-oProxyCommand=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"/usr/bin/xterm", false},
        {"example.com", false},
        {"http://example.com/a b", false},
        {"http://example.com/\nrm", false},
        {"http://example.com/\x7F", false},
        {" http://example.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsWebAddress(c.url), c.accepted) << c.url;
    // A refused address is never opened.
    EXPECT_FALSE(Platform::OpenWebAddress("file:///etc/passwd"));
}

TEST(DialogsTest, TheClipboardKeepsUtf8TextWhileTheWindowIsOpen)
{
    // Without the video system there is no clipboard.
    EXPECT_FALSE(Platform::SetClipboardText("nothing"));
    EXPECT_EQ(Platform::GetClipboardText(), "");

    Platform::Window window;
    Platform::WindowConfig config;
    config.startHidden = true;
    ASSERT_TRUE(window.Create(config)) << window.LastError();
    // Hex escapes spell the UTF-8 bytes, whatever encoding the source is read in. Such an escape
    // swallows any hex digits after it, so the character following one must not be 0 to 9 or a to
    // f.
    const std::string text =
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84";
    EXPECT_TRUE(Platform::SetClipboardText(text));
    EXPECT_EQ(Platform::GetClipboardText(), text);
}

} // namespace
