#pragma once

#include <cstdint>

namespace Plox
{

// Message numbers of the input queue. They keep the values of the desktop's
// window messages, so recorded input and the window procedure speak one
// language.
namespace InputMessage
{
inline constexpr std::uint32_t Move = 0x0003;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t EndSession = 0x0016;
inline constexpr std::uint32_t SysColorChange = 0x0015;
inline constexpr std::uint32_t ActivateApp = 0x001C;
inline constexpr std::uint32_t DisplayChange = 0x007E;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104;
inline constexpr std::uint32_t SysKeyUp = 0x0105;
inline constexpr std::uint32_t SysChar = 0x0106;
inline constexpr std::uint32_t Timer = 0x0113;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t LButtonDblClk = 0x0203;
inline constexpr std::uint32_t RButtonDown = 0x0204;
inline constexpr std::uint32_t RButtonUp = 0x0205;
inline constexpr std::uint32_t RButtonDblClk = 0x0206;
inline constexpr std::uint32_t MButtonDown = 0x0207;
inline constexpr std::uint32_t MButtonUp = 0x0208;
inline constexpr std::uint32_t MButtonDblClk = 0x0209;
inline constexpr std::uint32_t MouseWheel = 0x020A;

// First parameter of Size.
inline constexpr std::uint32_t kSizeRestored = 0;
inline constexpr std::uint32_t kSizeMinimized = 1;
inline constexpr std::uint32_t kSizeMaximized = 2;

constexpr bool IsMouseMessage(std::uint32_t message)
{
    return message >= MouseMove && message <= MButtonDblClk;
}
constexpr bool IsKeyMessage(std::uint32_t message)
{
    return message == KeyDown || message == KeyUp || message == SysKeyDown || message == SysKeyUp;
}
} // namespace InputMessage

// The windows whose messages the queue carries.
enum InputWindow : std::uint32_t
{
    kNoWindow = 0,
    kMainWindow = 1,
    kInvisibleWindow = 2,
};

// One queued input message: the window, the message number and its two
// parameters, as the window procedure received them. A plain value: the demo
// recorder stores and replays these.
struct InputRecord
{
    std::uint32_t window = kMainWindow;
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;

    bool operator==(const InputRecord&) const = default;
};

// A position packed the way mouse messages carry it: x in the low 16 bits, y
// in the high 16 bits, both signed.
constexpr std::uint32_t PackPoint(int x, int y)
{
    return (std::uint32_t(std::uint16_t(x))) | (std::uint32_t(std::uint16_t(y)) << 16);
}
constexpr int PointX(std::uint32_t param)
{
    return std::int16_t(std::uint16_t(param & 0xFFFFu));
}
constexpr int PointY(std::uint32_t param)
{
    return std::int16_t(std::uint16_t(param >> 16));
}
// The wheel message's first parameter: the turn in 120ths of a notch in the
// high 16 bits (signed), the held buttons and keys in the low 16.
constexpr std::uint32_t PackWheel(int delta, unsigned keys)
{
    return (std::uint32_t(std::uint16_t(delta)) << 16) | (keys & 0xFFFFu);
}
constexpr int WheelDelta(std::uint32_t wParam)
{
    return std::int16_t(std::uint16_t(wParam >> 16));
}

} // namespace Plox
