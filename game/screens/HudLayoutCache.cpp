#include "game/screens/HudLayoutCache.h"

#include "framework/archive/StoredPointer.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"

#include <filesystem>
#include <sstream>

namespace HudLayoutCache
{
namespace
{
struct Kept
{
    // The data folder and the file name the archive was read from.
    std::string key;
    // Empty for a layout the archive refused: it is read from its file every time, without
    // asking the archive again (each refusal writes a log line).
    std::string archive;
};

Kept& TheKept()
{
    static Kept kept;
    return kept;
}

[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] { Forget(); });

std::string KeyOf(const std::string& fileName)
{
    std::error_code code;
    return std::filesystem::current_path(code).string() + '\n' + fileName;
}

// The scene made from the kept archive, or empty.
boost::shared_ptr<Scene> FromArchive(const Kept& kept)
{
    boost::shared_ptr<Scene> scene;
    // The archive read registers the pointers a restored state redirects; a layout has none the
    // HUD needs, and an outer read's own list is never touched (the file is read then instead).
    const bool loaded = LoadSceneArchive(kept.archive.data(), kept.archive.size(), scene);
    ClearStoredPointers();
    return loaded ? scene : boost::shared_ptr<Scene>();
}
} // namespace

boost::shared_ptr<Scene> Make(const std::string& fileName, SceneOwner* owner)
{
    Kept& kept = TheKept();
    const std::string key = KeyOf(fileName);
    const bool outerRead = StoredPointerCount() != 0;
    const bool refused = kept.key == key && kept.archive.empty();
    if (!outerRead && kept.key == key && !refused)
    {
        if (boost::shared_ptr<Scene> scene = FromArchive(kept))
        {
            scene->mpGameBase = owner;
            return scene;
        }
        Forget();
    }
    boost::shared_ptr<Scene> scene = Scene::Create();
    scene->mpGameBase = owner;
    scene->LoadScene(fileName);
    if (!outerRead && !refused && scene->IsLoaded())
    {
        std::ostringstream out(std::ios::binary);
        kept.key = key;
        kept.archive = SaveSceneArchive(out, scene) ? std::move(out).str() : std::string();
    }
    return scene;
}

void Forget()
{
    TheKept() = Kept();
}
} // namespace HudLayoutCache
