#pragma once

#include <string>

namespace Plox
{

// What an HTTP transfer needs of the application's demo. While a demo plays,
// no connection is made: each result comes from the demo. While one records,
// each new result of a transfer is written into it. The application registers
// its demo here, so transfers run without an application too (then they
// only connect).
class TransferDemo
{
public:
    virtual ~TransferDemo() = default;

    virtual bool IsPlaying() const = 0;
    virtual bool IsRecording() const = 0;
    // During playback: when the demo's next record, due at the current update,
    // is the result of transfer `transferId`, takes it (true); otherwise
    // leaves the demo where it is (false).
    virtual bool ReadResult(int transferId, int& result, std::string& content) = 0;
    // While recording: writes the transfer's result at the current update.
    virtual void WriteResult(int transferId, int result, const std::string& content) = 0;
};

// The demo transfers use; null (the default) for none.
void SetTransferDemo(TransferDemo* demo);
TransferDemo* GetTransferDemo();

} // namespace Plox
