/*
 * Checks that a bound boost::function can be written to a binary archive as a registered name plus
 * its bound values, and read back as a working callback. Write captures what a lambda saves
 * without the archive header, ReadBody puts a header back, and the byte helpers pick a record
 * apart. A record starts with a flag byte; when that is zero, the name, a form number, a handle
 * size and the bound values follow. Loading puts the places of bound pointers in the
 * stored-pointer list, through which tests redirect callbacks from a loaded object to a live one.
 */
#include "RegistryFixtures.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FreeFunctionInfo.h"
#include "framework/archive/SavedCallback.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <cstring>
#include <sstream>

namespace
{
using namespace RegistryTest;
using namespace nsFunctionInfo;
using Bytes = std::vector<unsigned char>;
using boost::placeholders::_1;
using boost::placeholders::_2;
using boost::placeholders::_3;

// Must equal the number of bytes ReadBody puts in front of a body.
constexpr std::size_t kHeaderSize = 8;

// Each call uses a fresh archive, so object tracking starts anew: a pointer written in one call is
// never a back-reference to another call. The inner block ends the archive before the stream is
// read.
template <class F> Bytes Write(F&& body)
{
    std::stringstream stream;
    {
        Plox::BinaryOArchive ar(stream);
        body(ar);
    }
    const std::string s = stream.str();
    return Bytes(s.begin() + kHeaderSize, s.end());
}

// An archive over our header followed by the given body.
Plox::BinaryIArchive ReadBody(const Bytes& body)
{
    // The seventh byte comes from the Boost library in use, so the header agrees with the archive
    // version of whichever Boost the tests are built with.
    Bytes all = {
        'P', 'L', 'X', 'A', 1, 0, static_cast<unsigned char>(boost::archive::BOOST_ARCHIVE_VERSION()), 0};
    all.insert(all.end(), body.begin(), body.end());
    return Plox::BinaryIArchive(std::move(all));
}

// A name is stored as a 4-byte little-endian length and its characters, with no terminator. Only
// the lowest length byte is filled in, so the helper works for names of up to 255 characters.
Bytes NameBytes(const std::string& name)
{
    Bytes b = {static_cast<unsigned char>(name.size()), 0, 0, 0};
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// The name in front has any length, so the value may be unaligned; memcpy reads it without an
// alignment fault. The bytes are taken in host order, and the caller makes sure that four of them
// exist at the offset.
std::int32_t I32At(const Bytes& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Form and handle size of a record that starts at the empty flag.
std::pair<std::int32_t, std::int32_t> FormAndSize(const Bytes& record)
{
    // The flag is byte 0, the name length bytes 1 to 4 and the name starts at 5, so a 25-character
    // name puts the form at 30 and the size at 34. A one-byte absent record must not get here.
    const std::size_t nameLength = record[1];
    return {I32At(record, 5 + nameLength), I32At(record, 9 + nameLength)};
}

using SavedCallback = RegistryFixture;

TEST_F(SavedCallback, FullyBoundCallbackIsWrittenByteForByteAndRunsOnTheLiveScreen)
{
    Screen saved;
    Screen* savedPtr = &saved;
    boost::function<void()> callback = boost::bind(&Screen::mD2ReturnRuby, savedPtr, 1, -1);

    const Bytes body = Write(
        [&](Plox::BinaryOArchive& ar)
        {
            ar << savedPtr; // the screen first, as the state record writes it
            SaveFunctionByName(ar, callback);
        });
    // The object in the callback refers back to the screen written before it.
    const Bytes screenAlone = Write([&](Plox::BinaryOArchive& ar) { ar << savedPtr; });
    // Writing the same pointer twice and cutting off the part a single write gives leaves just the
    // bytes of a back-reference, so the test need not know their layout.
    const Bytes screenTwice = Write([&](Plox::BinaryOArchive& ar) { ar << savedPtr << savedPtr; });
    const Bytes reference(screenTwice.begin() + static_cast<long>(screenAlone.size()), screenTwice.end());

    Bytes expected = screenAlone;
    expected.push_back(0x00);
    const Bytes name = NameBytes("TLocationD::mD2ReturnRuby");
    expected.insert(expected.end(), name.begin(), name.end());
    // Form 4 is a raw object with every argument bound. The size 0x0C is 12: 4 for the object
    // pointer and 4 for each of the two ints. A pointer counts as 4 here whatever the pointer
    // width of the build.
    expected.insert(expected.end(), {0x04, 0, 0, 0, 0x0C, 0, 0, 0});
    expected.insert(expected.end(), reference.begin(), reference.end());
    expected.insert(expected.end(), {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(body, expected);
    EXPECT_EQ(name[0], 0x19);

    Screen live;
    boost::function<void()> loaded;
    {
        Plox::BinaryIArchive in = ReadBody(body);
        // The screen has to be read first, as it was written first; the object in the callback is
        // only a reference back to it.
        Screen* loadedScreen = nullptr;
        in >> loadedScreen;
        EXPECT_TRUE(LoadFunctionByName(in, loaded));
        EXPECT_EQ(StoredPointerCount(), 1u);
        // Until this call the callback aims at loadedScreen. Redirecting has to come before the
        // delete, or the callback would keep a dangling pointer. A redirected entry also leaves
        // the list, hence the count of 0.
        RetargetStoredPtrs(loadedScreen, &live);
        EXPECT_EQ(StoredPointerCount(), 0u);
        delete loadedScreen;
    }
    loaded();
    ASSERT_EQ(live.mPairs.size(), 1u);
    EXPECT_EQ(live.mPairs[0], std::make_pair(1, -1));
}

// One callback keeps its float argument open and the other has none, yet both hold the screen as a
// shared pointer, so a single shared pass redirects the two of them.
TEST_F(SavedCallback, SharedFormsRedirectToTheLiveSharedScreen)
{
    auto saved = boost::make_shared<Screen>();
    boost::function<void(float)> tick = boost::bind(&Screen::mTick, saved, _1);
    boost::function<void()> birds = boost::bind(&Screen::mMakeBirds, saved);
    const Bytes body = Write(
        [&](Plox::BinaryOArchive& ar)
        {
            ar << saved;
            SaveFunctionByName(ar, tick);
            SaveFunctionByName(ar, birds);
        });

    auto live = boost::make_shared<Screen>();
    boost::function<void(float)> tickLoaded;
    boost::function<void()> birdsLoaded;
    {
        Plox::BinaryIArchive in = ReadBody(body);
        boost::shared_ptr<Screen> loadedScreen;
        in >> loadedScreen;
        LoadFunctionByName(in, tickLoaded);
        LoadFunctionByName(in, birdsLoaded);
        EXPECT_EQ(StoredPointerCount(), 2u);
        RetargetStoredSharedPtrs(loadedScreen, live);
        EXPECT_EQ(StoredPointerCount(), 0u);
    }
    tickLoaded(0.5f);
    birdsLoaded();
    EXPECT_EQ(live->mTicks, std::vector<float>{0.5f});
    EXPECT_EQ(live->mBirds, 1);
    // The three owners are live itself and the two loaded callbacks, which shows that the
    // callbacks hold real shares and not just addresses.
    EXPECT_EQ(live.use_count(), 3);
}

TEST_F(SavedCallback, FormsAndHandleSizesFollowTheBindingShape)
{
    Screen screen;
    Screen* raw = &screen;
    auto shared = boost::make_shared<Screen>();
    Scene* noScene = nullptr;
    // In the cases below, forms 2 and 3 leave the arguments open, on a raw or a shared object;
    // forms 4 and 5 leave nothing open, again raw or shared. A member without parameters therefore
    // counts as fully bound. The size is the sum of the bound parts: 4 for a raw pointer, 8 for a
    // shared or weak one, 28 for a string, 4 for a float, 1 for a bool.
    struct Case
    {
        const char* what;
        std::function<bool(Plox::BinaryOArchive&)> save;
        std::int32_t form;
        std::int32_t size;
    };
    const Case cases[] = {
        {"parameterless raw",
         [&](auto& ar)
         { return SaveFunctionByName(ar, boost::function<void()>(boost::bind(&Screen::mMakeBirds, raw))); },
         4, 4},
        {"parameterless shared",
         [&](auto& ar) {
             return SaveFunctionByName(ar, boost::function<void()>(boost::bind(&Screen::mMakeBirds, shared)));
         },
         5, 8},
        {"float keeping raw",
         [&](auto& ar) {
             return SaveFunctionByName(ar,
                                       boost::function<void(float)>(boost::bind(&Screen::mTick, raw, _1)));
         },
         2, 4},
        {"float keeping shared",
         [&](auto& ar) {
             return SaveFunctionByName(ar,
                                       boost::function<void(float)>(boost::bind(&Screen::mTick, shared, _1)));
         },
         3, 8},
        {"float bound shared",
         [&](auto& ar) {
             return SaveFunctionByName(ar,
                                       boost::function<void()>(boost::bind(&Screen::mTick, shared, 2.0f)));
         },
         5, 12},
        {"bool bound raw",
         [&](auto& ar) {
             return SaveFunctionByName(ar,
                                       boost::function<void()>(boost::bind(&Screen::mSetFlag, raw, true)));
         },
         4, 5},
        {"bool bound shared",
         [&](auto& ar) {
             return SaveFunctionByName(ar,
                                       boost::function<void()>(boost::bind(&Screen::mSetFlag, shared, true)));
         },
         5, 9},
        {"string, bool, scene",
         [&](auto& ar)
         {
             // Raw object 4, string 28, bool 1 and scene pointer 4 make 37. The null scene counts
             // like any other pointer.
             return SaveFunctionByName(ar, boost::function<void()>(boost::bind(
                                               &Screen::mEnableArrow, raw, std::string("x"), true, noScene)));
         },
         4, 37},
        {"weak, shared, shared",
         [&](auto& ar)
         {
             // The shared object and the three pointer arguments take 8 each, which makes 32,
             // although all three arguments are empty.
             return SaveFunctionByName(ar, boost::function<void()>(boost::bind(
                                               &Screen::mTouch, shared, boost::weak_ptr<Thing>(),
                                               boost::shared_ptr<Thing>(), boost::shared_ptr<Thing>())));
         },
         5, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool result = false;
        const Bytes record = Write([&](Plox::BinaryOArchive& ar) { result = c.save(ar); });
        EXPECT_TRUE(result);
        // Flag, name length, form and size alone take 13 bytes, so a longer record has a name. The
        // assertion also stops FormAndSize from indexing past the single byte of an absent record.
        ASSERT_GT(record.size(), 13u);
        EXPECT_EQ(record[0], 0);
        EXPECT_EQ(FormAndSize(record), std::make_pair(c.form, c.size));
    }
    EXPECT_TRUE(mLogLines.empty());
}

TEST_F(SavedCallback, InheritedMemberBindsAsMemberOfTheRegisteredClass)
{
    auto screen = boost::make_shared<Screen>();
    // The cast turns a Helper member pointer into a Screen one. Without it boost::bind would build
    // a type around Helper, while the registration names Screen.
    const auto member = static_cast<bool (Screen::*)(std::string, bool)>(&Screen::mEnableImage);
    boost::function<bool(std::string, bool)> callback = boost::bind(member, screen, _1, _2);
    const Bytes record = Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, callback); });
    EXPECT_EQ(FormAndSize(record), std::make_pair(3, 8));

    // The fully bound string value: length, characters, then the bool.
    boost::function<bool()> bound = boost::bind(member, screen, std::string("abc"), true);
    const Bytes full = Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, bound); });
    // Shared object 8, string 28 and bool 1 make 37. The size does not depend on the text: only 3
    // characters are written, as the tail below shows.
    EXPECT_EQ(FormAndSize(full), std::make_pair(5, 37));
    const Bytes tail(full.end() - 8, full.end());
    EXPECT_EQ(tail, (Bytes{0x03, 0, 0, 0, 'a', 'b', 'c', 0x01}));
}

TEST_F(SavedCallback, UnrecognisedCallbacksAreWrittenAsAbsent)
{
    Screen screen;
    auto shared = boost::make_shared<OtherScreen>();
    const std::vector<std::function<bool(Plox::BinaryOArchive&)>> saves = {
        [&](auto& ar) {
            return SaveFunctionByName(ar,
                                      boost::function<void()>(boost::bind(&Screen::mNotRegistered, &screen)));
        },
        [&](auto& ar) { return SaveFunctionByName(ar, boost::function<void()>([] {})); },
        [&](auto& ar)
        {
            // A plain function pointer is stored without boost::bind. MacheteAnim is registered,
            // but the entry recognises the bound shape with _1 and _2, not this one.
            boost::function<void(boost::shared_ptr<Thing>, int&)> bare = &RegistryTest::MacheteAnim;
            return SaveFunctionByName(ar, bare);
        },
        // A reference-parameter member with every argument bound has no fully bound form.
        [&](auto& ar)
        {
            Thing thing;
            return SaveFunctionByName(
                ar, boost::function<void()>(boost::bind(&Screen::mClick, &screen, boost::ref(thing))));
        },
        // Bound to a derived class pointer: another shape than the registered one.
        [&](auto& ar)
        { return SaveFunctionByName(ar, boost::function<void()>(boost::bind(&Screen::mMakeBirds, shared))); },
    };
    // Each one dropped is counted for the whole run; an empty callback drops nothing.
    const std::size_t droppedBefore = nsFunctionInfo::DroppedCallbackCount();
    for (std::size_t i = 0; i < saves.size(); ++i)
    {
        SCOPED_TRACE(i);
        mLogLines.clear();
        bool result = false;
        const Bytes record = Write([&](Plox::BinaryOArchive& ar) { result = saves[i](ar); });
        // Dropping a callback is not reported as a failure: the save returns true, writes the one
        // flag byte 0x01 and leaves a log line and the counter as the only signs.
        EXPECT_TRUE(result);
        EXPECT_EQ(record, Bytes{0x01});
        ASSERT_EQ(mLogLines.size(), 1u);
        EXPECT_EQ(mLogLines[0], "Saving boost::function failed - There is no function info\n");
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), droppedBefore + i + 1);
    }
    mLogLines.clear();
    // An empty callback gives the same byte as a dropped one, so the two cannot be told apart in
    // the file, only by the log and the counter.
    const Bytes empty =
        Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, boost::function<void()>()); });
    EXPECT_EQ(empty, Bytes{0x01});
    EXPECT_TRUE(mLogLines.empty());
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), droppedBefore + saves.size());
}

TEST_F(SavedCallback, VirtualMemberRegisteredForTwoClassesMatchesTheBoundClass)
{
    auto other = boost::make_shared<OtherScreen>();
    // mReset is registered for Screen and for OtherScreen under different names. The class in the
    // member pointer's type and the bound shared pointer decide which name is written.
    const auto member = static_cast<void (OtherScreen::*)()>(&OtherScreen::mReset);
    boost::function<void()> callback = boost::bind(member, other);
    const Bytes record = Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, callback); });
    const Bytes name = NameBytes("TLocationG::mMakeAnimBat");
    // The offset of 1 skips the flag byte; form and size after the name are not compared here.
    EXPECT_TRUE(std::equal(name.begin(), name.end(), record.begin() + 1));
}

TEST_F(SavedCallback, FlagsAndRefusedRecordsOnLoading)
{
    Screen screen;
    boost::function<void()> callback = boost::bind(&Screen::mMakeBirds, &screen);
    {
        // Flag 2 also means absent. The load succeeds and empties a callback that was set before.
        Plox::BinaryIArchive in = ReadBody({0x02});
        EXPECT_TRUE(LoadFunctionByName(in, callback));
        EXPECT_TRUE(callback.empty());
    }

    Bytes unknown = {0x00};
    // Differs from the registered name only in the case of one letter, which is enough for the
    // lookup to fail.
    const Bytes name = NameBytes("TLocationA::mmakeBirds");
    unknown.insert(unknown.end(), name.begin(), name.end());
    unknown.insert(unknown.end(), {4, 0, 0, 0, 4, 0, 0, 0});
    callback = boost::bind(&Screen::mMakeBirds, &screen);
    {
        Plox::BinaryIArchive in = ReadBody(unknown);
        EXPECT_THROW(LoadFunctionByName(in, callback), boost::archive::archive_exception);
    }
    // The failed load leaves the earlier callback in place, so a caller that catches the exception
    // still has what it had.
    EXPECT_FALSE(callback.empty());
    ASSERT_EQ(mLogLines.size(), 1u);
    EXPECT_EQ(mLogLines[0],
              "Loading boost::function failed - Can't find function info named 'TLocationA::mmakeBirds'\n");

    // Forms the entry does not accept: the callback stays, the load ends with an archive error.
    const std::pair<std::int32_t, std::int32_t> refused[] = {{2, 4}, {3, 8}, {6, 4}};
    for (const auto& [form, size] : refused)
    {
        SCOPED_TRACE(form);
        Bytes record = {0x00};
        const Bytes birds = NameBytes("TLocationA::mMakeBirds");
        record.insert(record.end(), birds.begin(), birds.end());
        record.insert(record.end(),
                      {static_cast<unsigned char>(form), 0, 0, 0, static_cast<unsigned char>(size), 0, 0, 0});
        Plox::BinaryIArchive in = ReadBody(record);
        EXPECT_THROW(LoadFunctionByName(in, callback), boost::archive::archive_exception);
        EXPECT_FALSE(callback.empty());
        // A refused record must not leave an entry behind, since a later redirect pass would write
        // through it.
        EXPECT_EQ(StoredPointerCount(), 0u);
    }

    // A reference-parameter entry read into a fully bound callback refuses before the form.
    Bytes click = {0x00};
    const Bytes clickName = NameBytes("TLocationA::mChestClick");
    click.insert(click.end(), clickName.begin(), clickName.end());
    click.insert(click.end(), {4, 0, 0, 0, 4, 0, 0, 0});
    Plox::BinaryIArchive in = ReadBody(click);
    // The callback's type cannot hold this entry at all, which is thrown as an int and not as an
    // archive exception. The 8 bytes left are the form and the size, so nothing after the name was
    // read.
    EXPECT_THROW(LoadFunctionByName(in, callback), int);
    EXPECT_EQ(in.BytesLeft(), 8u);
}

TEST_F(SavedCallback, BoundValuesRoundTripAndRegisterTheirPointers)
{
    auto saved = boost::make_shared<Screen>();
    auto thing = boost::make_shared<Thing>();
    thing->mTag = 7;
    auto scene = boost::make_shared<Scene>();
    scene->mTag = 3;
    // Binds the screen by raw pointer, while the two callbacks below hold it as a shared one, so
    // loading needs both redirect passes.
    boost::function<void()> touch = boost::bind(&Screen::mTouch, saved.get(), boost::weak_ptr<Thing>(thing),
                                                thing, boost::shared_ptr<Thing>());
    boost::function<void()> arrow =
        boost::bind(&Screen::mEnableArrow, saved, std::string("door"), false, scene.get());
    boost::function<void()> flagCount = boost::bind(&Screen::mFlagThenCount, saved, true, 42);
    const Bytes body = Write(
        [&](Plox::BinaryOArchive& ar)
        {
            // The objects go first, so that the pointers inside the callbacks become references to
            // them and load as the same objects.
            ar << saved << thing << scene;
            SaveFunctionByName(ar, touch);
            SaveFunctionByName(ar, arrow);
            SaveFunctionByName(ar, flagCount);
        });

    auto live = boost::make_shared<Screen>();
    boost::function<void()> touchLoaded, arrowLoaded, flagCountLoaded;
    // These stay outside the block because the arrow callback holds the scene by raw address: the
    // loaded scene has to be alive when the callback runs.
    boost::shared_ptr<Thing> loadedThing;
    boost::shared_ptr<Scene> loadedScene;
    {
        Plox::BinaryIArchive in = ReadBody(body);
        boost::shared_ptr<Screen> loadedScreen;
        in >> loadedScreen >> loadedThing >> loadedScene;
        LoadFunctionByName(in, touchLoaded);
        // The empty shared pointer is registered too, so the count follows the bound parameters
        // and not the objects that exist.
        EXPECT_EQ(StoredPointerCount(), 4u); // the object, the weak pointer, two shared pointers
        LoadFunctionByName(in, arrowLoaded);
        EXPECT_EQ(StoredPointerCount(), 6u); // the screen and the scene
        LoadFunctionByName(in, flagCountLoaded);
        EXPECT_EQ(StoredPointerCount(), 7u);
        // The shared pass redirects the arrow and flag callbacks, the raw pass the touch callback.
        // The four entries left, for things and scene, are meant to keep their loaded objects, so
        // the list is simply cleared.
        RetargetStoredSharedPtrs(loadedScreen, live);
        RetargetStoredPtrs(loadedScreen.get(), live.get());
        ClearStoredPointers();
    }
    touchLoaded();
    arrowLoaded();
    flagCountLoaded();
    // In "7,7,-1" the weak and the first shared pointer reach the thing tagged 7 and the empty one
    // gives -1. The dash in "door-3" is the false flag, not a minus sign.
    EXPECT_EQ(live->mLog, (std::vector<std::string>{"7,7,-1", "door-3", "on42"}));
}

TEST_F(SavedCallback, FreeFunctionEntries)
{
    boost::function<void(boost::shared_ptr<Thing>, int&)> machete =
        boost::bind(&RegistryTest::MacheteAnim, _1, _2);
    const Bytes record = Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, machete); });
    Bytes expected = {0x00};
    const Bytes name = NameBytes("ItemsUseAnimations::mMacheteAnim");
    expected.insert(expected.end(), name.begin(), name.end());
    // A free function has no object and no bound values, so form and size are both 0 and the
    // record ends there.
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(record, expected);
    EXPECT_EQ(name[0], 32);

    boost::function<void(boost::shared_ptr<Thing>, int&)> loaded;
    Plox::BinaryIArchive in = ReadBody(record);
    LoadFunctionByName(in, loaded);
    int commands = 0;
    loaded(boost::shared_ptr<Thing>(), commands);
    EXPECT_EQ(commands, 1);
    // Saving the loaded callback gives the same bytes, so loading rebuilds a shape the registry
    // recognises again.
    EXPECT_EQ(Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, loaded); }), expected);

    // Pairs other than (0, 0) are refused; a void() callback under this name refuses at once.
    Bytes wrongPair = expected;
    // The last four bytes are the size, so this turns the pair (0, 0) into (0, 4).
    wrongPair[wrongPair.size() - 4] = 4;
    boost::function<void(boost::shared_ptr<Thing>, int&)> kept =
        boost::bind(&RegistryTest::HammerAnim, _1, _2);
    Plox::BinaryIArchive refused = ReadBody(wrongPair);
    EXPECT_THROW(LoadFunctionByName(refused, kept), boost::archive::archive_exception);
    kept(boost::shared_ptr<Thing>(), commands);
    // The counter stood at 1 and HammerAnim adds 100, which proves that the refused load did not
    // replace the callback.
    EXPECT_EQ(commands, 101);

    boost::function<void()> wrongType;
    Plox::BinaryIArchive asVoid = ReadBody(record);
    EXPECT_THROW(LoadFunctionByName(asVoid, wrongType), int);
}

// Both functions give the same bind type, so the type alone cannot identify the entry; the stored
// function address has to be compared as well.
TEST_F(SavedCallback, TwoFreeFunctionsOfOneSignatureKeepTheirOwnNames)
{
    using Anim = boost::function<void(boost::shared_ptr<Thing>, int&)>;
    struct Case
    {
        void (*function)(boost::shared_ptr<Thing>, int&);
        const char* name;
        int commands; // what one call adds
    };
    const Case cases[] = {
        {&RegistryTest::MacheteAnim, "ItemsUseAnimations::mMacheteAnim", 1},
        {&RegistryTest::HammerAnim, "ItemsUseAnimations::mHammerAnim", 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Anim bound = boost::bind(c.function, _1, _2);
        const Bytes record = Write([&](Plox::BinaryOArchive& ar) { SaveFunctionByName(ar, bound); });
        const Bytes name = NameBytes(c.name);
        ASSERT_GE(record.size(), name.size() + 1);
        EXPECT_EQ(Bytes(record.begin() + 1, record.begin() + 1 + static_cast<long>(name.size())), name);

        Anim loaded;
        Plox::BinaryIArchive in = ReadBody(record);
        LoadFunctionByName(in, loaded);
        int commands = 0;
        loaded(boost::shared_ptr<Thing>(), commands);
        EXPECT_EQ(commands, c.commands);
    }
}

TEST_F(SavedCallback, NameLookupIsExactAndEveryRegisteredNameIsFound)
{
    EXPECT_NE(FindFunctionInfoByName("TLocationA::mMakeBirds"), nullptr);
    for (const char* near : {"tlocationa::mmakebirds", "TLocationA::mMakeBirds ", "TLocationA::mMake", ""})
        EXPECT_EQ(FindFunctionInfoByName(near), nullptr) << near;
    ASSERT_GT(FunctionInfoCount(), 0u);
    // Looking up each entry's own name has to return that very entry, so two registrations sharing
    // a name would fail here.
    for (std::size_t i = 0; i < FunctionInfoCount(); ++i)
        EXPECT_EQ(FindFunctionInfoByName(FunctionInfoAt(i)->GetName()), FunctionInfoAt(i));

    const std::size_t before = FunctionInfoCount();
    {
        // An entry joins the registry when it is constructed and leaves it when it is destroyed,
        // so the name can be found only inside this block.
        cFunctionInfo<void (Screen::*)()> local("Local::mEntry", &Screen::mNotRegistered);
        EXPECT_EQ(FunctionInfoCount(), before + 1);
        EXPECT_EQ(FindFunctionInfoByName("Local::mEntry"), &local);
    }
    EXPECT_EQ(FunctionInfoCount(), before);
    EXPECT_EQ(FindFunctionInfoByName("Local::mEntry"), nullptr);
}
} // namespace
