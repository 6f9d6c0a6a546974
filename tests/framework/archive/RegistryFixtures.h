/*
 * Small polymorphic classes and two free functions that callbacks can be bound to, plus the gtest
 * fixture the archive tests share. Most callbacks leave a trace in the object they run on, such as
 * a counter or a text line, so a test can tell which object was reached and with which arguments.
 * Only ids and tags are serialised, so a loaded object starts with empty traces. The fixture
 * captures log output and keeps the stored-pointer list from carrying entries between tests.
 */
#pragma once

// Minimal stand-ins for the game classes the registry serves (screens, objects, scenes). The real
// classes come with the game core and the locations.

#include "framework/base/Log.h"
#include "framework/archive/StoredPointer.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace RegistryTest
{
struct Scene
{
    virtual ~Scene() = default;
    int mTag = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& mTag; }
};

struct Thing
{
    virtual ~Thing() = default;
    int mTag = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& mTag; }
};

struct Helper // a base with a member the screen inherits
{
    virtual ~Helper() = default;
    std::vector<std::string> mHelped;
    // Declared in the base, so the expression &Screen::mEnableImage has the type of a Helper
    // member until a caller casts it.
    bool mEnableImage(std::string name, bool on)
    {
        mHelped.push_back(name + (on ? "+" : "-"));
        return on;
    }
    template <class A> void serialize(A&, unsigned) {}
};

struct Screen : Helper
{
    int mId = 0;
    std::vector<std::pair<int, int>> mPairs;
    int mBirds = 0;
    std::vector<float> mTicks;
    std::vector<std::string> mLog;

    void mD2ReturnRuby(int a, int b) { mPairs.emplace_back(a, b); }
    void mMakeBirds() { ++mBirds; }
    void mTick(float t) { mTicks.push_back(t); }
    void mSetFlag(bool on) { mLog.push_back(on ? "on" : "off"); }
    void mFlagThenCount(bool on, int n) { mLog.push_back((on ? "on" : "off") + std::to_string(n)); }
    // The sign after the name is the flag and a null scene counts as -1, so "door", false and a
    // scene tagged 3 give "door-3".
    void mEnableArrow(std::string name, bool on, Scene* scene)
    {
        mLog.push_back(name + (on ? "+" : "-") + std::to_string(scene ? scene->mTag : -1));
    }
    void mTouch(boost::weak_ptr<Thing> w, boost::shared_ptr<Thing> a, boost::shared_ptr<Thing> b)
    {
        mLog.push_back(std::to_string(w.lock() ? w.lock()->mTag : -1) + "," +
                       std::to_string(a ? a->mTag : -1) + "," + std::to_string(b ? b->mTag : -1));
    }
    void mClick(Thing& thing) { mLog.push_back("click" + std::to_string(thing.mTag)); }
    void mNotRegistered() {}
    virtual void mReset() { mLog.push_back("screen reset"); }

    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<Helper>(*this);
        ar& mId;
    }
};

// Overrides mReset, so one virtual member can be registered under two classes with two names.
struct OtherScreen : Screen
{
    void mReset() override { mLog.push_back("other reset"); }
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<Screen>(*this);
    }
};

void MacheteAnim(boost::shared_ptr<Thing> tree, int& commands);
void HammerAnim(boost::shared_ptr<Thing> tree, int& commands);

// Collects the registry's log lines and empties the stored-pointer list around each test.
class RegistryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearStoredPointers();
        ::SetLogSink([this](const char* line) { mLogLines.push_back(line); });
    }
    // The sink captures this fixture, so it has to be detached before the fixture is destroyed.
    void TearDown() override
    {
        ::SetLogSink(nullptr);
        ClearStoredPointers();
    }
    std::vector<std::string> mLogLines;
};
} // namespace RegistryTest
