// Reads arbitrary bytes as a scene file: sections, clip elements, includes,
// imports and variables, then resolves a few paths and reads the variables.
#include "framework/scene/Scene.h"
#include "framework/scene/SceneOwner.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <string>

namespace
{
// A screen that holds items but makes none, so the item elements run their
// whole way.
class NullOwner : public SceneOwner
{
public:
    bool HoldsItems() const override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;
    NullOwner owner;
    boost::shared_ptr<Scene> scene = Scene::Create();
    scene->mpGameBase = &owner;
    scene->LoadScene(path);
    for (const char* clipPath : {"_root", "_root.a", "_libray.a", "_root..", "_root.a.b.c"})
        scene->GetClip(clipPath);
    for (const auto& [name, var] : scene->GetVariables())
    {
        HoItemDesc item;
        scene->GetItemDescVar(name, item, item);
        HintAreaDesc area;
        scene->GetHintAreaVar(name, area, area);
        int value = 0;
        scene->GetIntVar(name, value, 0);
        float real = 0;
        scene->GetFloatVar(name, real, 0);
    }
    scene->Update(0.01f);
    return 0;
}
