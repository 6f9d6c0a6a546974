/*
 * Tests the list that remembers where loaded pointers are kept, so that they can be redirected
 * from a loaded object to a live one. One pass handles raw pointers and another handles shared and
 * weak ones; an entry leaves the list once it is redirected, and the rest wait until the list is
 * cleared. Further tests cover the loaders that fill the list, the check made before a content
 * pointer is saved, and what saving and loading a whole file leave behind on success and on
 * failure.
 */
#include "RegistryFixtures.h"

#include "framework/archive/ArchiveFile.h"
#include "framework/archive/ContentPtr.h"
#include "framework/archive/SavedCallback.h"
#include "support/TempDir.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <fstream>

namespace
{
using namespace RegistryTest;
using StoredPointers = RegistryFixture;

struct Base1
{
    virtual ~Base1() = default;
    int mPad = 0;
};
struct Base2
{
    virtual ~Base2() = default;
    int mValue = 0;
};
// The Base2 part lies behind Base1, so a Base2 pointer and a Both pointer to one object hold
// different addresses. Comparing or copying plain addresses without converting them would go
// wrong.
struct Both : Base1, Base2
{
};

void Register(boost::shared_ptr<sStoredPtrBase> p)
{
    RegisterStoredPointer(std::move(p));
}

TEST_F(StoredPointers, PassesRedirectOnlyTheirOwnKindAndConvertThroughTheRealType)
{
    auto loaded = boost::make_shared<Both>();
    auto live = boost::make_shared<Both>();
    auto other = boost::make_shared<Both>();

    // Locations typed as the second base, whose part does not start the object.
    Base2* raw = loaded.get();
    boost::shared_ptr<Base2> shared1 = loaded;
    boost::shared_ptr<Base2> shared2 = loaded;
    boost::weak_ptr<Base2> weak = loaded;
    boost::shared_ptr<Base2> unrelated = other;
    Base2* nullRaw = nullptr;
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredPtr<Base2>(&raw)));
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredSPtr<Base2>(&shared1)));
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredSPtr<Base2>(&shared2)));
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredWPtr<Base2>(&weak)));
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredSPtr<Base2>(&unrelated)));
    Register(boost::shared_ptr<sStoredPtrBase>(new sStoredPtr<Base2>(&nullRaw)));

    RetargetStoredSharedPtrs(loaded, live);
    EXPECT_EQ(raw, static_cast<Base2*>(loaded.get())); // the shared pass never touches raw locations
    EXPECT_EQ(shared1.get(), static_cast<Base2*>(live.get()));
    EXPECT_EQ(shared2.get(), static_cast<Base2*>(live.get()));
    EXPECT_EQ(weak.lock().get(), static_cast<Base2*>(live.get()));
    EXPECT_EQ(unrelated, boost::shared_ptr<Base2>(other));
    // Left are the raw location, the unrelated shared one and the null one; the two shared
    // pointers and the weak one were redirected and removed.
    EXPECT_EQ(StoredPointerCount(), 3u);
    EXPECT_EQ(live.use_count(), 3); // live, shared1, shared2

    RetargetStoredPtrs(loaded.get(), live.get());
    EXPECT_EQ(raw, static_cast<Base2*>(live.get()));
    EXPECT_EQ(nullRaw, nullptr);
    EXPECT_EQ(StoredPointerCount(), 2u);

    // An empty old pointer matches nothing.
    RetargetStoredSharedPtrs(boost::shared_ptr<Both>(), live);
    // The null location is still in the list here, so this also shows that a null old pointer does
    // not match a null entry.
    RetargetStoredPtrs(static_cast<Both*>(nullptr), live.get());
    EXPECT_EQ(StoredPointerCount(), 2u);
    {
        // The end of the scope empties the whole list, including the two entries registered before
        // the scope began.
        StoredPointerScope scope;
    }
    EXPECT_EQ(StoredPointerCount(), 0u);
}

TEST_F(StoredPointers, LoadersRegisterNullAndEmptyLocations)
{
    std::stringstream stream;
    {
        Plox::BinaryOArchive ar(stream);
        Thing* none = nullptr;
        boost::shared_ptr<Thing> empty;
        boost::weak_ptr<Thing> expired;
        ar << none << empty << expired;
    }
    Plox::BinaryIArchive in(stream);
    // Starts with a value that is not null and is never dereferenced, so the check below proves
    // that loading really wrote the null.
    Thing* none = reinterpret_cast<Thing*>(&stream);
    boost::shared_ptr<Thing> empty;
    boost::weak_ptr<Thing> expired;
    LoadStoredPtr(in, none);
    LoadStoredSPtr(in, empty);
    LoadStoredWPtr(in, expired);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(StoredPointerCount(), 3u);
}

struct Content
{
    virtual ~Content() = default;
    // Gives the distance in bytes from the start of this object to the address, so 0 means that
    // the pointer holds the start.
    virtual std::ptrdiff_t GetPointerShift(const void* address) const
    {
        return static_cast<const char*>(address) - reinterpret_cast<const char*>(this);
    }
    template <class A> void serialize(A&, unsigned) {}
};

TEST_F(StoredPointers, ContentPointersMustHoldTheStartOfTheirObject)
{
    // Reports a shift of 8 for any address, which forces the refusal without needing a class whose
    // base really lies at an offset.
    struct Shifted : Content
    {
        std::ptrdiff_t GetPointerShift(const void*) const override { return 8; }
    };
    std::stringstream stream;
    Plox::BinaryOArchive ar(stream);
    // An empty pointer has no object to ask for a shift, so it is saved without an exception and
    // adds no log line.
    EXPECT_NO_THROW(SaveContentPtr(ar, boost::shared_ptr<Content>()));
    EXPECT_THROW(SaveContentPtr(ar, boost::shared_ptr<Content>(boost::make_shared<Shifted>())), int);
    ASSERT_EQ(mLogLines.size(), 1u);
    EXPECT_EQ(mLogLines[0], "Error : SaveContentPtr - saving shifted pointer !");
}

TEST_F(StoredPointers, FailedSaveKeepsTheOldFileAndFailedLoadEmptiesTheList)
{
    PloxTest::TempDir dir;
    const auto path = dir.Path() / "state.locsave";
    auto screen = boost::make_shared<Screen>();
    screen->mId = 5;
    boost::function<void()> callback = boost::bind(&Screen::mMakeBirds, screen);
    std::string error;
    ASSERT_TRUE(Plox::SaveArchiveFile(
        path,
        [&](Plox::BinaryOArchive& ar) {
            ar << screen;
            nsFunctionInfo::SaveFunctionByName(ar, callback);
            nsFunctionInfo::SaveFunctionByName(ar, callback);
        },
        &error))
        << error;
    const auto original = PloxTest::ReadFileBytes(path.string());

    // A save that fails half-way leaves the earlier file untouched.
    EXPECT_FALSE(Plox::SaveArchiveFile(
        path,
        [&](Plox::BinaryOArchive& ar) {
            ar << screen;
            // Thrown after the screen is written, so the save fails with output already produced.
            // The old bytes must survive and no ".tmp" file may remain.
            throw 0;
        },
        &error));
    EXPECT_EQ(PloxTest::ReadFileBytes(path.string()), original);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // A truncated file: the archive error is caught and the stored pointers already registered
    // are dropped.
    const auto truncated = dir.Path() / "short.locsave";
    {
        std::ofstream out(truncated, std::ios::binary);
        // Cutting 3 bytes off the end damages only the second callback record, so the screen and
        // the first callback still load.
        out.write(original.data(), static_cast<long>(original.size() - 3));
    }
    boost::function<void()> first, second;
    std::size_t registeredBeforeFailure = 0;
    EXPECT_FALSE(Plox::LoadArchiveFile(
        truncated,
        [&](Plox::BinaryIArchive& in) {
            boost::shared_ptr<Screen> loaded;
            in >> loaded;
            nsFunctionInfo::LoadFunctionByName(in, first);
            registeredBeforeFailure = StoredPointerCount();
            nsFunctionInfo::LoadFunctionByName(in, second);
        },
        &error));
    // Shows that the list was not empty when the load failed; without this the count of 0 below
    // would prove nothing.
    EXPECT_EQ(registeredBeforeFailure, 1u);
    EXPECT_NE(error.find("archive error"), std::string::npos) << error;
    EXPECT_EQ(StoredPointerCount(), 0u);

    EXPECT_TRUE(Plox::LoadArchiveFile(path, [&](Plox::BinaryIArchive& in) {
        boost::shared_ptr<Screen> loaded;
        in >> loaded;
        nsFunctionInfo::LoadFunctionByName(in, first);
        nsFunctionInfo::LoadFunctionByName(in, second);
        EXPECT_EQ(loaded->mId, 5);
    }));
    // No redirect was made in this load, so its entries were still in the list when the lambda
    // ended. A successful load drops them too, which means that redirecting has to happen inside
    // the lambda.
    EXPECT_EQ(StoredPointerCount(), 0u);
}
} // namespace
