#include "framework/app/DemoRecorder.h"

#include "platform/TerminationSignals.h"

#include <algorithm>

namespace Plox
{
namespace
{

// Fillers passed over in a row between two looks at a request to end the program.
constexpr std::size_t kFillersBetweenTerminationChecks = 4096;

} // namespace

void DemoRecorder::StartRecording()
{
    mStream.Reset();
    mLastRecordTime = 0;
    mNeedHeader = true;
    mPendingCode = -1;
}

void DemoRecorder::WriteTime(int updateCount)
{
    int delta = updateCount - mLastRecordTime;
    while (delta > DemoCode::kMaxDelta)
    {
        mStream.WriteBitField(DemoCode::kMaxDelta, 4);
        mStream.WriteBitField(0, 1);
        mStream.WriteBitField(DemoCode::kFiller, 5);
        mLastRecordTime += DemoCode::kMaxDelta;
        delta = updateCount - mLastRecordTime;
    }
    // A count that went backwards (never in a run) is written as "now".
    mStream.WriteBitField(static_cast<std::uint32_t>(std::max(delta, 0)), 4);
    mLastRecordTime = std::max(updateCount, mLastRecordTime);
}

void DemoRecorder::WriteLongHeader(int updateCount, int code)
{
    WriteTime(updateCount);
    mStream.WriteBitField(0, 1);
    mStream.WriteBitField(static_cast<std::uint32_t>(code), 5);
}

void DemoRecorder::WriteShortHeader(int updateCount, int code)
{
    WriteTime(updateCount);
    mStream.WriteBitField(1, 1);
    mStream.WriteBitField(static_cast<std::uint32_t>(code), 1);
}

std::vector<std::uint8_t> DemoRecorder::StreamBytes() const
{
    std::vector<std::uint8_t> bytes = mStream.GetDataVector();
    bytes.resize(static_cast<std::size_t>(mStream.ByteCount()));
    return bytes;
}

void DemoRecorder::StartPlayback(std::vector<std::uint8_t> records, std::size_t usableBits)
{
    mPlayback = std::move(records);
    mReader = DemoBitReader(mPlayback.data(), std::min(usableBits, mPlayback.size() * 8));
    mLastRecordTime = 0;
    mNeedHeader = true;
    mPendingShort = false;
    mPendingCode = -1;
}

void DemoRecorder::EndPlayback(int updateCount)
{
    mReader = DemoBitReader(mPlayback.data(), mReader.Position());
    mReader.SetPosition(mReader.Limit());
    mNeedHeader = true;
    mPendingShort = false;
    mPendingCode = -1;
    mLastRecordTime = updateCount;
}

bool DemoRecorder::ReadHeader(int updateCount)
{
    // Fillers only move the time on: they are passed over here. A damaged demo may hold millions
    // of them in a row: a request to end the program stops the passing, and the main loop takes
    // it (the fillers passed so far stay passed; nothing is pending).
    std::size_t passed = 0;
    while (mNeedHeader)
    {
        if (++passed % kFillersBetweenTerminationChecks == 0 && Platform::TerminationRequested())
        {
            return false;
        }
        if (AtEnd())
        {
            return false;
        }
        std::uint32_t delta = 0;
        std::uint32_t isShort = 0;
        std::uint32_t code = 0;
        const std::size_t start = mReader.Position();
        if (!mReader.ReadBits(4, delta) || !mReader.ReadBits(1, isShort) ||
            !mReader.ReadBits(isShort != 0 ? 1 : 5, code))
        {
            mReader.SetPosition(start);
            return false;
        }
        mLastRecordTime += static_cast<int>(delta);
        mPendingShort = isShort != 0;
        mPendingCode = static_cast<int>(code);
        mNeedHeader = !mPendingShort && mPendingCode == DemoCode::kFiller;
    }
    return updateCount == mLastRecordTime;
}

} // namespace Plox
