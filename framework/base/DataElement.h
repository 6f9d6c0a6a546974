#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Plox
{

// A value of a descriptor script: one token or a list of values.
class DataElement
{
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A new copy owned by the caller.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList;
};

class SingleDataElement : public DataElement
{
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::wstring value) : DataElement(false), mString(std::move(value)) {}
    DataElement* Duplicate() const override;

    std::wstring mString;
};

class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ~ListDataElement() override;
    // Deep copies.
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    DataElement* Duplicate() const override;

    void Clear();

    // Owned elements, in order.
    std::vector<DataElement*> mElementVector;
};

} // namespace Plox
