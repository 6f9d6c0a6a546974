#include "platform/SoundLibraryMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace Platform
{

namespace
{

// The library's error handler and the call that installs it, declared here as the library
// declares them (snd_lib_error_handler_t, snd_lib_error_set_handler), so none of its headers are
// needed: the handler is set in the same shared object SDL loads, through its file name.
using LibraryErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                     const char* format, ...);
using SetLibraryErrorHandler = int (*)(LibraryErrorHandler handler);
constexpr const char* kLibraryFile = "libasound.so.2";

struct Routing
{
    std::mutex lock;
    SoundLibraryMessageSink sink;
    std::set<std::string> passed;
    bool capped = false;
};

// Never destroyed: the library may report from SDL's audio thread until the process ends.
Routing& Shared()
{
    static Routing* const routing = new Routing;
    return *routing;
}

void Deliver(const std::string& message)
{
    Routing& routing = Shared();
    std::lock_guard lock(routing.lock);
    if (!routing.sink || routing.capped || routing.passed.count(message) != 0)
        return;
    if (routing.passed.size() >= std::size_t(kMaxSoundLibraryMessages))
    {
        routing.capped = true;
        routing.sink("further messages of the sound library are left out");
        return;
    }
    routing.passed.insert(message);
    routing.sink(message);
}

__attribute__((format(printf, 5, 6))) void OnLibraryError(const char* file, int line, const char* function,
                                                          int error, const char* format, ...)
{
    char text[512] = "";
    if (format != nullptr)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    std::string message = text;
    if (error != 0)
    {
        char reason[128] = "";
        message += ": ";
        message += strerror_r(std::abs(error), reason, sizeof reason);
    }
    // Where in the library it was said, as the library's own handler shows it.
    message += " (";
    message += file != nullptr ? file : "?";
    message += ":" + std::to_string(line);
    if (function != nullptr)
        message += std::string(" ") + function;
    message += ")";
    Deliver(message);
}

bool InstallHandler()
{
    // The library stays loaded to the end of the process, so the handler stays set also while
    // SDL unloads and loads it again between two probes.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    const auto set = reinterpret_cast<SetLibraryErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set != nullptr && set(&OnLibraryError) == 0;
}

} // namespace

bool CaptureSoundLibraryMessages()
{
    static const bool installed = InstallHandler();
    return installed;
}

void RouteSoundLibraryMessages(SoundLibraryMessageSink sink)
{
    CaptureSoundLibraryMessages();
    Routing& routing = Shared();
    std::lock_guard lock(routing.lock);
    routing.sink = std::move(sink);
    routing.passed.clear();
    routing.capped = false;
}

} // namespace Platform
