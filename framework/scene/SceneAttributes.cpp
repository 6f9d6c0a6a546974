/*
 * Copies the attributes of a scene XML element into description records. Small typed readers look
 * up one attribute by name and leave the output alone when it is absent, empty or not accepted, so
 * the values already in a record act as defaults. The record readers build on them: each first
 * calls the reader of the record it extends, then adds its own attributes. Where several spellings
 * of a name are known, they are read in turn and the last accepted one wins, so the order of those
 * calls matters.
 */
#include "framework/scene/SceneAttributes.h"

#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"

#include <map>

namespace SceneAttributes
{
namespace
{
// The attribute's value when it is present and not empty.
const std::wstring* Find(const Plox::XMLItem& item, const wchar_t* name)
{
    // The result points into the item's own attribute, so it is good only while the item lives and
    // that attribute is not changed.
    auto it = item.mAttributes.find(name);
    if (it == item.mAttributes.end() || it->second.empty())
        return nullptr;
    return &it->second;
}

// Screen alignment: the first text gives 0, the second 2, any other value 1.
void ReadScreenCode(const Plox::XMLItem& item, const wchar_t* name, const wchar_t* zero, const wchar_t* two,
                    int& out)
{
    // Looks the attribute up directly and not through Find, so a present but empty value counts as
    // "any other" and gives 1. With "center" and "right", "left" gives 1 as well; only an absent
    // attribute keeps the old code.
    auto it = item.mAttributes.find(name);
    if (it == item.mAttributes.end())
        return;
    out = it->second == zero ? 0 : it->second == two ? 2 : 1;
}

// Image alignment: the first text gives 1, the second 2, any other value 0.
void ReadImageCode(const Plox::XMLItem& item, const wchar_t* name, const wchar_t* one, const wchar_t* two,
                   int& out)
{
    // An empty value gives 0 here. With "left" and "right", "center" also gives 0, so these codes
    // do not match those of the screen alignment.
    auto it = item.mAttributes.find(name);
    if (it == item.mAttributes.end())
        return;
    out = it->second == one ? 1 : it->second == two ? 2 : 0;
}
} // namespace

// An attribute written as empty text cannot clear a default: sText="" leaves the text as it was.
bool ReadWide(const Plox::XMLItem& item, const wchar_t* name, std::wstring& out)
{
    const std::wstring* value = Find(item, name);
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}

bool ReadNarrow(const Plox::XMLItem& item, const wchar_t* name, std::string& out)
{
    const std::wstring* value = Find(item, name);
    if (value == nullptr)
        return false;
    out = Plox::WideToNarrow(*value);
    return true;
}

bool ReadBool(const Plox::XMLItem& item, const wchar_t* name, bool& out)
{
    const std::wstring* value = Find(item, name);
    // `out` is handed over both as the fallback and as the target, so a refused text puts the old
    // value back.
    return value != nullptr && Plox::StringToBoolOr(*value, out, out);
}

bool ReadInt(const Plox::XMLItem& item, const wchar_t* name, int& out)
{
    const std::wstring* value = Find(item, name);
    return value != nullptr && Plox::WStringToInt(*value, out, out);
}

bool ReadColor(const Plox::XMLItem& item, const wchar_t* name, uint32_t& out)
{
    // Read through a signed int and converted back bit for bit, so an int of -1 becomes
    // 0xFFFFFFFF. Starting from the old colour keeps it as the fallback.
    int value = int(out);
    if (!ReadInt(item, name, value))
        return false;
    out = uint32_t(value);
    return true;
}

bool ReadFloat(const Plox::XMLItem& item, const wchar_t* name, float& out)
{
    const std::wstring* value = Find(item, name);
    return value != nullptr && Plox::StringToFloatOr(*value, out, out);
}

void ReadTransformDesc(const Plox::XMLItem& item, TransformDesc& desc)
{
    // Both axes are set from this local even when "scale" is absent, so scales already in the
    // record are replaced by 1. With scale="2" and scaleX="3" the result is 3 across and 2 down.
    float scale = 1.0f;
    ReadFloat(item, L"scale", scale);
    desc.scaleX = scale;
    desc.scaleY = scale;
    // Later spellings override earlier ones.
    static const wchar_t* const kScaleNames[3][2] = {
        {L"ScaleX", L"ScaleY"}, {L"scaleX", L"scaleY"}, {L"scalex", L"scaley"}};
    // Each axis is settled by itself: ScaleX="2" with scalex="4" gives 4 for x and leaves y at the
    // common scale.
    for (const auto& names : kScaleNames)
    {
        ReadFloat(item, names[0], desc.scaleX);
        ReadFloat(item, names[1], desc.scaleY);
    }
    ReadFloat(item, L"rotate", desc.rotate);
    ReadFloat(item, L"transx", desc.transX);
    ReadFloat(item, L"transy", desc.transY);
    ReadBool(item, L"bFlipH", desc.flipH);
    ReadBool(item, L"bFlipV", desc.flipV);
    ReadBool(item, L"bDrawCenter", desc.drawCenter);
    ReadBool(item, L"visible", desc.visible);
    ReadColor(item, L"CenterColor", desc.centerColor);
    ReadColor(item, L"color", desc.color);
    ReadScreenCode(item, L"ScreenAlign", L"center", L"right", desc.screenAlign);
    ReadScreenCode(item, L"ScreenVAlign", L"center", L"bottom", desc.screenVAlign);
    ReadNarrow(item, L"id", desc.id);
    ReadNarrow(item, L"name", desc.name);
}

void ReadImageDesc(const Plox::XMLItem& item, ImageDesc& desc)
{
    ReadTransformDesc(item, desc);
    ReadImageCode(item, L"align", L"left", L"right", desc.align);
    ReadImageCode(item, L"valign", L"top", L"bottom", desc.valign);
    ReadBool(item, L"cell", desc.cell);
    ReadBool(item, L"row", desc.row);
    ReadBool(item, L"Paused", desc.paused);
    ReadBool(item, L"ReversedAnim", desc.reversedAnim);
    ReadBool(item, L"Filtering", desc.filtering);
    // Three spellings of one flag; a later one also wins when it says false, so bAdditive="true"
    // with additive="false" ends as false.
    ReadBool(item, L"bAdditive", desc.additive);
    ReadBool(item, L"Additive", desc.additive);
    ReadBool(item, L"additive", desc.additive);
    // ReadTransformDesc has already read this colour. It is read again for the result, which tells
    // a colour that was really given from a default.
    desc.colorGiven = ReadColor(item, L"color", desc.color);
    ReadInt(item, L"iStartFrame", desc.startFrame);
    ReadFloat(item, L"fUPan", desc.uPan);
    ReadFloat(item, L"fVPan", desc.vPan);
    ReadNarrow(item, L"Path", desc.path);
}

void ReadTextDesc(const Plox::XMLItem& item, TextDesc& desc)
{
    ReadImageDesc(item, desc);
    ReadWide(item, L"sText", desc.text);
    ReadNarrow(item, L"sFont", desc.font);
    ReadInt(item, L"WordWrap", desc.wordWrap);
}

void ReadFaderDesc(const Plox::XMLItem& item, FaderDesc& desc)
{
    ReadImageDesc(item, desc);
    ReadFloat(item, L"fFadeInTime", desc.fadeInTime);
    ReadFloat(item, L"fFadeOutTime", desc.fadeOutTime);
    ReadFloat(item, L"fWaitTimeLow", desc.waitTimeLow);
    ReadFloat(item, L"fWaitTimeHigh", desc.waitTimeHigh);
    ReadFloat(item, L"fMaxFade", desc.maxFade);
    ReadFloat(item, L"fMinFade", desc.minFade);
    ReadFloat(item, L"fBeginTime", desc.beginTime);
    ReadInt(item, L"Cycles", desc.cycles);
    ReadBool(item, L"bFadeInFirst", desc.fadeInFirst);
    ReadBool(item, L"Looping", desc.looping);
    // The fader keeps its own additive flag and colour beside those of the image record, and the
    // same attributes fill both.
    ReadBool(item, L"bAdditive", desc.faderAdditive);
    ReadBool(item, L"Additive", desc.faderAdditive);
    ReadBool(item, L"additive", desc.faderAdditive);
    ReadColor(item, L"color", desc.faderColor);
    float waitTime = 0.0f;
    ReadFloat(item, L"fWaitTime", waitTime);
    // A single wait time replaces both ends of the range: low 1 and high 3 with fWaitTime="2"
    // become 2 and 2. Zero, like an absent attribute, leaves the range alone.
    if (waitTime != 0.0f)
    {
        desc.waitTimeLow = waitTime;
        desc.waitTimeHigh = waitTime;
    }
}

void ReadParticleDesc(const Plox::XMLItem& item, ParticleDesc& desc)
{
    ReadImageDesc(item, desc);
    ReadBool(item, L"bInfinite", desc.infinite);
    ReadBool(item, L"bMoveParticles", desc.moveParticles);
    ReadBool(item, L"optional", desc.optional);
}

void ReadBezierDesc(const Plox::XMLItem& item, BezierDesc& desc)
{
    ReadImageDesc(item, desc);
    // Without PointsCount, indices 0 to 19 are accepted; a count of zero or less accepts none.
    int count = 20;
    ReadInt(item, L"PointsCount", count);
    ReadFloat(item, L"fTime", desc.time);
    // The points are "PX<i>" and "PY<i>" for i from 0 to count - 1, in index
    // order. Only the element's own attributes are looked at, so a huge count
    // costs nothing; "<i>" must be written as "%d" writes it.
    std::map<int, std::pair<float, float>> points;
    for (const auto& [name, value] : item.mAttributes)
    {
        // The shortest name is "PX" and one digit, the longest "PX" and ten digits. Ten digits
        // always fit a long long, so the std::stoll below cannot go out of range.
        if (name.size() < 3 || name.compare(0, 2, L"PX") != 0 || name.size() > 12)
            continue;
        const std::wstring digits = name.substr(2);
        // Refuses signs, other characters and leading zeros: "PX0" and "PX7" pass, "PX07" does
        // not. Each index thus has one spelling.
        if (digits.find_first_not_of(L"0123456789") != std::wstring::npos ||
            (digits.size() > 1 && digits[0] == L'0'))
            continue;
        const long long index = std::stoll(digits);
        // Comparing before narrowing also makes the later cast to int lossless, since an index
        // below count fits an int.
        if (index >= count)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        // A point needs both halves; PX3 without a readable PY3 is dropped.
        if (ReadFloat(item, name.c_str(), x) && ReadFloat(item, (L"PY" + digits).c_str(), y))
            points[int(index)] = {x, y};
    }
    // The map orders by number, so point 2 comes before point 10. Gaps close up: with only indices
    // 0 and 2 given, the two points end up next to each other. They are added behind any points
    // already in the record.
    for (const auto& [index, point] : points)
        desc.points.push_back(point);
}

void ReadHoItemElementDesc(const Plox::XMLItem& item, HoItemElementDesc& desc)
{
    ReadImageDesc(item, desc);
    ReadNarrow(item, L"PickUpSnd", desc.pickUpSound);
    ReadNarrow(item, L"HoList", desc.listName);
    ReadNarrow(item, L"UnhiddenImg", desc.unhiddenImage);
    ReadNarrow(item, L"InvNameID", desc.inventoryNameId);
    ReadNarrow(item, L"HintID", desc.hintId);
    ReadBool(item, L"bEnabled", desc.enabled);
}

// Builds on the transform record only, so image attributes such as "Path" or "align" are not read
// for a waver.
void ReadWaverDesc(const Plox::XMLItem& item, WaverDesc& desc)
{
    ReadTransformDesc(item, desc);
    ReadFloat(item, L"fWaveSpeedX", desc.fWaveSpeedX);
    ReadFloat(item, L"fWaveSpeedY", desc.fWaveSpeedY);
    ReadFloat(item, L"fWaveScaleX", desc.fWaveScaleX);
    ReadFloat(item, L"fWaveScaleY", desc.fWaveScaleY);
    ReadFloat(item, L"fXDampingScaleFact", desc.fXDampingScaleFact);
    ReadFloat(item, L"fYDampingScaleFact", desc.fYDampingScaleFact);
    ReadFloat(item, L"fRotDampingScaleFact", desc.fRotDampingScaleFact);
    ReadFloat(item, L"fRotateSpeed", desc.fRotateSpeed);
    ReadFloat(item, L"fRotateScale", desc.fRotateScale);
    ReadBool(item, L"bEnabled", desc.bEnabled);
}

// fScaleX and fScaleY are separate from the scaleX and scaleY that ReadTransformDesc reads; names
// must match exactly, so neither pair affects the other.
void ReadScalerDesc(const Plox::XMLItem& item, ScalerDesc& desc)
{
    ReadTransformDesc(item, desc);
    ReadFloat(item, L"fScaleSpeedX", desc.fScaleSpeedX);
    ReadFloat(item, L"fScaleSpeedY", desc.fScaleSpeedY);
    ReadFloat(item, L"fScaleX", desc.fScaleX);
    ReadFloat(item, L"fScaleY", desc.fScaleY);
    ReadFloat(item, L"fXDampingScaleFact", desc.fXDampingScaleFact);
    ReadFloat(item, L"fYDampingScaleFact", desc.fYDampingScaleFact);
    ReadBool(item, L"bEnabled", desc.bEnabled);
}

void ReadRotatorDesc(const Plox::XMLItem& item, RotatorDesc& desc)
{
    ReadTransformDesc(item, desc);
    ReadFloat(item, L"fRotationDampingFact", desc.fRotationDampingFact);
    ReadFloat(item, L"fRotationSpeed", desc.fRotationSpeed);
    ReadFloat(item, L"fRotationMinSpeed", desc.fRotationMinSpeed);
    ReadBool(item, L"bEnabled", desc.bEnabled);
}

// "def" and "type" are stored as plain text; no check is made here that they name anything.
void ReadItemElementDesc(const Plox::XMLItem& item, ItemElementDesc& desc)
{
    ReadTransformDesc(item, desc);
    ReadBool(item, L"bEnabled", desc.enabled);
    ReadBool(item, L"bNoMaskCollision", desc.noMaskCollision);
    ReadNarrow(item, L"def", desc.def);
    ReadNarrow(item, L"type", desc.type);
}

} // namespace SceneAttributes
