/*
 * Fills a value's text and both numbers at construction, so the getters never convert; text such
 * as "12" is not parsed and keeps 0.
 */
#include "framework/scene/TClipVar.h"

#include "framework/base/SaturatingCast.h"

#include <cwchar>

TClipVar::TClipVar(int32_t value) : mText(std::to_wstring(value)), mIntValue(value), mFloatValue(float(value))
{
}

TClipVar::TClipVar(float value) : mFloatValue(value)
{
    // 1.5f becomes "1.500000" with integer 1.
    wchar_t buffer[400];
    if (std::swprintf(buffer, 400, L"%f", double(value)) < 0)
        buffer[0] = L'\0';
    mText = buffer;
    mIntValue = Plox::TruncateToInt(double(value));
}

TClipVar::TClipVar(bool value)
    : mText(value ? L"true" : L"false"), mIntValue(value ? 1 : 0), mFloatValue(value ? 1.0f : 0.0f)
{
}

TClipVar::TClipVar(const std::wstring& text) : mText(text) {}
