// A picture of the resource manifests shown in a scene comes back when the scene is saved and
// read again: the save names it by the file it was read from, which is not its id.
#include "framework/graphics/Image.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TImageExRenderable.h"

#include "support/TempDir.h"
#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace SavedScenePictureTest
{
class SavedScenePictureTest : public GameAppTest::LocationFixture
{
protected:
    SavedScenePictureTest() : LocationFixture({}, "SavedScenePicture_") {}
};

TEST_F(SavedScenePictureTest, AManifestPictureComesBackAfterASceneSave)
{
    Plox::Image* picture = nullptr;
    for (const char* id : {"IMAGE_HINT_FRAME", "IMAGE_GUI_BACKGROUND1", "IMAGE_MM_SQUARE"})
        if (picture == nullptr)
            picture = app->GetResourceManager()->FindImage(id).GetImage();
    ASSERT_NE(picture, nullptr) << "no picture of the common manifests is in";
    ASSERT_EQ(picture->mName.rfind("IMAGE_", 0), std::string::npos) << "the picture is named by its file";

    PloxTest::TempDir dir;
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene(dir.Write("scene.xml", "<scene><root><clip name=\"A\"/></root></scene>")));
    ASSERT_TRUE(scene->SetContentAtPath("_root.A", Scene::ContentPtr(new Plox::TImageExRenderable(picture))));
    std::ostringstream out;
    ASSERT_TRUE(SaveSceneArchive(out, scene));

    log.clear();
    const std::string bytes = out.str();
    boost::shared_ptr<Scene> loaded;
    ASSERT_TRUE(LoadSceneArchive(bytes.data(), bytes.size(), loaded));
    const auto shown = loaded->FindContentAs<Plox::TImageExRenderable>("_root.A");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetImage(), picture);
    EXPECT_FALSE(Logged("Can't load image")) << LogText();
}
} // namespace SavedScenePictureTest
