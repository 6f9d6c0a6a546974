// The full resume sweep: the points PLOX_RESUME_SWEEP names (scripts/resume-sweep runs every step
// of the story at several pauses); skipped without it. The light form, one point in every location,
// is the story test that plays as the program runs it (StoryTest.cpp).
#include "tests/game/story/ResumeSweep.h"

#include <cstdlib>
#include <sstream>

namespace Story
{
namespace
{

// "pause=<ms>;steps=all|first|<i>,<j>,...": every step from the second, the first of every location,
// or the steps named by index, each after the pause. False when the text is not of that form.
bool ParseSweep(const std::string& text, const std::vector<StoryStep>& steps, std::vector<ResumePoint>& points)
{
    int pause = -1;
    std::string which;
    std::istringstream fields(text);
    std::string field;
    while (std::getline(fields, field, ';'))
    {
        if (field.rfind("pause=", 0) == 0)
            pause = std::atoi(field.c_str() + 6);
        else if (field.rfind("steps=", 0) == 0)
            which = field.substr(6);
        else if (!field.empty())
            return false;
    }
    if (pause < 0 || pause > 60000 || which.empty())
        return false;
    points.clear();
    if (which == "first")
    {
        points = OnePointPerLocation(steps);
        for (ResumePoint& point : points)
            point.pauseMs = pause;
        return true;
    }
    if (which == "all")
    {
        for (std::size_t index = 1; index < steps.size(); ++index)
            points.push_back(ResumePoint{index, pause});
        return true;
    }
    std::istringstream indices(which);
    std::string index;
    while (std::getline(indices, index, ','))
    {
        const long value = std::strtol(index.c_str(), nullptr, 10);
        if (value < 1 || std::size_t(value) >= steps.size())
            return false;
        points.push_back(ResumePoint{std::size_t(value), pause});
    }
    return !points.empty();
}

} // namespace

class ResumeSweep : public ResumingPlayer
{
};

TEST_F(ResumeSweep, PointsFromTheEnvironment)
{
    const char* sweep = std::getenv("PLOX_RESUME_SWEEP");
    if (sweep == nullptr || *sweep == '\0')
        GTEST_SKIP() << "scripts/resume-sweep names the points";
    std::vector<ResumePoint> points;
    ASSERT_TRUE(ParseSweep(sweep, TheStorySteps(), points)) << "PLOX_RESUME_SWEEP: " << sweep;
    if (const char* report = std::getenv("PLOX_RESUME_REPORT"); report != nullptr && *report != '\0')
        mReport.open(report);
    PlayWithResumes(points);
}

} // namespace Story
