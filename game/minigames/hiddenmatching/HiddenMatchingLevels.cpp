#include "game/minigames/hiddenmatching/HiddenMatchingLevels.h"

#include "game/minigames/common/LevelReader.h"

sLevelSize gLevelSizes[kHiddenMatchingStages];
bool gbLevelsLoaded = false;

namespace
{
constexpr const wchar_t* kRoot = L"HiddenMatchingElements";

// A size attribute; a value the board cannot hold is an error of the file.
int SizeAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    const int value = RequiredIntAttribute(item, name);
    if (value < 0 || value > kMaxHiddenMatchingSize)
        ThrowLevelError("Nieprawidłowa wartość atrybutu '%s': %d", LevelText(name).c_str(), value);
    return value;
}

// The root's content: every start element is a "Level"; the rest is passed over. Reading goes
// on to the end of the input.
void ReadLevels(LevelReader& reader)
{
    Plox::XMLItem item;
    while (reader.ReadNext(item))
    {
        if (item.mType != Plox::XMLItem::kStart)
            continue;
        if (item.mValue != L"Level")
            ThrowLevelError("Nieoczekiwana sekcja '%s'", LevelText(item.mValue).c_str());
        const int nr = RequiredIntAttribute(item, L"nr");
        if (nr < 1 || nr > kHiddenMatchingStages)
            continue;
        sLevelSize& size = gLevelSizes[nr - 1];
        size.miRows = SizeAttribute(item, L"row");
        size.miCols = SizeAttribute(item, L"col");
    }
    // The end of the input, or a syntax failure inside the root: what was read stands.
    gbLevelsLoaded = true;
}
} // namespace

bool LoadLevels(const char* path)
{
    if (gbLevelsLoaded)
        return false;
    return RunLevelReader(
        [path]
        {
            LevelReader reader(path);
            Plox::XMLItem item;
            while (reader.ReadNext(item))
            {
                switch (item.mType)
                {
                case Plox::XMLItem::kInstruction:
                case Plox::XMLItem::kComment:
                    continue;
                case Plox::XMLItem::kStart:
                    if (item.mValue != kRoot)
                        ThrowLevelError("Oczekiwałem sekcji '%s' a dostałem '%s'", LevelText(kRoot).c_str(),
                                        LevelText(item.mValue).c_str());
                    ReadLevels(reader);
                    return true;
                default:
                    ThrowLevelError("Nieoczekiwana sekcja '%s'", LevelText(item.mValue).c_str());
                }
            }
            return false;
        });
}

sLevelSize LevelSizeOfStage(int stage)
{
    if (stage < 0 || stage >= kHiddenMatchingStages)
        return {};
    return gLevelSizes[stage];
}

void ResetHiddenMatchingLevels()
{
    for (sLevelSize& size : gLevelSizes)
        size = sLevelSize();
    gbLevelsLoaded = false;
}
