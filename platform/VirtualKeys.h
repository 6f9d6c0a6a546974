#pragma once

namespace Platform
{

// Windows virtual-key codes used by the game's key handling. Letters and
// digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
namespace VirtualKey
{
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; // Alt
inline constexpr int Pause = 0x13;
inline constexpr int Capital = 0x14;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21; // Page Up
inline constexpr int Next = 0x22;  // Page Down
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Snapshot = 0x2C;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Numpad0 = 0x60; // to Numpad9 = 0x69
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70; // to F12 = 0x7B
inline constexpr int NumLock = 0x90;
inline constexpr int Scroll = 0x91;
inline constexpr int Oem1 = 0xBA;      // ;:
inline constexpr int OemPlus = 0xBB;   // =+
inline constexpr int OemComma = 0xBC;  // ,<
inline constexpr int OemMinus = 0xBD;  // -_
inline constexpr int OemPeriod = 0xBE; // .>
inline constexpr int Oem2 = 0xBF;      // /?
inline constexpr int Oem3 = 0xC0;      // `~
inline constexpr int Oem4 = 0xDB;      // [{
inline constexpr int Oem5 = 0xDC;      // \|
inline constexpr int Oem6 = 0xDD;      // ]}
inline constexpr int Oem7 = 0xDE;      // '"
} // namespace VirtualKey

// Maps the toolkit's key code to a virtual-key code; 0 for keys the game has no
// code for. Used inside the platform layer only.
int VirtualKeyFromToolkitKey(int toolkitKey);

// The toolkit key code of a virtual-key code (the inverse of the above for every
// key it knows); 0 when there is none.
int ToolkitKeyFromVirtualKey(int virtualKey);

} // namespace Platform
