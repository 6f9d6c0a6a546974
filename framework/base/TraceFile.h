#pragma once

#include <string>

// Writes a developer trace line to one of two files, "trace1.txt" and
// "trace2.txt", in the user data folder. A file is truncated when it is opened;
// once about 100 kB have been written to it, it is closed and the next line
// starts the other file, so at most two files of traces are ever kept.
void TraceLine(const std::string& text);

// The same files and count for a text written as it is, with no line feed of
// its own (the wide trace writes through it).
void TraceText(const std::string& text);

// Closes the open trace file and starts again with "trace1.txt".
void ResetTraceFiles();
