#include "framework/scene/SceneArchive.h"

#include "framework/archive/StoredPointer.h"
#include "framework/base/Log.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleSystem.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
void SaveName(Plox::BinaryOArchive& ar, bool present, const std::string& name)
{
    ar.WriteU8(present ? 1 : 0);
    if (present)
        ar << name;
}

// The name of a reference, or false when the byte says there is none.
bool LoadName(Plox::BinaryIArchive& ar, std::string& name)
{
    if (ar.ReadU8() == 0)
        return false;
    ar >> name;
    return true;
}

// Walks what the clip trees own (clip contents and children, transform-tree
// renderables and children). A written scene never owns a node through that
// node's own subtree, but a forged archive can say so, and such a loop of
// shared pointers would never be freed.
class OwnershipWalk
{
public:
    void Visit(const boost::shared_ptr<Plox::TClipContent>& node)
    {
        if (!node)
            return;
        const void* key = dynamic_cast<const void*>(node.get());
        if (mOnPath.count(key) != 0)
        {
            mLoop = true;
            return;
        }
        if (!mSeen.insert(key).second)
            return;
        mNodes.push_back(node);
        mOnPath.insert(key);
        if (auto* clip = dynamic_cast<Clip*>(node.get()))
        {
            Visit(clip->GetContent());
            for (int i = 0; i < clip->GetChildCount(); ++i)
                Visit(clip->GetChild(i));
        }
        else if (auto* tree = dynamic_cast<Plox::TTransformTree*>(node.get()))
        {
            Visit(tree->GetRenderable());
            Visit(tree->GetUpdatable());
            for (std::size_t i = 0; i < tree->GetChildCount(); ++i)
                Visit(tree->GetChild(i));
        }
        mOnPath.erase(key);
    }

    bool FoundLoop() const { return mLoop; }

    // Drops every link between the nodes seen, so each is freed with its last owner.
    void Unlink()
    {
        for (const auto& node : mNodes)
        {
            if (auto* clip = dynamic_cast<Clip*>(node.get()))
                clip->Clear();
            else if (auto* tree = dynamic_cast<Plox::TTransformTree*>(node.get()))
            {
                tree->SetRenderable({});
                tree->SetUpdatable({});
                tree->RemoveAllChildren();
            }
        }
    }

private:
    std::unordered_set<const void*> mOnPath;
    std::unordered_set<const void*> mSeen;
    std::vector<boost::shared_ptr<Plox::TClipContent>> mNodes;
    bool mLoop = false;
};

void WriteFloats(Plox::BinaryOArchive& ar, float a, float r, float g, float b)
{
    ar << a << r << g << b;
}
} // namespace

void SaveImageRef(Plox::BinaryOArchive& ar, Plox::Image* image)
{
    SaveName(ar, image != nullptr, image != nullptr ? image->mName : std::string());
}

void LoadImageRef(Plox::BinaryIArchive& ar, Plox::Image*& image)
{
    std::string name;
    image = nullptr;
    if (!LoadName(ar, name))
        return;
    if (SceneServices* services = GetSceneServices())
        image = services->FindImage(name);
    if (image == nullptr)
        WriteLog("Can't load image '%s'", name.c_str());
}

void SaveFontRef(Plox::BinaryOArchive& ar, Plox::Font* font)
{
    SaveName(ar, font != nullptr, font != nullptr ? font->GetName() : std::string());
}

void LoadFontRef(Plox::BinaryIArchive& ar, Plox::Font*& font)
{
    std::string name;
    font = nullptr;
    if (!LoadName(ar, name))
        return;
    if (SceneServices* services = GetSceneServices())
        font = services->FindFont(name);
    if (font == nullptr)
        WriteLog("Can't load font '%s'", name.c_str());
}

void SaveParticleRef(Plox::BinaryOArchive& ar, const boost::shared_ptr<PFX::pfxParticleSystem>& system)
{
    SaveName(ar, static_cast<bool>(system), system ? system->GetResourceName() : std::string());
    if (!system)
        return;
    float r = 0, g = 0, b = 0, a = 0;
    system->GetColor(r, g, b, a);
    WriteFloats(ar, a, r, g, b);
    system->GetInheritedColor(r, g, b, a);
    WriteFloats(ar, a, r, g, b);
    const bool killed = system->IsFinished() && system->GetAge() == -2.0f;
    ar << system->IsPaused() << system->IsInfinite() << killed << system->IsManaged();
    ar << system->GetTransform();
    const bool emissionOver = system->IsInfinite() ? system->IsFinished() : system->GetAge() == -2.0f;
    ar << emissionOver << system->IsOptional();
}

void LoadParticleRef(Plox::BinaryIArchive& ar, boost::shared_ptr<PFX::pfxParticleSystem>& system)
{
    std::string name;
    if (!LoadName(ar, name))
    {
        system.reset();
        return;
    }
    float own[4] = {};       // a, r, g, b
    float inherited[4] = {}; // a, r, g, b
    ar >> own[0] >> own[1] >> own[2] >> own[3];
    ar >> inherited[0] >> inherited[1] >> inherited[2] >> inherited[3];
    bool paused = false, infinite = false, killed = false, managed = false;
    ar >> paused >> infinite >> killed >> managed;
    Plox::PloxMatrix3 matrix;
    ar >> matrix;
    bool emissionOver = false, optional = false;
    ar >> emissionOver >> optional;

    SceneOwner* screen = GetCurrentSceneOwner();
    if (screen == nullptr)
        return;
    system = managed ? screen->SpawnParticle(name) : screen->CreateParticleSystem(name);
    if (!system)
    {
        WriteLog("Can't load particle '%s'", name.c_str());
        return;
    }
    system->SetTransform(matrix, false);
    system->SetColorF(own[1], own[2], own[3], own[0]);
    system->SetInheritedColorF(inherited[1], inherited[2], inherited[3], inherited[0]);
    if (paused)
        system->SetStopped(true);
    if (killed)
        system->Stop(true);
    system->SetInfinite(infinite);
    if (emissionOver)
        system->StopEmitting();
    system->SetOptional(optional);
}

void LoadContentPtr(Plox::BinaryIArchive& ar, boost::shared_ptr<Plox::TClipContent>& content)
{
    LoadStoredSPtr(ar, content);
}

bool ReleaseIfOwnsItself(Scene& scene)
{
    OwnershipWalk walk;
    walk.Visit(scene.GetRoot());
    walk.Visit(scene.GetLibrary());
    if (!walk.FoundLoop())
        return true;
    walk.Unlink();
    scene.Clear();
    return false;
}

bool SaveSceneArchive(std::ostream& out, const boost::shared_ptr<Scene>& scene)
{
    try
    {
        Plox::BinaryOArchive ar(out);
        ar << scene;
        return static_cast<bool>(out);
    }
    catch (const boost::archive::archive_exception& e)
    {
        WriteLog("Saving scene failed: %s", e.what());
    }
    catch (int)
    {
        WriteLog("Saving scene failed: refused");
    }
    return false;
}

bool LoadSceneArchive(const void* data, std::size_t size, boost::shared_ptr<Scene>& scene)
{
    try
    {
        boost::shared_ptr<Scene> loaded;
        {
            Plox::BinaryIArchive ar(data, size);
            ar >> loaded;
        }
        if (loaded && !ReleaseIfOwnsItself(*loaded))
        {
            WriteLog("Loading scene failed: a clip owns itself");
            ClearStoredPointers();
            return false;
        }
        scene = loaded;
        return true;
    }
    catch (const boost::archive::archive_exception& e)
    {
        WriteLog("Loading scene failed: %s", e.what());
    }
    // The locations recorded while reading point into objects the failed read has freed.
    ClearStoredPointers();
    return false;
}
