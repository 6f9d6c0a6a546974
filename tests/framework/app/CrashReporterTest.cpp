/*
 * Exercises the crash reporter from text handling up to a real crash. Report addresses are
 * resolved against small linker maps built in memory, an upload is compared byte for byte with
 * what a loopback server received, and a helper process is made to crash so that its report and
 * demo can be read back. The upload server is global state: the upload test sets it and empties it
 * again, which the test without a server relies on.
 */
#include "framework/app/CrashReporter.h"
#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/services/HTTPTransfer.h"

#include "LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// One public-symbol line of a linker map: section, offset, name.
std::string SymbolLine(const char* section, const char* offset, const std::string& name)
{
    // The last address column is the same for each symbol, so offsets such as +0x8 in the expected
    // text can come only from the section and offset given here.
    return std::string(" ") + section + ":" + offset + "       " + name + "       00401000 f   main.obj\r\n";
}

// One line-number entry: 20 characters.
std::string LineEntry(int line, const char* section, const char* offset)
{
    // The width is 6 + 1 + 4 + 1 + 8 = 20 for a four-digit section and an eight-digit offset, as
    // in "    12 0001:00000010". Entries are joined without a separator, so this width must hold.
    char text[32];
    std::snprintf(text, sizeof text, "%6d %s:%s", line, section, offset);
    return text;
}

TEST(CrashReporterTest, MapFileNamesAddressesOfItsSections)
{
    const std::string map = "  Address         Publics by Value\r\n" +
                            SymbolLine("0001", "00000010", "_Z3Foov") +
                            SymbolLine("0001", "00000040", "_ZN3Bar3BazEi") +
                            "Line numbers for .\\main.obj(c:\\src\\main.cpp) segment .text\r\n" +
                            LineEntry(12, "0001", "00000010") + LineEntry(13, "0001", "00000014") +
                            LineEntry(20, "0001", "00000040") + LineEntry(21, "0001", "00000044") + "\r\n" +
                            // A last line of fewer than four entries adds none of them.
                            LineEntry(99, "0001", "00000016") + "\r\n";
    // One address inside a function, one exactly at a symbol, one below the first symbol and one
    // in a section without symbols; the last two must stay as they are.
    const std::string report = "Logical Address: 0001:00000018\r\n"
                               "00007F 0001:00000040 prog\r\n"
                               "00007F 0001:00000005 prog\r\n"
                               "00007F 0002:00000020 prog\r\n";
    const std::string resolved = Plox::ResolveMapFileSymbols(report, map);
    EXPECT_EQ(resolved, "Logical Address: Foo()+0x8\r\n    c:\\src\\main.cpp line 13 +0x4\r\n"
                        "00007F Bar::Baz(int)\r\n    c:\\src\\main.cpp line 20 +0x0 prog\r\n"
                        "00007F 0001:00000005 prog\r\n"
                        "00007F 0002:00000020 prog\r\n");

    // Without a map file, or with an empty one, the report stays as it is.
    EXPECT_EQ(Plox::ResolveMapFileSymbols(report, ""), report);
}

TEST(CrashReporterTest, MapFilePassEndsOnNamesThatLookLikeAddresses)
{
    // The symbol's name contains the very address it replaces. The pass must go on behind the
    // inserted text, or it would find that address again without end.
    const std::string map = SymbolLine("0001", "00000010", "x0001:00000010");
    EXPECT_EQ(Plox::ResolveMapFileSymbols("at 0001:00000010.", map), "at x0001:00000010.");
    // A line far longer than any map line is cut, not read as several.
    const std::string longLine = " 0001:00000020       " + std::string(5000, 'a') + " x\r\n";
    // The address equals the offset on the long line and still stays unresolved.
    EXPECT_EQ(Plox::ResolveMapFileSymbols("0001:00000020", longLine), "0001:00000020");
}

TEST(CrashReporterTest, FileNamePart)
{
    // Both kinds of slash separate, and the last one decides. Without any the whole text is the
    // name; with one at the end the name is empty.
    EXPECT_EQ(Plox::GetFileNamePart("/usr/lib/libm.so.6"), "libm.so.6");
    EXPECT_EQ(Plox::GetFileNamePart("c:\\game\\a/b\\prog.exe"), "prog.exe");
    EXPECT_EQ(Plox::GetFileNamePart("prog"), "prog");
    EXPECT_EQ(Plox::GetFileNamePart("dir/"), "");
}

TEST(CrashReporterTest, UploadIsTheExactMultipartPost)
{
    Plox::CrashUploadForm form;
    // Given in reverse order on purpose: the body below expects alpha before zeta.
    form.extraFields = {{"zeta", "last"}, {"alpha", "first"}};
    form.product = "Game";
    form.version = "1.0";
    form.userText = "it broke";
    form.title = "Exception at 0001:00000010";
    form.text = "report\r\nlines";
    form.attach = true;
    // The explicit length keeps the zero byte in the middle, where a plain C string would end. The
    // attachment must arrive with all six bytes.
    form.attachment = std::string("\x78\xEF\xBE\x42\0\x01", 6);

    AppTest::LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    const std::string host = server.HostAndPort();
    Plox::SetCrashReportServer(host);
    Plox::HTTPTransfer transfer;
    Plox::SendCrashReport(transfer, form);
    // The result and the captured request are looked at only after the transfer has ended.
    transfer.WaitFinished();
    Plox::SetCrashReportServer("");
    EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultDone);

    // Each delimiter in the body is this text with two more dashes in front, and the closing one
    // has two behind it as well.
    const std::string boundary = "---------------------------7d3e1f30eec";
    auto part = [&](const std::string& name, const std::string& value)
    {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
               "\r\n";
    };
    // Extra fields come first, then the fixed ones, and the attachment is last with its own
    // content type.
    const std::string body =
        part("alpha", "first") + part("zeta", "last") + part("prod", "Game") + part("version", "1.0") +
        part("usertext", "it broke") + part("errortitle", "Exception at 0001:00000010") +
        part("errortext", "report\r\nlines") + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"zorvik.dmo\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        form.attachment + "\r\n--" + boundary + "--\r\n";
    // The whole request is one string, so header order, spelling and line ends count too.
    // Content-Length is the byte size of the body, including the attachment's zero byte.
    EXPECT_EQ(server.Request(), "POST /stelon_error.php HTTP/1.1\r\n"
                                "Content-Type: multipart/form-data; boundary=" +
                                    boundary +
                                    "\r\n"
                                    "User-Agent: Mozilla/4.0 (compatible; zorvik)\r\n"
                                    "Host: " +
                                    host + "\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + body);
}

TEST(CrashReporterTest, NoServerMeansNoUpload)
{
    EXPECT_EQ(Plox::GetCrashReportServer(), "");
    Plox::HTTPTransfer transfer;
    Plox::SendCrashReport(transfer, Plox::CrashUploadForm{});
    // The transfer is still idle right after the call, so there is nothing to wait for.
    EXPECT_EQ(transfer.GetTransferResult(), Plox::HTTPTransfer::kResultIdle);
}

TEST(CrashReporterTest, ACrashingProcessLeavesItsReportAndDemo)
{
    PloxTest::TempDir folder;
    // The sanitizers leave the fatal signals to the program's own handler.
    const std::string command =
        std::string("ASAN_OPTIONS=handle_segv=0:handle_abort=0:allow_user_segv_handler=1:"
                    "detect_leaks=0 '") +
        PLOX_CRASH_HELPER + "' '" + folder.Path().string() + "' 8 2>/dev/null";
    // The crash happens in a child process, so this one survives to read the files. The single
    // quotes keep paths with blanks together as one argument.
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);

    const std::string report = PloxTest::ReadFileBytes(folder.File("crash.txt"));
    ASSERT_FALSE(report.empty());
    // Only the start is compared, because the address that follows is not fixed here. 0xb is 11,
    // the number of SIGSEGV on Linux.
    EXPECT_EQ(report.rfind("Exception: SIGSEGV (code 0xb) at address ", 0), 0u) << report;
    EXPECT_NE(report.find("Module: plox_crash_helper\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Logical Address: "), std::string::npos) << report;
    // The faulting frame, named from the program's own symbols.
    EXPECT_NE(report.find("CrashHelperWriteToAddress(unsigned long)+"), std::string::npos) << report;
    // RIP is the instruction pointer of x86-64, so a report from another processor would not meet
    // this.
    EXPECT_NE(report.find("RIP:"), std::string::npos) << report;
    EXPECT_NE(report.find("Product: CrashTest\r\n"), std::string::npos) << report;

    // The demo of the run: its stamp record, then the reporter's filler.
    const std::string demo = PloxTest::ReadFileBytes(folder.File("crashtest.dmo"));
    ASSERT_FALSE(demo.empty());
    Plox::DemoFileContents contents;
    std::string error;
    ASSERT_TRUE(Plox::ParseDemoFile(reinterpret_cast<const std::uint8_t*>(demo.data()), demo.size(), "1.2",
                                    contents, error))
        << error;
    EXPECT_EQ(contents.endCount, 20);
    Plox::DemoRecorder play;
    // The length of the records is passed in bits, not bytes.
    play.StartPlayback(contents.records, contents.recordBits);
    ASSERT_TRUE(play.ReadHeader(20));
    EXPECT_TRUE(play.IsPendingLong(Plox::DemoCode::kNumber));
    std::int32_t stamp = 0;
    ASSERT_TRUE(play.Fields().ReadInt32(stamp));
    EXPECT_EQ(stamp, 1234);
    // The record has to be consumed before the next header is asked for. That read then fails at
    // the end of the data, which shows that the filler does not pass for another record.
    play.ConsumeRecord();
    EXPECT_FALSE(play.ReadHeader(20));
    EXPECT_TRUE(play.AtEnd());
}

} // namespace
