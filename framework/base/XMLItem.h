#pragma once

#include <map>
#include <string>
#include <vector>

namespace Plox
{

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
    std::wstring mSection;
    // Element name (start, end), the text, or the instruction's target name.
    std::wstring mValue;
    // The text of a processing instruction after its target name.
    std::wstring mInstruction;
    std::map<std::wstring, std::wstring> mAttributes;
    // Attribute names in the order they were stored (a name stored twice is listed twice).
    std::vector<std::wstring> mAttributeOrder;
};

} // namespace Plox
