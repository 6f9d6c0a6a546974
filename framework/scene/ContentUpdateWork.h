#pragma once

#include "framework/scene/TClipContent.h"

#include <cstdint>
#include <type_traits>

// Which of a content's Update and HoldStill do anything, as bits: a walk of the scene leaves out
// the clips on which every call would do nothing.
enum ContentUpdateWork : uint8_t
{
    kContentUpdateWorkNone = 0,
    kContentUpdates = 1,    // Update does something
    kContentHoldsStill = 2, // HoldStill does something
    kContentUpdateWorkAll = kContentUpdates | kContentHoldsStill,
};

// The bits that follow from the kind's declarations: an Update or a HoldStill declared by the
// kind, or by a kind between it and TClipContent, counts as doing something.
template <class Kind> constexpr uint8_t UpdateWorkDeclaredBy()
{
    static_assert(std::is_base_of_v<Plox::TClipContent, Kind>);
    const bool updates = !std::is_same_v<decltype(&Kind::Update), void (Plox::TClipContent::*)(float)>;
    const bool holdsStill = !std::is_same_v<decltype(&Kind::HoldStill), void (Plox::TClipContent::*)()>;
    return uint8_t((updates ? kContentUpdates : 0) | (holdsStill ? kContentHoldsStill : 0));
}

// By the content's exact kind, from that kind's declarations: a kind not known here, or one
// derived from a known kind, may do anything and counts as doing both.
uint8_t ClassifyContentUpdateWork(const Plox::TClipContent& content);
