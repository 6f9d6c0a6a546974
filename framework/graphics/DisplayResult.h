#pragma once

namespace Plox
{

// Result codes of the display back end's Init.
enum DisplayResult
{
    kResultOk = 0,
    kResultFail = 1,              // the clipper (presentation target) cannot be made
    kResultDDCreateFail = 2,      // no video device
    kResultSurfaceFail = 3,       // a surface cannot be made
    kResultExclusiveFail = 4,     // full screen refused
    kResultDispChangeFail = 5,    // the full-screen mode cannot be set
    kResultInvalidColorDepth = 6, // the screen is neither 16 nor 32 bits per pixel
    kResult3DFail = 7,            // the 3-D renderer cannot be opened
};

// "RESULT_OK" .. "RESULT_INVALID_COLORDEPTH"; "RESULT_UNKNOWN" for 7 and any
// other code.
const char* GetDisplayResultName(int code);

} // namespace Plox
