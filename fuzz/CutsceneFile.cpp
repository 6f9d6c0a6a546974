#include "FuzzInput.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/SceneServices.h"
#include "game/screens/Cutscene.h"
#include "game/screens/CutsceneReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A font of fixed-width cells that draws nothing: texts are measured and rendered.
class CellFont : public Plox::Font
{
public:
    CellFont()
    {
        mAscent = 10;
        mHeight = 14;
    }
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 9; }
    int CharWidth(wchar_t) override { return 9; }
    void DrawString(Plox::TextDrawTarget&, int, int, const std::wstring&, const Plox::Color&,
                    const Plox::TRect<int>&) override
    {
    }
    Plox::Font* Duplicate() const override { return new CellFont(); }
};

// Every font id is the cell font; "IMAGE_A" is a small picture, other pictures are unknown; the
// string table knows "T".
class FuzzServices : public SceneServices
{
public:
    FuzzServices()
    {
        const std::vector<std::uint32_t> pixels(16 * 8, 0xFF8040C0u);
        mPicture.SetBits(pixels.data(), 16, 8, true);
    }
    Plox::Image* FindImage(const std::string& id) override { return id == "IMAGE_A" ? &mPicture : nullptr; }
    Plox::Font* FindFont(const std::string&) override { return &mFont; }
    bool LookupText(const std::string& id, std::wstring& text) override
    {
        text = L"Localized";
        return id == "T";
    }

private:
    CellFont mFont;
    Plox::MemoryImage mPicture;
};

} // namespace

// The cutscene reader on the input as a file; what it accepts is played by a cutscene without a
// host for a few seconds of updates and drawn into a small image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services;
    SetSceneServices(&services);
    const std::string path = WriteFuzzInput(data, size, ".xml");
    if (path.empty())
        return 0;
    CutsceneDefinition definition;
    if (!CutsceneReader::ReadFile(path, definition))
        return 0;

    Cutscene cutscene(nullptr, path);
    if (!cutscene.LoadDefinition(path))
        return 0;
    cutscene.SetFading(false);
    cutscene.Start();
    Plox::MemoryImage target;
    target.Create(64, 48);
    Plox::Graphics g(&target);
    for (int tick = 0; tick < 300 && cutscene.IsPlaying(); ++tick)
    {
        cutscene.TickDelta(5.0f);
        if (tick % 50 == 0)
        {
            cutscene.OnMouseUpAt(0, 0);
            cutscene.Paint(&g);
        }
    }
    return 0;
}
