#pragma once

#include "framework/archive/BinaryOArchive.h"
#include "framework/base/Log.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

// Writes a shared pointer to a clip content. The pointer must hold the start of its object (the
// content's GetPointerShift of its own address is 0), otherwise reading it back would produce a
// pointer into the wrong place: then the save is refused with a log line and an exception of type
// int (value 0) that ends it. An empty pointer is written as the null pointer.
template <class T> void SaveContentPtr(Plox::BinaryOArchive& ar, boost::shared_ptr<T> content)
{
    if (content && content->GetPointerShift(content.get()) != 0)
    {
        WriteLog("Error : SaveContentPtr - saving shifted pointer !");
        throw 0;
    }
    ar << content;
}
