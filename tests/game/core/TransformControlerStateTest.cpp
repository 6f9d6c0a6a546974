// Commands driven by the transform controllers in a saved location: after a load the motion goes
// on exactly as it would have without one, controllers that drive one node still drive the one
// node the loaded scene shows, and a damaged controller record leaves a fresh, playable screen.

#include "LocationTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransform.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
using LocationTest::Location;

boost::shared_ptr<Clip> Spot(Location& location)
{
    return location.first.mScene->GetClipAs("_root.Spot");
}

// What the controllers change: the spot's local matrix and, when it shows a fader, its alpha.
std::vector<float> Motion(Location& location)
{
    std::vector<float> values;
    const boost::shared_ptr<Clip> spot = Spot(location);
    if (!spot)
        return values;
    const Plox::PloxMatrix3 matrix = spot->GetLocalMatrix();
    for (const auto& row : matrix.m)
        values.insert(values.end(), std::begin(row), std::end(row));
    if (const auto fader = boost::dynamic_pointer_cast<Plox::TFader>(spot->GetContent()))
        values.push_back(fader->GetAlpha());
    return values;
}

// A fader showing the picture in the spot, fading in.
void StartFader(Location& location, Plox::Image* picture)
{
    Spot(location)->SetContent(location.AddFaderController(picture, 1.0f, 0.0f, 0.0f, 0.8f, 0.0f, {}));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TransformControlerStateTest : public LocationTest::LocationFixture
{
protected:
    // Saves the location after 0.3 s of motion; gives the motion at the save and after another
    // 0.4 s, and leaves the saved location behind.
    std::pair<std::vector<float>, std::vector<float>> RunAndSave(boost::shared_ptr<Location>& location)
    {
        const std::vector<float> start = Motion(*location);
        Update(30);
        log.clear();
        location->Save();
        EXPECT_TRUE(Logged("Zapisano stan gry!")) << ::testing::PrintToString(log);
        const std::vector<float> atSave = Motion(*location);
        Update(40);
        const std::vector<float> later = Motion(*location);
        EXPECT_NE(atSave, start) << "the controller moves its node before the save";
        EXPECT_NE(later, atSave) << "and still after it";
        Drop(location);
        return {atSave, later};
    }
};

struct ControllerCase
{
    const char* name;
    // Starts commands driven by controllers on the location's spot; the picture is found again
    // by name when the state is read.
    void (*start)(Location& location, Plox::Image* picture);
};

const ControllerCase kCases[] = {
    {"fader", &StartFader},
    {"rotation", [](Location& l, Plox::Image*)
     { l.AddRotationController(Spot(l)->GetTransform(), 90.0f, 1.0f, 0.0f, true); }},
    {"move after a delay", [](Location& l, Plox::Image*)
     { l.AddMoveController(Spot(l)->GetTransform(), 100.0f, -50.0f, 1.0f, 0.2f, true); }},
    {"scale", [](Location& l, Plox::Image*)
     { l.AddScaleXYController(Spot(l)->GetTransform(), 0.5f, 1.5f, 1.0f, 0.0f, true); }},
    {"signed scale", [](Location& l, Plox::Image*)
     { l.AddSignedScaleController(Spot(l)->GetTransform(), -0.5f, 0.25f, 1.0f, 0.0f, true); }},
    // Three controllers of one node: after the load they must drive the node the scene shows,
    // so the scene and the three controllers hold one object. The rotation still waits at the
    // save.
    {"move, rotation and scale of one node",
     [](Location& l, Plox::Image*)
     {
         const boost::shared_ptr<Plox::TTransform> node = Spot(l)->GetTransform();
         l.AddMoveController(node, 30.0f, 20.0f, 1.0f, 0.0f, true);
         l.AddRotationController(node, -45.0f, 0.5f, 0.5f, true);
         l.AddScaleController(node, 0.25f, 1.0f, 0.0f, true);
     }},
};

TEST_F(TransformControlerStateTest, TheMotionGoesOnAfterALoadAsItWouldHaveWithoutOne)
{
    for (const ControllerCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<Location> saved = Make();
        c.start(*saved, services.images.at("key.tex"));
        const auto [atSave, later] = RunAndSave(saved);

        boost::shared_ptr<Location> loaded = Make();
        loaded->Load();
        ASSERT_TRUE(Logged("Wczytano stan gry!"));
        EXPECT_EQ(Motion(*loaded), atSave);
        Update(40);
        EXPECT_EQ(Motion(*loaded), later);
        // The commands end when their time is up.
        Update(100);
        EXPECT_TRUE(loaded->GetCommands().GetCommands().empty());
        Drop(loaded);
    }
}

TEST_F(TransformControlerStateTest, ADamagedControllerRecordLeavesAFreshScreen)
{
    boost::shared_ptr<Location> saved = Make();
    StartFader(*saved, services.images.at("key.tex"));
    saved->AddRotationController(Spot(*saved)->GetTransform(), 90.0f, 1.0f, 0.0f, true);
    // A node of its own, written whole in the controller's record.
    saved->AddScaleXYController({}, 0.5f, 0.5f, 1.0f, 0.0f, true);
    saved->AddMoveController(Spot(*saved)->GetTransform(), 10.0f, 10.0f, 1.0f, 0.0f, true);
    Update(10);
    saved->Save();
    Drop(saved);
    const std::string good = ReadFile(StatePath());
    const std::size_t first = good.find("cFaderControler::mUpdate");
    const std::size_t last = good.find("cMoveControler::mUpdate");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    // The scale controller's record: its class number, tracking, version and object number, its
    // speeds, then the class number of its node's pointer.
    const std::size_t scale = good.find("cScaleControler::mUpdate");
    const std::size_t speeds = good.find(std::string("\0\0\0?\0\0\0?", 8), scale);
    ASSERT_EQ(speeds, scale + 24 + 8 + 5 + 11) << "name, form and size, the shared pointer's class";
    const std::size_t nodeClass = speeds + 8;
    const std::string controllerClass = good.substr(speeds - 11, 2);
    ASSERT_NE(controllerClass, good.substr(nodeClass, 2));

    std::vector<std::pair<std::string, std::string>> damaged;
    // Cuts through the controllers' records: every byte of the scale controller's handle, speeds
    // and node pointer, every sixth elsewhere.
    for (std::size_t size = first - 4; size < std::min(last + 60, good.size()); ++size)
    {
        if (size % 6 == 0 || (size > scale + 24 && size < nodeClass + 12))
            damaged.emplace_back("cut at " + std::to_string(size), good.substr(0, size));
    }
    // The node's class forged: a class the archive has not seen, and the controller's own.
    for (const std::string& forged : {std::string("\xFF\x7F", 2), controllerClass})
    {
        std::string bytes = good;
        bytes.replace(nodeClass, 2, forged);
        damaged.emplace_back("node class " + std::to_string(std::uint8_t(forged[0])), bytes);
    }

    for (const auto& [what, bytes] : damaged)
    {
        SCOPED_TRACE(what);
        std::ofstream(StatePath(), std::ios::binary | std::ios::trunc) << bytes;
        boost::shared_ptr<Location> location = Make();
        log.clear();
        location->RequestLoadState();
        location->Tick();
        EXPECT_FALSE(Logged("Wczytano stan gry!"));
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [](const std::string& line)
                                { return line.rfind("Nie mogę wczytać : uszkodzony plik", 0) == 0; }))
            << ::testing::PrintToString(log);
        EXPECT_EQ(location->reloads, 2) << "a fresh scene set-up";
        // The fresh spot stands still where the scene puts it.
        const std::vector<float> fresh = Motion(*location);
        Update(5);
        EXPECT_EQ(Motion(*location), fresh);
        EXPECT_EQ(Spot(*location)->GetPosition(), Plox::PloxVector2(40.0f, 50.0f));
        Drop(location);
    }
}
} // namespace
