#include "framework/base/XMLItem.h"

namespace Plox
{

XMLItem::XMLItem() : mType(kNone) {}

XMLItem::~XMLItem() = default;

} // namespace Plox
