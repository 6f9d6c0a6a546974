// Feeds arbitrary bytes to the bit buffer's readers: the text form and every
// read operation over raw data must stay inside the data.
#include "framework/base/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Plox::Buffer text;
    text.FromWebString(std::string(reinterpret_cast<const char*>(data), size));
    text.UTF8ToWideString();

    Plox::Buffer buffer;
    buffer.SetData(data, size);
    buffer.UTF8ToWideString();
    // The first byte picks the operations, the rest is the stream.
    uint8_t ops = size > 0 ? data[0] : 0;
    for (int step = 0; step < 64 && !buffer.ReachedEnd(); ++step)
    {
        switch ((ops + step) % 9)
        {
        case 0:
            buffer.ReadBitField(step % 33, (step & 1) != 0);
            break;
        case 1:
            buffer.ReadUInt8();
            break;
        case 2:
            buffer.ReadInt32();
            break;
        case 3:
            buffer.ReadShortString();
            break;
        case 4:
            buffer.ReadUTF8String();
            break;
        case 5:
        {
            Plox::Buffer inner;
            buffer.ReadBuffer(inner);
            break;
        }
        case 6:
            buffer.ReadLine();
            break;
        case 7:
        {
            uint8_t bytes[16];
            buffer.ReadBytes(bytes, sizeof bytes);
            break;
        }
        default:
            buffer.ReadUInt16();
            break;
        }
    }
    return 0;
}
