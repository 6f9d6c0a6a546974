#pragma once

#include <optional>
#include <string>

// Where the riddle chest finds its riddles: the application's text table, filled
// from the localized riddle tables. Every text is outside data.
class RiddleTextSource
{
public:
    virtual ~RiddleTextSource() = default;

    // The text of the id; empty when the table lacks it.
    virtual std::optional<std::wstring> LookupText(const std::string& id) const = 0;
};
