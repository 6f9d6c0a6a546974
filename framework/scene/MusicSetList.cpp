/*
 * Loads the set list as an ordinary scene and turns the two clip levels under "_root" into sets
 * and their songs or flags. The scene is only a local reader; names and numbers are copied out of
 * it.
 */
#include "framework/scene/MusicSetList.h"

#include "framework/scene/Scene.h"

bool ReadMusicSetList(const std::string& fileName, std::vector<Plox::MusicSetDesc>& sets)
{
    boost::shared_ptr<Scene> scene = Scene::Create();
    if (!scene->LoadScene(fileName))
        return false;
    boost::shared_ptr<Clip> root = scene->GetClipAs("_root");
    if (!root)
        return false;
    // Sets are appended: what the caller's vector already holds stays in front.
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        boost::shared_ptr<Clip> setClip = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
        if (!setClip)
            continue;
        Plox::MusicSetDesc set;
        set.name = setClip->GetName();
        for (int k = 0; k < setClip->GetChildCount(); ++k)
        {
            boost::shared_ptr<Clip> song = boost::dynamic_pointer_cast<Clip>(setClip->GetChild(k));
            if (!song)
                continue;
            const std::string& name = song->GetName();
            // The spelling must match exactly; "INORDER" would be taken for a song.
            if (name == "InOrder" || name == "inorder" || name == "Inorder")
                set.shuffle = false;
            else if (name == "nofade" || name == "NoFade" || name == "Nofade")
                set.fade = false;
            else
                set.songs.push_back({name, song->GetPosition().x, song->GetPosition().y});
        }
        // A set without songs is added too.
        sets.push_back(set);
    }
    return true;
}
