// Reads arbitrary bytes as the riddle texts of a chest (questions and answers
// separated by zero bytes), then plays the chest: presses, hints and the opening.
#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/TCommandManager.h"
#include "game/minigames/riddle/RiddleChest.h"
#include "game/minigames/riddle/RiddleReader.h"

#include <cstdint>
#include <map>
#include <string>

namespace
{

class Texts : public RiddleTextSource
{
public:
    std::map<std::string, std::wstring> texts;

    std::optional<std::wstring> LookupText(const std::string& id) const override
    {
        const auto found = texts.find(id);
        return found == texts.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    }
};

class NullEffects : public RiddleChestEffects
{
public:
    void RiddleStarted(int) override {}
    void ShowQuestion(int) override {}
    void ShowAnswer() override {}
    void LetterSwitched() override {}
    void RiddleSolved(int, bool) override {}
    void NextRiddle() override {}
    void RevealLetter(int) override {}
    void OpenChest(bool) override {}
    void Exit(bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetLogSink([](const char*) {});
    // Eight texts: question 1, answer 1, question 2, ...; a text of a byte pair
    // per character when its first byte is 0x01, so characters above 255 occur.
    Texts texts;
    std::size_t pos = 0;
    for (int part = 0; part < 8 && pos < size; ++part)
    {
        std::wstring text;
        const bool wide = data[pos] == 0x01;
        pos += wide ? 1 : 0;
        while (pos < size && data[pos] != 0)
        {
            if (wide && pos + 1 < size)
            {
                text += static_cast<wchar_t>(data[pos] | (data[pos + 1] << 8));
                pos += 2;
            }
            else
            {
                text += static_cast<wchar_t>(data[pos++]);
            }
        }
        ++pos;
        const std::string n = std::to_string(part / 2 + 1);
        texts.texts[(part % 2 == 0 ? "QUEST_F_" : "ANSWER_F_") + n] = text;
    }

    NullEffects effects;
    TCommandManager commands;
    Plox::LcgRandom shuffle(static_cast<std::uint32_t>(size));
    Plox::MTRand pick(static_cast<std::uint32_t>(size));
    RiddleChest chest(effects, commands, shuffle, pick, RiddleReader::Read(texts, "F"));
    chest.SetProgress(size > 0 ? data[0] % 6 - 1 : 0);
    chest.SetUp(true);

    // The remaining bytes press letters and ask for hints.
    for (std::size_t i = pos; i < size; ++i)
    {
        if (data[i] == 0xFF)
            chest.SetUp(false);
        else if (data[i] % 11 == 10)
            chest.ShowHint();
        else
            chest.PressLetter(RiddleChest::kFirstLetterId - 1 + data[i] % 11);
        commands.Update(0.5f);
    }
    chest.Skip();
    for (int step = 0; step < 20; ++step)
        commands.Update(0.5f);
    chest.GetStoredProgress();
    SetLogSink({});
    return 0;
}
