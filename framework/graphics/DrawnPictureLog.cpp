#include "framework/graphics/DrawnPictureLog.h"

namespace Plox
{

// Pictures without a name are dropped, even while a log lives.
void DrawnPictureLog::Note(const Image* target, const DrawnPicture& drawn)
{
    if (IsActive() && !drawn.name.empty())
        NoteInLogsOf(target, drawn);
}

} // namespace Plox
