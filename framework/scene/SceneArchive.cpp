/*
 * Writes and reads scene-graph data whose images, fonts and particle systems are stored as names,
 * and rebuilds whole scenes from it. Each name goes out behind a presence byte and is looked up
 * again on reading, so the save and load halves must keep the same fields in the same order. While
 * a scene is read, its tree nodes report themselves to the current load guard through a file-wide
 * pointer. Once the read is complete the guard searches those nodes for an ownership loop; if it
 * finds one, or the read throws, it cuts their links so that shared pointers can free them.
 */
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
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// Null and an empty name stay distinct: null is the single byte 0, a present object with an empty
// name is the byte 1 followed by an empty string.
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

// The nodes a node of a clip tree owns: a clip's content and children, a
// transform tree's renderable, updatable and children.
std::vector<Plox::TClipContent*> OwnedBy(Plox::TClipContent* node)
{
    // The list may hold null entries, since a missing content or renderable is pushed as it is;
    // HasOwnershipLoop skips them. A node of another kind owns nothing here and gives an empty
    // list.
    std::vector<Plox::TClipContent*> owned;
    if (auto* clip = dynamic_cast<Clip*>(node))
    {
        owned.push_back(clip->GetContent().get());
        for (int i = 0; i < clip->GetChildCount(); ++i)
            owned.push_back(clip->GetChild(i).get());
    }
    else if (auto* tree = dynamic_cast<Plox::TTransformTree*>(node))
    {
        owned.push_back(tree->GetRenderable().get());
        owned.push_back(tree->GetUpdatable().get());
        for (std::size_t i = 0; i < tree->GetChildCount(); ++i)
            owned.push_back(tree->GetChild(i).get());
    }
    return owned;
}

// Whether a node owns itself through its own subtree (depth first, without
// recursion: a forged tree may be thousands deep).
bool HasOwnershipLoop(const std::vector<Plox::TClipContent*>& nodes)
{
    // A node missing from the map has not been reached yet. Open means it is on the path now being
    // followed, Done that its whole subtree was searched without meeting a loop.
    enum class State
    {
        Open,
        Done
    };
    std::unordered_map<const Plox::TClipContent*, State> state;
    // Every noted node serves as a start, because a loop need not be reachable from the first one.
    // Nodes already reached from an earlier start are skipped, so each is expanded once.
    for (Plox::TClipContent* start : nodes)
    {
        if (state.count(start) != 0)
            continue;
        std::vector<std::pair<Plox::TClipContent*, std::vector<Plox::TClipContent*>>> stack;
        state[start] = State::Open;
        stack.emplace_back(start, OwnedBy(start));
        while (!stack.empty())
        {
            // Both names refer into the top stack entry. The emplace_back at the end of the loop
            // may move the entries, so neither may be used after it.
            auto& [node, pending] = stack.back();
            if (pending.empty())
            {
                state[node] = State::Done;
                stack.pop_back();
                continue;
            }
            Plox::TClipContent* next = pending.back();
            pending.pop_back();
            if (next == nullptr)
                continue;
            auto found = state.find(next);
            if (found != state.end())
            {
                // Only an Open node closes a loop. If A owns B and C and both own D, D is Done
                // when met the second time, which is plain sharing; if D also owned A, A would
                // still be Open and the result is true.
                if (found->second == State::Open)
                    return true;
                continue;
            }
            state[next] = State::Open;
            stack.emplace_back(next, OwnedBy(next));
        }
    }
    return false;
}

// The innermost live guard, or null when no guarded read is running. It is one plain global for
// the whole process, not one per thread.
SceneLoadGuard* gCurrentGuard = nullptr;

// A picture saved by its path must still be one of the data's: a damaged path (a flipped byte, a
// forged length) names none, and looking it up would leave the resources with an error that
// ends the next group load. The archive is refused as other damage is.
void RefusePathOfNoPicture(Plox::BinaryIArchive& ar, SceneServices& services, const std::string& name)
{
    // Only names starting with '.' are held to this check. Any other name goes on to the ordinary
    // lookup, where a miss costs a log line and a null pointer, not the archive.
    if (name.empty() || name[0] != '.' || services.NamesPicture(name))
        return;
    // Control characters become '?' so that a damaged name cannot break up the log line. The cast
    // keeps bytes from 0x80 up out of the test where char is signed.
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    WriteLog("Zapis nazywa obraz '%s', którego nie ma w danych - odrzucam zapis", shown.c_str());
    ar.MarkFailed();
    throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                            "a saved picture path names no picture");
}

// Alpha goes first, although the particle getters deliver r, g, b, a; LoadParticleRef relies on
// this order.
void WriteFloats(Plox::BinaryOArchive& ar, float a, float r, float g, float b)
{
    ar << a << r << g << b;
}
// A reference by name: null when absent; otherwise looked up through the
// scene services, with the log line when nothing is found.
template <class T>
void LoadResourceRef(Plox::BinaryIArchive& ar, T*& target, T* (SceneServices::*find)(const std::string&),
                     const char* kind,
                     void (*check)(Plox::BinaryIArchive&, SceneServices&, const std::string&) = nullptr)
{
    std::string name;
    // Cleared first, so an absent name, missing services and a failed lookup all end in null. The
    // name is read from the archive in each of these cases, which keeps the following fields
    // aligned.
    target = nullptr;
    if (!LoadName(ar, name))
        return;
    if (SceneServices* services = GetSceneServices())
    {
        // The check has to run before the lookup, because it may throw to keep a bad name from
        // reaching it.
        if (check != nullptr)
            check(ar, *services, name);
        target = (services->*find)(name);
    }
    if (target == nullptr)
        WriteLog("Can't load %s '%s'", kind, name.c_str());
}
} // namespace

void SaveImageRef(Plox::BinaryOArchive& ar, Plox::Image* image)
{
    SaveName(ar, image != nullptr, image != nullptr ? image->mName : std::string());
}

void LoadImageRef(Plox::BinaryIArchive& ar, Plox::Image*& image)
{
    LoadResourceRef(ar, image, &SceneServices::FindImageByName, "image", &RefusePathOfNoPicture);
}

void SaveFontRef(Plox::BinaryOArchive& ar, Plox::Font* font)
{
    SaveName(ar, font != nullptr, font != nullptr ? font->GetName() : std::string());
}

void LoadFontRef(Plox::BinaryIArchive& ar, Plox::Font*& font)
{
    LoadResourceRef(ar, font, &SceneServices::FindFont, "font");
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
    // A killed system is finished and has an age of exactly -2; loading answers this flag with
    // Stop(true).
    const bool killed = system->IsFinished() && system->GetAge() == -2.0f;
    ar << system->IsPaused() << system->IsInfinite() << killed << system->IsManaged();
    ar << system->GetTransform();
    // An infinite system counts as over when finished, a finite one when its age is exactly -2. So
    // an infinite system finished at age 3 saves killed as false but emissionOver as true, and is
    // restored with StopEmitting alone.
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
    // All fields are consumed before the screen or the system is looked at, so a particle that
    // cannot be created does not shift the rest of the archive.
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
    // The arrays hold alpha at index 0, while the setters take it last.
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

// Remembers the guard that was current, so guards can nest and must end in reverse order.
SceneLoadGuard::SceneLoadGuard() : mPrevious(gCurrentGuard)
{
    gCurrentGuard = this;
}

SceneLoadGuard::~SceneLoadGuard()
{
    gCurrentGuard = mPrevious;
    if (!mFinished)
        CutLinks();
}

// Does nothing when no guard is alive. The pointers are plain and own nothing, so a noted node
// must live until the guard has finished or cut its links.
void SceneLoadGuard::NoteLoaded(Plox::TClipContent* node)
{
    if (gCurrentGuard != nullptr)
        gCurrentGuard->mNodes.push_back(node);
}

bool SceneLoadGuard::Finish()
{
    // Set before the search, so the destructor will not cut a tree that was accepted or cut a
    // second time.
    mFinished = true;
    if (!HasOwnershipLoop(mNodes))
        return true;
    CutLinks();
    return false;
}

void SceneLoadGuard::CutLinks()
{
    // Every link is taken out before any is released, so no node read here is
    // freed while others are still being cut.
    std::vector<boost::shared_ptr<Plox::TClipContent>> links;
    for (Plox::TClipContent* node : mNodes)
    {
        if (auto* clip = dynamic_cast<Clip*>(node))
            clip->TakeLinks(links);
        else if (auto* tree = dynamic_cast<Plox::TTransformTree*>(node))
            tree->TakeLinks(links);
    }
    // Forgets the plain pointers before `links` goes out of scope, which is when nodes may be
    // freed.
    mNodes.clear();
}

bool SaveSceneArchive(std::ostream& out, const boost::shared_ptr<Scene>& scene)
{
    try
    {
        Plox::BinaryOArchive ar(out);
        ar << scene;
        // A stream can record a failed write in its state without throwing, so the state decides
        // the result.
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
        // Reading goes into a local pointer, and the caller's scene is assigned only after the
        // guard has accepted the tree.
        boost::shared_ptr<Scene> loaded;
        {
            Plox::BinaryIArchive ar(data, size);
            // Declared after the archive and therefore destroyed before it: when the read throws,
            // the links are cut first, and then the archive and `loaded` go.
            SceneLoadGuard guard;
            ar >> loaded;
            if (!guard.Finish())
            {
                loaded.reset();
                WriteLog("Loading scene failed: a clip owns itself");
                ClearStoredPointers();
                return false;
            }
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
