#pragma once

// Platform-internal: the windows other processes show for this program's window (its message
// boxes, which their helper makes transient for it). Nothing outside platform/ includes this.

struct SDL_Window;

namespace Platform
{

// Raises the shown top-level windows that are transient for `window` above it, the last of them
// with the input focus, where no window manager does it (one keeps them above their owner by
// itself). True when there was one.
bool RaiseWindowsOwnedBy(SDL_Window* window);

} // namespace Platform
