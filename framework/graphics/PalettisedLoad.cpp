/*
 * Keeps one flag per thread, which a scope sets and its destructor puts back, so nested scopes
 * must end innermost first.
 */
#include "framework/graphics/PalettisedLoad.h"

namespace Plox
{
namespace
{

thread_local bool tPalettised = false;

} // namespace

PalettisedLoadScope::PalettisedLoadScope(bool palettised) : mOuter(tPalettised)
{
    tPalettised = palettised;
}

PalettisedLoadScope::~PalettisedLoadScope()
{
    tPalettised = mOuter;
}

bool PalettisedLoadScope::Active()
{
    return tPalettised;
}

} // namespace Plox
