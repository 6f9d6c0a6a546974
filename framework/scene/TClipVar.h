#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"

#include <cstdint>
#include <string>

// A value kept in a clip (the `int`, `float`, `bool` and `string` elements of a
// scene file), as text, integer and real number at once.
class TClipVar : public Plox::TClipContent
{
public:
    TClipVar() = default;
    // "%d"; both numbers the value.
    explicit TClipVar(int32_t value);
    // "%f"; the integer is the value truncated toward zero.
    explicit TClipVar(float value);
    // "true"/"false", 1/0.
    explicit TClipVar(bool value);
    // Numbers 0.
    explicit TClipVar(const std::wstring& text);
    TClipVar(const TClipVar&) = default;
    TClipVar& operator=(const TClipVar&) = default;

    TClipVar* Clone() const override { return new TClipVar(*this); }

    const std::wstring& GetText() const { return mText; }
    int32_t GetInt() const { return mIntValue; }
    float GetFloat() const { return mFloatValue; }

private:
    std::wstring mText;
    int32_t mIntValue = 0;
    float mFloatValue = 0.0f;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(TClipVar, "TClipVar")
