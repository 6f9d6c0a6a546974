#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Plox
{

// One open element of the document: its name and the element around it.
// Every item read inside it shares it, so an item learns where it stands at
// no cost, however deep the document nests.
struct XMLOpenElement
{
    XMLOpenElement(std::wstring elementName, std::shared_ptr<const XMLOpenElement> outer);
    // Releases the chain of outer elements one by one, not by recursion.
    ~XMLOpenElement();
    XMLOpenElement(const XMLOpenElement&) = delete;
    XMLOpenElement& operator=(const XMLOpenElement&) = delete;

    std::wstring name;
    mutable std::shared_ptr<const XMLOpenElement> parent;
};

// One item read by the XML reader.
class XMLItem
{
public:
    enum Type
    {
        kNone = 0,
        kStart = 1,
        kEnd = 2,
        kText = 3,
        kInstruction = 4,
        kComment = 5, // only while reading: comments are never returned
    };

    XMLItem();
    ~XMLItem();

    int mType;
    // Names of the elements open when the read began, joined by "/".
    std::wstring GetSection() const;
    // The innermost element open when the read began; null at the top level.
    std::shared_ptr<const XMLOpenElement> mOpenElement;
    // Element name (start, end), the text, or the instruction's target name.
    std::wstring mValue;
    // The text of a processing instruction after its target name.
    std::wstring mInstruction;
    std::map<std::wstring, std::wstring> mAttributes;
    // Attribute names in the order they were stored (a name stored twice is listed twice).
    std::vector<std::wstring> mAttributeOrder;
};

} // namespace Plox
