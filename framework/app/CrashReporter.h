#pragma once

#include <map>
#include <string>

namespace Platform
{
struct CrashContext;
}

namespace Plox
{

class HTTPTransfer;

// The crash reporter: when the process meets a fatal signal it writes a
// plain-text report (exception, module, registers, call stack, versions,
// application information) to "crash.txt" in the user data folder, saves the
// demo of the run when one is being recorded, and tells the user. The report
// can be sent to a crash report server as a multipart form, but only when a
// server host was set in code: nothing read from data, settings or the
// command line sets it, since the report and a demo that holds every
// keystroke would travel unencrypted. This program sets none.
//
// The reporter works without an application object and uses one when it
// exists (GetApp, cleared when the application is destroyed).

// Installs the handler of the fatal signals; the buffers the report is built
// in are reserved here, before any fault.
void InstallCrashFilter();
// Puts back the signal actions that were there before.
void RestoreExceptionFilter();

// Whether a window tells the user (true by default).
void SetCrashWindowShown(bool shown);
// The crash report server's host, optionally with ":" and a port. Empty (the
// default) never offers the upload.
void SetCrashReportServer(const std::string& host);
const std::string& GetCrashReportServer();

// The text after the last '\\' or '/'.
std::string GetFileNamePart(const std::string& path);

// The whole report for the fault; `title` receives "Exception at SSSS:OOOOOOOO".
std::string BuildCrashReport(const Platform::CrashContext& context, std::string& title);

// Replaces every "SSSS:OOOOOOOO" address of the report (a segment and an
// offset in hexadecimal) by the nearest symbol at or below it in the same
// segment of the linker map text, with its distance, and the source line when
// the map has line numbers for that segment. Addresses before the first
// symbol of their segment stay as they are.
std::string ResolveMapFileSymbols(const std::string& report, const std::string& mapText);

// Writes the report to "crash.txt" in the user data folder (through a
// temporary file); false when there is no folder or the write fails.
bool WriteCrashFile(const std::string& report);

// The fields of the upload form.
struct CrashUploadForm
{
    std::map<std::string, std::string> extraFields;
    std::string product;
    std::string version;
    std::string userText;
    std::string title;
    std::string text;
    bool attach = false;
    std::string attachment; // the demo file's bytes
};

// The whole HTTP request of the upload to `host`.
std::string BuildCrashUploadRequest(const std::string& host, const CrashUploadForm& form);

// Starts the upload of the form on `transfer` (to the configured server).
void SendCrashReport(HTTPTransfer& transfer, const CrashUploadForm& form);

// What the handler does on a fatal signal, callable directly by tests.
void HandleCrash(const Platform::CrashContext& context);

} // namespace Plox
