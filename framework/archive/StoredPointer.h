#pragma once

// Stored pointers: while a location's state is read, every pointer that may point at the loaded
// copy of the screen or of its HUD is recorded where it lives (its location), so that once the
// whole state is read the state loader can redirect it to the live object:
//
//     StoredPointerScope scope;                    // empties the list on every way out
//     archive >> loadedScreen >> ...;              // loaders register locations
//     RetargetStoredSharedPtrs(loadedHud, liveHud);
//     RetargetStoredSharedPtrs(loadedScreen, liveScreen);
//     RetargetStoredPtrs(loadedScreen.get(), liveScreen.get());
//
// A registered location must not move or die until the list is emptied: callbacks and records
// read into containers must sit in containers whose elements never move (std::deque, std::list,
// or elements held by pointer), never in a std::vector that may grow.
//
// The passes take the old and new objects as their real type S. Each stored pointer converts them
// to its own type T by the language's derived-to-base conversion, so no base-class offset is
// assumed; a stored pointer whose T is not a base of S is left alone.

#include "framework/archive/BinaryIArchive.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstddef>

// The old and new object of one retarget pass, in a form every stored pointer can convert.
class sRetargetTarget
{
public:
    virtual ~sRetargetTarget() = default;
    // Throw the old or the new object as a pointer to its real type.
    virtual void ThrowOld() const = 0;
    virtual void ThrowNew() const = 0;
    // Owner of the new object (empty in the raw pass).
    virtual boost::shared_ptr<const void> NewOwner() const = 0;

    // The old or new object as a T*, or null when T is not a base of the real type.
    template <class T> T* OldAs() const { return As<T>(&sRetargetTarget::ThrowOld); }
    template <class T> T* NewAs() const { return As<T>(&sRetargetTarget::ThrowNew); }

private:
    template <class T> T* As(void (sRetargetTarget::*thrower)() const) const
    {
        try
        {
            (this->*thrower)();
        }
        catch (T* object)
        {
            return object;
        }
        catch (...)
        {
        }
        return nullptr;
    }
};

template <class S> class sRetargetTargetOf final : public sRetargetTarget
{
public:
    sRetargetTargetOf(S* oldObject, S* newObject, boost::shared_ptr<const void> owner)
        : mOld(oldObject), mNew(newObject), mOwner(std::move(owner))
    {
    }
    void ThrowOld() const override { throw mOld; }
    void ThrowNew() const override { throw mNew; }
    boost::shared_ptr<const void> NewOwner() const override { return mOwner; }

private:
    S* mOld;
    S* mNew;
    boost::shared_ptr<const void> mOwner;
};

// A recorded location; answers true when it redirected its pointer.
class sStoredPtrBase
{
public:
    virtual ~sStoredPtrBase() = default;
    virtual bool RetargetSharedPtr(const sRetargetTarget& target) = 0;
    virtual bool RetargetPtr(const sRetargetTarget& target) = 0;
};

template <class T> class sStoredPtr final : public sStoredPtrBase
{
public:
    explicit sStoredPtr(T** location) : mLocation(location) {}
    bool RetargetSharedPtr(const sRetargetTarget&) override { return false; }
    bool RetargetPtr(const sRetargetTarget& target) override
    {
        T* oldObject = target.OldAs<T>();
        if (oldObject == nullptr || *mLocation != oldObject)
            return false;
        *mLocation = target.NewAs<T>();
        return true;
    }

private:
    T** mLocation;
};

template <class T> class sStoredSPtr final : public sStoredPtrBase
{
public:
    explicit sStoredSPtr(boost::shared_ptr<T>* location) : mLocation(location) {}
    bool RetargetSharedPtr(const sRetargetTarget& target) override
    {
        T* oldObject = target.OldAs<T>();
        if (oldObject == nullptr || mLocation->get() != oldObject)
            return false;
        *mLocation = boost::shared_ptr<T>(target.NewOwner(), target.NewAs<T>());
        return true;
    }
    bool RetargetPtr(const sRetargetTarget&) override { return false; }

private:
    boost::shared_ptr<T>* mLocation;
};

template <class T> class sStoredWPtr final : public sStoredPtrBase
{
public:
    explicit sStoredWPtr(boost::weak_ptr<T>* location) : mLocation(location) {}
    bool RetargetSharedPtr(const sRetargetTarget& target) override
    {
        T* oldObject = target.OldAs<T>();
        if (oldObject == nullptr || mLocation->lock().get() != oldObject)
            return false;
        *mLocation = boost::shared_ptr<T>(target.NewOwner(), target.NewAs<T>());
        return true;
    }
    bool RetargetPtr(const sRetargetTarget&) override { return false; }

private:
    boost::weak_ptr<T>* mLocation;
};

// The process-wide list of stored pointers, in registration order.
void RegisterStoredPointer(boost::shared_ptr<sStoredPtrBase> stored);
void ClearStoredPointers();
std::size_t StoredPointerCount();
// Offers the target to every stored pointer in order; removes those that redirected.
void RetargetStoredPointers(const sRetargetTarget& target, bool shared);

template <class S>
void RetargetStoredSharedPtrs(const boost::shared_ptr<S>& oldObject, const boost::shared_ptr<S>& newObject)
{
    if (!oldObject)
        return; // an empty old pointer would match every empty location
    RetargetStoredPointers(sRetargetTargetOf<S>(oldObject.get(), newObject.get(), newObject), true);
}

template <class S> void RetargetStoredPtrs(S* oldObject, S* newObject)
{
    if (oldObject == nullptr)
        return;
    RetargetStoredPointers(sRetargetTargetOf<S>(oldObject, newObject, nullptr), false);
}

// Empties the stored-pointer list when it goes out of scope, also when a load fails.
class StoredPointerScope
{
public:
    StoredPointerScope() = default;
    ~StoredPointerScope() { ClearStoredPointers(); }
    StoredPointerScope(const StoredPointerScope&) = delete;
    StoredPointerScope& operator=(const StoredPointerScope&) = delete;
};

// Loaders: read a pointer into its location, then register the location.
template <class T> void LoadStoredPtr(Plox::BinaryIArchive& archive, T*& location)
{
    archive >> location;
    RegisterStoredPointer(boost::shared_ptr<sStoredPtrBase>(new sStoredPtr<T>(&location)));
}

template <class T> void LoadStoredSPtr(Plox::BinaryIArchive& archive, boost::shared_ptr<T>& location)
{
    archive >> location;
    RegisterStoredPointer(boost::shared_ptr<sStoredPtrBase>(new sStoredSPtr<T>(&location)));
}

template <class T> void LoadStoredWPtr(Plox::BinaryIArchive& archive, boost::weak_ptr<T>& location)
{
    archive >> location;
    RegisterStoredPointer(boost::shared_ptr<sStoredPtrBase>(new sStoredWPtr<T>(&location)));
}
