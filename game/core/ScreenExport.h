#pragma once

// Export of a take-and-use screen class to the location state.
//
// Reading a location state builds a copy of the screen (default constructor, no state of its
// own), and every pointer read that named the saved screen points at that copy until the loader
// redirects it to the live screen. Callbacks bind the screen as its own class (a TLocationA*), so
// the redirect must see both screens as their real class. Export every screen class with
//
//     PLOX_EXPORT_SCREEN(TLocationA, "TLocationA")
//
// in a .cpp file at global namespace scope (instead of PLOX_EXPORT_CLASS). The class needs a
// default constructor that boost::serialization::access can reach and a serialize body that
// passes on to its base:
//
//     template <class Archive> void serialize(Archive& ar, const unsigned int)
//     {
//         ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
//     }

#include "framework/archive/ExportKey.h"
#include "framework/archive/StoredPointer.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/preprocessor/cat.hpp>
#include <boost/shared_ptr.hpp>

#include <typeinfo>

// Redirects every stored pointer from the copy to the live screen (shared pass, then raw pass).
using ScreenRetarget = void (*)(TakeUseGamesBase& copy, const boost::shared_ptr<TakeUseGamesBase>& copyOwner,
                                TakeUseGamesBase& live, const boost::shared_ptr<TakeUseGamesBase>& liveOwner);

bool RegisterScreenRetarget(const std::type_info& type, ScreenRetarget retarget);
// The retarget of the exact class; null when the class was not exported with
// PLOX_EXPORT_SCREEN (its state can then be neither saved nor read: pointers bound to it as its
// own class could not be redirected and would be left naming the released copy).
ScreenRetarget FindScreenRetarget(const std::type_info& type);

template <class S>
void RetargetScreenAs(TakeUseGamesBase& copy, const boost::shared_ptr<TakeUseGamesBase>& copyOwner,
                      TakeUseGamesBase& live, const boost::shared_ptr<TakeUseGamesBase>& liveOwner)
{
    S* oldObject = dynamic_cast<S*>(&copy);
    S* newObject = dynamic_cast<S*>(&live);
    if (oldObject == nullptr || newObject == nullptr)
        return;
    if (copyOwner)
        RetargetStoredSharedPtrs(boost::shared_ptr<S>(copyOwner, oldObject),
                                 boost::shared_ptr<S>(liveOwner, newObject));
    RetargetStoredPtrs(oldObject, newObject);
}

// A screen class whose key its header declares (BOOST_CLASS_EXPORT_KEY2), as a class needs when
// other files derive from it: the export and the retarget, in its .cpp file.
#define PLOX_EXPORT_SCREEN_IMPLEMENT(Class)                                                                  \
    BOOST_CLASS_EXPORT_IMPLEMENT(Class)                                                                      \
    namespace                                                                                                \
    {                                                                                                        \
    const bool BOOST_PP_CAT(kScreenRetargetRegistered, __LINE__) =                                          \
        RegisterScreenRetarget(typeid(Class), &RetargetScreenAs<Class>);                                    \
    }

#define PLOX_EXPORT_SCREEN(Class, Key)                                                                       \
    BOOST_CLASS_EXPORT_KEY2(Class, Key)                                                                      \
    PLOX_EXPORT_SCREEN_IMPLEMENT(Class)
