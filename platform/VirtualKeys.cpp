/*
 * Translates key codes between SDL and the Windows virtual-key set, in both directions. Letters
 * and digits are converted by arithmetic, because both sides number them consecutively; the other
 * known keys come from one shared table, searched from the front. Going to virtual keys merges
 * some keys, such as left and right Shift, so a round trip can return a different SDL key than it
 * began with. Both directions answer 0 for a key they do not know.
 */
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Platform
{

namespace
{

// Keys whose toolkit code is not simply their ASCII letter or digit. Where two
// keys share a code, the first one listed is the one the inverse mapping gives.
constexpr std::array<std::pair<int, int>, 65> kKeyTable = {{
    {SDLK_BACKSPACE, VirtualKey::Back},
    {SDLK_TAB, VirtualKey::Tab},
    {SDLK_RETURN, VirtualKey::Return},
    {SDLK_KP_ENTER, VirtualKey::Return},
    {SDLK_LSHIFT, VirtualKey::Shift},
    {SDLK_RSHIFT, VirtualKey::Shift},
    {SDLK_LCTRL, VirtualKey::Control},
    {SDLK_RCTRL, VirtualKey::Control},
    {SDLK_LALT, VirtualKey::Menu},
    {SDLK_RALT, VirtualKey::Menu},
    {SDLK_PAUSE, VirtualKey::Pause},
    {SDLK_CAPSLOCK, VirtualKey::Capital},
    {SDLK_ESCAPE, VirtualKey::Escape},
    {SDLK_SPACE, VirtualKey::Space},
    {SDLK_PAGEUP, VirtualKey::Prior},
    {SDLK_PAGEDOWN, VirtualKey::Next},
    {SDLK_END, VirtualKey::End},
    {SDLK_HOME, VirtualKey::Home},
    {SDLK_LEFT, VirtualKey::Left},
    {SDLK_UP, VirtualKey::Up},
    {SDLK_RIGHT, VirtualKey::Right},
    {SDLK_DOWN, VirtualKey::Down},
    {SDLK_PRINTSCREEN, VirtualKey::Snapshot},
    {SDLK_INSERT, VirtualKey::Insert},
    {SDLK_DELETE, VirtualKey::Delete},
    {SDLK_KP_0, VirtualKey::Numpad0},
    {SDLK_KP_1, VirtualKey::Numpad0 + 1},
    {SDLK_KP_2, VirtualKey::Numpad0 + 2},
    {SDLK_KP_3, VirtualKey::Numpad0 + 3},
    {SDLK_KP_4, VirtualKey::Numpad0 + 4},
    {SDLK_KP_5, VirtualKey::Numpad0 + 5},
    {SDLK_KP_6, VirtualKey::Numpad0 + 6},
    {SDLK_KP_7, VirtualKey::Numpad0 + 7},
    {SDLK_KP_8, VirtualKey::Numpad0 + 8},
    {SDLK_KP_9, VirtualKey::Numpad0 + 9},
    {SDLK_KP_MULTIPLY, VirtualKey::Multiply},
    {SDLK_KP_PLUS, VirtualKey::Add},
    {SDLK_KP_MINUS, VirtualKey::Subtract},
    {SDLK_KP_PERIOD, VirtualKey::Decimal},
    {SDLK_KP_DIVIDE, VirtualKey::Divide},
    {SDLK_F1, VirtualKey::F1},
    {SDLK_F2, VirtualKey::F1 + 1},
    {SDLK_F3, VirtualKey::F1 + 2},
    {SDLK_F4, VirtualKey::F1 + 3},
    {SDLK_F5, VirtualKey::F1 + 4},
    {SDLK_F6, VirtualKey::F1 + 5},
    {SDLK_F7, VirtualKey::F1 + 6},
    {SDLK_F8, VirtualKey::F1 + 7},
    {SDLK_F9, VirtualKey::F1 + 8},
    {SDLK_F10, VirtualKey::F1 + 9},
    {SDLK_F11, VirtualKey::F1 + 10},
    {SDLK_F12, VirtualKey::F1 + 11},
    {SDLK_NUMLOCKCLEAR, VirtualKey::NumLock},
    {SDLK_SCROLLLOCK, VirtualKey::Scroll},
    {SDLK_SEMICOLON, VirtualKey::Oem1},
    {SDLK_EQUALS, VirtualKey::OemPlus},
    {SDLK_COMMA, VirtualKey::OemComma},
    {SDLK_MINUS, VirtualKey::OemMinus},
    {SDLK_PERIOD, VirtualKey::OemPeriod},
    {SDLK_SLASH, VirtualKey::Oem2},
    {SDLK_BACKQUOTE, VirtualKey::Oem3},
    {SDLK_LEFTBRACKET, VirtualKey::Oem4},
    {SDLK_BACKSLASH, VirtualKey::Oem5},
    {SDLK_RIGHTBRACKET, VirtualKey::Oem6},
    {SDLK_QUOTE, VirtualKey::Oem7},
}};

} // namespace

int VirtualKeyFromToolkitKey(int toolkitKey)
{
    // SDL names letter keys by their lower-case ASCII code, so SDLK_c (0x63) is 2 past SDLK_a and
    // becomes 'A' + 2 = 'C' (0x43).
    if (toolkitKey >= SDLK_a && toolkitKey <= SDLK_z)
    {
        return 'A' + (toolkitKey - SDLK_a);
    }
    // Only the main row's digits fall in this range; keypad digits have SDL codes of their own and
    // are found in the table as Numpad0 to Numpad0 + 9.
    if (toolkitKey >= SDLK_0 && toolkitKey <= SDLK_9)
    {
        return '0' + (toolkitKey - SDLK_0);
    }
    for (const auto& [sdl, vk] : kKeyTable)
    {
        if (sdl == toolkitKey)
        {
            return vk;
        }
    }
    return 0;
}

int ToolkitKeyFromVirtualKey(int virtualKey)
{
    // Only upper-case codes are letters here: 0x61, ASCII 'a', is Numpad0 + 1 and goes on to the
    // table, which gives SDLK_KP_1.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
    {
        return SDLK_a + (virtualKey - 'A');
    }
    if (virtualKey >= '0' && virtualKey <= '9')
    {
        return SDLK_0 + (virtualKey - '0');
    }
    // Several entries can match, so table order decides: Return gives SDLK_RETURN because it
    // stands before SDLK_KP_ENTER.
    for (const auto& [sdl, vk] : kKeyTable)
    {
        if (vk == virtualKey)
        {
            return sdl; // the first (main keyboard, left-hand) key of that code
        }
    }
    // 0 equals SDLK_UNKNOWN, so an SDL event built from it names no key.
    return 0;
}

} // namespace Platform
