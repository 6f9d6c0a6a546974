#include "framework/archive/ArchiveAccount.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>

namespace Plox
{
namespace
{
using boost::archive::archive_exception;

[[noreturn]] void Fail(archive_exception::exception_code code, const char* what = nullptr)
{
    throw archive_exception(code, what);
}
} // namespace

ArchiveAccount::ArchiveAccount() = default;
ArchiveAccount::~ArchiveAccount() = default;

int ArchiveAccount::RegisterClass(const Serializer* serializer)
{
    const auto found = mClassIds.find(serializer);
    if (found != mClassIds.end())
        return found->second;
    const int id = static_cast<int>(mClasses.size());
    mClasses.push_back(serializer);
    mClassIds.emplace(serializer, id);
    return id;
}

void ArchiveAccount::BeginObject(const Serializer* serializer, bool sharedPtr)
{
    mPendingClass = RegisterClass(serializer);
    mPendingSharedPtr = sharedPtr;
}

void ArchiveAccount::BeginPointer(bool namesClass)
{
    mPointerNamesClass = namesClass;
    mPendingSharedPtr = false;
    mPointerObjectPending = true;
}

void ArchiveAccount::CheckClassId(int id)
{
    mPendingSharedPtr = false;
    const int known = static_cast<int>(mClasses.size());
    if (id == -1) // the null pointer
        return;
    if (id >= 0 && id < known)
    {
        mPendingClass = id;
        return;
    }
    // A new class is numbered next and must be named, so that the name can be checked.
    if (id == known && mPointerNamesClass)
    {
        mNewClassPending = true;
        return;
    }
    Fail(archive_exception::unregistered_class, "class id out of sequence");
}

void ArchiveAccount::CheckClassName(const char* name,
                                    const boost::archive::detail::basic_pointer_iserializer* found)
{
    if (!mNewClassPending)
        return;
    mNewClassPending = false;
    // An abstract class has no pointer loader; the library would use a null one.
    if (found == nullptr)
        Fail(archive_exception::unregistered_class, name);
    const Serializer* serializer = &found->get_basic_serializer();
    // A class the archive has numbered already cannot be introduced again under a new number.
    if (mClassIds.count(serializer) != 0)
        Fail(archive_exception::unregistered_class, "class introduced twice");
    mPendingClass = RegisterClass(serializer);
}

void ArchiveAccount::CheckObjectId(unsigned id)
{
    if (id < mObjectClasses.size())
    {
        // A reference to an object read before must name that object's class.
        if (mObjectClasses[id] != mPendingClass)
            Fail(archive_exception::unregistered_cast, "object reference of another class");
        return;
    }
    mObjectClasses.push_back(mPendingClass);
}

void ArchiveAccount::CheckVersion(unsigned version)
{
    // Shared pointers of class version 0 come from a layout this program never wrote.
    if (mPendingSharedPtr && version < 1)
        Fail(archive_exception::unsupported_class_version, "shared pointer");
    mPendingSharedPtr = false;
    // A class version newer than this program knows has a record layout it cannot read.
    if (mPendingClass >= 0 && static_cast<std::size_t>(mPendingClass) < mClasses.size() &&
        version > mClasses[static_cast<std::size_t>(mPendingClass)]->version())
        Fail(archive_exception::unsupported_class_version);
}

void ArchiveAccount::EnterNested()
{
    if (mNesting >= kMaxNesting)
        Fail(archive_exception::input_stream_error, "values nested too deeply");
    ++mNesting;
}

void ArchiveAccount::NoteCreated(const void* object, void (*destroy)(const void*))
{
    if (!mPointerObjectPending)
        return;
    mPointerObjectPending = false;
    mCreated.push_back({object, destroy});
}

void ArchiveAccount::NoteAdopted(const void* object)
{
    for (Created& created : mCreated)
        if (created.address == object)
            created.adopted = true;
}

void ArchiveAccount::DestroyUnownedObjects()
{
    std::vector<Created> created;
    created.swap(mCreated);
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (!it->adopted)
            it->destroy(it->address);
}
} // namespace Plox
