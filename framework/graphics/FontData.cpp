/*
 * Builds the layers of an image font, either from a descriptor script or from one strip image with
 * a text file of widths. Load prepares the error state and runs the script; RunCommand looks a
 * command's first word up in kCommands and calls its handler. Handlers read their arguments
 * through the shared Read and Get helpers, then change a define or a layer found by name, so a
 * layer has to be created before a command can name it. Failures go through Error, which reports
 * to the host and gives false. Both loaders refuse to run once mInitialized is set.
 */
#include "framework/graphics/FontData.h"

#include "framework/base/DiskPath.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/FontHost.h"
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Plox
{

namespace
{

// The cast is unchecked: the caller must have seen that mIsList is false.
const std::wstring& TokenText(const DataElement* element)
{
    return static_cast<const SingleDataElement*>(element)->mString;
}

// A list of exactly `count` single tokens that each parse as an int.
bool ReadIntTuple(const DataElement* element, std::size_t count, int* values)
{
    if (!element->mIsList)
    {
        return false;
    }
    const auto& entries = static_cast<const ListDataElement*>(element)->mElementVector;
    if (entries.size() != count)
    {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        // The list test comes first because TokenText may only be used on a single token. When a
        // later entry fails, the earlier values are already written, so callers use the numbers
        // only on true.
        if (entries[i]->mIsList || !WideStringToIntStrict(TokenText(entries[i]), values[i]))
        {
            return false;
        }
    }
    return true;
}

// One number of a strip metrics file: blanks skipped, an optional sign, decimal digits.
// False at the end of the text, at anything else, or for a value outside the int range.
bool ReadMetricsInt(const std::string& text, std::size_t& pos, int* value)
{
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
    {
        ++pos;
    }
    if (pos >= text.size())
    {
        return false;
    }
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const long parsed = std::strtol(start, &end, 10);
    // A long can be wider than an int, so the int range is tested apart from ERANGE.
    if (end == start || errno == ERANGE || parsed > std::numeric_limits<int>::max() ||
        parsed < std::numeric_limits<int>::min())
    {
        return false;
    }
    // Moves past the digits only, so the next read starts at the character right after the number.
    // On failure the position stays behind any blanks already skipped, and the value is not
    // written.
    pos += static_cast<std::size_t>(end - start);
    *value = static_cast<int>(parsed);
    return true;
}

// Appends to `bytes`, which the caller hands over empty. False means that the file could not be
// opened; an empty file gives true and no text.
bool ReadWholeFile(const std::string& path, std::string* bytes)
{
    std::FILE* file = std::fopen(ResolveDiskPath(path).c_str(), "r");
    if (file == nullptr)
    {
        return false;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        bytes->append(buffer, got);
    }
    std::fclose(file);
    return true;
}

} // namespace

// One row of the command table: the word, the number of entries the command must have, and the
// member function that runs it.
struct FontData::Command
{
    const char* mName;
    // The argument count with the command word; -1 takes any.
    int mCount;
    bool (FontData::*mRun)(const ListDataElement& params);
};

// Words are compared in upper case, so the spelling here need not match the script's. The handlers
// index their parameters without checking the size, so a row's count must cover the highest index
// its handler uses: a count of 4 allows indexes 0 to 3.
const FontData::Command FontData::kCommands[] = {
    {"Define", 3, &FontData::DoDefine},
    {"CreateHorzSpanRectList", 4, &FontData::DoCreateHorzSpanRectList},
    {"SetDefaultPointSize", 2, &FontData::DoSetDefaultPointSize},
    {"SetCharMap", -1, &FontData::DoSetCharMap},
    {"CreateLayer", 2, &FontData::DoCreateLayer},
    {"CreateLayerFrom", 3, &FontData::DoCreateLayerFrom},
    {"LayerRequireTags", 3, &FontData::DoLayerRequireTags},
    {"LayerExcludeTags", 3, &FontData::DoLayerExcludeTags},
    {"LayerPointRange", 4, &FontData::DoLayerPointRange},
    {"LayerSetPointSize", 3, &FontData::DoLayerSetPointSize},
    {"LayerSetHeight", 3, &FontData::DoLayerSetHeight},
    {"LayerSetImage", 3, &FontData::DoLayerSetImage},
    {"LayerSetDrawMode", 3, &FontData::DoLayerSetDrawMode},
    {"LayerSetColorMult", 3, &FontData::DoLayerSetColorMult},
    {"LayerSetColorAdd", 3, &FontData::DoLayerSetColorAdd},
    {"LayerSetAscent", 3, &FontData::DoLayerSetAscent},
    {"LayerSetAscentPadding", 3, &FontData::DoLayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 3, &FontData::DoLayerSetLineSpacingOffset},
    {"LayerSetOffset", 3, &FontData::DoLayerSetOffset},
    {"LayerSetCharWidths", 4, &FontData::DoLayerSetCharWidths},
    {"LayerSetCharWidthsFactor", 3, &FontData::DoLayerSetCharWidthsFactor},
    {"LayerSetSpacing", 3, &FontData::DoLayerSetSpacing},
    {"LayerSetImageMap", 4, &FontData::DoLayerSetImageMap},
    {"LayerSetCharOffsets", 4, &FontData::DoLayerSetCharOffsets},
    {"LayerSetKerningPairs", 4, &FontData::DoLayerSetKerningPairs},
    {"LayerSetBaseOrder", 3, &FontData::DoLayerSetBaseOrder},
    {"LayerSetCharOrders", 4, &FontData::DoLayerSetCharOrders},
};

FontData::FontData() = default;

FontData::~FontData() = default;

void FontData::Release()
{
    // fetch_sub gives the count before the subtraction, so 1 means that this was the last
    // reference. The object must live on the heap, and nothing of it may be touched after the
    // delete.
    if (mRefCount.fetch_sub(1) == 1)
    {
        delete this;
    }
}

// The name map points at layers in the list, so the two are emptied together.
void FontData::ResetContents()
{
    mFontLayerMap.clear();
    mFontLayerList.clear();
    mDefineMap.clear();
    mDefaultPointSize = 0;
}

bool FontData::Load(FontHost* host, const std::string& path)
{
    if (mInitialized)
    {
        return false;
    }
    // Host, error header and source file are set before the script runs, because Error and
    // LoadLayerImage use them while it does.
    mHost = host;
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourceFile = path;
    mErrorShown = false;
    const std::string stripped = StripParentPrefix(path.c_str());
    bool loaded = LoadDescriptor(stripped);
    // Only a file that could not be opened is looked for again, and on an empty
    // descriptor: a script that ran and failed has shown its error once and is not run
    // a second time (that would append its layers again and repeat the error).
    if (!loaded && !mErrorShown && stripped != path)
    {
        ResetContents();
        loaded = LoadDescriptor(path);
    }
    // The return value says only that this call made the attempt; whether the descriptor loaded is
    // kept in mInitialized. After a failed load, a further call is therefore let in.
    mInitialized = loaded;
    return true;
}

// Reads a metrics text of the form: width of the space, ascent, then pairs of a character and its
// width. The characters stand side by side in the image from the left, each as tall as the image.
// For "5 12 A7 B9" the space is 5 wide, the ascent is 12, A covers x 0 to 6 and B starts at x 7
// with width 9.
bool FontData::LoadStrip(Image* image, const std::string& metricsPath)
{
    if (mInitialized)
    {
        return false;
    }
    // The only layer has an empty name. Without an image its height is 0, and the ascent set here
    // holds until the metrics give their own.
    FontLayer& layer = AppendLayer("", nullptr);
    const int imageHeight = image != nullptr ? image->GetHeight() : 0;
    layer.mImage = image;
    layer.mDefaultHeight = imageHeight;
    layer.mAscent = imageHeight;

    std::string text;
    if (!ReadWholeFile(metricsPath, &text))
    {
        return false;
    }
    mSourceFile = metricsPath;
    std::size_t pos = 0;
    int spaceWidth = 0;
    int ascent = 0;
    if (!ReadMetricsInt(text, pos, &spaceWidth) || !ReadMetricsInt(text, pos, &ascent))
    {
        return false;
    }
    // Blanks are skipped between entries, so a space cannot be listed as a character; its width
    // comes first instead. It gets no image rectangle here.
    layer.mCharData[L' '].mWidth = spaceWidth;
    layer.mAscent = ascent;
    // Summed in 64 bits and saturated when stored, so a long run of wide characters cannot
    // overflow the int.
    std::int64_t left = 0;
    for (;;)
    {
        // This skip lets pairs be split over lines. A blank is needed before a digit that is
        // itself a character: in "A71 4" the 71 would be read as the width of A.
        while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        {
            ++pos;
        }
        if (pos >= text.size())
        {
            break;
        }
        // Bytes of 0x80 and above are the characters of the same code, as everywhere
        // 8-bit text becomes wide.
        const auto ch = static_cast<wchar_t>(static_cast<unsigned char>(text[pos++]));
        int width = 0;
        if (!ReadMetricsInt(text, pos, &width))
        {
            // A character without a width ends the list.
            break;
        }
        // A character listed twice keeps its last rectangle and width, while both widths still
        // count towards the position of what follows.
        CharData& data = layer.mCharData[ch];
        data.mImageRect = TRect<int>(SaturateToInt(left), 0, width, imageHeight);
        data.mWidth = width;
        left += width;
    }
    mInitialized = true;
    return true;
}

// Returns false in every case, so a handler can report and fail with a single return. The host is
// optional; without one the error is only marked as shown, which keeps Load from trying the second
// path.
bool FontData::Error(const std::string& message)
{
    std::string text = mFontErrorHeader + message;
    // Line number 0 means that there is no script line to quote.
    if (mCurrentLineNum != 0)
    {
        text += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + WideToNarrow(mCurrentLine);
    }
    mErrorShown = true;
    if (mHost != nullptr)
    {
        mHost->ShowFatalError(text);
    }
    return false;
}

// The first entry must exist and be a single token, since it is read as the command word without a
// check. The first row with that word decides, and its result is passed on unchanged.
bool FontData::RunCommand(const ListDataElement& params)
{
    const std::string word = StringToUpper(WideToNarrow(TokenText(params.mElementVector[0])));
    for (const Command& command : kCommands)
    {
        if (word != StringToUpper(command.mName))
        {
            continue;
        }
        // This check is what lets the handlers index their parameters directly. A negative count
        // skips it, so such a handler has to look at the size itself before it reads any argument.
        if (command.mCount >= 0 && params.mElementVector.size() != static_cast<std::size_t>(command.mCount))
        {
            return Error("Invalid Number of Parameters");
        }
        return (this->*command.mRun)(params);
    }
    return Error("Unknown Command");
}

// Looks up in upper case, so names must be in upper case when AppendLayer stores them; the create
// commands see to this through ReadName.
FontLayer* FontData::FindLayer(const std::string& name)
{
    auto it = mFontLayerMap.find(StringToUpper(name));
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

// Adds a layer at the end of the list, as a copy of `from` or new, and enters its name.
FontLayer& FontData::AppendLayer(const std::string& name, const FontLayer* from)
{
    if (from != nullptr)
    {
        mFontLayerList.emplace_back(*from);
    }
    else
    {
        mFontLayerList.emplace_back(this);
    }
    FontLayer& layer = mFontLayerList.back();
    // The map keeps the address of the list's element, so the list must not move its elements as
    // it grows. emplace does not replace an existing entry: a second layer of the same name joins
    // the list, but the name still leads to the first.
    mFontLayerMap.emplace(name, &layer);
    return layer;
}

// Finds the layer named by a single token. A list gives false without a message, while an unknown
// name is reported here. On false the caller must not use the pointer.
bool FontData::GetLayerArg(const DataElement* arg, FontLayer** layer)
{
    if (arg->mIsList)
    {
        return false;
    }
    *layer = FindLayer(WideToNarrow(TokenText(arg)));
    if (*layer == nullptr)
    {
        return Error("Undefined Layer");
    }
    return true;
}

bool FontData::ReadName(const DataElement* arg, std::string* name)
{
    if (arg->mIsList)
    {
        return false;
    }
    *name = StringToUpper(WideToNarrow(TokenText(arg)));
    return true;
}

// The list test must come first, as TokenText needs a single token.
bool FontData::ReadInt(const DataElement* arg, int* value)
{
    return !arg->mIsList && WideStringToIntStrict(TokenText(arg), *value);
}

// Takes a colour either as one packed integer or as a list of four numbers, where 1.0 stands for
// 255.
bool FontData::ReadColor(const DataElement* arg, Color* color)
{
    if (!arg->mIsList)
    {
        int packed = 0;
        if (!ReadInt(arg, &packed))
        {
            return false;
        }
        *color = Color(packed);
        return true;
    }
    std::vector<double> values;
    if (!GetDoubleListArg(arg, &values) || values.size() != 4)
    {
        return false;
    }
    *color = Color(TruncateToInt(values[0] * 255.0), TruncateToInt(values[1] * 255.0),
                   TruncateToInt(values[2] * 255.0), TruncateToInt(values[3] * 255.0));
    return true;
}

// Reads the part shared by the table commands: the layer and the list of characters, or of pairs
// for kerning. The values in the fourth entry differ by command and are left to the caller.
bool FontData::ReadCharTable(const ListDataElement& params, FontLayer** layer,
                             std::vector<std::wstring>* chars)
{
    return GetLayerArg(params.mElementVector[1], layer) && GetStringListArg(params.mElementVector[2], chars);
}

bool FontData::DoDefine(const ListDataElement& params)
{
    const DataElement* nameArg = params.mElementVector[1];
    const DataElement* value = params.mElementVector[2];
    // The value of a Define is itself looked up as a name further down, so a define called 5 would
    // replace the plain number 5. Names that look like numbers are refused for that reason.
    if (nameArg->mIsList || LooksLikeNumber(TokenText(nameArg)))
    {
        return Error("Invalid Paramater Type");
    }
    const std::wstring name = WideStringToUpper(TokenText(nameArg));
    // The old value goes before the new one is worked out, so a list that fails to resolve leaves
    // the name undefined.
    mDefineMap.erase(name);
    if (value->mIsList)
    {
        auto list = std::make_unique<ListDataElement>();
        if (!DereferenceList(static_cast<const ListDataElement*>(value), list.get()))
        {
            return false;
        }
        SetDefine(name, std::move(list));
        return true;
    }
    // A value that names another define takes over what that one holds now; any other token is
    // stored as it stands. Duplicate gives the new name an element of its own, so defining the
    // other name again later does not change this one.
    if (const DataElement* define = FindDefine(TokenText(value)))
    {
        SetDefine(name, std::unique_ptr<DataElement>(define->Duplicate()));
    }
    else
    {
        SetDefine(name, std::unique_ptr<DataElement>(value->Duplicate()));
    }
    return true;
}

// Cuts a row of side by side rectangles out of a start rectangle and a list of widths, and stores
// them as a define. Start (10, 0, 99, 20) with widths 5 and 7 gives (10, 0, 5, 20) and (15, 0, 7,
// 20). The start rectangle's own width, 99 here, is not used, but it must be there to make four
// numbers.
bool FontData::DoCreateHorzSpanRectList(const ListDataElement& params)
{
    std::string name;
    std::vector<int> rect;
    std::vector<int> widths;
    if (!ReadName(params.mElementVector[1], &name) || !GetIntListArg(params.mElementVector[2], &rect) ||
        rect.size() != 4 || !GetIntListArg(params.mElementVector[3], &widths))
    {
        return Error("Invalid Paramater Type");
    }
    auto list = std::make_unique<ListDataElement>();
    // Kept in 64 bits so that adding the widths cannot overflow; each value is narrowed only when
    // it is written as text.
    std::int64_t x = rect[0];
    for (int width : widths)
    {
        auto entry = std::make_unique<ListDataElement>();
        // Formatted as 32-bit values, as the script's numbers are read back.
        for (std::int64_t value : {x, std::int64_t(rect[1]), std::int64_t(width), std::int64_t(rect[3])})
        {
            entry->mElementVector.push_back(
                new SingleDataElement(std::to_wstring(static_cast<std::int32_t>(value))));
        }
        // release hands the entry to the list, which holds raw pointers.
        list->mElementVector.push_back(entry.release());
        x += width;
    }
    SetDefine(NarrowToWide(name), std::move(list));
    return true;
}

bool FontData::DoSetDefaultPointSize(const ListDataElement& params)
{
    if (!ReadInt(params.mElementVector[1], &mDefaultPointSize))
    {
        return Error("Invalid Paramater Type");
    }
    return true;
}

// The command is accepted with any arguments and has no effect.
bool FontData::DoSetCharMap(const ListDataElement& /*params*/)
{
    return true;
}

bool FontData::DoCreateLayer(const ListDataElement& params)
{
    std::string name;
    if (!ReadName(params.mElementVector[1], &name))
    {
        return Error("Invalid Paramater Type");
    }
    // Asked before AppendLayer, which enters the name and would make the answer true each time.
    const bool exists = mFontLayerMap.count(name) != 0;
    AppendLayer(name, nullptr);
    if (exists)
    {
        // The new layer stays in the list; the name keeps its first layer.
        Error("Layer Already Exists");
    }
    return true;
}

bool FontData::DoCreateLayerFrom(const ListDataElement& params)
{
    std::string name;
    FontLayer* source = nullptr;
    if (!ReadName(params.mElementVector[1], &name) || !GetLayerArg(params.mElementVector[2], &source))
    {
        return Error("Invalid Paramater Type");
    }
    const bool exists = mFontLayerMap.count(name) != 0;
    // The source is copied as it is now: later commands on either layer do not reach the settings
    // of the other.
    AppendLayer(name, source);
    if (exists)
    {
        // As in DoCreateLayer, the result of Error is dropped on purpose: the message is shown,
        // the command still succeeds, and later commands with this name reach the first layer, not
        // the copy.
        Error("Layer Already Exists");
    }
    return true;
}

// Serves both tag commands; `tags` picks the list. Tags are stored in upper case and added to
// those already there, so a repeated command extends the list and does not replace it.
bool FontData::AddLayerTags(const ListDataElement& params, std::vector<std::string> FontLayer::*tags)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> values;
    if (!GetLayerArg(params.mElementVector[1], &layer) ||
        !GetStringListArg(params.mElementVector[2], &values))
    {
        return Error("Invalid Paramater Type");
    }
    for (const std::wstring& value : values)
    {
        (layer->*tags).push_back(StringToUpper(WideToNarrow(value)));
    }
    return true;
}

bool FontData::DoLayerRequireTags(const ListDataElement& params)
{
    return AddLayerTags(params, &FontLayer::mRequiredTags);
}

bool FontData::DoLayerExcludeTags(const ListDataElement& params)
{
    return AddLayerTags(params, &FontLayer::mExcludedTags);
}

bool FontData::DoLayerPointRange(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int minimum = 0;
    int maximum = 0;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !ReadInt(params.mElementVector[2], &minimum) ||
        !ReadInt(params.mElementVector[3], &maximum))
    {
        return Error("Invalid Paramater Type");
    }
    // Both limits are stored only after all three arguments were read, so a bad maximum leaves the
    // old range whole.
    layer->mMinPointSize = minimum;
    layer->mMaxPointSize = maximum;
    return true;
}

// Shared by the commands that set one whole number of a layer; `field` says which. The number is
// stored as given, with no range check, and only when both arguments were read.
bool FontData::SetLayerInt(const ListDataElement& params, int FontLayer::*field)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !ReadInt(params.mElementVector[2], &value))
    {
        return Error("Invalid Paramater Type");
    }
    layer->*field = value;
    return true;
}

bool FontData::DoLayerSetPointSize(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mPointSize);
}

bool FontData::DoLayerSetHeight(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mHeight);
}

bool FontData::DoLayerSetAscent(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mAscent);
}

bool FontData::DoLayerSetAscentPadding(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mAscentPadding);
}

bool FontData::DoLayerSetLineSpacingOffset(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mLineSpacingOffset);
}

bool FontData::DoLayerSetSpacing(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mSpacing);
}

bool FontData::DoLayerSetBaseOrder(const ListDataElement& params)
{
    return SetLayerInt(params, &FontLayer::mBaseOrder);
}

// Not done through SetLayerInt, because only the modes 0 and 1 are accepted.
bool FontData::DoLayerSetDrawMode(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !ReadInt(params.mElementVector[2], &mode) ||
        (mode != 0 && mode != 1))
    {
        return Error("Invalid Paramater Type");
    }
    layer->mDrawMode = mode;
    return true;
}

// The colour counterpart of SetLayerInt: `color` picks the member, which changes only when both
// the layer and the colour were read.
bool FontData::SetLayerColor(const ListDataElement& params, Color FontLayer::*color)
{
    FontLayer* layer = nullptr;
    Color value;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !ReadColor(params.mElementVector[2], &value))
    {
        return Error("Invalid Paramater Type");
    }
    layer->*color = value;
    return true;
}

bool FontData::DoLayerSetColorMult(const ListDataElement& params)
{
    return SetLayerColor(params, &FontLayer::mColorMult);
}

bool FontData::DoLayerSetColorAdd(const ListDataElement& params)
{
    return SetLayerColor(params, &FontLayer::mColorAdd);
}

bool FontData::DoLayerSetOffset(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !GetIntListArg(params.mElementVector[2], &offset) ||
        offset.size() != 2)
    {
        return Error("Invalid Paramater Type");
    }
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

// A relative file name is taken from the descriptor's directory, so mSourceFile must be set before
// this runs. Without a host of its own, the font asks the default one.
bool FontData::LoadLayerImage(FontLayer& layer, const std::wstring& file)
{
    const std::string path = GetAbsolutePath(WideToNarrow(file), GetPathDirectory(mSourceFile, false));
    FontHost& host = mHost != nullptr ? *mHost : GetDefaultFontHost();
    bool isNew = false;
    SharedImageHandle image = host.GetSharedImage(path, "", &isNew);
    if (image.GetImage() == nullptr)
    {
        return Error("Failed to Load Image");
    }
    // The image is shared, so it is converted only by the call that brought it in; later users
    // find it already done. Images that are not held in memory are left as they are.
    if (isNew)
    {
        if (auto* memoryImage = dynamic_cast<MemoryImage*>(image.GetImage()))
        {
            memoryImage->ConvertToPalette();
        }
    }
    // Set only after success: when the load fails, the layer keeps the image it had.
    layer.mImage = image;
    return true;
}

bool FontData::DoLayerSetImage(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::wstring file;
    if (!GetLayerArg(params.mElementVector[1], &layer) || !GetWideStringArg(params.mElementVector[2], &file))
    {
        return Error("Invalid Paramater Type");
    }
    return LoadLayerImage(*layer, file);
}

// Scales the widths and kerning the layer holds at this moment; values set by later commands are
// not scaled, and a second factor multiplies the first. Width 10 with factor 1.25 becomes 12, as
// the fraction is cut off. Image rectangles, offsets and spacing stay the same.
bool FontData::DoLayerSetCharWidthsFactor(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    double factor = 0.0;
    const DataElement* factorArg = params.mElementVector[2];
    if (!GetLayerArg(params.mElementVector[1], &layer) || factorArg->mIsList ||
        !WideStringToDoubleStrict(TokenText(factorArg), factor))
    {
        return Error("Invalid Paramater Type");
    }
    for (auto& [ch, data] : layer->mCharData)
    {
        data.mWidth = TruncateToInt(data.mWidth * factor);
        for (auto& [next, kerning] : data.mKerning)
        {
            // Kerning is stored in 8 bits, so the scaled value is narrowed again.
            kerning = static_cast<std::int8_t>(TruncateToInt(kerning * factor));
        }
    }
    return true;
}

// Sets one number for each character of a table; `field` picks width or order. An entry that is
// not exactly one character is skipped, the others are still stored, and the error follows at the
// end. With A, BC, D and 5, 6, 7, A gets 5 and D gets 7 before the error is shown.
bool FontData::SetCharInts(const ListDataElement& params, int CharData::*field)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    std::vector<int> values;
    if (!ReadCharTable(params, &layer, &chars) || !GetIntListArg(params.mElementVector[3], &values))
    {
        return Error("Invalid Paramater Type");
    }
    // The lists are matched by position, so a difference in length stops the command before
    // anything is stored.
    if (chars.size() != values.size())
    {
        return Error("List Size Mismatch");
    }
    bool shapesOk = true;
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].size() != 1)
        {
            shapesOk = false;
            continue;
        }
        layer->mCharData[chars[i][0]].*field = values[i];
    }
    return shapesOk || Error("Invalid Paramater Type");
}

bool FontData::DoLayerSetCharWidths(const ListDataElement& params)
{
    return SetCharInts(params, &CharData::mWidth);
}

bool FontData::DoLayerSetCharOrders(const ListDataElement& params)
{
    return SetCharInts(params, &CharData::mOrder);
}

// Each pair is two characters. The value is stored under the first, keyed by the second, so AV and
// VA are separate entries. Pairs of another length are skipped and reported once at the end.
bool FontData::DoLayerSetKerningPairs(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> pairs;
    std::vector<int> values;
    if (!ReadCharTable(params, &layer, &pairs) || !GetIntListArg(params.mElementVector[3], &values))
    {
        return Error("Invalid Paramater Type");
    }
    if (pairs.size() != values.size())
    {
        return Error("List Size Mismatch");
    }
    bool shapesOk = true;
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
        {
            shapesOk = false;
            continue;
        }
        // Kept in 8 bits: 200 becomes -56.
        layer->mCharData[pairs[i][0]].mKerning[pairs[i][1]] = static_cast<std::int8_t>(values[i] & 0xFF);
    }
    return shapesOk || Error("Invalid Paramater Type");
}

// Gives each character its rectangle in the layer's image, then works out the layer's default
// height. The image has to be set first, since the rectangles are checked against its size.
bool FontData::DoLayerSetImageMap(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement rects;
    if (!ReadCharTable(params, &layer, &chars) || !ResolveList(params.mElementVector[3], &rects))
    {
        return Error("Invalid Paramater Type");
    }
    if (chars.size() != rects.mElementVector.size())
    {
        return Error("List Size Mismatch");
    }
    const Image* image = layer->mImage.GetImage();
    if (image == nullptr)
    {
        return Error("Layer image not set");
    }
    bool shapesOk = true;
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        int r[4] = {0, 0, 0, 0};
        if (chars[i].size() != 1 || !ReadIntTuple(rects.mElementVector[i], 4, r))
        {
            shapesOk = false;
            continue;
        }
        // Added in 64 bits, so a large position plus size cannot wrap round and pass the test.
        // Unlike an entry of the wrong shape, a rectangle outside the image ends the command at
        // once; those before it stay stored, and the default height is not updated.
        if (r[0] < 0 || r[1] < 0 || std::int64_t(r[0]) + r[2] > image->GetWidth() ||
            std::int64_t(r[1]) + r[3] > image->GetHeight())
        {
            return Error("Image rectangle out of bounds");
        }
        layer->mCharData[chars[i][0]].mImageRect = TRect<int>(r[0], r[1], r[2], r[3]);
    }
    // Goes over all characters of the layer, not just those named in this command. The tallest
    // reach counts: a rectangle 20 high with a y offset of 3 gives 23. Starting from 0 keeps the
    // result from going negative.
    std::int64_t defaultHeight = 0;
    for (const auto& [ch, data] : layer->mCharData)
    {
        defaultHeight =
            std::max<std::int64_t>(defaultHeight, std::int64_t(data.mImageRect.mHeight) + data.mOffsetY);
    }
    layer->mDefaultHeight = SaturateToInt(defaultHeight);
    return shapesOk || Error("Invalid Paramater Type");
}

// Sets the x and y offsets of single characters. The default height is not worked out again here,
// so only offsets set before a LayerSetImageMap count towards it.
bool FontData::DoLayerSetCharOffsets(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement offsets;
    if (!ReadCharTable(params, &layer, &chars) || !ResolveList(params.mElementVector[3], &offsets))
    {
        return Error("Invalid Paramater Type");
    }
    if (chars.size() != offsets.mElementVector.size())
    {
        return Error("List Size Mismatch");
    }
    bool shapesOk = true;
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        int offset[2] = {0, 0};
        if (chars[i].size() != 1 || !ReadIntTuple(offsets.mElementVector[i], 2, offset))
        {
            shapesOk = false;
            continue;
        }
        // Indexing creates the character if the layer does not have it yet, so offsets may come
        // before its width or rectangle.
        CharData& data = layer->mCharData[chars[i][0]];
        data.mOffsetX = offset[0];
        data.mOffsetY = offset[1];
    }
    return shapesOk || Error("Invalid Paramater Type");
}

} // namespace Plox
