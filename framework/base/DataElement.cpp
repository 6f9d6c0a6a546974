/*
 * Copies and frees trees of script values. A list owns its elements through raw pointers, and the
 * virtual Duplicate copies nested lists to any depth.
 */
#include "framework/base/DataElement.h"

namespace Plox
{

DataElement* SingleDataElement::Duplicate() const
{
    return new SingleDataElement(mString);
}

ListDataElement::~ListDataElement()
{
    Clear();
}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    mElementVector.reserve(other.mElementVector.size());
    for (const DataElement* element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // On self-assignment, Clear would delete the very elements about to be copied.
    if (this != &other)
    {
        Clear();
        for (const DataElement* element : other.mElementVector)
            mElementVector.push_back(element->Duplicate());
    }
    return *this;
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

void ListDataElement::Clear()
{
    for (DataElement* element : mElementVector)
        delete element;
    // Drops the dangling pointers so that a later Clear or the destructor does not delete them
    // twice.
    mElementVector.clear();
}

} // namespace Plox
