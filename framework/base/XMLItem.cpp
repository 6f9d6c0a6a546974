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
    while (next && next.use_count() == 1)
        next = std::move(next->parent);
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
