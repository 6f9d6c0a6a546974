// Loads arbitrary bytes through the save archive reader: a graph of polymorphic objects held by
// shared and weak pointers, strings, wide strings, vectors, and saved callbacks of every form,
// as a location state holds them. The same bytes are then read as a saved scene: clip trees,
// renderables, faders, paths, modifiers, particle nodes and variables.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/FreeFunctionInfo.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/archive/SavedCallback.h"
#include "framework/archive/StoredPointer.h"
#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>

namespace ArchiveFuzz
{
// Shared links only go from nodes to items, so no input can build a cycle of shared pointers
// (which would keep itself alive whatever the reader does).
struct Node;

struct Item
{
    virtual ~Item() = default;
    std::string mName;
    boost::weak_ptr<Node> mOwner;
    template <class A> void serialize(A& ar, unsigned) { ar& mName& mOwner; }
};

struct Leaf : Item
{
    std::wstring mText;
    std::vector<float> mValues;
    long mCount = 0;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<Item>(*this);
        ar& mText& mValues& mCount;
    }
};

struct Node
{
    virtual ~Node() = default;
    std::string mName;
    std::vector<boost::shared_ptr<Item>> mItems;
    boost::weak_ptr<Node> mParent;
    template <class A> void serialize(A& ar, unsigned) { ar& mName& mItems& mParent; }
};

struct Screen : Node
{
    void mAct() {}
    void mTick(float) {}
    void mSet(std::string, bool, Item*) {}
    void mTouch(boost::weak_ptr<Node>, boost::shared_ptr<Item>) {}
    void mClick(Item&) {}
    template <class A> void serialize(A& ar, unsigned) { ar& boost::serialization::base_object<Node>(*this); }
};

void Animate(boost::shared_ptr<Item>, int&) {}
} // namespace ArchiveFuzz

PLOX_EXPORT_CLASS(ArchiveFuzz::Node, "ArchiveFuzz::Node")
PLOX_EXPORT_CLASS(ArchiveFuzz::Item, "ArchiveFuzz::Item")
PLOX_EXPORT_CLASS(ArchiveFuzz::Leaf, "ArchiveFuzz::Leaf")
PLOX_EXPORT_CLASS(ArchiveFuzz::Screen, "ArchiveFuzz::Screen")
PLOX_REGISTER_MEMBER(ArchiveFuzz::Screen, mAct, "ArchiveFuzz::mAct")
PLOX_REGISTER_MEMBER(ArchiveFuzz::Screen, mTick, "ArchiveFuzz::mTick")
PLOX_REGISTER_MEMBER(ArchiveFuzz::Screen, mSet, "ArchiveFuzz::mSet")
PLOX_REGISTER_MEMBER(ArchiveFuzz::Screen, mTouch, "ArchiveFuzz::mTouch")
PLOX_REGISTER_MEMBER(ArchiveFuzz::Screen, mClick, "ArchiveFuzz::mClick")
PLOX_REGISTER_FREE_FUNCTION(ArchiveFuzz::Animate, "ArchiveFuzz::Animate")

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::SetLogSink([](const char*) {});
    return 0;
}

namespace
{
// A saved scene (the reader frees a forged scene whose clips own themselves).
void LoadScene(const std::uint8_t* data, std::size_t size)
{
    boost::shared_ptr<Scene> scene;
    LoadSceneArchive(data, size, scene);
    ClearStoredPointers();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadScene(data, size);

    using namespace ArchiveFuzz;
    StoredPointerScope scope;
    boost::shared_ptr<Screen> live(new Screen);
    // Callbacks stay where they were read until the stored pointers are dropped.
    std::deque<boost::function<void()>> actions;
    boost::function<void(float)> tick;
    boost::function<void(Item&)> click;
    boost::function<void(boost::shared_ptr<Item>, int&)> animation;
    boost::shared_ptr<Screen> loadedScreen;
    boost::shared_ptr<Node> root;
    try
    {
        Plox::BinaryIArchive in(data, size);
        try
        {
            in >> loadedScreen >> root;
            for (int i = 0; i < 4; ++i)
                nsFunctionInfo::LoadFunctionByName(in, actions.emplace_back());
            nsFunctionInfo::LoadFunctionByName(in, tick);
            nsFunctionInfo::LoadFunctionByName(in, click);
            nsFunctionInfo::LoadFunctionByName(in, animation);
            RetargetStoredSharedPtrs(loadedScreen, live);
            RetargetStoredPtrs(loadedScreen.get(), live.get());
        }
        catch (...)
        {
            ClearStoredPointers();
            actions.clear();
            tick.clear();
            click.clear();
            animation.clear();
            throw;
        }
        // Nothing read through a raw pointer is used any more.
        ClearStoredPointers();
        actions.clear();
        tick.clear();
        click.clear();
        animation.clear();
        in.DestroyUnownedObjects();
    }
    catch (const boost::archive::archive_exception&)
    {
    }
    catch (int)
    {
    }
    return 0;
}
