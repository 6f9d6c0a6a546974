#include "RiddleData.h"

#include <initializer_list>

namespace
{
// Eight teeth across the chest. The screen puts the click strip of slot i at the answer clip's x
// plus i teeth and draws letter i 32 pixels right of that, so the answer clip lies where the
// scene draws each tooth's strip: each letter stands in the middle of its tooth's strip. The
// strips lie on the teeth's lower part, below their names.
constexpr int kToothWidth = RiddleToothWidth;
constexpr int kToothHeight = RiddleToothHeight;
constexpr int kTeethCentreX = 512 - RiddleTeeth / 2 * kToothWidth + kToothWidth / 2;
constexpr int kTeethCentreY = 400;
constexpr int kAnswerX = kTeethCentreX - kToothWidth / 2 + RiddleStripLeft;
constexpr int kAnswerY = kTeethCentreY - kToothHeight / 2 + RiddleStripTop;
constexpr int kSignWidth = RiddleSignWidth;
constexpr int kSignHeight = RiddleSignHeight;
// The question is drawn from the left edge of its 510-pixel line.
constexpr int kQuestionWidth = 510;

struct RiddleText
{
    const char* question;
    const char* answer;
};

struct Set
{
    const char* name;
    std::initializer_list<RiddleText> riddles;
};

// Answers of 3 to 8 letters; some repeat letters, so a wheel may hold a letter twice.
const Set kSets[] = {
    {"D",
     {{"What has keys but opens no lock?", "PIANO"},
      {"What runs but never walks?", "RIVER"},
      {"What has a neck but no head?", "BOTTLE"},
      {"What is full of holes but holds water?", "SPONGE"}}},
    {"F",
     {{"What gets wetter the more it dries?", "TOWEL"},
      {"What has hands but cannot clap?", "CLOCK"},
      {"What has an eye but cannot see?", "NEEDLE"},
      {"What goes up but never comes down?", "AGE"}}},
    {"G",
     {{"What has a face and two hands?", "WATCH"},
      {"What can you catch but not throw?", "COLD"},
      {"What has many teeth but cannot bite?", "COMB"},
      {"What has roots nobody sees?", "MOUNTAIN"}}},
};

std::string Picture(const std::string& id)
{
    return "<ImageEx name=\"im\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "    <clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
           std::to_string(y) + "\">" + content + "</clip>\n";
}

// A length halved as the scene writes a position: a whole number, or one and a half.
std::string Half(int length)
{
    return std::to_string(length / 2) + (length % 2 != 0 ? ".5" : "");
}

// The letter strips, one on each tooth's lower part where the screen lays that tooth's letter
// button: a clip at the answer clip's place, each strip's picture centred on its button.
std::string LetterStrips()
{
    std::string strips;
    for (int k = 0; k < RiddleTeeth; ++k)
        strips += "<clip name=\"Strip" + std::to_string(k + 1) + "\" transx=\"" +
                  Half(2 * k * kToothWidth + RiddleStripWidth) + "\" transy=\"" + Half(RiddleStripHeight) +
                  "\">" + Picture("IMAGE_DUNGEON_RIDDLE_WHEEL") + "</clip>";
    return Clip("LetterStrips", kAnswerX, kAnswerY, strips);
}

std::string Scene(const Set& set)
{
    std::string signs;
    for (int n = 1; n <= 4; ++n)
    {
        const int x = 512 + (2 * n - 5) * (kSignWidth + 30) / 2;
        const std::string number = std::to_string(n);
        signs += "    <InfFader name=\"Sign" + number + "\" Path=\"IMAGE_DUNGEON_RIDDLE_SIGN_0" + number +
                 "\" transx=\"" + std::to_string(x) +
                 "\" transy=\"600\" visible=\"0\" fFadeInTime=\"0.5\""
                 " fFadeOutTime=\"0.5\" Looping=\"0\" Cycles=\"0\"/>\n";
        signs += Clip("SignParticle" + number, x, 600);
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneRiddle_" +
           std::string(set.name) +
           "\">\n"
           "  <root>\n" +
           Clip("Background", 512, 384, Picture("IMAGE_DUNGEON_RIDDLE_LAYER_01")) +
           Clip("ItemClip", 512, kTeethCentreY, Picture("IMAGE_DUNGEON_RIDDLE_CRANK")) +
           Clip("Teeth", kTeethCentreX, kTeethCentreY) + LetterStrips() + Clip("TextOverlay", 512, 130) +
           Clip("QuestionShadow", 514 - kQuestionWidth / 2, 132) +
           Clip("Question", 512 - kQuestionWidth / 2, 130) +
           Clip("AnswerShadow", kAnswerX + 2, kAnswerY + 2) + Clip("Answer", kAnswerX, kAnswerY) +
           Clip("ParticleLetters", 512, 250) + signs + Clip("Picked", 0, 0) + Clip("Menu", 0, 0) +
           "  </root>\n"
           "</scene>\n";
}

std::string Table(const Set& set)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    int n = 0;
    for (const RiddleText& riddle : set.riddles)
    {
        const std::string id = std::string(set.name) + "_" + std::to_string(++n);
        xml += "  <String id=\"QUEST_" + id + "\">" + riddle.question + "</String>\n";
        xml += "  <String id=\"ANSWER_" + id + "\">" + riddle.answer + "</String>\n";
    }
    return xml + "</Properties>\n";
}

const char* const kCommon =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"ANCIENT_CHEST_TUTORIAL_1\">Each tooth of the chest turns through four letters. Spell the "
    "answer to the riddle.</String>\n"
    "  <String id=\"ANCIENT_CHEST_TUTORIAL_2\">Click the letter on this tooth to turn it.</String>\n"
    "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> RiddlePropertyFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {{"localized\\Riddle_Common.xml", kCommon}};
    for (const Set& set : kSets)
    {
        files.emplace_back("SceneRiddle_" + std::string(set.name) + ".xml", Scene(set));
        files.emplace_back("localized\\Riddle_" + std::string(set.name) + ".xml", Table(set));
    }
    return files;
}

std::vector<std::wstring> RiddleSampleAnswers(const std::string& set)
{
    std::vector<std::wstring> answers;
    for (const Set& each : kSets)
        if (set == each.name)
            for (const RiddleText& riddle : each.riddles)
                answers.emplace_back(riddle.answer, riddle.answer + std::string(riddle.answer).size());
    return answers;
}

bool RiddlePictureSize(const std::string& name, int& width, int& height)
{
    if (name.rfind("IMAGE_DUNGEON_RIDDLE_TOOTH_", 0) == 0)
    {
        width = kToothWidth;
        height = kToothHeight;
        return true;
    }
    if (name == "IMAGE_DUNGEON_RIDDLE_WHEEL")
    {
        width = RiddleStripWidth;
        height = RiddleStripHeight;
        return true;
    }
    if (name.rfind("IMAGE_DUNGEON_RIDDLE_SIGN_", 0) == 0)
    {
        width = kSignWidth;
        height = kSignHeight;
        return true;
    }
    if (name == "IMAGE_DUNGEON_RIDDLE_LAYER_01")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name == "IMAGE_DUNGEON_RIDDLE_CRANK")
    {
        width = 260;
        height = 120;
        return true;
    }
    return false;
}

bool RiddlePictureKind(const std::string& name, PictureKind& kind)
{
    if (name.rfind("IMAGE_DUNGEON_RIDDLE_SIGN_", 0) == 0)
        kind = PictureKind::Scenery;
    else if (name == "IMAGE_DUNGEON_RIDDLE_LAYER_01")
        kind = PictureKind::Background;
    else if (name == "IMAGE_DUNGEON_RIDDLE_CRANK")
        kind = PictureKind::Item;
    else
        return false;
    return true;
}

std::string RiddleParticleResources(const std::string& particleFile)
{
    std::string xml;
    const auto add = [&](const std::string& id)
    { xml += "    <Particle id=\"" + id + "\" path=\"" + particleFile + "\"/>\n"; };
    for (int n = 1; n <= 4; ++n)
        add("PARTICLE_ANCIENT_CHEST_SIGN" + std::to_string(n) + "_WIN");
    for (const char* id : {"PARTICLE_ANCIENT_CHEST_A", "PARTICLE_ANCIENT_CHEST_X", "PARTICLE_ANCIENT_CHEST_Z",
                           "PARTICLE_ANCIENT_CHEST_HINT"})
        add(id);
    return xml;
}
