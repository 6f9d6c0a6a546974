#pragma once

#include "framework/base/DecodedImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Pictures decoded ahead on a few threads while a loader asks for them one by
// one in its own order. GetImage(path, true) takes the picture decoded ahead
// for its path and the current alpha colour (waiting while its decode is under
// way, decoding it itself when no thread has started on it yet); a picture
// that did not decode ahead is decoded by the caller as before, its failure
// logged there. A caller gets the same picture either way, so what a loader
// makes and in which order does not depend on the threads.
namespace ImageLib
{

// One picture a loader will ask for: the path as GetImage gets it with its
// alpha files looked up, and the colour of a picture made from an alpha file
// alone.
struct PictureRequest
{
    std::string path;
    std::uint32_t alphaColor = 0xFFFFFF;
};

// The threads worth decoding on beside the caller: the cores the process may
// run on less the one the caller runs on, at most 3 (0 on a single core: no
// decoding ahead).
int DecodeAheadThreadCount();

// How a picture is decoded: the path and alpha colour of a request, null when
// it does not decode (ImageLib's DecodeQuietly; given by the caller, as the
// image library itself takes the pictures decoded here).
using PictureDecoder = ImagePtr (*)(const std::string& path, std::uint32_t alphaColor);

// Decodes the requests ahead with `decode` on `threads` threads (none: nothing
// is decoded ahead) while it lives; one session at a time in the process. Its
// end waits for the decodes under way and drops the pictures nobody took.
class DecodeAheadSession
{
public:
    DecodeAheadSession(std::vector<PictureRequest> requests, int threads, PictureDecoder decode);
    ~DecodeAheadSession();
    DecodeAheadSession(const DecodeAheadSession&) = delete;
    DecodeAheadSession& operator=(const DecodeAheadSession&) = delete;

    struct State;

private:
    std::shared_ptr<State> mState;
};

// The picture decoded ahead for the path and alpha colour, once (a second ask
// gets null); null when no session holds it or its decode failed.
ImagePtr TakeDecodedAhead(const std::string& path, std::uint32_t alphaColor);

} // namespace ImageLib
