#pragma once

#include <unordered_map>
#include <vector>

namespace boost::archive::detail
{
class basic_iserializer;
class basic_pointer_iserializer;
} // namespace boost::archive::detail

namespace Plox
{
// What a reading archive keeps of the classes and objects the serialization library has
// registered so far. The library trusts the class ids and object ids it reads; a forged id makes
// it index past its own tables or hand out an object of the wrong class. The reading archives
// (CheckedIArchive) report every id to this account before the library uses it, and the account
// throws boost::archive::archive_exception for an id that would do either.
//
// It also keeps the objects the library built while reading through pointers, so that a failed
// read destroys those no shared pointer took over and loses no memory.
class ArchiveAccount
{
public:
    using Serializer = boost::archive::detail::basic_iserializer;

    ArchiveAccount();
    ArchiveAccount(const ArchiveAccount&) = delete;
    ArchiveAccount& operator=(const ArchiveAccount&) = delete;
    ~ArchiveAccount();

    // The library numbers a class the first time it loads an object of it.
    int RegisterClass(const Serializer* serializer);
    // An object of the class is read next (and its object id when the class is tracked).
    void BeginObject(const Serializer* serializer, bool sharedPtr);
    // A pointer is read next; a pointer to a polymorphic or abstract class names a new class.
    void BeginPointer(bool namesClass);
    // The pointer has been read.
    void EndPointer() { mPointerObjectPending = false; }

    void CheckClassId(int id);
    // Whether the class name read next introduces a new class (checked by CheckClassName).
    bool NewClassPending() const { return mNewClassPending; }
    // The class found for a new class name; null when the name is not registered with the archive.
    void CheckClassName(const char* name, const boost::archive::detail::basic_pointer_iserializer* found);
    void CheckObjectId(unsigned id);
    void CheckVersion(unsigned version);

    // How deep values may nest: every value read through the archive counts one
    // level while its parts are read, so an object reached through a shared
    // pointer takes about five. Deeper archives are refused with an archive
    // error before the reader's own recursion can exhaust the stack (about
    // four kilobytes per linked object in sanitizer builds); some six hundred
    // objects linked one below the other still load.
    static constexpr int kMaxNesting = 3000;
    // A value's parts are read next; refuses one level too many.
    void EnterNested();
    void LeaveNested() { --mNesting; }

    // Records an object the library has just built. Only the object a pointer read builds is
    // kept: the library also builds values on the stack (the entries of maps and sets), which are
    // not ours to destroy.
    void NoteCreated(const void* object, void (*destroy)(const void*));
    void NoteAdopted(const void* object);
    void DestroyUnownedObjects();

    void MarkFailed() { mFailed = true; }
    bool Failed() const { return mFailed; }

private:
    // Classes in the order the library numbered them, and their numbers.
    std::vector<const Serializer*> mClasses;
    std::unordered_map<const Serializer*, int> mClassIds;
    // Class number of every object the library has recorded, by object id.
    std::vector<int> mObjectClasses;
    // Class of the object whose object id is read next.
    int mPendingClass = -1;
    bool mPointerNamesClass = false;
    bool mNewClassPending = false;
    bool mPendingSharedPtr = false;
    // A pointer read has begun and has not built its object yet.
    bool mPointerObjectPending = false;

    struct Created
    {
        const void* address;
        void (*destroy)(const void*);
        bool adopted = false;
    };
    std::vector<Created> mCreated;
    bool mFailed = false;
    int mNesting = 0;
};
} // namespace Plox
