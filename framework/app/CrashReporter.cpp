/*
 * Turns a fatal signal into a text report, saves it and offers to upload it. InstallCrashFilter
 * prepares one shared state and hands a callback to the platform layer; when that is called,
 * HandleCrash runs the rest in order: build the report, put names from a map file in place of bare
 * addresses, write crash.txt, finish a running demo, then ask the player and post the form. The
 * work that needs no answer comes first, so saving the report is tried before a box or the network
 * can hold things up.
 */
#include "framework/app/CrashReporter.h"

#include "framework/app/DemoRecords.h"
#include "framework/app/PloxAppBase.h"
#include "framework/app/services/HTTPTransfer.h"
#include "framework/base/Buffer.h"
#include "framework/base/Format.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"

#include "platform/AtomicFile.h"
#include "platform/CrashHandler.h"
#include "platform/FileSystem.h"
#include "platform/MachineInfo.h"
#include "platform/Threads.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace Plox
{
namespace
{

// The header names this text as it stands, each part is opened by two further dashes and the same
// text, and the last line adds two dashes behind it. It must not occur within a value, since the
// receiver splits the body there.
constexpr const char* kBoundary = "---------------------------7d3e1f30eec";
constexpr std::size_t kReportReserve = 256 * 1024;
constexpr std::size_t kMaxMapLine = 4095;
constexpr int kUploadWaitMs = 30000;

// The reporter's state: one per process.
struct ReporterState
{
    bool showWindow = true;
    bool allowSubmit = true;
    std::string serverHost;
    std::string reportTitle;
    std::string reportText;
    std::string userText;
    std::string attachmentPath;
    bool attach = false;
};

ReporterState& State()
{
    static ReporterState state;
    return state;
}

HTTPTransfer& Transfer()
{
    static HTTPTransfer transfer;
    return transfer;
}

void CrashCallback(const Platform::CrashContext& context)
{
    HandleCrash(context);
}

// `count` hexadecimal digits at `start`, each of either case.
bool HexAt(const std::string& text, std::size_t start, std::size_t count, std::uint32_t& out)
{
    return count > 0 && start + count <= text.size() && ParseHex(text.substr(start, count), out);
}

using MapKey = std::pair<std::uint32_t, std::uint32_t>;

// The entry with the greatest key not above `key`, in the same section.
template <class Table> typename Table::const_iterator FindAtOrBelow(const Table& table, const MapKey& key)
{
    // upper_bound finds the first greater key, so the entry before it is the one wanted. With keys
    // (1, 0x100) and (1, 0x200), a search for (1, 0x180) stops at 0x200 and steps back to 0x100.
    // Stepping back from begin() is not allowed, which also covers an empty table, and a search
    // for (2, 0x50) would land in section 1 and is turned down.
    auto it = table.upper_bound(key);
    if (it == table.begin())
    {
        return table.end();
    }
    --it;
    return it->first.first == key.first ? it : table.end();
}

// Looks in the current directory and returns the whole text of the first map file that opens, in
// the order the listing gives. The bare entry name is enough to open it because the listing was
// made for "." as well. An empty result makes HandleCrash leave the report's addresses as numbers.
std::string ReadFirstMapFile()
{
    std::vector<Platform::DirEntry> entries;
    if (!Platform::ListDirectory(".", "*.map", entries))
    {
        return {};
    }
    for (const Platform::DirEntry& entry : entries)
    {
        std::ifstream in(entry.name, std::ios::binary);
        if (in)
        {
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return {};
}

} // namespace

void InstallCrashFilter()
{
    ReporterState& state = State();
    // Built in place when a fault comes: no allocation for the report's text.
    state.reportText.reserve(kReportReserve);
    state.reportTitle.reserve(64);
    state.attachmentPath.reserve(4096);
    // Constructs the transfer now instead of during a crash. It also has to come before the atexit
    // call below: at exit, handlers and static destructors run in reverse order, so the signal
    // actions are restored while the state and the transfer still exist.
    Transfer();
    // The static in this block registers the exit handler once, however often the function is
    // called, and only after a successful install.
    if (Platform::InstallCrashHandler(&CrashCallback))
    {
        // The actions that were there before come back when the program ends.
        static const bool restoreAtExit = std::atexit(&RestoreExceptionFilter) == 0;
        (void)restoreAtExit;
    }
}

void RestoreExceptionFilter()
{
    Platform::RestoreCrashHandler();
}

void SetCrashWindowShown(bool shown)
{
    State().showWindow = shown;
}

void SetCrashReportServer(const std::string& host)
{
    State().serverHost = host;
}

const std::string& GetCrashReportServer()
{
    return State().serverHost;
}

// Accepts both kinds of slash: "/opt/game/libfoo.so" gives "libfoo.so". A path without a slash
// comes back whole, and one that ends in a slash gives an empty name.
std::string GetFileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Builds the report from the saved context alone, apart from the machine and application details
// at the end. The segment:offset columns are also input for ResolveMapFileSymbols, which finds
// them by their exact shape of four digits, a colon and eight digits, so a change to that format
// must be made in both places.
std::string BuildCrashReport(const Platform::CrashContext& context, std::string& title)
{
    std::string report;
    report.reserve(kReportReserve);
    const void* address = reinterpret_cast<const void*>(context.rip);
    const char* name = Platform::FatalSignalName(context.signal);
    if (name != nullptr)
    {
        report += FormatText("Exception: %s (code 0x%x) at address %016llX in thread %llX\r\n", name,
                             unsigned(context.signal), static_cast<unsigned long long>(context.rip),
                             static_cast<unsigned long long>(context.threadId));
    }
    else
    {
        report += FormatText("Unknown exception: (code 0x%x) at address %016llX in thread %llX\r\n",
                             unsigned(context.signal), static_cast<unsigned long long>(context.rip),
                             static_cast<unsigned long long>(context.threadId));
    }
    Platform::ModuleAddress where;
    const bool located = Platform::LocateCodeAddress(address, where);
    report += "Module: " + (located ? GetFileNamePart(where.modulePath) : std::string()) + "\r\n";
    const unsigned segment = located ? where.segment : 0;
    // Held in 32 bits so that %08X prints exactly eight digits, the width the map pass looks for.
    // An address that lies in no known module is reported as 0000:00000000.
    const auto offset = static_cast<unsigned>(located ? where.segmentOffset : 0);
    report += FormatText("Logical Address: %04X:%08X\r\n\r\n", segment, offset);
    // The title keeps the numeric address, since only the report's text goes through the map pass
    // later.
    title = FormatText("Exception at %04X:%08X", segment, offset);

    // The stack: named frames from the program's exported symbols, the others
    // as segment:offset and module, for the map-file pass.
    for (int i = 0; i < context.frameCount; ++i)
    {
        const void* pc = context.frames[i];
        std::string symbol;
        std::uintptr_t displacement = 0;
        // A frame named here is written without a segment:offset column, so the map pass has no
        // address to replace in it.
        if (Platform::SymbolizeAddress(pc, symbol, displacement))
        {
            report += FormatText("%016llX %s+%llX\r\n",
                                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pc)),
                                 symbol.c_str(), static_cast<unsigned long long>(displacement));
        }
        else
        {
            Platform::ModuleAddress frame;
            const bool known = Platform::LocateCodeAddress(pc, frame);
            report +=
                FormatText("%016llX %04X:%08X %s\r\n",
                           static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pc)),
                           known ? frame.segment : 0u, static_cast<unsigned>(known ? frame.segmentOffset : 0),
                           known ? GetFileNamePart(frame.modulePath).c_str() : "");
        }
    }
    report += "\r\n";

    // %llX expects unsigned long long, which on 64-bit Linux is a different type from
    // std::uint64_t even though the size is the same.
    auto hex = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
    report += FormatText("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX RSI:%016llX RDI:%016llX\r\n",
                         hex(context.rax), hex(context.rbx), hex(context.rcx), hex(context.rdx),
                         hex(context.rsi), hex(context.rdi));
    report += FormatText("R8:%016llX R9:%016llX R10:%016llX R11:%016llX\r\n", hex(context.r8),
                         hex(context.r9), hex(context.r10), hex(context.r11));
    report += FormatText("R12:%016llX R13:%016llX R14:%016llX R15:%016llX\r\n", hex(context.r12),
                         hex(context.r13), hex(context.r14), hex(context.r15));
    report += FormatText("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", hex(context.rip), hex(context.rsp),
                         hex(context.rbp));
    report += FormatText("CS:%04X FS:%04X GS:%04X\r\n", unsigned(context.cs), unsigned(context.fs),
                         unsigned(context.gs));
    report += FormatText("Flags:%08X\r\n\r\n", static_cast<unsigned>(context.flags));

    report += "Linux Ver: " + Platform::GetMachineInfo().kernel + "\r\n";
    // The application's block names the product, its version, the run and
    // the video and audio drivers.
    if (PloxAppBase* app = GetApp(); app != nullptr)
    {
        std::string info;
        app->BuildSystemInfoText(info);
        if (!info.empty())
        {
            report += "\r\n" + info;
        }
    }
    return report;
}

// Works in two passes: the first reads the map text into tables of symbols and source lines,
// ordered by section and offset, and the second walks the report and replaces each address that
// has a symbol at or below it in its section. An address without one stays as it was. If the map
// lists an address twice, the later entry wins.
std::string ResolveMapFileSymbols(const std::string& report, const std::string& mapText)
{
    std::map<MapKey, std::string> symbols;
    std::map<MapKey, std::pair<std::string, int>> lines;
    std::string source;
    bool haveSource = false;

    std::size_t start = 0;
    while (start < mapText.size())
    {
        std::size_t end = mapText.find('\n', start);
        if (end == std::string::npos)
            end = mapText.size();
        std::string line = mapText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A longer line is cut: the rest of it is not read as a line of its own.
        if (line.size() > kMaxMapLine)
            line.resize(kMaxMapLine);

        std::uint32_t section = 0;
        std::uint32_t offset = 0;
        // A symbol line has the section in columns 1 to 4, a colon in column 5, the offset in
        // columns 6 to 13 and the name from column 21 to the next blank. " 0001:00000010", seven
        // blanks and "_main " thus store _main under (1, 0x10). The length test comes first so
        // that the fixed columns can be read.
        if (line.size() > 22 && line[5] == ':')
        {
            if (HexAt(line, 1, 4, section) && HexAt(line, 6, 8, offset) && line[20] == ' ')
            {
                const std::size_t blank = line.find(' ', 21);
                if (blank != std::string::npos)
                    symbols[MapKey(section, offset)] = line.substr(21, blank - 21);
            }
        }
        else if (line.compare(0, 12, "Line numbers") == 0)
        {
            // The source name stands between the first opening and the last closing parenthesis,
            // so parentheses inside the path are kept. Without an opening one the name is empty;
            // without a closing one it runs to the end of the line. It applies to the number rows
            // that follow, until the next such heading.
            const std::size_t open = line.find('(');
            const std::size_t close = line.rfind(')');
            const std::size_t from = open == std::string::npos ? line.size() : open + 1;
            source = close == std::string::npos || close < from ? line.substr(from)
                                                                : line.substr(from, close - from);
            haveSource = true;
        }
        else if (haveSource && line.size() == 80)
        {
            for (std::size_t k = 0; k < 4; ++k)
            {
                const std::size_t base = 20 * k;
                if (HexAt(line, base + 7, 4, section) && HexAt(line, base + 12, 8, offset))
                    lines[MapKey(section, offset)] = {source, std::atoi(line.substr(base, 6).c_str())};
            }
        }
    }

    std::string out = report;
    // p is the place of a possible colon. It starts at 4 because four digits must precede it, and
    // the loop ends when fewer than eight characters follow. Writing the test as p + 8 avoids a
    // subtraction that would wrap for a very short report.
    std::size_t p = 4;
    while (p + 8 < out.size())
    {
        if (out[p] != ':')
        {
            ++p;
            continue;
        }
        std::uint32_t section = 0;
        std::uint32_t offset = 0;
        if (!HexAt(out, p - 4, 4, section) || !HexAt(out, p + 1, 8, offset))
        {
            ++p;
            continue;
        }
        const MapKey key(section, offset);
        const auto symbol = FindAtOrBelow(symbols, key);
        if (symbol == symbols.end())
        {
            ++p;
            continue;
        }
        // With Foo at (1, 0x1000), the text 0001:00001234 becomes Foo+0x234; an address exactly at
        // the symbol's start gets the name alone.
        std::string replacement = Platform::DemangleSymbol(symbol->second);
        if (offset != symbol->first.second)
            replacement += FormatText("+0x%X", offset - symbol->first.second);
        // Source lines are looked up separately, so a map without line numbers still gives names.
        // The distance printed here counts from the start of that source line, not from the
        // symbol.
        const auto line = FindAtOrBelow(lines, key);
        if (line != lines.end())
        {
            replacement += FormatText("\r\n    %s line %d +0x%X", line->second.first.c_str(),
                                      line->second.second, offset - line->first.second);
        }
        // 13 characters are the whole address: four digits, the colon and eight digits.
        out.replace(p - 4, 13, replacement);
        // Go on after the inserted text: a name that looks like an address
        // must not be resolved again (and again).
        p = p - 4 + replacement.size();
        // An address at the very start of the report replaced by a three-letter name would leave p
        // at 3, and p - 4 would then wrap round, as the type is unsigned.
        if (p < 4)
            p = 4;
    }
    return out;
}

// Returns false when there is no user folder or the write fails; HandleCrash goes on in either
// case. The file name is joined without a separator, so the folder must end with one.
bool WriteCrashFile(const std::string& report)
{
    const std::string folder = GetUserDataDir();
    if (folder.empty())
    {
        return false;
    }
    const std::string text = report + "\n";
    return Platform::WriteFileAtomically(folder + "crash.txt", text.data(), text.size());
}

// Builds the complete HTTP request as one string. The body is put together first because the
// Content-Length header needs its final size in bytes.
std::string BuildCrashUploadRequest(const std::string& host, const CrashUploadForm& form)
{
    std::string body;
    auto part = [&body](const std::string& name, const std::string& value)
    {
        body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"\r\n" + "\r\n" + value + "\r\n";
    };
    for (const auto& [name, value] : form.extraFields)
        part(name, value);
    part("prod", form.product);
    part("version", form.version);
    part("usertext", form.userText);
    part("errortitle", form.title);
    part("errortext", form.text);
    if (form.attach)
    {
        // The attachment is appended as a std::string with its own length, so zero bytes in the
        // binary data are kept.
        body += std::string("--") + kBoundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"zorvik.dmo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                form.attachment + "\r\n";
    }
    body += std::string("--") + kBoundary + "--\r\n";
    return std::string("POST /stelon_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=") +
           kBoundary + "\r\nUser-Agent: Mozilla/4.0 (compatible; zorvik)\r\nHost: " + host +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Only starts the request; HandleCrash does the waiting. Without a server host nothing is started.
void SendCrashReport(HTTPTransfer& transfer, const CrashUploadForm& form)
{
    const std::string& host = State().serverHost;
    if (host.empty())
    {
        return;
    }
    transfer.StartRequest(host, BuildCrashUploadRequest(host, form));
}

// Runs the whole sequence after a fault, and copes with a crash that comes before the application
// exists: the report is then still built and written, while clipboard, demo and boxes are left
// out.
void HandleCrash(const Platform::CrashContext& context)
{
    ReporterState& state = State();
    PloxAppBase* app = GetApp();
    if (app != nullptr)
    {
        app->HideForExit();
    }
    state.reportText = BuildCrashReport(context, state.reportTitle);
    // The clipboard is given the report before the map pass, so pasted text still has the numeric
    // addresses.
    if (app != nullptr)
    {
        app->CopyToClipboard(state.reportText);
    }
    const std::string map = ReadFirstMapFile();
    if (!map.empty())
    {
        state.reportText = ResolveMapFileSymbols(state.reportText, map);
    }
    // Written before the demo and the boxes are dealt with, so trouble in those later steps does
    // not cost the report.
    WriteCrashFile(state.reportText);

    // The demo of the run so far goes with the report.
    state.attach = false;
    if (app != nullptr && app->IsRecordingDemo())
    {
        // The closing entries must be in the stream before WriteDemoFile runs, or the saved demo
        // would lack them.
        app->WriteDemoTime();
        app->GetDemoRecorder().Stream().WriteBitField(0, 1);
        app->GetDemoRecorder().Stream().WriteBitField(DemoCode::kFiller, 5);
        app->WriteDemoFile();
        state.attachmentPath = app->mDemoFileName;
        state.attach = true;
    }
    if (app != nullptr)
    {
        // Both flags are dropped only after the demo has been finished and written, and before a
        // box opens.
        app->mRecordingDemo = false;
        app->mPlayingDemo = false;
    }

    if (!state.showWindow || app == nullptr)
    {
        return;
    }
    AppDialogs& dialogs = app->GetDialogs();
    const std::wstring report = NarrowToWide(state.reportText);
    const bool offerUpload = state.allowSubmit && !state.serverHost.empty();
    if (!offerUpload)
    {
        dialogs.ShowMessageBox(L"Fatal Error!", L"An unexpected error has occured!\r\n\r\n" + report,
                               AppDialogs::Buttons::Ok, AppDialogs::Icon::Error);
        return;
    }
    // Anything but Yes means no upload, including Failed when the box could not be shown.
    if (dialogs.ShowMessageBox(
            L"Fatal Error!",
            L"An unexpected error has occured!\r\n\r\n" + report + L"\r\n\r\nSend the report?",
            AppDialogs::Buttons::YesNo, AppDialogs::Icon::Error) != AppDialogs::Answer::Yes)
    {
        return;
    }
    CrashUploadForm form;
    form.product = app->mProductName;
    form.version = app->mProductVersion;
    form.userText = state.userText;
    form.title = state.reportTitle;
    form.text = state.reportText;
    if (state.attach)
    {
        Buffer demo;
        // The demo is read back from the file just written. If that fails, the report is sent
        // without it.
        if (app->LoadFileIntoBuffer(state.attachmentPath, demo, true))
        {
            form.attach = true;
            form.attachment.assign(reinterpret_cast<const char*>(demo.GetBytes()),
                                   static_cast<std::size_t>(demo.ByteCount()));
        }
    }
    HTTPTransfer& transfer = Transfer();
    for (;;)
    {
        // A server that never answers is given up after a while: these boxes
        // have no Abort button.
        SendCrashReport(transfer, form);
        // The limit is counted in sleeps: 30000 / 20 gives at most 1500 rounds, after which the
        // request is given up.
        for (int waited = 0; transfer.IsBusy() && waited < kUploadWaitMs; waited += 20)
        {
            Platform::SleepMs(20);
        }
        // Called after a normal end as well as after the time limit. Waiting for the transfer to
        // finish comes next, so the result is read only once it has settled.
        transfer.Abort();
        transfer.WaitFinished();
        const int result = transfer.GetTransferResult();
        // An aborted transfer ends the loop without a further box, just as a completed one does.
        // Other results lead to the question whether to try again.
        if (result == HTTPTransfer::kResultDone || result == HTTPTransfer::kResultAborted)
        {
            return;
        }
        // The same transfer object serves each attempt, so it is reset before another request can
        // start, and after its result has been read.
        transfer.Reset();
        if (dialogs.ShowMessageBox(L"Connection Failed", L"Failed to connect to server.\r\n\r\nTry again?",
                                   AppDialogs::Buttons::YesNo,
                                   AppDialogs::Icon::Error) != AppDialogs::Answer::Yes)
        {
            return;
        }
    }
}

} // namespace Plox
