/*
 * Holds what the reader fills for one item: the chain of open elements and the attribute list.
 * Lookups go through Find, which gives a name's place, or mCount when it is missing. Adding takes
 * a slot from NewEntry, writes the name, then calls Listed, which indexes by that name, so the
 * order matters. Slots past mCount keep old strings for reuse.
 */
#include "framework/base/XMLItem.h"

#include <utility>

namespace Plox
{

XMLOpenElement::XMLOpenElement(std::wstring elementName, std::shared_ptr<const XMLOpenElement> outer)
    : name(std::move(elementName)), parent(std::move(outer))
{
}

XMLOpenElement::~XMLOpenElement()
{
    // Outer elements held by nothing else are taken apart here, each after its
    // own parent was moved out, so a long chain never recurses.
    std::shared_ptr<const XMLOpenElement> next = std::move(parent);
    // A count above one means another owner still holds the element, so the walk stops and leaves
    // it the rest of the chain.
    while (next && next.use_count() == 1)
        next = std::move(next->parent);
}

std::size_t XMLAttributes::Find(const std::wstring& name) const
{
    if (mCount > kIndexedFrom)
    {
        const auto found = mIndex.find(name);
        return found != mIndex.end() ? found->second : mCount;
    }
    std::size_t i = 0;
    while (i < mCount && mEntries[i].first != name)
        ++i;
    return i;
}

XMLAttributes::iterator XMLAttributes::find(const std::wstring& name)
{
    return begin() + static_cast<std::ptrdiff_t>(Find(name));
}

XMLAttributes::const_iterator XMLAttributes::find(const std::wstring& name) const
{
    return begin() + static_cast<std::ptrdiff_t>(Find(name));
}

XMLAttributes::Entry& XMLAttributes::NewEntry()
{
    // Growing the vector may move the entries, which makes earlier references and iterators
    // invalid.
    if (mCount == mEntries.size())
        mEntries.emplace_back();
    return mEntries[mCount++];
}

std::size_t XMLAttributes::Listed()
{
    // Entry 17 puts all 17 names in the index at once; entry 18 adds just its own, with place 17.
    if (mCount == kIndexedFrom + 1)
        RebuildIndex();
    else if (mCount > kIndexedFrom)
        mIndex.emplace(mEntries[mCount - 1].first, mCount - 1);
    return mCount - 1;
}

std::size_t XMLAttributes::Add(const std::wstring& name)
{
    Entry& entry = NewEntry();
    entry.first.assign(name);
    entry.second.clear();
    return Listed();
}

void XMLAttributes::RebuildIndex()
{
    mIndex.clear();
    if (mCount <= kIndexedFrom)
        return;
    // The first place of a name wins, as the search in order finds it.
    for (std::size_t i = 0; i < mCount; ++i)
        mIndex.emplace(mEntries[i].first, i);
}

std::wstring& XMLAttributes::operator[](const std::wstring& name)
{
    const auto found = find(name);
    if (found != end())
        return found->second;
    return mEntries[Add(name)].second;
}

std::size_t XMLAttributes::PlaceOf(const std::wstring& name)
{
    const std::size_t index = Find(name);
    return index != mCount ? index : Add(name);
}

std::size_t XMLAttributes::Set(const std::wstring& name, const std::wstring& value)
{
    const std::size_t index = PlaceOf(name);
    mEntries[index].second.assign(value);
    return index;
}

std::size_t XMLAttributes::SetTaking(std::wstring& name, std::wstring& value)
{
    const std::size_t found = Find(name);
    if (found != mCount)
    {
        mEntries[found].second.swap(value);
        return found;
    }
    // The slot may hold strings from a cleared list; the swaps hand them to the caller, who must
    // clear them before appending.
    Entry& entry = NewEntry();
    entry.first.swap(name);
    entry.second.swap(value);
    return Listed();
}

std::map<std::wstring, std::wstring> XMLAttributes::ToMap() const
{
    return std::map<std::wstring, std::wstring>(begin(), end());
}

XMLItem::XMLItem() : mType(kNone) {}

XMLItem::~XMLItem() = default;

std::wstring XMLItem::GetSection() const
{
    std::size_t length = 0;
    std::size_t count = 0;
    for (const XMLOpenElement* e = mOpenElement.get(); e != nullptr; e = e->parent.get())
    {
        length += e->name.size();
        ++count;
    }
    // Prefilled with slashes, so names are written from the right and stepping over one character
    // leaves a separator. For b inside a the size is 3: b goes to 2, end drops to 1, a goes to 0.
    std::wstring section(length + (count > 0 ? count - 1 : 0), L'/');
    std::size_t end = section.size();
    for (const XMLOpenElement* e = mOpenElement.get(); e != nullptr; e = e->parent.get())
    {
        end -= e->name.size();
        section.replace(end, e->name.size(), e->name);
        if (end > 0)
            --end;
    }
    return section;
}

} // namespace Plox
