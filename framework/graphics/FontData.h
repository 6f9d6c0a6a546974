#pragma once

#include "framework/base/DescParser.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/FontLayer.h"

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Plox
{

class FontHost;
class Image;

// The descriptor of an image font: runs the commands of a descriptor script into named
// layers (glyph image, character rectangles, offsets, advances, kerning, orders, metrics,
// colours, draw mode, point range and tag conditions), or builds one layer from a glyph
// strip and its metrics file. Shared, reference-counted, by every image font made from it.
class FontData : public DescParser
{
public:
    FontData();
    ~FontData() override;

    void AddRef() { ++mRefCount; }
    // Deletes the descriptor when this was the last holder.
    void Release();
    int GetRefCount() const { return mRefCount; }

    // Loads a descriptor script. Refused (false) when already loaded; otherwise true, and
    // IsInitialized tells whether the load succeeded. The path is tried without a leading
    // "../" first; when that file cannot be opened and the path given differs, the path as
    // given is tried on a fresh descriptor. Errors are shown through the host (null: the
    // default host serves images and nothing is shown).
    bool Load(FontHost* host, const std::string& path);
    // Builds the one layer "" from a glyph strip (not owned; it must outlive the fonts) and
    // its metrics file: the space width and the ascent, then each character with its
    // width, the glyphs standing side by side in file order. Refused when already loaded;
    // false when the metrics file is missing or does not start with the two numbers.
    bool LoadStrip(Image* image, const std::string& metricsPath);

    bool RunCommand(const ListDataElement& params) override;
    // Shows the prefix, the message and, inside a statement, its line and text; returns false.
    bool Error(const std::string& message) override;

    // The layer named by a single token; "Undefined Layer" for an unknown name.
    bool GetLayerArg(const DataElement* arg, FontLayer** layer);
    // A packed 0xAARRGGBB token (opaque below 0x1000000) or a list of four numbers 0..1.
    bool ReadColor(const DataElement* arg, Color* color);

    bool IsInitialized() const { return mInitialized; }
    FontHost* GetHost() const { return mHost; }
    int GetDefaultPointSize() const { return mDefaultPointSize; }
    const std::list<FontLayer>& GetLayers() const { return mFontLayerList; }
    std::list<FontLayer>& GetLayers() { return mFontLayerList; }
    // The layer recorded under the name (any case), or null.
    FontLayer* FindLayer(const std::string& name);
    const std::string& GetSourcePath() const { return mSourceFile; }

private:
    struct Command;
    static const Command kCommands[];

    // Empties layers, names, defines and the default point size.
    void ResetContents();
    FontLayer& AppendLayer(const std::string& name, const FontLayer* from);

    bool ReadName(const DataElement* arg, std::string* name);
    bool ReadInt(const DataElement* arg, int* value);
    bool LoadLayerImage(FontLayer& layer, const std::wstring& file);

    bool DoDefine(const ListDataElement& params);
    bool DoCreateHorzSpanRectList(const ListDataElement& params);
    bool DoSetDefaultPointSize(const ListDataElement& params);
    bool DoSetCharMap(const ListDataElement& params);
    bool DoCreateLayer(const ListDataElement& params);
    bool DoCreateLayerFrom(const ListDataElement& params);
    bool DoLayerRequireTags(const ListDataElement& params);
    bool DoLayerExcludeTags(const ListDataElement& params);
    bool DoLayerPointRange(const ListDataElement& params);
    bool DoLayerSetPointSize(const ListDataElement& params);
    bool DoLayerSetHeight(const ListDataElement& params);
    bool DoLayerSetImage(const ListDataElement& params);
    bool DoLayerSetDrawMode(const ListDataElement& params);
    bool DoLayerSetColorMult(const ListDataElement& params);
    bool DoLayerSetColorAdd(const ListDataElement& params);
    bool DoLayerSetAscent(const ListDataElement& params);
    bool DoLayerSetAscentPadding(const ListDataElement& params);
    bool DoLayerSetLineSpacingOffset(const ListDataElement& params);
    bool DoLayerSetOffset(const ListDataElement& params);
    bool DoLayerSetCharWidths(const ListDataElement& params);
    bool DoLayerSetCharWidthsFactor(const ListDataElement& params);
    bool DoLayerSetSpacing(const ListDataElement& params);
    bool DoLayerSetImageMap(const ListDataElement& params);
    bool DoLayerSetCharOffsets(const ListDataElement& params);
    bool DoLayerSetKerningPairs(const ListDataElement& params);
    bool DoLayerSetBaseOrder(const ListDataElement& params);
    bool DoLayerSetCharOrders(const ListDataElement& params);

    // "layer, int" commands: reads both and stores the int through the member.
    bool SetLayerInt(const ListDataElement& params, int FontLayer::*field);
    bool AddLayerTags(const ListDataElement& params, std::vector<std::string> FontLayer::*tags);
    bool SetLayerColor(const ListDataElement& params, Color FontLayer::*color);
    // The layer and the character list of a "layer, char list, values" command.
    bool ReadCharTable(const ListDataElement& params, FontLayer** layer, std::vector<std::wstring>* chars);
    // "layer, char list, int list": stores each int in its character's field.
    bool SetCharInts(const ListDataElement& params, int CharData::*field);

    bool mInitialized = false;
    std::atomic<int> mRefCount{0};
    FontHost* mHost = nullptr;
    int mDefaultPointSize = 0;
    std::list<FontLayer> mFontLayerList;
    std::map<std::string, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;
    // Set by Error: a load attempt that showed an error is not tried again.
    bool mErrorShown = false;
};

} // namespace Plox
