#pragma once

#include "framework/archive/ArchiveAccount.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_iarchive.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include <exception>
#include <type_traits>
#include <utility>

namespace Plox
{
// The checks every reading archive of this program adds to the serialization library's reader
// Impl (a CRTP base over Derived): each class id, class name, object id and class version the
// library reads is reported to an ArchiveAccount before the library uses it, and objects built
// while reading through pointers are destroyed when the read fails, unless a shared pointer took
// them over. Values may nest kMaxNesting levels deep (see ArchiveAccount); a deeper archive is
// refused before the library's recursion exhausts the stack.
//
// Derived must give the objects it builds to NoteCreated: declare beside it
//     template <class T> void load_construct_data(Derived& ar, T* object, const unsigned int)
//     { boost::serialization::access::construct(object); ar.NoteCreated(object); }
template <class Derived, class Impl> class CheckedIArchive : public Impl
{
public:
    template <class... Args> explicit CheckedIArchive(Args&&... args) : Impl(std::forward<Args>(args)...)
    {
        mUncaught = std::uncaught_exceptions();
    }

    ~CheckedIArchive()
    {
        if (mAccount.Failed() || std::uncaught_exceptions() > mUncaught)
            mAccount.DestroyUnownedObjects();
    }

    // Called when the library builds an object (load_construct_data); kept when a pointer read
    // built it.
    template <class T> void NoteCreated(T* object)
    {
        mAccount.NoteCreated(static_cast<const void*>(object),
                             [](const void* p) { delete static_cast<T*>(const_cast<void*>(p)); });
    }

    // Destroys the objects this archive built that no shared pointer took over. Only for callers
    // that no longer use any raw pointer read from the archive (tools, tests); the archive does it
    // by itself when a read failed.
    void DestroyUnownedObjects() { mAccount.DestroyUnownedObjects(); }
    // Marks the read as failed, for errors raised outside the archive's own reading.
    void MarkFailed() { mAccount.MarkFailed(); }

    static constexpr int kMaxNesting = ArchiveAccount::kMaxNesting;

    // Called by interface_iarchive::register_type; keeps the class account in step.
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer)
    {
        mAccount.RegisterClass(&serializer);
        boost::archive::detail::basic_iarchive::register_basic_serializer(serializer);
    }

    template <class T> void load_override(T& value)
    {
        BeforeLoad<T>();
        GuardedLoad(value, [&] { Impl::load_override(value); });
    }
    void load_override(boost::archive::class_id_type& id)
    {
        Impl::load_override(id);
        mAccount.CheckClassId(id);
    }
    void load_override(boost::archive::class_id_reference_type& id)
    {
        load_override(static_cast<boost::archive::class_id_type&>(id));
    }
    void load_override(boost::archive::class_name_type& name)
    {
        Impl::load_override(name);
        if (!mAccount.NewClassPending())
            return;
        const boost::serialization::extended_type_info* type =
            name.t[0] != '\0' ? boost::serialization::extended_type_info::find(name.t) : nullptr;
        const boost::archive::detail::basic_pointer_iserializer* found = nullptr;
        if (type != nullptr)
            found = static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
                boost::archive::detail::archive_serializer_map<Derived>::find(*type));
        mAccount.CheckClassName(name.t, found);
    }
    void load_override(boost::archive::object_id_type& id)
    {
        Impl::load_override(id);
        mAccount.CheckObjectId(id);
    }
    void load_override(boost::archive::version_type& version)
    {
        Impl::load_override(version);
        mAccount.CheckVersion(version);
    }

protected:
    // Reports what the library reads next for a value of type T.
    template <class T> void BeforeLoad()
    {
        using Plain = std::remove_const_t<T>;
        if constexpr (std::is_pointer_v<Plain>)
        {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
            mAccount.BeginPointer(std::is_polymorphic_v<Pointee> ||
                                  boost::serialization::is_abstract<Pointee>::value);
        }
        else if constexpr (LoadsAsObject<Plain>())
        {
            mAccount.BeginObject(
                &boost::serialization::singleton<
                    boost::archive::detail::iserializer<Derived, Plain>>::get_const_instance(),
                IsSharedPtr<Plain>::value);
        }
    }

    // Runs the library's read of one value, one nesting level deeper. A shared pointer that holds its object
    // is noted as its owner even when the read fails after the pointer took the object (at the item's end
    // tag, say): the pointer will delete it, so the archive must not.
    template <class T, class F> void GuardedLoad(T& value, F&& read)
    {
        try
        {
            const Nested nested(mAccount);
            read();
        }
        catch (...)
        {
            NoteOwner(value);
            mAccount.EndPointer();
            mAccount.MarkFailed();
            throw;
        }
        if constexpr (std::is_pointer_v<std::remove_const_t<T>>)
            mAccount.EndPointer();
        NoteOwner(value);
    }

    template <class T> void NoteOwner(T& value)
    {
        if constexpr (IsSharedPtr<std::remove_const_t<T>>::value)
        {
            if (value)
                mAccount.NoteAdopted(MostDerived(value.get()));
        }
    }

    // Runs one read of the library; a failure marks the archive so it cleans up after itself.
    template <class F> void Guarded(F&& read)
    {
        try
        {
            read();
        }
        catch (...)
        {
            mAccount.EndPointer();
            mAccount.MarkFailed();
            throw;
        }
    }

    ArchiveAccount mAccount;

private:
    // Counts one nesting level for its lifetime; refuses one level too many.
    class Nested
    {
    public:
        explicit Nested(ArchiveAccount& account) : mLevels(account) { account.EnterNested(); }
        ~Nested() { mLevels.LeaveNested(); }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        ArchiveAccount& mLevels;
    };

    template <class T> struct IsSharedPtr : std::false_type
    {
    };
    template <class T> struct IsSharedPtr<boost::shared_ptr<T>> : std::true_type
    {
    };

    template <class T> static const void* MostDerived(T* object)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object);
        else
            return object;
    }

    // True when the library reads T through its object loader, which registers T's class (and
    // reads an object id when T is tracked).
    template <class T> static constexpr bool LoadsAsObject()
    {
        if constexpr (std::is_enum_v<T> || std::is_array_v<T> || !std::is_class_v<T>)
            return false;
        else
        {
            constexpr int level = boost::serialization::implementation_level<T>::value;
            constexpr int tracking = boost::serialization::tracking_level<T>::value;
            return level >= boost::serialization::object_class_info ||
                   (level == boost::serialization::object_serializable &&
                    tracking != boost::serialization::track_never);
        }
    }

    // Exceptions in flight when the archive was made; more at its end means the read failed.
    int mUncaught = 0;
};
} // namespace Plox
