#pragma once

#include "framework/app/DemoRecords.h"
#include "framework/base/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

// The record stream of one demo: appended to while recording, read back at
// the same update counts during playback. Every record starts with a header:
// the update count since the previous record in 4 bits (filler records bridge
// longer gaps), a short flag and the code (1 bit when short, else 5).
class DemoRecorder
{
public:
    // --- recording ---
    // Empties the stream and starts counting from update 0.
    void StartRecording();
    // The time part of a header for `updateCount`: fillers while more than
    // 15 updates have passed, then the delta. The caller writes the rest.
    void WriteTime(int updateCount);
    void WriteLongHeader(int updateCount, int code);
    void WriteShortHeader(int updateCount, int code);
    // The recorded stream; fields are written to it after a header.
    Buffer& Stream() { return mStream; }
    const Buffer& Stream() const { return mStream; }
    // The stream's bytes (unused bits of the last byte are 0).
    std::vector<std::uint8_t> StreamBytes() const;

    // --- playback ---
    // Plays `records`, of which the first `usableBits` bits are whole
    // records (as the file reader checked them).
    void StartPlayback(std::vector<std::uint8_t> records, std::size_t usableBits);
    // Reads the next header when none is pending; true when the pending
    // record is due at `updateCount`. At the end of the records nothing is
    // pending and the result is false.
    bool ReadHeader(int updateCount);
    bool HasPendingRecord() const { return !mNeedHeader; }
    bool IsPendingShort() const { return mPendingShort; }
    int GetPendingCode() const { return mPendingCode; }
    bool IsPendingLong(int code) const { return !mNeedHeader && !mPendingShort && mPendingCode == code; }
    // The pending record has been read whole: the next read takes a header.
    void ConsumeRecord() { mNeedHeader = true; }
    // Whether every record has been read.
    bool AtEnd() const { return mNeedHeader && mReader.BitsLeft() < std::size_t(DemoCode::kMinRecordBits); }
    // Reads the fields of the pending record.
    DemoBitReader& Fields() { return mReader; }
    // Drops the records still unread (and a pending one): the playback ends at
    // `updateCount`, which becomes the last record time.
    void EndPlayback(int updateCount);

    // The update count of the last header written or read.
    int GetLastRecordTime() const { return mLastRecordTime; }

private:
    Buffer mStream;
    std::vector<std::uint8_t> mPlayback;
    DemoBitReader mReader;
    int mLastRecordTime = 0;
    bool mNeedHeader = true;
    bool mPendingShort = false;
    int mPendingCode = -1;
};

} // namespace Plox
