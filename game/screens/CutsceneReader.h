#pragma once

#include "framework/scene/TextLimits.h"
#include "game/screens/CutsceneFrames.h"

#include <string>

namespace Plox
{
class XMLParser;
}

// Reads a cutscene file into its model, building each frame's transform, text image and image
// node as it goes (fonts, pictures and string-table texts come from the scene services). Numbers
// are converted as a whole, in the classic locale. Any error stops the reading and is logged as
// "Błąd parsowania xml '<text>'", "Błąd parsowania wartości liczbowej" (a number that does not
// convert) or "Nieznany błąd parsowania xml"; the definition is then left empty (no parts).
class CutsceneReader
{
public:
    // Clips nest at most this deep; a deeper file is refused rather than read by a recursion
    // without end.
    static constexpr int kMaxClipDepth = 64;
    // The widest text block a file may ask for, in pixels (the text is rendered into an image of
    // that width).
    static constexpr int kMaxWrapWidth = 4096;
    // The pixels all the text pictures of one file may take together.
    static constexpr long long kMaxTextPixels = Plox::kMaxFileTextPixels;

    // The file through the pack-aware file layer.
    static bool ReadFile(const std::string& path, CutsceneDefinition& out);
    // The whole text as the file's contents.
    static bool ReadText(const std::wstring& text, CutsceneDefinition& out);

private:
    static bool Read(Plox::XMLParser& parser, CutsceneDefinition& out);
};
