#pragma once

#include <string>

namespace Plox
{

// What an edit widget reports to its owner, and the filters it asks about
// each key, character and change of its text.
class EditListener
{
public:
    virtual ~EditListener() = default;

    // The text was confirmed with Enter.
    virtual void OnEditConfirmed(int /*id*/, const std::wstring& /*text*/) {}
    // False drops the key.
    virtual bool OnEditFilterKey(int /*id*/, int /*virtualKey*/) { return true; }
    // False drops the character.
    virtual bool OnEditFilterChar(int /*id*/, wchar_t /*ch*/) { return true; }
    // False makes the edit widget undo the change.
    virtual bool OnEditFilterText(int /*id*/, const std::wstring& /*text*/) { return true; }
};

} // namespace Plox
