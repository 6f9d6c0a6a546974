// Generates the sample game data: placeholder pictures, a sound, a music
// file, an image font, the resource manifests and the common string table,
// packed into "2dGame/data/Game.pak" and "Properties.pak" under the output
// folder. Game.pak mounts at the data folder's root; Properties.pak under
// "properties\\".
//
//   sampledata <output folder>
#include "framework/base/ImageLib.h"
#include "framework/base/PakWriter.h"
#include "game/resources/ResourceTables.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Files go into both the pack and a loose copy in the staging folder (the
// image writer writes files; the pack takes their bytes).
class DataSet
{
public:
    explicit DataSet(std::filesystem::path staging) : mStaging(std::move(staging)) {}

    bool AddFile(Plox::PakWriter& pack, const std::string& name, const std::string& bytes)
    {
        std::string error;
        if (!pack.AddFile(name, bytes, kFileTime, error))
        {
            std::fprintf(stderr, "sampledata: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        return true;
    }

    bool AddPicture(Plox::PakWriter& pack, const std::string& name, const ImageLib::Image& image)
    {
        const std::filesystem::path file = mStaging / "picture.png";
        std::filesystem::create_directories(mStaging);
        if (!ImageLib::WritePNGImage(file.string(), image))
        {
            std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return AddFile(pack, name, bytes.str());
    }

private:
    // A fixed time keeps the packs byte-identical from run to run.
    static constexpr std::uint64_t kFileTime = 132000000000000000ull;
    std::filesystem::path mStaging;
};

std::uint32_t HashName(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
    {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A framed rectangle in a colour of its own, with a diagonal so orientation shows.
ImageLib::ImagePtr Placeholder(const std::string& name, int width, int height)
{
    auto picture = std::make_unique<ImageLib::Image>(width, height);
    ImageLib::Image& image = *picture;
    const std::uint32_t colour = 0xFF000000u | (HashName(name) & 0x00FFFFFFu) | 0x00404040u;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool diagonal = x * height / width == y;
            image.GetBits()[y * width + x] = frame ? 0xFF000000u : (diagonal ? 0xFFFFFFFFu : colour);
        }
    }
    return picture;
}

ImageLib::ImagePtr Solid(int width, int height, std::uint32_t argb)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        image->GetBits()[i] = argb;
    }
    return image;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV of a decaying square tone.
std::string Tone(int rate, int samples, int period)
{
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, samples * 2, 4);
    for (int i = 0; i < samples; ++i)
    {
        const int amplitude = 8000 * (samples - i) / samples;
        const int value = (i / (period / 2)) % 2 == 0 ? amplitude : -amplitude;
        PutLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return out;
}

const char* kSysFace = "DejaVu Sans";
const char* kSound = "sounds\\click";
const char* kPictureFolder = "images\\ids\\";

// The manifest lines of one generated group: every id of its ranges, fonts as
// system fonts, sounds sharing one sound, images each with a picture of its own.
std::string GroupResources(const std::string& group, Plox::PakWriter& game, DataSet& data, bool& ok)
{
    std::string xml = "  <Resources id=\"" + group + "\">\n";
    for (const Res::ResourceRange& range : Res::kResourceRanges)
    {
        if (range.group == nullptr || group != range.group)
        {
            continue;
        }
        for (Res::ResourceId id = range.firstId; id <= range.lastId; ++id)
        {
            const std::string name = Res::kResourceNames[static_cast<std::size_t>(id)];
            switch (Res::resourceKindOfName(name))
            {
            case Res::ResourceKind::Font:
                xml += "    <Font id=\"" + name + "\" path=\"!sys:" + kSysFace + "\" size=\"" +
                       std::to_string(10 + id % 12) + "\"/>\n";
                break;
            case Res::ResourceKind::Sound:
                xml += "    <Sound id=\"" + name + "\" path=\"" + kSound + "\"/>\n";
                break;
            case Res::ResourceKind::Image:
            {
                const std::string path = std::string(kPictureFolder) + name + ".png";
                ok = ok && data.AddPicture(game, path, *Placeholder(name, 32, 24));
                xml += "    <Image id=\"" + name + "\" path=\"" + path + "\"/>\n";
                break;
            }
            }
        }
    }
    return xml + "  </Resources>\n";
}

// The glyph strip of the sample image font: one filled box per character.
std::string FontDescriptor(const std::string& characters, int cellWidth, int cellHeight)
{
    std::string chars;
    std::string rects;
    std::string widths;
    for (std::size_t i = 0; i < characters.size(); ++i)
    {
        chars += (i ? " '" : "'") + std::string(1, characters[i]) + "'";
        rects += "(" + std::to_string(int(i) * cellWidth) + " 0 " + std::to_string(cellWidth) + " " +
                 std::to_string(cellHeight) + ") ";
        widths += std::to_string(cellWidth) + " ";
    }
    return "SetDefaultPointSize 12;\n"
           "CreateLayer Main;\n"
           "LayerSetImage Main 'SampleFont.png';\n"
           "LayerSetImageMap Main (" +
           chars + ") (" + rects + ");\n" + "LayerSetCharWidths Main (" + chars + ") (" + widths + ");\n" +
           "LayerSetAscent Main " + std::to_string(cellHeight - 2) + ";\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sampledata <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    DataSet data(out / "staging");
    Plox::PakWriter game;
    Plox::PakWriter properties;
    bool ok = true;

    ok = ok && data.AddFile(game, std::string(kSound) + ".wav", Tone(22050, 2205, 40));
    ok = ok && data.AddFile(game, "music\\theme.wav", Tone(22050, 22050, 100));

    // The menu songs: the Ogg files the build encoded into <out>/songs, or
    // generated WAV tones when there is no encoder.
    std::string songManifest;
    for (const auto& [song, period] : {std::pair<std::string, int>{"SongA", 67}, {"SongB", 42}})
    {
        std::ifstream encoded(out / "songs" / (song + ".ogg"), std::ios::binary);
        std::stringstream bytes;
        bytes << encoded.rdbuf();
        const bool ogg = encoded.good() && !bytes.str().empty();
        const std::string file = "music\\" + song + (ogg ? ".ogg" : ".wav");
        ok = ok && data.AddFile(game, file, ogg ? bytes.str() : Tone(22050, 22050 * 3, period));
        songManifest += "    <Music id=\"MUSIC_" + song + "\" path=\"" + file + "\"/>\n";
    }

    // The sample scene's pictures (the manifest sets their prefixes last: a
    // prefix holds for everything read after it): an alpha image, an alpha grid and an animation strip.
    ok = ok && data.AddPicture(game, "images\\sample\\Glow.png", *Placeholder("Glow", 32, 32));
    ok = ok && data.AddPicture(game, "images\\sample\\GlowAlpha.png", *Solid(32, 32, 0xFF000080u));
    ok = ok && data.AddPicture(game, "images\\sample\\Tiles.png", *Placeholder("Tiles", 64, 16));
    ok = ok && data.AddPicture(game, "images\\sample\\TileAlpha.png", *Solid(16, 16, 0xFF0000C0u));
    ok = ok && data.AddPicture(game, "images\\sample\\Spin.png", *Placeholder("Spin", 128, 32));

    const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int cellWidth = 10;
    const int cellHeight = 14;
    ImageLib::Image strip(cellWidth * int(characters.size()), cellHeight);
    for (int y = 0; y < strip.GetHeight(); ++y)
    {
        for (int x = 0; x < strip.GetWidth(); ++x)
        {
            const bool ink =
                x % cellWidth > 0 && x % cellWidth < cellWidth - 1 && y > 1 && y < cellHeight - 1;
            strip.GetBits()[y * strip.GetWidth() + x] = ink ? 0xFFFFFFFFu : 0x00000000u;
        }
    }
    ok = ok && data.AddPicture(game, "fonts\\SampleFont.png", strip);
    ok = ok && data.AddFile(game, "fonts\\SampleFont.txt", FontDescriptor(characters, cellWidth, cellHeight));

    std::string first = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    for (const char* group : {"Init", "TitleScreen", "CommonGame"})
    {
        first += GroupResources(group, game, data, ok);
    }
    first += "</ResourceManifest>\n";
    ok = ok && data.AddFile(properties, "TeskVorl_res.xml", first);

    const std::string second =
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
        "  <Resources id=\"SampleScene\">\n"
        "    <Font id=\"FONT_SAMPLE_SYS\" path=\"!sys:DejaVu Sans\" size=\"14\" bold=\"1\"/>\n"
        "    <Font id=\"FONT_SAMPLE_IMAGE\" path=\"fonts\\SampleFont.txt\" tags=\"main\"/>\n"
        "    <Font id=\"FONT_SAMPLE_REF\" path=\"!ref:FONT_SAMPLE_SYS\"/>\n"
        "    <Sound id=\"SOUND_SAMPLE_CLICK\" path=\"sounds\\click\" volume=\"0.8\"/>\n"
        "    <Music id=\"MUSIC_SAMPLE_THEME\" path=\"music\\theme.wav\"/>\n"
        "    <SetDefaults path=\"images\\sample\" idprefix=\"IMAGE_SAMPLE_\"/>\n"
        "    <Image path=\"Glow.png\" alphaimage=\"GlowAlpha.png\"/>\n"
        "    <Image path=\"Tiles.png\" cols=\"4\" alphagrid=\"TileAlpha.png\"/>\n"
        "    <Image path=\"Spin.png\" cols=\"4\" anim=\"pingpong\" framedelay=\"8\"/>\n"
        "    <Image path=\"!program\" id=\"SCREEN\"/>\n"
        "  </Resources>\n"
        "  <Resources id=\"Music\">\n" +
        songManifest +
        "  </Resources>\n"
        "</ResourceManifest>\n";
    ok = ok && data.AddFile(properties, "2DGame_res2.xml", second);

    const std::string strings =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
        "  <String id=\"PLEASE_SET_COLOR_DEPTH\">Please set your desktop color depth to "
        "16 bit.</String>\n"
        "  <String id=\"FAILED_INIT_DIRECTDRAW\">Failed to initialize DirectDraw: </String>\n"
        "  <String id=\"SAMPLE_GREETING\">Sample data</String>\n"
        "</Properties>\n";
    ok = ok && data.AddFile(properties, "localized\\Common.xml", strings);

    // The music sets: each child of the root is a set named after its screen,
    // each of its children a song (x and y the least and most plays) or a flag.
    const std::string setList = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<scene name=\"SetList\">\n"
                                "  <root>\n"
                                "    <clip name=\"TMenuScreen\">\n"
                                "      <clip name=\"MUSIC_SongA\" transx=\"1\" transy=\"2\"/>\n"
                                "      <clip name=\"MUSIC_SongB\"/>\n"
                                "    </clip>\n"
                                "  </root>\n"
                                "</scene>\n";
    ok = ok && data.AddFile(properties, "SetList.xml", setList);

    // The points scene: map positions and values read by name.
    const std::string pointsMap = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<scene name=\"PointsMap\">\n"
                                  "  <root>\n"
                                  "    <clip name=\"Points\">\n"
                                  "      <int name=\"Start\" value=\"0\" transx=\"100\" transy=\"200\"/>\n"
                                  "    </clip>\n"
                                  "  </root>\n"
                                  "  <variables>\n"
                                  "    <var name=\"PointsPerItem\" value=\"100\"/>\n"
                                  "    <struct name=\"MapOrigin\" x=\"100\" y=\"200\"/>\n"
                                  "  </variables>\n"
                                  "</scene>\n";
    ok = ok && data.AddFile(properties, "PointsMap.xml", pointsMap);

    std::string error;
    std::filesystem::create_directories(out / "2dGame" / "data");
    if (ok && !game.WriteFile((out / "2dGame" / "data" / "Game.pak").string(), error))
    {
        ok = false;
    }
    if (ok && !properties.WriteFile((out / "Properties.pak").string(), error))
    {
        ok = false;
    }
    std::filesystem::remove_all(out / "staging");
    if (!ok)
    {
        std::fprintf(stderr, "sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
