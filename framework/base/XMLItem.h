#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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

// The attributes of a start element in a flat list, in the order their names
// were first stored; storing a name again replaces its value. Clearing keeps
// the strings, so an item read again and again allocates nothing once warm.
// A long list (a curve's points) also keeps an index of its names, so finding
// a name costs the same however many there are.
class XMLAttributes
{
public:
    using Entry = std::pair<std::wstring, std::wstring>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.begin() + static_cast<std::ptrdiff_t>(mCount); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.begin() + static_cast<std::ptrdiff_t>(mCount); }
    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear()
    {
        mCount = 0;
        if (!mIndex.empty())
            mIndex.clear();
    }

    iterator find(const std::wstring& name);
    const_iterator find(const std::wstring& name) const;
    std::size_t count(const std::wstring& name) const { return find(name) != end() ? 1 : 0; }
    // The value of a name, stored empty first when the name is missing.
    std::wstring& operator[](const std::wstring& name);
    // Stores a value under a name and returns the name's place in the list.
    std::size_t Set(const std::wstring& name, const std::wstring& value);
    // Set without a copy: the value's characters are taken and value is left
    // holding the ones they replace; so are the name's when the name is new.
    std::size_t SetTaking(std::wstring& name, std::wstring& value);
    // The same attributes as a sorted map.
    std::map<std::wstring, std::wstring> ToMap() const;
    // Takes the names again after they were changed in place through an iterator.
    void RebuildIndex();

private:
    // Lists up to this long are searched name by name.
    static constexpr std::size_t kIndexedFrom = 16;

    std::size_t Add(const std::wstring& name);
    // A new entry at the end of the list, its name and value as they are.
    Entry& NewEntry();
    // Indexes the newest entry; returns its place.
    std::size_t Listed();
    // The place of a name, added empty when it is missing.
    std::size_t PlaceOf(const std::wstring& name);
    std::size_t Find(const std::wstring& name) const;

    std::vector<Entry> mEntries; // the first mCount are in use
    std::size_t mCount = 0;
    // Name to place, kept once the list is longer than kIndexedFrom.
    std::unordered_map<std::wstring, std::size_t> mIndex;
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
    XMLAttributes mAttributes;
    // Places in mAttributes in the order the names were stored (a name stored
    // twice is listed twice).
    std::vector<std::size_t> mAttributeOrder;
};

} // namespace Plox
