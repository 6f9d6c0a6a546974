#pragma once

#include "platform/ByteSource.h"
#include "platform/SampleSource.h"

#include <memory>
#include <string>

namespace Platform
{

// Opens an Ogg Vorbis stream (Tremor) read through the byte source. Null with
// a reason when the decoder refuses the data or it has not 1 or 2 channels.
std::unique_ptr<SampleSource> OpenOggSampleSource(std::shared_ptr<ByteSource> source, std::string& error);

} // namespace Platform
