#pragma once

// What the archive bodies of the scene-graph classes share: images, fonts and
// particle systems are owned elsewhere and are written by name, and clip
// contents are written through the content-pointer check.
//
// Reading back looks the names up again: images and fonts through the
// installed SceneServices, particle systems through the current game screen
// (GetCurrentSceneOwner). A name that no longer resolves writes one log line
// and leaves a null pointer; the rest of the archive reads on. A picture saved
// by its path that names no picture of the data refuses the whole archive (a
// damaged path, which a lookup would turn into a resource error).

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/ContentPtr.h"

#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <vector>

namespace Plox
{
class Font;
class Image;
class TClipContent;
} // namespace Plox

namespace PFX
{
class pfxParticleSystem;
}

class Scene;

// Byte present (1 when not null), then the image's name.
void SaveImageRef(Plox::BinaryOArchive& ar, Plox::Image* image);
void LoadImageRef(Plox::BinaryIArchive& ar, Plox::Image*& image);
// Byte present, then the font's name.
void SaveFontRef(Plox::BinaryOArchive& ar, Plox::Font* font);
void LoadFontRef(Plox::BinaryIArchive& ar, Plox::Font*& font);
// Byte present, the resource name, the colours, the flags and the placement; a
// restored system starts afresh from its resource with those settings.
void SaveParticleRef(Plox::BinaryOArchive& ar, const boost::shared_ptr<PFX::pfxParticleSystem>& system);
void LoadParticleRef(Plox::BinaryIArchive& ar, boost::shared_ptr<PFX::pfxParticleSystem>& system);
// Reads a clip content and records its location for the retarget passes.
void LoadContentPtr(Plox::BinaryIArchive& ar, boost::shared_ptr<Plox::TClipContent>& content);

// Declared right after an archive that clip trees are read from: remembers
// every clip and transform tree read. A written scene never owns a node through
// the node's own subtree, but a forged archive can say so, and such a loop of
// shared pointers would never be freed. When the read fails (the guard is left
// without Finish), and when Finish finds such a loop, the guard cuts every link
// between the nodes read, so all of them are freed with their last owner.
class SceneLoadGuard
{
public:
    SceneLoadGuard();
    ~SceneLoadGuard();
    SceneLoadGuard(const SceneLoadGuard&) = delete;
    SceneLoadGuard& operator=(const SceneLoadGuard&) = delete;

    // After a complete read: true when no node owns itself; otherwise the links
    // are cut and the result is false.
    bool Finish();
    // Called by the archive bodies of the tree nodes while they are read.
    static void NoteLoaded(Plox::TClipContent* node);

private:
    void CutLinks();

    std::vector<Plox::TClipContent*> mNodes;
    SceneLoadGuard* mPrevious = nullptr;
    bool mFinished = false;
};

// Writes a whole scene (its clip trees, contents and variables) as one archive
// with our header. False, with a log line, when the save was refused.
bool SaveSceneArchive(std::ostream& out, const boost::shared_ptr<Scene>& scene);
// Reads a scene written by SaveSceneArchive. On failure (damaged or cut short)
// the log says why, everything half read is freed, the stored-pointer list is
// emptied, the target is left as it was and the result is false. On success the
// stored pointers stay registered for the caller's retarget passes.
bool LoadSceneArchive(const void* data, std::size_t size, boost::shared_ptr<Scene>& scene);

// One name per direction, so a single serialize body serves writing and reading.
inline void ArchiveImageRef(Plox::BinaryOArchive& ar, Plox::Image*& image)
{
    SaveImageRef(ar, image);
}
inline void ArchiveImageRef(Plox::BinaryIArchive& ar, Plox::Image*& image)
{
    LoadImageRef(ar, image);
}
inline void ArchiveFontRef(Plox::BinaryOArchive& ar, Plox::Font*& font)
{
    SaveFontRef(ar, font);
}
inline void ArchiveFontRef(Plox::BinaryIArchive& ar, Plox::Font*& font)
{
    LoadFontRef(ar, font);
}
inline void ArchiveParticleRef(Plox::BinaryOArchive& ar, boost::shared_ptr<PFX::pfxParticleSystem>& system)
{
    SaveParticleRef(ar, system);
}
inline void ArchiveParticleRef(Plox::BinaryIArchive& ar, boost::shared_ptr<PFX::pfxParticleSystem>& system)
{
    LoadParticleRef(ar, system);
}
inline void ArchiveContentPtr(Plox::BinaryOArchive& ar, boost::shared_ptr<Plox::TClipContent>& content)
{
    SaveContentPtr(ar, content);
}
inline void ArchiveContentPtr(Plox::BinaryIArchive& ar, boost::shared_ptr<Plox::TClipContent>& content)
{
    LoadContentPtr(ar, content);
}
