#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class Scene;
class SceneOwner;

// The HUD's layout, read from its file once per session. Every game screen builds a HUD of its own
// from the same file when it is entered; reading and building that scene again each time was a
// good part of entering a location. What the first read built is kept as a scene archive, and each
// later HUD gets a scene of its own made from the archive. A layout that the archive cannot hold,
// or one read while a saved state is being restored, is read from its file as before.
namespace HudLayoutCache
{
// A new scene of the layout file (relative to the data folder) for the owner.
boost::shared_ptr<Scene> Make(const std::string& fileName, SceneOwner* owner);
// The next HUD reads the file again (another data folder, another session in this process).
void Forget();
} // namespace HudLayoutCache
