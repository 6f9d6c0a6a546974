#pragma once

// Puts every process-wide value of the game core back to its start state: the current screen,
// the screen instance counter and the last clock value of the time accounting, the trophy
// announcement queue, the current hint target, the HUD spawner, the resource-name hook and the
// current profile, the hint font, images and window size, the highlight spot and hole images, the message
// layout with the reveal names, and the overlay factory. Test
// fixtures call it so that no test depends on the ones that ran before it.
void ResetGameCoreState();
