#pragma once

#include <string>

// Texts a player reads are words. A text shown as an id instead (the data gave no words for it)
// is told in the log, once per text and process: "Text shown as its id: <text>". The game's text
// layer calls CheckShownText wherever a text reaches the screen (messages, message boxes,
// tutorials, hover texts, search lists, scene and cutscene texts, notebook notes); tests and the
// recorded story's playback fail on that line.

// Whether the text is an id rather than words. One word (no blank) that
// - has the shape of an id: a capital letter with an underscore or a digit ("MEMO_TUT_LAUNCH",
//   "E1Button", "HO_Bird"), or an unresolved string-table reference ("L#Name");
// - or is an id of the string tables;
// - or is the name of a scene text whose text is that name (NoteSceneTextIsItsName).
bool IsTextId(const std::wstring& text);

// A scene text whose text is its own name ("DefaultCantUse" = "DefaultCantUse"): the scene reader
// notes the name, so the text is known as an id where it shows.
void NoteSceneTextIsItsName(const std::string& name);

// Writes the log line when the text is an id, the first time that text shows.
void CheckShownText(const std::wstring& text);

// Forgets the noted scene texts and the texts already told (a fresh process's state).
void ResetShownTextIds();
