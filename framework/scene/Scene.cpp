#include "framework/scene/Scene.h"

#include "framework/base/Log.h"
#include "framework/base/XMLParser.h"
#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/scene/SceneCovers.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/ScenePath.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Cuts a UTF-8 text to at most limit bytes without splitting a character.
void CopyUtf8Bounded(char* out, size_t size, const char* text)
{
    size_t length = std::strlen(text);
    if (length >= size)
    {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}
} // namespace

Scene::xSceneException::xSceneException(const char* text)
{
    CopyUtf8Bounded(mText, sizeof(mText), text != nullptr ? text : "");
}

void Scene::ThrowError(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        buffer[0] = '\0';
    throw xSceneException(buffer);
}

boost::shared_ptr<Scene> Scene::Create()
{
    boost::shared_ptr<Scene> scene(new Scene());
    scene->mpSelf = scene;
    return scene;
}

Scene::~Scene()
{
    Clear();
}

Scene::ClipPtr Scene::NewClip(const std::string& name)
{
    return Clip::CreateClip(name, mpSelf.lock());
}

void Scene::Clear()
{
    mpRoot.reset();
    mpLibrary.reset();
    mVariables.clear();
    mbLoaded = false;
}

void Scene::Update(float dt)
{
    if (mpRoot)
        mpRoot->UpdateTree(dt);
}

namespace
{
void CatchUpClipAnimations(Clip& clip)
{
    if (const boost::shared_ptr<TTransModifer>& modifier = clip.GetModifier())
        modifier->CatchUp();
    if (Plox::TClipContent* content = clip.GetContent().get())
    {
        if (auto* picture = dynamic_cast<Plox::TImageExRenderable*>(content))
            picture->CatchUp();
        else if (auto* cells = dynamic_cast<Plox::TImageCellRenderable*>(content))
            cells->CatchUp();
        else if (auto* glow = dynamic_cast<Plox::TFaderInf*>(content))
            glow->CatchUpForSave();
    }
    for (int i = 0; i < clip.GetChildCount(); ++i)
        if (Clip* child = Clip::AsClip(clip.GetChild(i)))
            CatchUpClipAnimations(*child);
}
} // namespace

void Scene::CatchUpAnimations()
{
    if (mpRoot)
        CatchUpClipAnimations(*mpRoot);
}

namespace
{
bool sCullCovered = true;

// Hands the context the covers of one scene draw (none for a scene drawn inside another's draw)
// and takes back what it held, however the draw ends.
class CoversInForce
{
public:
    CoversInForce(Plox::Graphics& g, Plox::PaintCovers* covers) : mGraphics(g), mHeld(g.GetPaintCovers())
    {
        g.SetPaintCovers(covers);
    }
    ~CoversInForce() { mGraphics.SetPaintCovers(mHeld); }
    CoversInForce(const CoversInForce&) = delete;
    CoversInForce& operator=(const CoversInForce&) = delete;

private:
    Plox::Graphics& mGraphics;
    Plox::PaintCovers* mHeld;
};
} // namespace

void Scene::SetCoverCulling(bool on)
{
    sCullCovered = on;
}

void Scene::DrawAt(Plox::Graphics* g, float x, float y)
{
    if (!mpRoot)
        return;
    // Without a context (callers that only advance what drawing advances) nothing is copied.
    if (g == nullptr)
    {
        mpRoot->DrawAt(g, x, y);
        return;
    }
    // A paint that is written down to be compared with the last one draws every picture whole:
    // a picture cut round a cover that moved would differ from its last draw all over.
    if (g->GetPaintCovers() != nullptr || !sCullCovered || Plox::AsDrawRecorder(g->GetDestination()) != nullptr)
    {
        const CoversInForce none(*g, nullptr);
        mpRoot->DrawAt(g, x, y);
        return;
    }
    Plox::PaintCovers covers(g->GetDestination(), g->GetOffsetX(), g->GetOffsetY(), g->GetClipArea());
    ListPaintCovers(*mpRoot, x, y, *g, covers);
    // Installed even when empty: a scene drawn inside this draw then culls nothing.
    const CoversInForce inForce(*g, &covers);
    mpRoot->DrawAt(g, x, y);
}

Scene::ClipBasePtr Scene::ResolvePath(const std::vector<std::string>& parts, int n) const
{
    if (n < 1 || parts.empty())
        return {};
    ClipPtr start;
    if (parts[0] == "_root")
        start = mpRoot;
    else if (parts[0] == "_libray")
        start = mpLibrary;
    if (!start)
        return {};
    if (n == 1)
        return start;
    return start->FindChild(parts.data() + 1, n - 1);
}

Scene::ClipBasePtr Scene::FindByPath(const std::string& path, int n)
{
    std::vector<std::string> parts;
    if (!SplitScenePath(path, parts))
        return {};
    return ResolvePath(parts, int(parts.size()) - n);
}

Scene::ClipPtr Scene::GetClipAs(const std::string& path)
{
    return boost::dynamic_pointer_cast<Clip>(GetClip(path));
}

boost::shared_ptr<Plox::TTransform> Scene::GetTransform(const std::string& path)
{
    ClipPtr clip = GetClipAs(path);
    if (clip)
        return clip->GetTransform();
    return boost::shared_ptr<Plox::TTransform>(new Plox::TTransform());
}

namespace
{
// The last part of a path ("" for a path without parts).
std::string LastPart(const std::string& path, bool& present)
{
    std::vector<std::string> parts;
    present = SplitScenePath(path, parts) && !parts.empty();
    return present ? parts.back() : std::string();
}
} // namespace

bool Scene::RemoveClip(const std::string& path)
{
    bool present = false;
    std::string last = LastPart(path, present);
    ClipPtr parent = boost::dynamic_pointer_cast<Clip>(FindByPath(path, 1));
    if (!parent || !present)
        return false;
    return parent->RemoveChild(last);
}

Scene::ClipPtr Scene::CallOnClip(const std::string& path, const ContentPtr& content,
                                 const std::string& childName, bool keepTransform)
{
    ClipPtr parent = boost::dynamic_pointer_cast<Clip>(FindByPath(path, 1));
    boost::shared_ptr<Plox::TRenderable> renderable = boost::dynamic_pointer_cast<Plox::TRenderable>(content);
    ClipPtr placed = parent ? parent->ReplaceChildWithRenderable(renderable, childName, keepTransform) : ClipPtr();
    // The content is then neither drawn nor placed by the scene: a fault of the scene's data
    // that a player sees (an inventory that never shows), so it is told.
    if (!placed)
        WriteLog("Nie mogę podpiąć '%s' pod '%s' - brak klipu", childName.c_str(), path.c_str());
    return placed;
}

Scene::ClipPtr Scene::CallOnClip2(const std::string& path, const ClipBasePtr& clip,
                                  const std::string& childName, bool keepTransform)
{
    ClipPtr parent = boost::dynamic_pointer_cast<Clip>(FindByPath(path, 1));
    ClipPtr source = boost::dynamic_pointer_cast<Clip>(clip);
    if (!parent || !source)
        return {};
    return parent->ReplaceChildWithCopy(source, childName, keepTransform);
}

Scene::ClipPtr Scene::CallOnClip3(const std::string& path, const ClipBasePtr& clip)
{
    ClipPtr parent = GetClipAs(path);
    ClipPtr source = boost::dynamic_pointer_cast<Clip>(clip);
    if (!parent || !source)
        return {};
    return parent->AddChildCopy(source);
}

bool Scene::SetContentAtPath(const std::string& path, const ContentPtr& content)
{
    ClipPtr clip = GetClipAs(path);
    if (!clip)
        return false;
    clip->SetContent(content);
    return true;
}

Scene::ClipPtr Scene::AddContentClip(const std::string& path, const ContentPtr& content,
                                     const std::string& childName)
{
    ClipPtr clip = GetClipAs(path);
    if (!clip)
        return {};
    return clip->CreateChild(content, childName);
}
