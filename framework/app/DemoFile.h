#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

// One named moment of a recorded run.
struct DemoMarker
{
    std::string name;
    int updateCount = 0;

    bool operator==(const DemoMarker&) const = default;
};

// The parts of a ".dmo" file (numbers little-endian):
//   magic 0x42BEEF78, version, random seed, 16-bit length and the product
//   version text, (version 2 and later) 32-bit length and the marker block,
//   the end update count, then the bytes of the record stream.
// The marker block is a 32-bit count, then per marker a short string (16-bit
// length and bytes) and a 32-bit update count.
//
// Versions: 3 is written. Its mouse records hold positions in the game picture's coordinates,
// so a demo plays the same in a window of any size and in full screen. Versions 2 and 1 (1 has
// no marker block) hold the recording window's pixels, which were the game picture's (the
// window showed it unscaled); they are read, their positions taken as they are. Any other
// version is refused.
struct DemoFileContents
{
    static constexpr std::uint32_t kMagic = 0x42BEEF78;
    static constexpr std::uint32_t kVersion = 3;
    static constexpr std::uint32_t kFirstVersion = 1;

    std::uint32_t version = kVersion;
    std::uint32_t seed = 0;
    std::string productVersion;
    std::vector<DemoMarker> markers;
    std::int32_t endCount = 0;
    std::vector<std::uint8_t> records;
    // Where the last whole record of `records` ends, in bits (set by the reader).
    std::size_t recordBits = 0;
};

// The texts a refused demo file gives.
constexpr const char* kInvalidDemoFile = "Invalid demo file.";

// The whole file for the contents, of the contents' version (a version 1 file
// has no marker block). A product version text longer than 65535 bytes is cut
// to that length so that its length field stays true.
std::vector<std::uint8_t> BuildDemoFile(const DemoFileContents& contents);

// Takes a demo file piece by piece as it is read, and checks it as far as it came: the header
// once its bytes are in, then each record once it is whole. A damaged file is refused at its first
// bad part, so its reader need not read on to the end; what it holds is checked in full by Finish.
// The file's bytes are kept once (the record stream is cut out of them in place).
class DemoFileReader
{
public:
    // `expectedSize` is the file's size when known (0 when not): a length or count beyond it is
    // refused before the bytes it names are read.
    DemoFileReader(std::string productVersion, std::size_t expectedSize);

    // The next piece of the file; false once the file is refused (Error() says why).
    bool Add(const std::uint8_t* data, std::size_t size);
    // The file ended: its last checks, and the contents; false when it is refused.
    bool Finish(DemoFileContents& out);

    const std::string& Error() const { return mError; }
    // The bytes taken so far.
    std::size_t Size() const { return mBytes.size(); }

private:
    enum class Part
    {
        Whole,
        Short,
        Bad
    };
    // Reads the header from the bytes taken (all of the file with `fileEnds`).
    Part ReadHeader(bool fileEnds, DemoFileContents& header);
    bool Refuse(const std::string& error);

    std::string mProductVersion;
    std::size_t mExpectedSize;
    std::vector<std::uint8_t> mBytes;
    bool mHeaderRead = false;
    // Where the record stream begins in the file, and how far its records were found whole.
    std::size_t mRecordsAt = 0;
    std::size_t mCheckedBits = 0;
    std::string mError;
};

// Reads and checks a whole demo file. `productVersion` is the running
// program's: a file made by another version is refused with "This demo file
// appears to be for '<text>'". A short or damaged file, a forged length or
// count, a version this reader does not know, or a damaged record stream gives
// "Invalid demo file.". The version text is read whole, however long its length
// says it is.
bool ParseDemoFile(const std::uint8_t* data, std::size_t size, const std::string& productVersion,
                   DemoFileContents& out, std::string& error);

} // namespace Plox
