#pragma once

#include <functional>
#include <string>

namespace Platform
{

// The sound library under SDL on Linux (ALSA) writes its complaints straight to standard error:
// a machine without a sound card got a screen of "cannot find card '0'" lines at every start,
// eight for each time the audio device was probed. Its error handler is replaced by one that
// passes each distinct message, once, to a sink of ours (the program's log); without a sink the
// messages are dropped. Only the library's own messages are taken: standard error itself stays
// as it is for every other line of the process.

// Receives one message of the sound library (without a line end), on whichever thread the
// library reports from; the calls come one at a time.
using SoundLibraryMessageSink = std::function<void(const std::string& message)>;

// At most this many distinct messages reach a sink; one more line then says that further ones
// are left out.
constexpr int kMaxSoundLibraryMessages = 32;

// Takes the library's messages away from standard error, once per process (later calls do
// nothing). AudioDevice::Acquire calls it before SDL first probes the sound system. False when
// the library is not on this machine (then SDL cannot use it either).
bool CaptureSoundLibraryMessages();

// Captures the messages and sends them to the sink from now on (an empty sink drops them). A new
// sink hears each distinct message once again.
void RouteSoundLibraryMessages(SoundLibraryMessageSink sink);

} // namespace Platform
