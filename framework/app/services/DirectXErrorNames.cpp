#include "framework/app/services/DirectXErrorNames.h"

#include "framework/base/Format.h"

namespace Plox
{

std::string GetDirectXErrorName(std::uint32_t code)
{
    // Only the codes whose values are known here; several interfaces share
    // the generic ones, which carry one fixed name.
    struct Row
    {
        std::uint32_t code;
        const char* name;
    };
    static constexpr Row kRows[] = {
        {0x80004001u, "DDERR_UNSUPPORTED"},    {0x80004002u, "DSERR_NOINTERFACE"},
        {0x80004005u, "DSERR_GENERIC"},        {0x80040110u, "DSERR_NOAGGREGATION"},
        {0x800401F0u, "DDERR_NOTINITIALIZED"}, {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},  {0x887601C2u, "DDERR_SURFACELOST"},
    };
    for (const Row& row : kRows)
    {
        if (row.code == code)
            return row.name;
    }
    return FormatText("%x", code);
}

} // namespace Plox
