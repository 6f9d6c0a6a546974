/*
 * Turns fatal signals into a crash report and maps code addresses to modules and symbols.
 * InstallCrashHandler prepares the unwinder and the alternate stack, then hooks the signals; on a
 * fault, CrashSignalHandler fills the static context with registers and frames, passes it to the
 * callback and raises the signal again with its default action. The context, raw frames and stack
 * are static because the heap may be unusable at that point. The address lookups stand apart from
 * the handler and do allocate, through std::string and the demangler.
 */
#include "platform/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <memory>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
namespace
{

struct SegmentSearch
{
    std::uintptr_t address = 0;
    bool found = false;
    bool isMain = false;
    bool executable = false;
    unsigned segment = 0;
    std::uintptr_t segmentOffset = 0;
};

// Called by dl_iterate_phdr once per loaded module; returning 1 ends the walk at the first match.
// Only PT_LOAD headers count towards the segment number, which starts at 1.
int FindSegment(dl_phdr_info* info, std::size_t, void* context)
{
    auto* search = static_cast<SegmentSearch*>(context);
    unsigned loadable = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ++loadable;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // Comparing the difference with the size avoids computing start + p_memsz, which could
        // wrap.
        if (search->address >= start && search->address - start < header.p_memsz)
        {
            search->found = true;
            search->segment = loadable;
            search->segmentOffset = search->address - start;
            // The loader lists the executable first, with an empty name.
            search->isMain = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            search->executable = (header.p_flags & PF_X) != 0;
            return 1;
        }
    }
    return 0;
}

std::string ExecutablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink neither adds a terminator nor reports truncation, so a completely filled buffer is
    // treated as a cut-off path and refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

// Combines two loader queries: dladdr gives the module's base and name, the program header walk
// gives the segment. For a library based at 0x70000000 with a segment at 0x2000, address
// 0x70002010 has offset 0x2010 and segment offset 0x10. The output is untouched on failure.
bool LocateCodeAddress(const void* address, ModuleAddress& out)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return false;
    SegmentSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    ::dl_iterate_phdr(FindSegment, &search);
    if (!search.found)
        return false;
    out.offset = search.address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    out.inMainProgram = search.isMain;
    out.inExecutableCode = search.executable;
    out.segment = search.segment;
    out.segmentOffset = search.segmentOffset;
    // The loader may know the main program only by the name it was started with, so its path comes
    // from /proc, with the loader's name as the fallback.
    out.modulePath = search.isMain ? ExecutablePath() : std::string(info.dli_fname ? info.dli_fname : "");
    if (out.modulePath.empty() && info.dli_fname != nullptr)
        out.modulePath = info.dli_fname;
    return true;
}

bool SymbolizeAddress(const void* address, std::string& name, std::uintptr_t& displacement)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_sname == nullptr ||
        info.dli_saddr == nullptr)
    {
        return false;
    }
    name = DemangleSymbol(info.dli_sname);
    displacement =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    return true;
}

// Turns _ZN3Foo3barEv into Foo::bar(). The demangler returns a malloc'ed string, hence free as the
// deleter; a nonzero status, as for a plain C name, hands the input back.
std::string DemangleSymbol(const std::string& name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable != nullptr ? std::string(readable.get()) : name;
}

namespace
{

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

std::atomic<CrashCallback> gCrashCallback{nullptr};
std::atomic<bool> gInCrashHandler{false};
bool gHandlerInstalled = false;
struct sigaction gPreviousActions[kSignalCount];

// Room for the report to be built on: the faulting stack may be the problem.
constexpr std::size_t kAlternateStackSize = 512 * 1024;
alignas(16) char gAlternateStack[kAlternateStackSize];

// Filled in the handler; static so that a fault needs no allocation for it.
CrashContext gCrashContext;
// The extra 16 entries leave room for the handler's own frames, which are cut off before the
// report is filled.
void* gRawFrames[CrashContext::kMaxFrames + 16];

// The default action has to be in place before the raise, or the signal would enter
// CrashSignalHandler again.
void ReraiseWithDefault(int signal)
{
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked while the handler runs: it arrives as the handler returns.
    ::raise(signal);
}

void FillRegisters(CrashContext& context, const void* machineContext)
{
#if defined(__x86_64__)
    const auto* state = static_cast<const ucontext_t*>(machineContext);
    const greg_t* r = state->uc_mcontext.gregs;
    auto reg = [r](int index) { return static_cast<std::uint64_t>(r[index]); };
    context.rax = reg(REG_RAX);
    context.rbx = reg(REG_RBX);
    context.rcx = reg(REG_RCX);
    context.rdx = reg(REG_RDX);
    context.rsi = reg(REG_RSI);
    context.rdi = reg(REG_RDI);
    context.rbp = reg(REG_RBP);
    context.rsp = reg(REG_RSP);
    context.rip = reg(REG_RIP);
    context.r8 = reg(REG_R8);
    context.r9 = reg(REG_R9);
    context.r10 = reg(REG_R10);
    context.r11 = reg(REG_R11);
    context.r12 = reg(REG_R12);
    context.r13 = reg(REG_R13);
    context.r14 = reg(REG_R14);
    context.r15 = reg(REG_R15);
    context.flags = reg(REG_EFL);
    // One 64-bit slot packs the selectors, 16 bits each: 0x002B000000000033 gives cs 0x33, gs 0
    // and fs 0, and the top 16 bits are dropped. On other machines the registers stay zero, so the
    // handler skips its search for rip.
    const std::uint64_t segments = reg(REG_CSGSFS);
    context.cs = static_cast<std::uint16_t>(segments);
    context.gs = static_cast<std::uint16_t>(segments >> 16);
    context.fs = static_cast<std::uint16_t>(segments >> 32);
#else
    (void)context;
    (void)machineContext;
#endif
}

void CrashSignalHandler(int signal, siginfo_t* info, void* machineContext)
{
    // A fault while the report is made ends the process at once.
    if (gInCrashHandler.exchange(true))
    {
        ReraiseWithDefault(signal);
        return;
    }
    CrashContext& context = gCrashContext;
    context = CrashContext{};
    context.signal = signal;
    context.signalCode = info != nullptr ? info->si_code : 0;
    context.faultAddress = info != nullptr ? info->si_addr : nullptr;
    context.threadId = static_cast<std::uint64_t>(::syscall(SYS_gettid));
    FillRegisters(context, machineContext);

    // The walk starts in this handler; the report starts at the faulting
    // instruction, which the unwinder reaches through the signal frame.
    const int count = ::backtrace(gRawFrames, static_cast<int>(sizeof gRawFrames / sizeof gRawFrames[0]));
    int first = -1;
    for (int i = 0; i < count && context.rip != 0; ++i)
    {
        if (reinterpret_cast<std::uint64_t>(gRawFrames[i]) == context.rip)
        {
            first = i;
            break;
        }
    }
    // The walk did not pass through the faulting instruction, so it is put first by hand and the
    // whole walk follows, handler frames included. With rip at 0, as after a call through a null
    // function pointer, only the walk is reported.
    if (first < 0 && context.rip != 0)
    {
        context.frames[context.frameCount++] = reinterpret_cast<const void*>(context.rip);
    }
    for (int i = first < 0 ? 0 : first; i < count && context.frameCount < CrashContext::kMaxFrames; ++i)
    {
        context.frames[context.frameCount++] = gRawFrames[i];
    }

    if (CrashCallback callback = gCrashCallback.load(); callback != nullptr)
    {
        callback(context);
    }
    ReraiseWithDefault(signal);
}

} // namespace

bool InstallCrashHandler(CrashCallback callback)
{
    gCrashCallback.store(callback);
    // Hooking the signals a second time would save this handler as the previous action, and
    // RestoreCrashHandler could no longer bring back the original ones.
    if (gHandlerInstalled)
    {
        return true;
    }
    // The first backtrace loads the unwinder, which allocates: not in a handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = kAlternateStackSize;
    alternate.ss_flags = 0;
    if (::sigaltstack(&alternate, nullptr) != 0)
    {
        return false;
    }
    struct sigaction action
    {
    };
    action.sa_sigaction = &CrashSignalHandler;
    // SA_SIGINFO selects the three-argument handler that receives the fault address and registers;
    // SA_ONSTACK moves it to the alternate stack, without which a stack overflow would leave it no
    // room to run.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // The other fatal signals stay unblocked, so a different fault inside the handler reaches the
    // gInCrashHandler check.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
    {
        ::sigaction(kFatalSignals[i], &action, &gPreviousActions[i]);
    }
    gHandlerInstalled = true;
    return true;
}

void RestoreCrashHandler()
{
    if (!gHandlerInstalled)
    {
        return;
    }
    for (std::size_t i = 0; i < kSignalCount; ++i)
    {
        ::sigaction(kFatalSignals[i], &gPreviousActions[i], nullptr);
    }
    // Clearing the flag lets a later InstallCrashHandler save the actions afresh and hook the
    // signals again.
    gHandlerInstalled = false;
    gCrashCallback.store(nullptr);
}

// Covers the same five signals as kFatalSignals; a signal added there needs a case here too.
const char* FatalSignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return nullptr;
    }
}

} // namespace Platform
