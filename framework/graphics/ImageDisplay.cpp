/*
 * Keeps one default display for the process in an atomic pointer: an offer takes effect only while
 * the slot is empty, and a withdrawal only if that display holds it.
 */
#include "framework/graphics/ImageDisplay.h"

#include <atomic>

namespace Plox
{

std::atomic<bool> gSurfaceRGBOrder{false};

namespace
{

std::atomic<ImageDisplay*> gDefaultDisplay{nullptr};

} // namespace

ImageDisplay* ImageDisplay::GetDefault()
{
    return gDefaultDisplay.load();
}

void ImageDisplay::OfferAsDefault(ImageDisplay* display)
{
    ImageDisplay* none = nullptr;
    gDefaultDisplay.compare_exchange_strong(none, display);
}

void ImageDisplay::WithdrawAsDefault(ImageDisplay* display)
{
    gDefaultDisplay.compare_exchange_strong(display, nullptr);
}

} // namespace Plox
