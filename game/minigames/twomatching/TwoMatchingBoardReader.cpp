/*
 * Turns a scene's board clip into the levels of the matching game: each child of the board is a
 * level, and the picture clips inside it are its elements. The version that takes a path loads the
 * scene, finds the board and hands it to the other; if either step fails, it logs this and returns
 * no levels.
 */
#include "game/minigames/twomatching/TwoMatchingBoardReader.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"

#include <boost/shared_ptr.hpp>

std::vector<TwoMatchingGame::Level> ReadTwoMatchingLevels(const Clip& board, const PictureNamer& nameOf)
{
    std::vector<TwoMatchingGame::Level> levels;
    for (int l = 0; l < board.GetChildCount(); ++l)
    {
        TwoMatchingGame::Level level;
        const auto levelClip = boost::dynamic_pointer_cast<Clip>(board.GetChild(l));
        if (levelClip)
        {
            const Plox::PloxVector2 origin = levelClip->GetPosition();
            for (int c = 0; c < levelClip->GetChildCount(); ++c)
            {
                const auto child = boost::dynamic_pointer_cast<Clip>(levelClip->GetChild(c));
                const auto picture =
                    child ? boost::dynamic_pointer_cast<Plox::TImageExRenderable>(child->GetContent())
                          : boost::shared_ptr<Plox::TImageExRenderable>();
                // Children that are not clips, or hold something other than a picture, are passed
                // over.
                if (!picture)
                    continue;
                TwoMatchingGame::Elem elem;
                const Plox::PloxVector2 at = child->GetPosition();
                // Only the level clip's position is added: a level at (100, 0) with an element at
                // (20, 30) gives (120, 30).
                elem.x = origin.x + at.x;
                elem.y = origin.y + at.y;
                // Read back, a transform's angle comes negated: negated again, it is the angle the
                // scene turned the element by, and the board turns it the same way.
                elem.rotation = -child->GetRotationDegrees();
                elem.scale = child->GetSignedScale().x;
                // Without a naming function the element keeps an empty name.
                elem.picture = nameOf ? nameOf(picture->GetImage()) : std::string();
                level.elems.push_back(std::move(elem));
            }
        }
        // Added even when the child was not a clip, so a level's index stays equal to its child's
        // index on the board.
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<TwoMatchingGame::Level> ReadTwoMatchingLevelScene(const std::string& path,
                                                              const PictureNamer& nameOf)
{
    const boost::shared_ptr<Scene> scene = Scene::Create();
    // A damaged file is not played in part: what its reader kept of it is dropped.
    if (!scene->LoadScene(path))
    {
        WriteLog("Nie mozna wczytac poziomow z '%s'", path.c_str());
        return {};
    }
    const auto board = scene->GetClipAs("_root.Board");
    if (!board)
    {
        WriteLog("Brak klipu '_root.Board' w '%s': gra nie ma poziomów", path.c_str());
        return {};
    }
    return ReadTwoMatchingLevels(*board, nameOf);
}
