#include "platform/MessageBoxProcess.h"

#include "platform/TerminationSignals.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{
namespace
{

// The environment variable that makes a start of the program the helper of a box: the
// descriptor of its end of the channel to the program.
constexpr const char kChannelVariable[] = "PLOX_MESSAGE_BOX_CHANNEL";
// The program started as itself: the kernel's name of its own executable file.
constexpr const char kOwnExecutable[] = "/proc/self/exe";
// Where tests start the helper from instead (StartMessageBoxHelpersFromForTests).
const char* gHelperProgramForTests = nullptr;
// How often the waiting program looks for a termination request and runs its own work.
constexpr int kLookMilliseconds = 40;
// A request: its mark, then the buttons, the icon, the owner window, the program's process id and
// the two texts, each with its length.
constexpr std::uint32_t kRequestMark = 0x504C4D42; // "PLMB"
constexpr std::uint32_t kLongestCaption = 64u << 10;
constexpr std::uint32_t kLongestText = 1u << 20;

// --- the channel ---

void PutNumber(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Sends (or receives) exactly `size` bytes; false at the channel's end or on an error.
bool Transfer(int fd, char* bytes, std::size_t size, bool sending)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = sending ? ::send(fd, bytes + done, size - done, MSG_NOSIGNAL)
                                  : ::recv(fd, bytes + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SendAll(int fd, std::string bytes)
{
    return Transfer(fd, bytes.data(), bytes.size(), true);
}

bool ReceiveAll(int fd, void* data, std::size_t size)
{
    return Transfer(fd, static_cast<char*>(data), size, false);
}

bool ReceiveNumber(int fd, std::uint64_t& value, int bytes)
{
    unsigned char data[8] = {};
    if (!ReceiveAll(fd, data, static_cast<std::size_t>(bytes)))
        return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
    return true;
}

bool ReceiveText(int fd, std::string& text, std::uint32_t longest)
{
    std::uint64_t length = 0;
    if (!ReceiveNumber(fd, length, 4) || length > longest)
        return false;
    text.assign(static_cast<std::size_t>(length), '\0');
    return length == 0 || ReceiveAll(fd, text.data(), text.size());
}

std::string EncodeRequest(const MessageBoxRequest& request, unsigned long ownerId)
{
    std::string out;
    PutNumber(out, kRequestMark, 4);
    PutNumber(out, static_cast<std::uint32_t>(request.buttons), 4);
    PutNumber(out, static_cast<std::uint32_t>(request.icon), 4);
    PutNumber(out, ownerId, 8);
    PutNumber(out, static_cast<std::uint64_t>(::getpid()), 8);
    const std::string caption = request.caption.substr(0, kLongestCaption);
    const std::string text = request.text.substr(0, kLongestText);
    PutNumber(out, caption.size(), 4);
    out += caption;
    PutNumber(out, text.size(), 4);
    out += text;
    return out;
}

struct ReceivedRequest
{
    MessageBoxRequest box;
    unsigned long ownerId = 0;
    pid_t program = 0;
};

bool ReceiveRequest(int fd, ReceivedRequest& request)
{
    std::uint64_t mark = 0;
    std::uint64_t buttons = 0;
    std::uint64_t icon = 0;
    std::uint64_t owner = 0;
    std::uint64_t program = 0;
    if (!ReceiveNumber(fd, mark, 4) || mark != kRequestMark || !ReceiveNumber(fd, buttons, 4) ||
        buttons > static_cast<std::uint64_t>(MessageBoxButtons::RetryCancel) || !ReceiveNumber(fd, icon, 4) ||
        icon > static_cast<std::uint64_t>(MessageBoxIcon::Question) || !ReceiveNumber(fd, owner, 8) ||
        !ReceiveNumber(fd, program, 8) || !ReceiveText(fd, request.box.caption, kLongestCaption) ||
        !ReceiveText(fd, request.box.text, kLongestText))
        return false;
    request.box.buttons = static_cast<MessageBoxButtons>(buttons);
    request.box.icon = static_cast<MessageBoxIcon>(icon);
    request.box.hasOwner = owner != 0;
    request.ownerId = static_cast<unsigned long>(owner);
    request.program = static_cast<pid_t>(program);
    return true;
}

// --- the program's side ---

std::string ErrorWords(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// Ends the helper and everything it started (its process group), and collects it.
void EndHelper(pid_t helper)
{
    ::kill(-helper, SIGKILL);
    while (::waitpid(helper, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// Starts the program again as the helper, in a process group of its own, with its end of the
// channel at a known descriptor; its process id, or -1 with the error number in `error`.
pid_t StartHelper(int helperEnd, int& error)
{
    // The descriptor the helper finds its end at (dup2 onto the same number would keep it
    // closed on exec).
    const int channel = helperEnd == 3 ? 4 : 3;
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        if (std::strncmp(*entry, kChannelVariable, sizeof kChannelVariable - 1) != 0 ||
            (*entry)[sizeof kChannelVariable - 1] != '=')
            variables.emplace_back(*entry);
    }
    variables.push_back(std::string(kChannelVariable) + "=" + std::to_string(channel));
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char name[] = "plox-message-box";
    char* argv[] = {name, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    error = ::posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return -1;
    error = ::posix_spawnattr_init(&attributes);
    if (error != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t none;
    sigemptyset(&none);
    // Signals the program ignores or takes stay ignored across the start only when ignored: the
    // helper begins with the default of each.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD})
        sigaddset(&defaults, number);
    pid_t helper = -1;
    const char* const program = gHelperProgramForTests != nullptr ? gHelperProgramForTests : kOwnExecutable;
    if ((error = ::posix_spawn_file_actions_adddup2(&actions, helperEnd, channel)) == 0 &&
        (error = ::posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETPGROUP |
                                                                             POSIX_SPAWN_SETSIGMASK |
                                                                             POSIX_SPAWN_SETSIGDEF))) == 0 &&
        (error = ::posix_spawnattr_setpgroup(&attributes, 0)) == 0 &&
        (error = ::posix_spawnattr_setsigmask(&attributes, &none)) == 0 &&
        (error = ::posix_spawnattr_setsigdefault(&attributes, &defaults)) == 0)
        error = ::posix_spawn(&helper, program, &actions, &attributes, argv, envp.data());
    if (error != 0)
        helper = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return helper;
}

// True once the helper has ended (killed, crashed: its answer, if any, is in the channel) or is
// stopped (it answers nothing until it goes on, which may be never). The helper is not collected.
bool HelperEndedOrStopped(pid_t helper)
{
    siginfo_t info{};
    info.si_pid = 0;
    if (::waitid(P_PID, static_cast<id_t>(helper), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    return info.si_pid != 0;
}

// --- the helper's side ---

// The helper is the leader of its own process group: a signal to end it ends the group, the box
// its toolkit may show from a process of its own with it.
extern "C" void EndHelperGroup(int)
{
    ::kill(0, SIGKILL);
}

int AnswerOf(const SDL_MessageBoxButtonData* buttons, int count, int chosen)
{
    if (chosen >= 0)
        return chosen;
    // Closed without a button: the cancelling answer.
    for (int i = 0; i < count; ++i)
        if (buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)
            return buttons[i].buttonid;
    return kMessageBoxFailed;
}

Uint32 IconFlags(MessageBoxIcon icon)
{
    switch (icon)
    {
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning:
    case MessageBoxIcon::Question:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

// Shows the box with the toolkit from this process and waits for the answer (a MessageBoxResult;
// kMessageBoxFailed when it could not be shown). Only the helper does: the program's own process
// would hold its end and leave the box behind when killed.
int ShowToolkitMessageBox(const MessageBoxRequest& request, SDL_Window* owner)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (request.buttons)
    {
    case MessageBoxButtons::Ok:
        buttons = {{kEnter | kEscape, kMessageBoxOk, "OK"}};
        break;
    case MessageBoxButtons::OkCancel:
        buttons = {{kEnter, kMessageBoxOk, "OK"}, {kEscape, kMessageBoxCancel, "Cancel"}};
        break;
    case MessageBoxButtons::YesNo:
        buttons = {{kEnter, kMessageBoxYes, "Yes"}, {kEscape, kMessageBoxNo, "No"}};
        break;
    case MessageBoxButtons::RetryCancel:
        buttons = {{kEnter, kMessageBoxRetry, "Retry"}, {kEscape, kMessageBoxCancel, "Cancel"}};
        break;
    }
    SDL_MessageBoxData box{};
    box.flags = IconFlags(request.icon);
    box.window = owner;
    box.title = request.caption.c_str();
    box.message = request.text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0)
        return kMessageBoxFailed;
    return AnswerOf(buttons.data(), box.numbuttons, chosen);
}

// Shows the box the channel asks for and sends the answer back; the helper's exit status.
int ServeMessageBox(int channel)
{
    // The helper's own group, so that ending it ends nothing of the program's.
    if (::getpgrp() != ::getpid() && ::setpgid(0, 0) != 0)
        return 1;
    struct sigaction action = {};
    action.sa_handler = &EndHelperGroup;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
    // The program's end (a kill -9 among them) ends the helper and its box.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ReceivedRequest request;
    if (!ReceiveRequest(channel, request) || ::getppid() != request.program)
        return 1;

    SDL_Window* owner = nullptr;
    // Over the program's window: the window system keeps the box above it.
    if (request.ownerId != 0 && SDL_Init(SDL_INIT_VIDEO) == 0)
        owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(request.ownerId)));
    const int answer = ShowToolkitMessageBox(request.box, owner);
    std::string reply;
    PutNumber(reply, static_cast<std::uint32_t>(answer), 4);
    return SendAll(channel, reply) ? 0 : 1;
}

// A start of the program as a box's helper does only that: it runs before the program's own
// static objects are made, and ends without running anything of the program's (nor its exit
// handlers: the leak checker of a sanitizer build would count the toolkit's buffers).
__attribute__((constructor(102))) void RunAsMessageBoxHelperWhenAsked()
{
    const char* channel = std::getenv(kChannelVariable);
    if (channel == nullptr)
        return;
    char* end = nullptr;
    const long fd = std::strtol(channel, &end, 10);
    ::unsetenv(kChannelVariable);
    if (end == channel || *end != '\0' || fd < 3 || fd > 4)
        ::_exit(1);
    ::_exit(ServeMessageBox(static_cast<int>(fd)));
}

} // namespace

ApartBox ShowMessageBoxApart(const MessageBoxRequest& request, unsigned long ownerId,
                             const std::function<void()>& whileShown)
{
    ApartBox result;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        result.whyNotStarted = "no channel to a helper: " + ErrorWords(errno);
        return result;
    }
    int error = 0;
    const pid_t helper = StartHelper(ends[1], error);
    ::close(ends[1]);
    if (helper < 0)
    {
        ::close(ends[0]);
        result.whyNotStarted = "the program could not start itself again to show it: " + ErrorWords(error);
        return result;
    }
    result.started = true;
    if (!SendAll(ends[0], EncodeRequest(request, ownerId)))
    {
        ::close(ends[0]);
        EndHelper(helper);
        return result;
    }
    for (;;)
    {
        // Asked to end: the box goes, and the caller goes on to the program's end.
        if (TerminationRequested())
            break;
        // Looked at before the channel, so that an answer sent just before the helper ended is
        // still taken.
        const bool helperGone = HelperEndedOrStopped(helper);
        pollfd channel{ends[0], POLLIN, 0};
        const int ready = ::poll(&channel, 1, helperGone ? 0 : kLookMilliseconds);
        if (ready > 0)
        {
            std::uint64_t answer = 0;
            if (ReceiveNumber(ends[0], answer, 4))
                result.answer = static_cast<int>(static_cast<std::uint32_t>(answer));
            break;
        }
        // No answer will come (a box the toolkit draws from a process of its own may still show:
        // it goes with the helper's group).
        if (helperGone || (ready < 0 && errno != EINTR))
            break;
        if (whileShown)
            whileShown();
    }
    ::close(ends[0]);
    EndHelper(helper);
    return result;
}

void StartMessageBoxHelpersFromForTests(const char* program)
{
    gHelperProgramForTests = program;
}

} // namespace Platform
