#pragma once

#include "platform/ByteSource.h"
#include "platform/SampleSource.h"

#include <memory>
#include <string>

namespace Platform
{

// Opens an MP3 stream (libmpg123, linked in) read through the byte source,
// decoding to 16-bit samples. Null with a reason when no frame decodes or the
// stream has not 1 or 2 channels. The length is found by scanning the stream.
std::unique_ptr<SampleSource> OpenMp3SampleSource(std::shared_ptr<ByteSource> source, std::string& error);

} // namespace Platform
