#pragma once

#include <functional>
#include <string>
#include <vector>

// Writes of files that an update hands off so that it does not wait for the disk (the player's
// profile saved as a location starts, while its pictures load). The content is made by the
// caller; a queued write only puts it on the disk, and replaces files whole (temporary file,
// sync, rename), so a crash leaves each file old or new, never torn.
//
// Writes run one at a time on a writer thread, in the order queued. Whatever reads, writes,
// renames or deletes those files first waits for the queue (FlushBackgroundWrites): it never
// sees a file older than a save already made, and a later save never lands before an earlier
// one. A write's log lines (what failed) are written by the thread that waits for it, and a
// write that throws is logged as a failed save; the writes after it still run.

// A write: it appends its log lines to the list it is given.
using BackgroundWrite = std::function<void(std::vector<std::string>& logLines)>;

// Queues the write and returns at once.
void QueueBackgroundWrite(BackgroundWrite write);

// Waits until every queued write is done and writes their log lines. Cheap when nothing waits.
void FlushBackgroundWrites();

// The number of threads waiting in FlushBackgroundWrites for a write to end: a write can tell
// whether what runs beside it waits for it.
int BackgroundWriteWaiters();
