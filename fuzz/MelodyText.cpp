// Reads arbitrary bytes as the three melody texts of the stalactite game
// (separated by '|'), then plays: clicks from the bytes, hints, playback.
#include "framework/base/Log.h"
#include "framework/scene/TCommandManager.h"
#include "game/minigames/melody/MelodyGame.h"

#include <array>
#include <cstdint>
#include <string>

namespace
{

class NullEffects : public MelodyGameEffects
{
public:
    void Strike(int, bool) override {}
    void StartClick() override {}
    void NoteEntered(bool) override {}
    void MelodyPlayedBack() override {}
    void MelodyCompleted(int) override {}
    void Progress(int) override {}
    void AllMelodiesDone() override {}
    void Exit(bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetLogSink([](const char*) {});
    std::array<std::optional<std::wstring>, MelodyGame::kMelodies> texts;
    std::size_t pos = 0;
    for (auto& text : texts)
    {
        if (pos >= size)
            break;
        text.emplace();
        while (pos < size && data[pos] != '|')
            *text += static_cast<wchar_t>(data[pos++]);
        ++pos;
    }
    MelodyParser::Parse(texts[0].value_or(L""));

    NullEffects effects;
    TCommandManager commands;
    MelodyGame game(effects, commands);
    game.SetMelodies(texts);
    game.SetRemaining(size > 0 ? data[0] % 5 - 1 : 3);
    game.BeginScene(size > 1 && (data[1] & 1));

    // The rest clicks stalactites (10 asks for a hint, 11 lets time pass).
    for (std::size_t i = pos; i < size; ++i)
    {
        const int value = data[i] % 12;
        if (value == 10)
            game.ShowHint();
        else if (value == 11)
            commands.Update(1.0f);
        else
            game.OnStalactiteClicked(value - 1);
        commands.Update(0.25f);
    }
    game.Skip();
    commands.Update(2.5f);
    SetLogSink({});
    return 0;
}
