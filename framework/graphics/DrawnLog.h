#pragma once

#include <vector>

namespace Plox
{

class Image;

// While a paint is written down on a stand-in target instead of its own (DrawRecorder), what it
// draws is logged as drawn on its own target.
struct DrawnLogStandIn
{
    static inline const Image* sStandIn = nullptr;
    static inline const Image* sTarget = nullptr;
};

// While a log lives, what is drawn onto its image is written down, one `Record` a drawing. Logs of
// one kind nest: each keeps what lands on its own image, and each points at the one it was made
// inside, so a drawing reaches every living log of its image. They end in the reverse order of
// their making (they live on the stack). Drawing happens on the main thread, and so does logging.
template <class Record>
class DrawnLog
{
public:
    explicit DrawnLog(const Image* target) : mTarget(target), mOuter(sInnermost) { sInnermost = this; }
    ~DrawnLog() { sInnermost = mOuter; }
    DrawnLog(const DrawnLog&) = delete;
    DrawnLog& operator=(const DrawnLog&) = delete;

    // True while some log of this kind lives: drawers skip working out records otherwise.
    static bool IsActive() { return sInnermost != nullptr; }

protected:
    const std::vector<Record>& Records() const { return mRecords; }

    // Writes the record down in every living log of `target`.
    static void NoteInLogsOf(const Image* target, const Record& record)
    {
        if (target != nullptr && target == DrawnLogStandIn::sStandIn)
            target = DrawnLogStandIn::sTarget;
        for (DrawnLog* log = sInnermost; log != nullptr; log = log->mOuter)
            if (log->mTarget == target)
                log->mRecords.push_back(record);
    }

private:
    // The innermost living log of this kind.
    static inline DrawnLog* sInnermost = nullptr;

    const Image* mTarget;
    DrawnLog* mOuter;
    std::vector<Record> mRecords;
};

} // namespace Plox
