/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "game/resources/ResourceSource.h"

namespace Res
{

ResourceSource::~ResourceSource() = default;

} // namespace Res
