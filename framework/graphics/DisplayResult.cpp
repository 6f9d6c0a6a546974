/*
 * Maps a result code to a string literal, so the pointer stays valid for the whole run and is
 * never freed. A code without its own case gets the default name, not null.
 */
#include "framework/graphics/DisplayResult.h"

namespace Plox
{

const char* GetDisplayResultName(int code)
{
    switch (code)
    {
    case kResultOk:
        return "RESULT_OK";
    case kResultFail:
        return "RESULT_FAIL";
    case kResultDDCreateFail:
        return "RESULT_DD_CREATE_FAIL";
    case kResultSurfaceFail:
        return "RESULT_SURFACE_FAIL";
    case kResultExclusiveFail:
        return "RESULT_EXCLUSIVE_FAIL";
    case kResultDispChangeFail:
        return "RESULT_DISPCHANGE_FAIL";
    case kResultInvalidColorDepth:
        return "RESULT_INVALID_COLORDEPTH";
    default:
        return "RESULT_UNKNOWN";
    }
}

} // namespace Plox
