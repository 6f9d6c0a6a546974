#pragma once

#include "framework/scene/SceneElementDescs.h"

#include <cstdint>
#include <string>

namespace Plox
{
class XMLItem;
}

// Attribute readers of the scene reader. An attribute is found by its exact
// name; when it is absent, empty or not accepted the output keeps its value and
// the result is false.
namespace SceneAttributes
{
bool ReadWide(const Plox::XMLItem& item, const wchar_t* name, std::wstring& out);
bool ReadNarrow(const Plox::XMLItem& item, const wchar_t* name, std::string& out);
// "true"/"1" and "false"/"0".
bool ReadBool(const Plox::XMLItem& item, const wchar_t* name, bool& out);
// "0x" and hexadecimal digits (either case), else the leading decimal integer
// (0 when there is none); a decimal value outside the int range is refused.
bool ReadInt(const Plox::XMLItem& item, const wchar_t* name, int& out);
// A colour 0xAARRGGBB, read as ReadInt.
bool ReadColor(const Plox::XMLItem& item, const wchar_t* name, uint32_t& out);
// Optional sign followed by a digit, or a digit or "."; digits, optional
// fraction; no exponent; single precision.
bool ReadFloat(const Plox::XMLItem& item, const wchar_t* name, float& out);

// The description records, each with the attributes of the records it extends.
void ReadTransformDesc(const Plox::XMLItem& item, TransformDesc& desc);
void ReadImageDesc(const Plox::XMLItem& item, ImageDesc& desc);
void ReadTextDesc(const Plox::XMLItem& item, TextDesc& desc);
void ReadFaderDesc(const Plox::XMLItem& item, FaderDesc& desc);
void ReadParticleDesc(const Plox::XMLItem& item, ParticleDesc& desc);
void ReadBezierDesc(const Plox::XMLItem& item, BezierDesc& desc);
void ReadHoItemElementDesc(const Plox::XMLItem& item, HoItemElementDesc& desc);
void ReadWaverDesc(const Plox::XMLItem& item, WaverDesc& desc);
void ReadScalerDesc(const Plox::XMLItem& item, ScalerDesc& desc);
void ReadRotatorDesc(const Plox::XMLItem& item, RotatorDesc& desc);
void ReadItemElementDesc(const Plox::XMLItem& item, ItemElementDesc& desc);
} // namespace SceneAttributes
