// The `variables` sections of a scene file and the typed accessors.
#include "framework/scene/Scene.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLParser.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/ShownTextIds.h"

#include <cerrno>
#include <climits>
#include <cwchar>

// Each child is read as a start item and then its end element is taken by ExpectEndElement. That
// pairing is what lets the first kEnd seen by the loop mean the end of the section: without it,
// the first variable's own end would stop the reading.
void Scene::ReadVariables()
{
    if (mpParser->Failed())
        return;
    Plox::XMLItem item;
    while (ReadItem(item))
    {
        if (item.mType == Plox::XMLItem::kEnd)
            return;
        if (item.mType != Plox::XMLItem::kStart)
            ThrowError("Nieoczekiwana sekcja '%s' ", Plox::WideToNarrow(item.mValue).c_str());
        if (item.mValue == L"var")
            ReadVariable(item, false);
        else if (item.mValue == L"struct")
            ReadVariable(item, true);
        else
            ThrowError("Nieoczekiwany obiekt '%s' ", Plox::WideToNarrow(item.mValue).c_str());
        ExpectEndElement();
    }
}

// Turns one element into an entry of mVariables. It works on the item alone and does not advance
// the parser, so the early returns for a missing or repeated name still leave the caller at the
// element's end.
void Scene::ReadVariable(const Plox::XMLItem& item, bool structure)
{
    auto name = item.mAttributes.find(L"name");
    if (name == item.mAttributes.end())
    {
        WriteLog("Brak nazwy zmiennej");
        return;
    }
    const std::string key = Plox::WideToNarrow(name->second);
    // The first definition wins. Later ones, also from another `variables` section read into the
    // same scene, are logged and dropped.
    if (mVariables.count(key) != 0)
    {
        WriteLog("Zmienna '%s' jest już zdefiniowana !", key.c_str());
        return;
    }
    sVar var;
    if (structure)
    {
        // A non-null list is what marks a structure for the getters below, even if it holds
        // little. The whole attribute map is copied, so name="pos" x="3" y="4" gives three
        // members: name, x and y.
        var.members.reset(new std::list<sNamedSubVar>());
        // Members are kept in the attributes' name order.
        for (const auto& [attribute, value] : item.mAttributes.ToMap())
            var.members->push_back(sNamedSubVar{Plox::WideToNarrow(attribute), LocalizeSceneText(value)});
    }
    else
    {
        // Without a value attribute the variable still exists with empty text, so getters report
        // it as found: GetIntVar then yields 0, not the fallback.
        auto value = item.mAttributes.find(L"value");
        if (value != item.mAttributes.end())
            var.value = LocalizeSceneText(value->second);
        // A text whose words are its own name: known as an id wherever it shows.
        if (var.value == name->second)
            NoteSceneTextIsItsName(key);
    }
    mVariables.emplace(key, var);
}

// The result points into mVariables; it must not be kept beyond the life of that entry.
const sVar* Scene::FindVar(const std::string& name) const
{
    auto it = mVariables.find(name);
    return it == mVariables.end() ? nullptr : &it->second;
}

bool Scene::GetBoolVar(const std::string& name, bool& out, bool fallback) const
{
    const sVar* var = FindVar(name);
    if (var == nullptr)
    {
        out = fallback;
        return false;
    }
    // Exact comparison: "TRUE", "yes" or an empty text all read as false and still return true.
    // The fallback serves only a missing variable, unlike sVar::GetSubBool, where an unaccepted
    // text also gives it.
    out = var->value == L"1" || var->value == L"true";
    return true;
}

bool Scene::GetIntVar(const std::string& name, int& out, int fallback) const
{
    const sVar* var = FindVar(name);
    if (var == nullptr)
    {
        out = fallback;
        return false;
    }
    // Decimal only, as the C library reads it; held to the int range.
    const long long value = std::wcstoll(var->value.c_str(), nullptr, 10);
    // Clamping comes before the cast, so "3000000000" gives INT_MAX instead of a wrapped number.
    // Only the leading number counts: "12px" gives 12, while "0x10" and "abc" give 0.
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
    return true;
}

bool Scene::GetFloatVar(const std::string& name, float& out, float fallback) const
{
    const sVar* var = FindVar(name);
    if (var == nullptr)
    {
        out = fallback;
        return false;
    }
    // wcstod accepts exponents, so "1e3" gives 1000, and text without a number gives 0. Its
    // decimal separator follows the C locale.
    out = float(std::wcstod(var->value.c_str(), nullptr));
    return true;
}

bool Scene::GetVectorVar(const std::string& name, Plox::PloxVector2& out,
                         const Plox::PloxVector2& fallback) const
{
    // The fallback is written first, so out is complete on each path. A structure with only x="5"
    // and a fallback of (1, 2) gives (5, 2). The result tells that a structure was found, not that
    // both components were.
    const Plox::PloxVector2 start = fallback;
    out = start;
    const sVar* var = FindVar(name);
    if (var == nullptr || !var->members)
        return false;
    var->GetSubFloat("x", out.x, start.x);
    var->GetSubFloat("y", out.y, start.y);
    return true;
}

bool Scene::GetWideStringVar(const std::string& name, std::wstring& out, const std::wstring& fallback) const
{
    const sVar* var = FindVar(name);
    if (var == nullptr)
    {
        out = fallback;
        // Newline escapes are resolved in the fallback here; a found value is copied as stored.
        Plox::UnescapeNewlines(out);
        return false;
    }
    out = var->value;
    return true;
}

// For callers that don't need to know whether the text came from the variable or the fallback.
std::wstring Scene::GetWideString(const std::string& name, const std::wstring& fallback) const
{
    std::wstring text;
    GetWideStringVar(name, text, fallback);
    return text;
}

bool Scene::GetStringVar(const std::string& name, std::string& out, const std::string& fallback) const
{
    const sVar* var = FindVar(name);
    if (var == nullptr)
    {
        out = fallback;
        return false;
    }
    out = Plox::WideToNarrow(var->value);
    return true;
}

namespace
{
// Every field is passed as both target and fallback, so a missing member leaves it as it was. The
// caller must therefore fill the description with its defaults before calling.
void ReadHintArea(const sVar& var, HintAreaDesc& out)
{
    var.GetSubWideString("Hint", out.hint, out.hint);
    var.GetSubWideString("Context", out.context, out.context);
    var.GetSubInt("HintTime", out.hintTime, out.hintTime);
    var.GetSubInt("Height", out.height, out.height);
    var.GetSubInt("Width", out.width, out.width);
    var.GetSubString("HitImage", out.hitImage, out.hitImage);
}
} // namespace

// Members are laid over a local copy of the fallback, and out is assigned once at the end. A
// partial structure thus overrides only what it names, and out and fallback may be the same
// object.
bool Scene::GetHintAreaVar(const std::string& name, HintAreaDesc& out, const HintAreaDesc& fallback) const
{
    HintAreaDesc result = fallback;
    const sVar* var = FindVar(name);
    // A plain `var` of this name counts as not found, because it has no member list.
    const bool found = var != nullptr && var->members;
    if (found)
    {
        ReadHintArea(*var, result);
        var->GetSubString("OverImage", result.overImage, result.overImage);
        var->GetSubString("OnImage", result.onImage, result.onImage);
        var->GetSubBool("Glimmering", result.glimmering, result.glimmering);
        var->GetSubString("ClickSound", result.clickSound, result.clickSound);
    }
    out = result;
    return found;
}

// Same overlay as GetHintAreaVar, with the shared members read by ReadHintArea. OverImage, OnImage
// and ClickSound are not read here, so naming them in an item slot's structure has no effect.
bool Scene::GetItemSlotDescVar(const std::string& name, ItemSlotDesc& out, const ItemSlotDesc& fallback) const
{
    ItemSlotDesc result = fallback;
    const sVar* var = FindVar(name);
    const bool found = var != nullptr && var->members;
    if (found)
    {
        ReadHintArea(*var, result);
        var->GetSubBool("Glimmering", result.glimmering, result.glimmering);
        var->GetSubBool("SnapItem", result.snapItem, result.snapItem);
        var->GetSubFloat("ItemShiftX", result.itemShiftX, result.itemShiftX);
        var->GetSubFloat("ItemShiftY", result.itemShiftY, result.itemShiftY);
    }
    out = result;
    return found;
}

bool Scene::GetButtonDescVar(const std::string& name, ButtonDesc& out, const ButtonDesc& fallback) const
{
    ButtonDesc result = fallback;
    const sVar* var = FindVar(name);
    const bool found = var != nullptr && var->members;
    if (found)
    {
        var->GetSubString("Image", result.image, result.image);
        var->GetSubString("OverImage", result.overImage, result.overImage);
        var->GetSubString("OnImage", result.onImage, result.onImage);
        var->GetSubBool("UseMask", result.useMask, result.useMask);
        // String-table references were already replaced when the variable was read; this step only
        // resolves newline escapes.
        var->GetSubWideString("Text", result.text, result.text);
        var->GetSubInt("ID", result.id, result.id);
        var->GetSubWideString("Context", result.context, result.context);
    }
    out = result;
    return found;
}

// The quoted names are attribute names of the scene file and need not match the fields: "Lay"
// fills layerImage and "Tex" fills texture. Changing one would make existing structures silently
// fall back.
bool Scene::GetItemDescVar(const std::string& name, HoItemDesc& out, const HoItemDesc& fallback) const
{
    HoItemDesc result = fallback;
    const sVar* var = FindVar(name);
    const bool found = var != nullptr && var->members;
    if (found)
    {
        var->GetSubString("DropSound", result.dropSound, result.dropSound);
        var->GetSubString("PickSound", result.pickSound, result.pickSound);
        var->GetSubString("GatherSound", result.gatherSound, result.gatherSound);
        var->GetSubString("Icon", result.icon, result.icon);
        var->GetSubString("Lay", result.layerImage, result.layerImage);
        var->GetSubString("Tex", result.texture, result.texture);
        var->GetSubWideString("Context", result.context, result.context);
        var->GetSubWideString("Hint", result.hint, result.hint);
        var->GetSubBool("Glimmering", result.glimmering, result.glimmering);
    }
    out = result;
    return found;
}
