// Demo recording and playback of the application: the demo file, the
// synchronised operations (their outcomes are recorded, and handed back
// during playback), markers, replayed input, update gating and the playback
// keys.
#include "framework/app/PloxAppBase.h"

#include "framework/app/DemoFile.h"
#include "framework/base/Buffer.h"
#include "framework/base/Log.h"
#include "framework/base/DSoundManager.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/PakInterface.h"
#include "framework/base/UserDataDir.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/RegularFileReader.h"
#include "platform/TerminationSignals.h"
#include "platform/WaitableEvent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace Plox
{
namespace
{

// The largest demo file read.
constexpr std::size_t kMaxDemoFile = 256u * 1024 * 1024;
// A demo file is read and checked this much at a time.
constexpr std::size_t kDemoReadChunk = 1u << 20;
// Records replayed at one update between two looks at a request to end the program.
constexpr int kRecordsBetweenTerminationChecks = 4096;
// Loop passes in a row that may find the next update held by one record due now before the
// playback counts that record as one no step of the run will take. Every step that takes
// records (the input replay, the update, its after-update step and delta tick, the frame) runs
// between two of those passes, so a record of the recorded course is taken by the second.
constexpr int kHeldPassesBeforeDeparture = 3;

// The button record of a mouse message: down or up, and the click code.
bool MouseButtonCode(std::uint32_t message, bool& down, int& code)
{
    switch (message)
    {
    case InputMessage::LButtonDown:
        down = true;
        code = 1;
        return true;
    case InputMessage::LButtonUp:
        down = false;
        code = 1;
        return true;
    case InputMessage::LButtonDblClk:
        down = true;
        code = 2;
        return true;
    case InputMessage::RButtonDown:
        down = true;
        code = -1;
        return true;
    case InputMessage::RButtonUp:
        down = false;
        code = -1;
        return true;
    case InputMessage::RButtonDblClk:
        down = true;
        code = -2;
        return true;
    case InputMessage::MButtonDown:
        down = true;
        code = 3;
        return true;
    case InputMessage::MButtonUp:
        down = false;
        code = 3;
        return true;
    default:
        return false;
    }
}

} // namespace

// --- start ---

void PloxAppBase::BeginDemoRecording()
{
    mDemoFileName = InUserDataFolder(mDemoFileName);
    mPlayingDemo = false;
    mRecordingDemo = true;
    mDemoRecordingStarted = true;
    mDemoRecorder.StartRecording();
    mDemoMarkers.clear();
    PFX::HoldParticleDensity(true);
    mDemoMouseX = 0;
    mDemoMouseY = 0;
}

bool PloxAppBase::BeginDemoPlayback()
{
    mDemoFileName = InUserDataFolder(mDemoFileName);
    mRecordingDemo = false;
    mPlayingDemo = true;
    std::string error;
    if (!ReadDemoFile(error))
    {
        if (mShutdown.load())
        {
            // A request to end the program came while the file was read.
            return false;
        }
        mPlayingDemo = false;
        ShowFatalError(error);
        Exit(1);
        return false;
    }
    mLoadingDoneInDemo = false;
    mDemoPlaybackOver = false;
    mDemoHeldPasses = 0;
    PFX::HoldParticleDensity(true);
    mDemoMouseX = 0;
    mDemoMouseY = 0;
    return true;
}

// --- the file ---

void PloxAppBase::WriteDemoFile()
{
    if (!mRecordingDemo || !mDemoRecordingStarted)
    {
        return;
    }
    DemoFileContents contents;
    contents.seed = mRandomSeed;
    contents.productVersion = mProductVersion;
    contents.markers = mDemoMarkers;
    contents.endCount = mUpdateCount;
    contents.records = mDemoRecorder.StreamBytes();
    const std::vector<std::uint8_t> bytes = BuildDemoFile(contents);
    // A demo in the user data folder goes into the folder this copy locked, and nowhere once its
    // name leads elsewhere (the folder moved away, another copy's at its path): the log says so.
    std::string error;
    if (!Platform::WriteFileAtomically(mDemoFileName, bytes.data(), bytes.size(), &error))
    {
        WriteLog("Demo %s not written: %s", mDemoFileName.c_str(), error.c_str());
    }
}

bool PloxAppBase::ReadDemoFile(std::string& error)
{
    Platform::RegularFileReader in;
    const Platform::RegularFileReader::OpenResult opened = in.Open(mDemoFileName);
    if (opened == Platform::RegularFileReader::OpenResult::NotRegular)
    {
        // A named pipe or a device would hold the start (and a request to end the program) for
        // as long as nothing writes to it: only a file is read.
        WriteLog("Demo file %s is not a regular file: refused", mDemoFileName.c_str());
        error = "Demo file is not a regular file: " + mDemoFileName;
        return false;
    }
    if (opened != Platform::RegularFileReader::OpenResult::Opened)
    {
        error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    // The size first: a file larger than any demo is refused before a byte of it is read.
    const std::uint64_t size = in.Size();
    if (size > kMaxDemoFile)
    {
        WriteLog("Demo file %s holds %llu bytes, more than the %zu a demo may hold: refused",
                 mDemoFileName.c_str(), static_cast<unsigned long long>(size), kMaxDemoFile);
        error = kInvalidDemoFile;
        return false;
    }
    DemoFileReader reader(mProductVersion, std::size_t(size));
    std::vector<std::uint8_t> chunk(kDemoReadChunk);
    // Piece by piece: the reader stops at the first damaged part, and a request to end the program
    // is taken between two pieces. A file that grows as it is read is still cut off at the limit.
    for (std::size_t got = in.Read(chunk.data(), chunk.size()); got > 0; got = in.Read(chunk.data(), chunk.size()))
    {
        if (Platform::TakeTerminationRequest())
        {
            // Nothing of the run exists yet: the program ends here, the orderly way.
            WriteLog("Signal %d: ending the session while the demo file is read",
                     Platform::LastTerminationSignal());
            error.clear();
            Exit(0);
            return false;
        }
        if (!reader.Add(chunk.data(), got))
        {
            WriteLog("Demo file %s refused after reading %zu of its %llu bytes: %s", mDemoFileName.c_str(),
                     reader.Size(), static_cast<unsigned long long>(size), reader.Error().c_str());
            error = reader.Error();
            return false;
        }
        if (reader.Size() > kMaxDemoFile)
        {
            WriteLog("Demo file %s holds more than the %zu bytes a demo may hold: refused",
                     mDemoFileName.c_str(), kMaxDemoFile);
            error = kInvalidDemoFile;
            return false;
        }
    }
    DemoFileContents contents;
    if (!reader.Finish(contents))
    {
        error = reader.Error();
        return false;
    }
    mRandomSeed = contents.seed;
    SeedRandom(mRandomSeed);
    mDemoMarkers = std::move(contents.markers);
    mDemoEndCount = contents.endCount;
    mDemoRecorder.StartPlayback(std::move(contents.records), contents.recordBits);
    return true;
}

// --- records ---

void PloxAppBase::WriteDemoTime()
{
    mDemoRecorder.WriteTime(mUpdateCount);
}

bool PloxAppBase::ReadDemoHeader()
{
    return mDemoRecorder.ReadHeader(mUpdateCount);
}

bool PloxAppBase::TakeDemoRecord(int code)
{
    if (mQuitting)
    {
        return false;
    }
    ReadDemoHeader();
    // A record of another kind means the run took another course: it is left
    // for the operation it belongs to instead of being misread.
    return mDemoRecorder.IsPendingLong(code);
}

void PloxAppBase::RecordDemoBit(int code, bool bit)
{
    mDemoRecorder.WriteLongHeader(mUpdateCount, code);
    mDemoRecorder.Stream().WriteBitField(bit ? 1 : 0, 1);
}

bool PloxAppBase::ReplayDemoBit(int code, bool quittingResult)
{
    if (!TakeDemoRecord(code))
    {
        return mQuitting && quittingResult;
    }
    std::uint32_t bit = 0;
    mDemoRecorder.Fields().ReadBits(1, bit);
    mDemoRecorder.ConsumeRecord();
    return bit != 0;
}

void PloxAppBase::AddDemoMarker(const std::string& name)
{
    if (mRecordingDemo)
    {
        mDemoMarkers.push_back(DemoMarker{name, mUpdateCount});
    }
    else if (mPlayingDemo)
    {
        mDemoRunToMarker = false;
    }
}

void PloxAppBase::SyncDemoData(Buffer& buffer)
{
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kData);
        mDemoRecorder.Stream().WriteInt32(buffer.ByteCount());
        if (buffer.ByteCount() > 0)
        {
            mDemoRecorder.Stream().AppendBytes(buffer.GetBytes(), std::size_t(buffer.ByteCount()));
        }
        return;
    }
    if (!mPlayingDemo || !TakeDemoRecord(DemoCode::kData))
    {
        return;
    }
    DemoBitReader& fields = mDemoRecorder.Fields();
    std::int32_t count = 0;
    std::vector<std::uint8_t> bytes;
    if (fields.ReadInt32(count) && count >= 0 && fields.ReadBytes(std::size_t(count), bytes))
    {
        buffer.SetDataFromVector(bytes);
    }
    mDemoRecorder.ConsumeRecord();
}

void PloxAppBase::SyncDemoInt(int& value)
{
    Buffer buffer;
    buffer.WriteInt32(value);
    SyncDemoData(buffer);
    buffer.SeekToStart();
    value = buffer.ReadInt32();
}

void PloxAppBase::SyncDemoFlag(bool& value)
{
    Buffer buffer;
    buffer.WriteFlag(value);
    SyncDemoData(buffer);
    buffer.SeekToStart();
    value = buffer.ReadFlag();
}

void PloxAppBase::SyncDemoText(std::string& text)
{
    Buffer buffer;
    buffer.WriteShortString(text.substr(0, 0x7FFF));
    SyncDemoData(buffer);
    buffer.SeekToStart();
    text = buffer.ReadShortString();
}

void PloxAppBase::SyncDemoString(const std::string& text)
{
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kText);
        mDemoRecorder.Stream().WriteShortString(text.substr(0, 0x7FFF));
        return;
    }
    if (mPlayingDemo && TakeDemoRecord(DemoCode::kText))
    {
        std::string ignored;
        mDemoRecorder.Fields().ReadShortString(ignored);
        mDemoRecorder.ConsumeRecord();
    }
}

void PloxAppBase::SyncDemoStamp(int value)
{
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kNumber);
        mDemoRecorder.Stream().WriteInt32(value);
        return;
    }
    if (mPlayingDemo && TakeDemoRecord(DemoCode::kNumber))
    {
        std::int32_t ignored = 0;
        mDemoRecorder.Fields().ReadInt32(ignored);
        mDemoRecorder.ConsumeRecord();
    }
}

// --- waitable handles ---

void PloxAppBase::RegisterDemoHandle(Platform::Waitable& handle)
{
    if (!mRecordingDemo && !mPlayingDemo)
    {
        return;
    }
    mDemoHandles.emplace(&handle, mNextDemoHandle);
    ++mNextDemoHandle;
}

void PloxAppBase::WaitDemoHandle(Platform::Waitable& handle)
{
    handle.Wait();
    if (mRecordingDemo || mPlayingDemo)
    {
        mDemoHandles.erase(&handle);
    }
}

int PloxAppBase::GetDemoHandleNumber(const Platform::Waitable& handle) const
{
    const auto found = mDemoHandles.find(&handle);
    return found == mDemoHandles.end() ? -1 : found->second;
}

bool PloxAppBase::PollDemoHandle(Platform::Waitable& handle)
{
    const int number = GetDemoHandleNumber(handle);
    // A handle the demo does not know (never registered, or registered when no demo ran) and
    // a playback that is quitting take the handle's own state: no record names it.
    if (number < 0 || (mPlayingDemo && mQuitting))
    {
        return handle.IsSignalled();
    }
    if (mPlayingDemo)
    {
        if (!ReadDemoHeader() || !mDemoRecorder.IsPendingLong(DemoCode::kHandleSignalled))
        {
            return false;
        }
        // The signal of another handle stays pending for that handle's own poll.
        DemoBitReader& fields = mDemoRecorder.Fields();
        const std::size_t start = fields.Position();
        std::int32_t recorded = -1;
        if (!fields.ReadInt32(recorded) || recorded != number)
        {
            fields.SetPosition(start);
            return false;
        }
        mDemoRecorder.ConsumeRecord();
        handle.Wait();
        mDemoHandles.erase(&handle);
        return true;
    }
    if (!handle.IsSignalled())
    {
        return false;
    }
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kHandleSignalled);
        mDemoRecorder.Stream().WriteInt32(number);
        mDemoHandles.erase(&handle);
    }
    return true;
}

// --- files ---

bool PloxAppBase::FileExists(const std::string& path)
{
    if (mPlayingDemo)
    {
        return ReplayDemoBit(DemoCode::kFileExists, true);
    }
    PakFile* file = pak_fopen(path.c_str(), "rb");
    const bool exists = file != nullptr;
    if (file != nullptr)
    {
        pak_fclose(file);
    }
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kFileExists, exists);
    }
    return exists;
}

bool PloxAppBase::LoadFileIntoBuffer(const std::string& path, Buffer& buffer, bool bypassDemo)
{
    if (bypassDemo)
    {
        return LoadFileIntoBufferLive(path, buffer);
    }
    if (mPlayingDemo)
    {
        if (!TakeDemoRecord(DemoCode::kFileRead))
        {
            return false;
        }
        DemoBitReader& fields = mDemoRecorder.Fields();
        std::uint32_t success = 0;
        std::int32_t length = 0;
        std::vector<std::uint8_t> bytes;
        const bool ok = fields.ReadBits(1, success) && success != 0 && fields.ReadInt32(length) &&
                        length >= 0 && fields.ReadBytes(std::size_t(length), bytes);
        mDemoRecorder.ConsumeRecord();
        if (ok)
        {
            buffer.SetDataFromVector(bytes);
        }
        return ok;
    }
    const bool ok = LoadFileIntoBufferLive(path, buffer);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kFileRead, ok);
        if (ok)
        {
            mDemoRecorder.Stream().WriteInt32(buffer.ByteCount());
            if (buffer.ByteCount() > 0)
            {
                mDemoRecorder.Stream().AppendBytes(buffer.GetBytes(), std::size_t(buffer.ByteCount()));
            }
        }
    }
    return ok;
}

bool PloxAppBase::WriteFileSynced(const std::string& path, const void* bytes, std::size_t length)
{
    if (mPlayingDemo)
    {
        return ReplayDemoBit(DemoCode::kFileWrite, true);
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        Platform::MakeFolderPath(path.substr(0, slash), 0700);
    }
    const bool ok = Platform::WriteFileAtomically(path, bytes, length);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kFileWrite, ok);
    }
    return ok;
}

bool PloxAppBase::WriteBufferToFileSynced(const std::string& path, const Buffer& buffer)
{
    return WriteFileSynced(path, buffer.GetBytes(), std::size_t(buffer.ByteCount()));
}

// --- registry ---

bool PloxAppBase::ReadRegistryValue(const std::string& name, std::uint32_t& type, void* data,
                                    std::size_t& size)
{
    if (mPlayingDemo)
    {
        if (!TakeDemoRecord(DemoCode::kRegistryRead))
        {
            return false;
        }
        DemoBitReader& fields = mDemoRecorder.Fields();
        std::uint32_t found = 0;
        std::int32_t recordedType = 0;
        std::int32_t length = 0;
        std::vector<std::uint8_t> bytes;
        bool ok = fields.ReadBits(1, found) && found != 0 && fields.ReadInt32(recordedType) &&
                  fields.ReadInt32(length) && length >= 0 && fields.ReadBytes(std::size_t(length), bytes);
        mDemoRecorder.ConsumeRecord();
        // A recorded value larger than the caller's room is not handed over.
        ok = ok && bytes.size() <= size;
        if (ok)
        {
            std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
            size = bytes.size();
            type = static_cast<std::uint32_t>(recordedType);
        }
        return ok;
    }
    const bool found = ReadRegistryValueLive(name, type, data, size);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kRegistryRead, found);
        if (found)
        {
            mDemoRecorder.Stream().WriteInt32(static_cast<std::int32_t>(type));
            mDemoRecorder.Stream().WriteInt32(static_cast<std::int32_t>(size));
            mDemoRecorder.Stream().AppendBytes(data, size);
        }
    }
    return found;
}

bool PloxAppBase::WriteRegistryValue(const std::string& name, std::uint32_t type, const void* data,
                                     std::size_t size)
{
    if (mPlayingDemo)
    {
        return ReplayDemoBit(DemoCode::kRegistryWrite, true);
    }
    const bool ok = WriteRegistryValueLive(name, type, data, size);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kRegistryWrite, ok);
    }
    return ok;
}

bool PloxAppBase::DeleteRegistryKey(const std::wstring& name)
{
    if (mPlayingDemo)
    {
        return ReplayDemoBit(DemoCode::kRegistryDelete, true);
    }
    const bool ok = DeleteRegistryKeyLive(name);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kRegistryDelete, ok);
    }
    return ok;
}

bool PloxAppBase::EnumRegistrySubkeys(const std::string& name, std::vector<std::string>& out)
{
    if (mPlayingDemo)
    {
        out.clear();
        if (!TakeDemoRecord(DemoCode::kRegistrySubkeys))
        {
            return mQuitting;
        }
        DemoBitReader& fields = mDemoRecorder.Fields();
        std::uint32_t success = 0;
        std::int32_t count = 0;
        bool ok = fields.ReadBits(1, success) && success != 0 && fields.ReadInt32(count) && count >= 0;
        for (std::int32_t i = 0; ok && i < count; ++i)
        {
            std::string key;
            ok = fields.ReadShortString(key);
            out.push_back(key);
        }
        mDemoRecorder.ConsumeRecord();
        return ok;
    }
    const bool ok = EnumRegistrySubkeysLive(name, out);
    if (mRecordingDemo)
    {
        RecordDemoBit(DemoCode::kRegistrySubkeys, ok);
        if (ok)
        {
            mDemoRecorder.Stream().WriteInt32(static_cast<std::int32_t>(out.size()));
            for (const std::string& key : out)
            {
                mDemoRecorder.Stream().WriteShortString(key.substr(0, 0x7FFF));
            }
        }
    }
    return ok;
}

// --- window input ---

void PloxAppBase::RecordDemoWindowMessage(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                          std::uint32_t lParam)
{
    if (!mRecordingDemo || mShutdown.load())
    {
        return;
    }
    Buffer& stream = mDemoRecorder.Stream();
    switch (message)
    {
    case InputMessage::Size:
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kMinimised);
        stream.WriteFlag(wParam == InputMessage::kSizeMinimized);
        return;
    case InputMessage::Close:
        if (window == kMainWindow || window == kInvisibleWindow)
        {
            mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kClose);
        }
        return;
    case InputMessage::ActivateApp:
        if (window == kMainWindow)
        {
            mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kActivation);
            stream.WriteBitField(wParam != 0 ? 1 : 0, 1);
        }
        return;
    case InputMessage::KeyDown:
    case InputMessage::SysKeyDown:
    case InputMessage::KeyUp:
    case InputMessage::SysKeyUp:
    {
        const bool down = message == InputMessage::KeyDown || message == InputMessage::SysKeyDown;
        mDemoRecorder.WriteLongHeader(mUpdateCount, down ? DemoCode::kKeyDown : DemoCode::kKeyUp);
        stream.WriteBitField(wParam & 0xFF, 8);
        return;
    }
    case InputMessage::Char:
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kCharacter);
        stream.WriteBitField(1, 1);
        stream.WriteBitField(wParam & 0xFFFF, 16);
        return;
    case InputMessage::MouseWheel:
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kMouseWheel);
        // Whole notches, cut towards zero.
        stream.WriteBitField(static_cast<std::uint32_t>(static_cast<std::int16_t>(wParam >> 16) / 120) & 0xFF,
                             8);
        return;
    default:
        break;
    }
    if (message < InputMessage::MouseMove || message > InputMessage::MButtonUp)
    {
        return;
    }
    // Positions go into the demo in the game picture's coordinates, where the widgets take them:
    // a playback in a window of another size or scale (a demo always plays in a window) then
    // points where the recorded run pointed. In a window of the game's size, which is where a
    // demo recorded in a window was made, the two coordinates are the same.
    int x = PointX(lParam);
    int y = PointY(lParam);
    if (mWidgetManager != nullptr)
    {
        const TPoint<int> at = WindowToGame(x, y);
        x = at.mX;
        y = at.mY;
    }
    const int dx = x - mDemoMouseX;
    const int dy = y - mDemoMouseY;
    if (dx >= 32 || dx <= -32 || dy >= 32 || dy <= -32)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kMousePosition);
        stream.WriteBitField(static_cast<std::uint32_t>(x) & 0xFFF, 12);
        stream.WriteBitField(static_cast<std::uint32_t>(y) & 0xFFF, 12);
        // Playback reads the 12 bits back unsigned (a position left of or
        // above the window comes back far right or below): the recorder
        // follows what playback will see, so later moves stay in step.
        mDemoMouseX = static_cast<int>(static_cast<std::uint32_t>(x) & 0xFFF);
        mDemoMouseY = static_cast<int>(static_cast<std::uint32_t>(y) & 0xFFF);
    }
    else if (dx != 0 || dy != 0)
    {
        mDemoRecorder.WriteShortHeader(mUpdateCount, DemoCode::kShortMouseMove);
        stream.WriteBitField(static_cast<std::uint32_t>(dx) & 0x3F, 6);
        stream.WriteBitField(static_cast<std::uint32_t>(dy) & 0x3F, 6);
        mDemoMouseX = x;
        mDemoMouseY = y;
    }
    bool down = false;
    int code = 0;
    if (MouseButtonCode(message, down, code))
    {
        mDemoRecorder.WriteShortHeader(mUpdateCount, DemoCode::kShortMouseButton);
        stream.WriteBitField(down ? 1 : 0, 1);
        stream.WriteBitField(static_cast<std::uint32_t>(code) & 0x7, 3);
    }
}

void PloxAppBase::RecordDemoMouseCrossing(bool entered)
{
    if (mRecordingDemo && !mShutdown.load())
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, entered ? DemoCode::kMouseEntered : DemoCode::kMouseLeft);
    }
}

// --- playback ---

void PloxAppBase::ReplayDemoInput()
{
    if (!mPlayingDemo)
    {
        return;
    }
    DemoBitReader& fields = mDemoRecorder.Fields();
    // Live input moves the pointer once per mouse message, a button message
    // included: a move record is held until the next record shows whether a
    // button message follows it.
    bool movePending = false;
    auto flushMove = [this, &movePending]
    {
        if (movePending)
        {
            movePending = false;
            ReplayMouseMove();
        }
    };
    int replayed = 0;
    while (!mShutdown.load() && !mDemoRecorder.AtEnd() && mUpdateCount == mDemoRecorder.GetLastRecordTime())
    {
        // A damaged demo may hold millions of records at one update: a request to end the program
        // is answered between them.
        if (++replayed % kRecordsBetweenTerminationChecks == 0 && AnswerTerminationRequest())
        {
            break;
        }
        if (!ReadDemoHeader())
        {
            break;
        }
        const int code = mDemoRecorder.GetPendingCode();
        const bool mouseRecord = mDemoRecorder.IsPendingShort() || code == DemoCode::kMousePosition;
        if (!mouseRecord)
        {
            flushMove();
        }
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::int32_t signedA = 0;
        std::int32_t signedB = 0;
        if (mDemoRecorder.IsPendingShort())
        {
            mDemoRecorder.ConsumeRecord();
            if (code == DemoCode::kShortMouseMove)
            {
                fields.ReadSigned(6, signedA);
                fields.ReadSigned(6, signedB);
                flushMove();
                mDemoMouseX += signedA;
                mDemoMouseY += signedB;
                movePending = true;
            }
            else
            {
                fields.ReadBits(1, a);
                fields.ReadSigned(3, signedB);
                movePending = false;
                ReplayMouseButton(a != 0, signedB);
            }
            continue;
        }
        switch (code)
        {
        case DemoCode::kMousePosition:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(12, a);
            fields.ReadBits(12, b);
            flushMove();
            mDemoMouseX = int(a);
            mDemoMouseY = int(b);
            movePending = true;
            break;
        case DemoCode::kActivation:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(1, a);
            mActive = a != 0;
            UpdateActiveState();
            if (mActive && !mPhysicallyWindowed && mWidgetManager != nullptr)
                mWidgetManager->InvalidateTree();
            break;
        case DemoCode::kMinimised:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(8, a);
            if (!mShutdown.load() && (a != 0) != mMinimized)
            {
                mMinimized = a != 0;
                if (mMinimized)
                    MuteAudio(true);
                else
                {
                    UnmuteAudio(true);
                    if (mWidgetManager != nullptr)
                        mWidgetManager->InvalidateTree();
                }
            }
            UpdateActiveState();
            break;
        case DemoCode::kKeyDown:
        case DemoCode::kKeyUp:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(8, a);
            if (mWidgetManager != nullptr)
            {
                if (code == DemoCode::kKeyDown)
                    mWidgetManager->DispatchKeyDown(int(a));
                else
                    mWidgetManager->DispatchKeyUp(int(a));
            }
            break;
        case DemoCode::kCharacter:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(1, a);
            fields.ReadBits(a != 0 ? 16 : 8, b);
            if (mWidgetManager != nullptr)
                mWidgetManager->DispatchChar(static_cast<wchar_t>(b));
            break;
        case DemoCode::kClose:
            mDemoRecorder.ConsumeRecord();
            RequestShutdown();
            break;
        case DemoCode::kMouseEntered:
            mDemoRecorder.ConsumeRecord();
            mMouseInWindow = true;
            ApplyCursor();
            break;
        case DemoCode::kMouseLeft:
            mDemoRecorder.ConsumeRecord();
            if (mWidgetManager != nullptr)
            {
                mWidgetManager->DispatchMouseExit(mDemoMouseX, mDemoMouseY);
            }
            mMouseInWindow = false;
            ApplyCursor();
            break;
        case DemoCode::kLoadingDone:
            mDemoRecorder.ConsumeRecord();
            mLoadingDoneInDemo = true;
            break;
        case DemoCode::kMouseWheel:
            mDemoRecorder.ConsumeRecord();
            fields.ReadSigned(8, signedA);
            if (mWidgetManager != nullptr)
                mWidgetManager->DispatchMouseWheel(signedA);
            break;
        case DemoCode::kDisplaySettings:
            mDemoRecorder.ConsumeRecord();
            fields.ReadBits(8, a);
            fields.ReadBits(8, b);
            mWindowed = a != 0;
            mDisplayRate = b != 0 ? int(b) : mDisplayRate;
            break;
        default:
            // An operation's record: it stays pending for its operation.
            return;
        }
    }
    flushMove();
}

void PloxAppBase::ReplayMouseMove()
{
    if (mWidgetManager == nullptr)
    {
        return;
    }
    // Recorded positions are the game picture's (RecordDemoWindowMessage). Those of a demo
    // before version 3 are the recording window's pixels, handed over as they are: that window
    // showed the game picture unscaled (a window of the game's size, or full screen at the game's
    // resolution), so they are the game picture's too, whatever window plays them now.
    mWidgetManager->DispatchMouseMotion(mDemoMouseX, mDemoMouseY);
}

void PloxAppBase::ReplayMouseButton(bool down, int button)
{
    if (mWidgetManager == nullptr)
    {
        return;
    }
    // The live button message moves the pointer there first.
    ReplayMouseMove();
    if (down)
    {
        mWidgetManager->DispatchMouseDown(mDemoMouseX, mDemoMouseY, button);
    }
    else
    {
        mWidgetManager->DispatchMouseUp(mDemoMouseX, mDemoMouseY, button);
    }
}

bool PloxAppBase::IsDemoUpdateGated()
{
    if (!mPlayingDemo)
    {
        return false;
    }
    if (mLoadingDone.load() && !mLoadingHandled && mLoadingDoneInDemo)
    {
        HandleLoadingCompletion();
    }
    ReadDemoHeader();
    return mLoadingHandled != mLoadingDoneInDemo || mUpdateCount == mDemoRecorder.GetLastRecordTime();
}

void PloxAppBase::CheckHeldPlayback()
{
    if (!mPlayingDemo || mDemoPlaybackOver || mShutdown.load())
    {
        return;
    }
    // Inactive or minimised, no update runs (the recording ran none either: what brought it
    // back came at the same update count).
    const bool stopped = !mActive || mMinimized;
    if (!stopped && mLoadingHandled != mLoadingDoneInDemo)
    {
        // The replay waits for the loader to finish, where the recording's loader had finished:
        // that takes the loader's own time. A loader that was never started cannot finish, and
        // no step starts it while the updates wait: the recording had started it before this
        // update, so the run left the recorded course (or a damaged record read as the end of
        // the loading).
        if (mLoadingStarted.load() || mLoadingDone.load())
        {
            mDemoHeldPasses = 0;
            return;
        }
        if (++mDemoHeldPasses < kHeldPassesBeforeDeparture)
        {
            return;
        }
        EndDemoPlayback("the recorded end of the loading comes before any loading began (the run left the "
                        "recorded course, or the demo is damaged)");
        return;
    }
    if (mDemoRecorder.AtEnd())
    {
        EndDemoPlayback("its records end here");
        return;
    }
    if (!ReadDemoHeader())
    {
        // The next record is for a later update, which only comes while the game runs.
        if (stopped)
        {
            EndDemoPlayback(mMinimized ? "it is left minimised, and no record due now restores it"
                                       : "it is left inactive, and no record due now activates it");
        }
        return;
    }
    // A record due now that the input replay did not take: an operation's, which the steps of
    // the run take as they come to the operation.
    const std::size_t at = mDemoRecorder.Fields().Position();
    if (mDemoHeldPasses == 0 || at != mDemoHeldAt)
    {
        mDemoHeldAt = at;
        mDemoHeldPasses = 0;
    }
    if (++mDemoHeldPasses < kHeldPassesBeforeDeparture)
    {
        return;
    }
    if (mUpdateCount >= mDemoEndCount)
    {
        // What the recording did after its last update (its shutdown saves settings) comes
        // after the end of a playback.
        EndDemoPlayback("the recording ended here");
        return;
    }
    char why[192];
    std::snprintf(why, sizeof why,
                  "no step of the run takes the %s record %d due here (the run left the recorded course, "
                  "or the demo is damaged)",
                  mDemoRecorder.IsPendingShort() ? "short" : "long", mDemoRecorder.GetPendingCode());
    EndDemoPlayback(why);
}

void PloxAppBase::EndDemoPlayback(const char* why)
{
    mDemoPlaybackOver = true;
    mDemoHeldPasses = 0;
    mDemoRecorder.EndPlayback(mUpdateCount);
    WriteLog("Demo playback ends at update %d of %d: %s", mUpdateCount, mDemoEndCount, why);
}

void PloxAppBase::SyncDemoDisplaySettings()
{
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kDisplaySettings);
        mDemoRecorder.Stream().WriteFlag(mWindowed);
        mDemoRecorder.Stream().WriteBitField(static_cast<std::uint32_t>(mDisplayRate) & 0xFF, 8);
    }
    else if (mPlayingDemo && TakeDemoRecord(DemoCode::kDisplaySettings))
    {
        std::uint32_t windowed = 0;
        std::uint32_t rate = 0;
        mDemoRecorder.Fields().ReadBits(8, windowed);
        mDemoRecorder.Fields().ReadBits(8, rate);
        mDemoRecorder.ConsumeRecord();
        mWindowed = windowed != 0;
        if (rate != 0)
        {
            mDisplayRate = static_cast<int>(rate);
        }
    }
}

void PloxAppBase::RecordLoadingDone()
{
    if (mRecordingDemo)
    {
        mDemoRecorder.WriteLongHeader(mUpdateCount, DemoCode::kLoadingDone);
    }
}

bool PloxAppBase::HandleDemoPlaybackKey(int character)
{
    if (!mPlayingDemo)
    {
        return false;
    }
    const int frameTime = mFrameTime > 0 ? mFrameTime : 10;
    switch (character)
    {
    case '+':
        mSpeed *= 1.5;
        return true;
    case '-':
        mSpeed /= 1.5;
        return true;
    case '=':
        mSpeed = 1.0;
        return true;
    case '0':
        mDemoJumpTarget = mDemoEndCount;
        return true;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    {
        static constexpr int kSecondsBeforeEnd[] = {120000, 90000, 60000, 30000, 10000, 5000};
        mDemoJumpTarget = mDemoEndCount - kSecondsBeforeEnd[character - '4'] / frameTime;
        return true;
    }
    case 'J':
    case 'j':
        ShowJumpToTimeDialog();
        return true;
    case 'L':
    case 'l':
        ShowMarkerListDialog();
        return true;
    case 'M':
    case 'm':
        mDemoRunToMarker = true;
        return true;
    case 'N':
    case 'n':
        mDemoJumpTarget = mUpdateCount + 1;
        mDemoSingleStep = true;
        return true;
    case 'P':
    case 'p':
        mPaused = !mPaused;
        mTimeAccumulator = 0.0;
        mLastTime = mClock->Now();
        return true;
    case 'S':
    case 's':
        ToggleDemoSound();
        return true;
    default:
        return false;
    }
}

void PloxAppBase::ToggleDemoSound()
{
    if (mMusicVolume != 0.0)
    {
        mSavedMusicVolume = mMusicVolume;
        ApplyMusicVolume(0.0);
        mDemoHoldsMusicVolume = true;
    }
    else
    {
        ApplyMusicVolume(mSavedMusicVolume);
        mDemoHoldsMusicVolume = false;
    }
    if (mSfxVolume != 0.0)
    {
        mSavedSfxVolume = mSfxVolume;
        ApplySoundVolume(0.0);
        mDemoHoldsSfxVolume = true;
    }
    else
    {
        ApplySoundVolume(mSavedSfxVolume);
        mDemoHoldsSfxVolume = false;
    }
}

void PloxAppBase::GiveBackDemoSound()
{
    // Only a volume the sound key holds at 0 goes back: one the key never took is the player's,
    // and the profile saved after the playback keeps it.
    if (mDemoHoldsMusicVolume)
    {
        ApplyMusicVolume(mSavedMusicVolume);
        mDemoHoldsMusicVolume = false;
    }
    if (mDemoHoldsSfxVolume)
    {
        ApplySoundVolume(mSavedSfxVolume);
        mDemoHoldsSfxVolume = false;
    }
}

bool PloxAppBase::RunFastPlayback()
{
    if (!mPlayingDemo || !mDemoPlayFast || mShutdown.load())
    {
        return false;
    }
    // A playback that ended before its last update (EndDemoPlayback has said why) ends the
    // session there too.
    const bool atEnd = mUpdateCount >= mDemoEndCount;
    if (!atEnd && !mDemoPlaybackOver)
    {
        // The jump to the end, as the 0 key asks it.
        mDemoJumpTarget = mDemoEndCount;
        return false;
    }
    mDemoPlayFast = false;
    if (atEnd)
        WriteLog("Demo played to its end at update %d: ending the session", mUpdateCount);
    else
        WriteLog("Demo playback over before its end: ending the session");
    MainWindowProc(kMainWindow, InputMessage::EndSession, 1, 0);
    return true;
}

bool PloxAppBase::RunDemoFastForward()
{
    if (!mPlayingDemo)
    {
        return false;
    }
    auto running = [this] { return mUpdateCount < mDemoJumpTarget || mDemoRunToMarker; };
    if (!running())
    {
        if (mDemoFastForwardMute)
        {
            mDemoFastForwardMute = false;
            if (mSoundManager != nullptr)
            {
                mSoundManager->StopAllSounds();
                mSoundManager->SetSilent(false);
            }
            UnmuteAudio(true);
        }
        return false;
    }
    if (!mDemoSingleStep && !mDemoFastForwardMute)
    {
        MuteAudio(true);
        // The sounds the jumped updates start play out at once, as they would have played out
        // over the time those updates stand for.
        if (mSoundManager != nullptr)
        {
            mSoundManager->SetSilent(true);
        }
        mDemoFastForwardMute = true;
    }
    if (!mDemoFastForwardBegun)
    {
        mDemoFastForwardBegun = true;
        mDemoFastForwardDrawTime = mClock->Now();
    }
    // Updates back to back, each after the input due before it, and the frames between them as a
    // loop that has fallen behind draws them: one after every catch-up limit of timing passes. A
    // screen's draw moves its clips' modifiers (and the things that follow a clip), so a run
    // without those frames would take another course than the recording. The window's input is
    // taken once a second, and after the single step.
    while (running() && !mShutdown.load())
    {
        ++mUpdatesSinceDraw;
        if (!mDemoSingleStep && mLoadingHandled && mUpdatesSinceDraw >= GetCatchUpLimit())
        {
            mUpdatesSinceDraw = 0;
            if (mUpdatedSinceDraw)
            {
                // The input of this update count comes before the frame, as in the recording.
                ReplayDemoInput();
                DrawFrame();
            }
            continue;
        }
        if (!TickOnce())
        {
            return true;
        }
        mUpdatedSinceDraw = true;
        // The whole step of an update at normal speed: the application's after-update step
        // (queued screen changes, its own commands) and the screens' timed work (timers,
        // scenes, cutscenes) in the step's delta tick; a run that left either out, or ran the
        // after-update step once for the whole jump, would take another course than the
        // recording.
        FlushDeferredDeletes();
        RunAfterUpdateStep();
        mAfterUpdateStepsTaken = true;
        FlushDeferredDeletes();
        TickWithDelta(1.0f);
        FlushDeferredDeletes();
        if (mDemoSingleStep)
        {
            mDemoSingleStep = false;
            mUpdatesSinceDraw = 0;
            ReplayDemoInput();
            DrawFrame();
            return true;
        }
        const std::uint32_t now = mClock->Now();
        if (now - mDemoFastForwardDrawTime > 999)
        {
            mDemoFastForwardDrawTime = now;
            return true;
        }
    }
    return true;
}

int PloxAppBase::DemoJumpTargetFor(const std::string& timeText) const
{
    long long seconds = 0;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t colon = timeText.find(':', start);
        const std::string part =
            timeText.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        seconds = seconds * 60 + std::atoi(part.c_str());
        if (colon == std::string::npos)
        {
            break;
        }
        start = colon + 1;
    }
    const int frameTime = mFrameTime > 0 ? mFrameTime : 10;
    const long long target = mDemoEndCount - (seconds + 1) * 1000 / frameTime;
    return static_cast<int>(std::clamp<long long>(target, INT32_MIN, INT32_MAX));
}

std::vector<DemoMarker> PloxAppBase::DemoMarkersAhead() const
{
    std::vector<DemoMarker> entries;
    for (const DemoMarker& marker : mDemoMarkers)
    {
        if (marker.updateCount <= mUpdateCount)
        {
            continue;
        }
        const long long ms = static_cast<long long>(mDemoEndCount - marker.updateCount) * mFrameTime;
        const long long seconds = ms / 1000;
        char time[48];
        std::snprintf(time, sizeof time, " (%02lld:%02lld:%02lld)", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        entries.push_back(DemoMarker{marker.name + time, marker.updateCount});
    }
    return entries;
}

} // namespace Plox
