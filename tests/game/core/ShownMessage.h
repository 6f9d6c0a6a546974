#pragma once

#include "game/core/GamesBase.h"
#include "game/core/Hint.h"

#include <string>

// The text a screen shows to the player: its message box, else its message; empty when neither
// shows. The texts are kept only while a hint font is set.
inline std::wstring ShownMessageText(const GamesBase& screen)
{
    if (screen.IsMessageBoxShowing() && screen.GetMessageBoxHint())
        return screen.GetMessageBoxHint()->GetText();
    if (screen.IsMessageShowing() && screen.GetMessageHint())
        return screen.GetMessageHint()->GetText();
    return {};
}
