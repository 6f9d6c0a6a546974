#pragma once

#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Plox
{

// The application as a widget reaches it: through the manager it is attached
// to. A widget outside a manager has no host, holds no keys and selects no
// cursor.
inline WidgetHost* HostOf(const WidgetContainer& widget)
{
    WidgetManager* manager = widget.GetManager();
    return manager != nullptr ? manager->GetHost() : nullptr;
}

inline void SelectHostCursor(const WidgetContainer& widget, int number)
{
    if (WidgetHost* host = HostOf(widget))
    {
        host->SelectCursor(number);
    }
}

// True while the manager's key table holds the virtual key down.
inline bool IsManagerKeyDown(const WidgetContainer& widget, int virtualKey)
{
    WidgetManager* manager = widget.GetManager();
    return manager != nullptr && manager->IsKeyDown(virtualKey);
}

} // namespace Plox
