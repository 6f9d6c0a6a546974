/*
 * Returns the process-wide state of the core game code to its starting values in one call, mostly
 * through each module's own reset or setter. An empty value, a null image or -1 stands for nothing
 * set.
 */
#include "game/core/GameCoreState.h"

#include "framework/scene/ShownTextIds.h"

#include "game/core/ChangeLocationPtr.h"
#include "game/core/ClicableMap.h"
#include "game/core/CurrentHintTarget.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HoleHint.h"
#include "game/core/MessageLayout.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PlayerProfile.h"
#include "game/core/SyncedSaves.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/core/TrophyRowArt.h"

void ResetGameCoreState()
{
    ResetGamesBaseState();
    ResetTakeUseGamesBaseState();
    ClearNewTrophyQueue();
    CurrentHintTarget().Clear();
    SetMenuSpawner({});
    SetResourceNameResolver({});
    ClearCurrentProfile();
    SyncedSaves::ForgetAll();
    ResetHintState();
    ResetShownTextIds();
    SetHighlightSpotImage(nullptr);
    SetHoleHintImage(nullptr);
    ResetMessageLayout();
    SetOverlayFactory({});
    // Empties the table without destroying objects. One destroyed later sees that its entry no
    // longer points to it and leaves the table alone.
    ClearClicableMap();
    HiddenObjectsList::ResetClassSettings();
    ResetMinigamePointerSettings();
    SetLocationPointerCursor(-1);
    // The rows' font and pictures belong to the application's resources, which go with it.
    GetTrophyRowArt() = TrophyRowArt();
}
