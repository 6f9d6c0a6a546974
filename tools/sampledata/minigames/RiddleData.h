#pragma once

#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// The riddle chest sample: the chest scenes of the sets "D", "F" and "G" (background, the teeth
// row with its letter strips and answer clips above the chest's content, the question, four signs and their
// particle points), the riddle tables "Riddle_D", "Riddle_F" and "Riddle_G" with four short riddles
// each, and the common table with the tutorial texts, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> RiddlePropertyFiles();

// The answers of a set's riddles, in order (the tests solve the chest with them).
std::vector<std::wstring> RiddleSampleAnswers(const std::string& set);

// The pictures of the group "RiddleMinigame" at the sizes the scene is laid out for (teeth wide
// enough for their names, eight of them across the chest); false for any other name.
bool RiddlePictureSize(const std::string& name, int& width, int& height);
// The kind of a picture of the group where it is not what its name suggests: the signs only light
// up; false for any other name.
bool RiddlePictureKind(const std::string& name, PictureKind& kind);

// The teeth of the chest. The screen lays each tooth's letter button (as wide as the tooth less 4
// pixels and as high as the answer font) over the tooth's lower part, from this point of the
// tooth; the scene draws the tooth's letter strip there ("IMAGE_DUNGEON_RIDDLE_WHEEL", the
// wheel's face under its letter) as the part a player clicks.
constexpr int RiddleTeeth = 8;
constexpr int RiddleToothWidth = 72;
constexpr int RiddleToothHeight = 220;
constexpr int RiddleStripLeft = 4;
constexpr int RiddleStripTop = 172;
constexpr int RiddleStripWidth = RiddleToothWidth - RiddleStripLeft;
// The height of the sample's answer font (its system face at size 16).
constexpr int RiddleStripHeight = 25;
// The signs, drawn only when lit: each says in words, bright on the dark chest, which riddle was
// solved ("RIDDLE 1 SOLVED").
constexpr int RiddleSignWidth = 180;
constexpr int RiddleSignHeight = 50;
// The teeth, their letter strip and the signs (RiddlePictures.cpp); null for any other name.
ImageLib::ImagePtr RiddlePicture(const std::string& name);

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string RiddleParticleResources(const std::string& particleFile);
