#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

// Record kinds of the demo stream. Long records carry a 5-bit code, the two
// short ones a 1-bit code.
namespace DemoCode
{
constexpr int kMousePosition = 0;
constexpr int kActivation = 1;
constexpr int kMinimised = 2;
constexpr int kKeyDown = 3;
constexpr int kKeyUp = 4;
constexpr int kCharacter = 5;
constexpr int kClose = 6;
constexpr int kMouseEntered = 7;
constexpr int kMouseLeft = 8;
constexpr int kLoadingDone = 9;
constexpr int kRegistrySubkeys = 10;
constexpr int kRegistryRead = 11;
constexpr int kRegistryWrite = 12;
constexpr int kRegistryDelete = 13;
constexpr int kFileExists = 14;
constexpr int kFileRead = 15;
constexpr int kFileWrite = 16;
constexpr int kHttpResult = 17;
constexpr int kData = 18;
constexpr int kText = 19;
constexpr int kNumber = 20;
constexpr int kMouseWheel = 21;
constexpr int kHandleSignalled = 22;
constexpr int kDisplaySettings = 23;
constexpr int kFiller = 31;

constexpr int kShortMouseMove = 0;
constexpr int kShortMouseButton = 1;

// The largest time delta one header holds.
constexpr int kMaxDelta = 15;
// The fewest bits any whole record takes (a header and no fields, or a
// mouse button): fewer bits left at the end of the stream are the zero
// padding of its last byte, never a record.
constexpr int kMinRecordBits = 10;
} // namespace DemoCode

// Reads bit fields, lowest bit first, from a byte array up to a limit in bits.
// Every read checks the bits it needs: a read past the limit fails, reads
// nothing and leaves the position where it was.
class DemoBitReader
{
public:
    DemoBitReader() = default;
    DemoBitReader(const std::uint8_t* data, std::size_t bitLimit) : mData(data), mLimit(bitLimit) {}

    std::size_t Position() const { return mPosition; }
    void SetPosition(std::size_t position) { mPosition = position < mLimit ? position : mLimit; }
    std::size_t BitsLeft() const { return mLimit - mPosition; }
    std::size_t Limit() const { return mLimit; }

    bool ReadBits(int count, std::uint32_t& out);
    bool ReadSigned(int count, std::int32_t& out);
    bool ReadInt32(std::int32_t& out);
    bool ReadUInt8(std::uint8_t& out);
    // 16-bit length (a negative one is refused), then that many bytes.
    bool ReadShortString(std::string& out);
    // `count` bytes; refused without reading when fewer bits are left.
    bool ReadBytes(std::size_t count, std::vector<std::uint8_t>& out);

private:
    const std::uint8_t* mData = nullptr;
    std::size_t mLimit = 0;
    std::size_t mPosition = 0;
};

// How a record at a reader's position fits the bits it has: whole; short of bits, which more of
// the stream may bring; or no record at all (a code never written, a negative count or length),
// whatever follows.
enum class DemoRecordFit
{
    Whole,
    Short,
    Bad
};

// Checks the record at the reader's position and moves past it when it is whole; otherwise the
// position stays where the record begins.
DemoRecordFit CheckNextDemoRecord(DemoBitReader& reader);

// Checks the records from the reader's position to its limit. With `streamEnds` the limit is the
// stream's end: Whole when every record is whole and fewer than 8 zero bits follow the last one
// (`usableBits` is where it ends), Bad otherwise. Without it the stream goes on beyond the limit:
// Short once the records read so far are whole, the reader at the first one not yet complete;
// Bad at the first record that can be none, wherever it ends.
DemoRecordFit CheckDemoRecordsFrom(DemoBitReader& reader, bool streamEnds, std::size_t& usableBits);

// Walks a whole record stream and checks every record: a known code, and
// each field and every byte count (registry reads, file reads, buffers,
// subkey lists, texts) within the bits the stream holds. On success
// `usableBits` is where the last whole record ends; the bits after it are
// the zero padding of the last byte. False for a damaged stream.
bool CheckDemoRecords(const std::vector<std::uint8_t>& bytes, std::size_t& usableBits);

} // namespace Plox
