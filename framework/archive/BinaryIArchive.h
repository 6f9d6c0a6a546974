#pragma once

#include "framework/archive/ArchiveBuffer.h"

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace boost::archive::detail
{
class basic_iserializer;
}

namespace Plox
{
// The input half of the save archive pair (see BinaryOArchive). It reads from bytes in memory and
// checks every string length and collection count against the bytes that are left, so a damaged
// or hostile file ends in boost::archive::archive_exception, never in a huge allocation or a read
// past the end.
//
// Besides our own format it reads the archives of 32-bit builds of the serialization library at
// library version 5 (particle description files): their header, 32-bit string lengths and counts,
// one-byte class versions, 16-bit class ids and 32-bit longs.
//
// The serialization library trusts the class ids and object ids it reads; a forged id makes it
// index past its own tables or hand out an object of the wrong class. This reader keeps its own
// account of the classes and objects the library has registered so far and refuses an id that
// would do either.
class BinaryIArchive
    : private detail::ArchiveSource,
      public boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>
{
    using Base = boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>;
    friend class boost::archive::load_access;
    friend class boost::archive::detail::interface_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iprimitive<BinaryIArchive, char, std::char_traits<char>>;
    friend class boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>;

public:
    enum class Layout
    {
        Native,   // our own header and layout
        Legacy32, // 32-bit serialization library archive, library version 5
    };

    // Reads from bytes that must outlive the archive.
    BinaryIArchive(const void* data, std::size_t size);
    // Reads from bytes the archive keeps.
    explicit BinaryIArchive(std::vector<unsigned char> bytes);
    // Reads the rest of the stream into memory first.
    explicit BinaryIArchive(std::istream& stream);

    Layout GetLayout() const { return mLayout; }
    std::size_t BytesLeft() const { return mBuffer.Remaining(); }

    // Raw little-endian integers of an exact width.
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();

    ~BinaryIArchive();

    // Called when the library builds an object it reads through a pointer (load_construct_data).
    template <class T> void NoteCreated(T* object)
    {
        mCreated.push_back({static_cast<const void*>(object),
                            [](const void* p) { delete static_cast<T*>(const_cast<void*>(p)); }});
    }

    // Destroys the objects this archive built that no shared pointer took over. Only for callers
    // that no longer use any raw pointer read from the archive (tools, tests); the archive does it
    // by itself when a read failed.
    void DestroyUnownedObjects();
    // Marks the read as failed, for errors raised outside the archive's own reading.
    void MarkFailed() { mFailed = true; }

    // How deep values may nest: every value read through the archive counts one
    // level while its parts are read, so an object reached through a shared
    // pointer takes about five. Deeper archives are refused with an archive
    // error before the reader's own recursion can exhaust the stack (about
    // four kilobytes per linked object in sanitizer builds); some six hundred
    // objects linked one below the other still load.
    static constexpr int kMaxNesting = 3000;

    // Called by interface_iarchive::register_type; keeps the class account in step.
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer);

protected:
    using Base::load;
    void load(bool& value);
    void load(std::string& text);
    void load(std::wstring& text);
    void load(char* text);
    void load(wchar_t* text);
    void load(wchar_t& value);
    void load(long& value);
    void load(unsigned long& value);
    void load(boost::serialization::collection_size_type& count);

    template <class T> void load_override(T& value)
    {
        using Plain = std::remove_const_t<T>;
        if constexpr (LoadsAsObject<Plain>())
        {
            NoteObjectClass(
                &boost::serialization::singleton<
                    boost::archive::detail::iserializer<BinaryIArchive, Plain>>::get_const_instance());
            mPendingSharedPtr = IsSharedPtr<Plain>::value;
        }
        try
        {
            const Nested nested(*this);
            Base::load_override(value);
        }
        catch (...)
        {
            mFailed = true;
            throw;
        }
        if constexpr (IsSharedPtr<Plain>::value)
        {
            if (value)
                NoteAdopted(MostDerived(value.get()));
        }
    }
    template <class T> void load_override(T*& pointer)
    {
        mPointerNamesClass = std::is_polymorphic_v<T> || boost::serialization::is_abstract<T>::value;
        mPendingSharedPtr = false;
        try
        {
            const Nested nested(*this);
            Base::load_override(pointer);
        }
        catch (...)
        {
            mFailed = true;
            throw;
        }
    }
    void load_override(boost::archive::class_id_type& id);
    void load_override(boost::archive::class_id_reference_type& id);
    void load_override(boost::archive::class_name_type& name);
    void load_override(boost::archive::object_id_type& id);
    void load_override(boost::archive::version_type& version);
    void load_override(boost::serialization::collection_size_type& count);

private:
    // Counts one nesting level for its lifetime; refuses one level too many.
    class Nested
    {
    public:
        explicit Nested(BinaryIArchive& archive) : mArchive(archive) { archive.EnterNested(); }
        ~Nested() { --mArchive.mNesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        BinaryIArchive& mArchive;
    };
    void EnterNested();

    void ReadHeader();
    void ReadExact(void* out, std::size_t count);
    void CheckLength(std::uint64_t bytes) const;
    void NoteAdopted(const void* object);
    template <class T> static const void* MostDerived(T* object)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object);
        else
            return object;
    }
    void NoteObjectClass(const boost::archive::detail::basic_iserializer* serializer);
    int RegisterClass(const boost::archive::detail::basic_iserializer* serializer);

    template <class T> struct IsSharedPtr : std::false_type
    {
    };
    template <class T> struct IsSharedPtr<boost::shared_ptr<T>> : std::true_type
    {
    };

    // True when the library reads T through its object loader, which registers T's class (and
    // reads an object id when T is tracked).
    template <class T> static constexpr bool LoadsAsObject()
    {
        if constexpr (std::is_pointer_v<T> || std::is_enum_v<T> || std::is_array_v<T> || !std::is_class_v<T>)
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

    Layout mLayout = Layout::Native;
    // Classes in the order the library numbered them, and their numbers.
    std::vector<const boost::archive::detail::basic_iserializer*> mClasses;
    std::unordered_map<const boost::archive::detail::basic_iserializer*, int> mClassIds;
    // Class number of every object the library has recorded, by object id.
    std::vector<int> mObjectClasses;
    // Class of the object whose object id is read next.
    int mPendingClass = -1;
    bool mPointerNamesClass = false;
    bool mNewClassPending = false;
    bool mPendingSharedPtr = false;

    // Objects built while reading through pointers. When a read fails, those that no shared
    // pointer took over are destroyed with the archive, so a failed load loses no memory.
    struct Created
    {
        const void* address;
        void (*destroy)(const void*);
        bool adopted = false;
    };
    std::vector<Created> mCreated;
    bool mFailed = false;
    int mNesting = 0;
    // Exceptions in flight when the archive was made; more at its end means the read failed.
    int mUncaught = 0;
};

// Builds every object read through a pointer of this archive (the library's default: the default
// constructor) and records it with the archive. A class that needs its own load_construct_data
// for this archive must take this one's place.
template <class T> void load_construct_data(BinaryIArchive& archive, T* object, const unsigned int)
{
    boost::serialization::access::construct(object);
    archive.NoteCreated(object);
}
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::BinaryIArchive)
