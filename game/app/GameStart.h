#pragma once

// The program's start: what `main` does between making the application and its main loop. The
// program and the tests that play it as a player does both call it, so a test starts the game the
// way a player's start does.
#include <string>

class GameApp;

// Installs the game's overlay screens (hint, message and scene overlays), hands the application
// its command-line tail and runs its start-up. True when the start-up succeeded and the main loop
// is to run; false when it failed (it has shown its message and set the exit code) or asked to
// end at once.
bool StartGame(GameApp& app, const std::string& commandLineTail);
