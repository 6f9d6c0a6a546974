#pragma once

#include <string>
#include <utility>
#include <vector>

// The minigames' help pages, named as they sit under "properties\\" ("QuestionHints\\Wheels.xml",
// ...): a frame in the middle of the window with a title, a line of text and the pictures the
// page explains, each with a caption made from its resource name. The trap board has two pages.
std::vector<std::pair<std::string, std::string>> QuestionHintFiles();
// The caption a help page writes under the picture, which the picture carries as its name too; false
// for a picture no help page shows.
bool QuestionPictureLabel(const std::string& name, std::string& label);
