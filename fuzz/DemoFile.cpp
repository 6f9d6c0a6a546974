// Feeds arbitrary bytes to the demo file reader, and plays back the record
// stream of every file it accepts: headers and fields must stay inside the
// records, and padding must never read as a record.
#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Plox::DemoFileContents contents;
    std::string error;
    // The product version of the seeds; other inputs stop at the version check.
    if (!Plox::ParseDemoFile(data, size, "", contents, error))
    {
        return 0;
    }
    Plox::DemoRecorder demo;
    demo.StartPlayback(contents.records, contents.recordBits);
    for (int update = 0; !demo.AtEnd(); ++update)
    {
        while (demo.ReadHeader(update))
        {
            Plox::DemoBitReader& fields = demo.Fields();
            std::uint32_t bits = 0;
            std::string text;
            std::int32_t number = 0;
            // Consumes a few fields whatever the record is; the next header is
            // then read from wherever that left the reader.
            fields.ReadBits(demo.IsPendingShort() ? 4 : 1, bits);
            if (demo.GetPendingCode() % 3 == 0)
                fields.ReadShortString(text);
            else
                fields.ReadInt32(number);
            demo.ConsumeRecord();
        }
        if (update > 1 << 22)
            break;
    }
    return 0;
}
