#pragma once

#include "game/core/GamesBase.h"

#include <boost/shared_ptr.hpp>

namespace Plox
{
class TRenderable;
}

// A minimal screen standing where a cutscene would be: black, with one node drawn at the centre
// of the window, left by any key or mouse release (a fade, then the top screen is popped).
// Repeated keys or releases while it leaves queue no further exit: one exit pops one screen.
class CutscenePlaceholder : public GamesBase
{
public:
    CutscenePlaceholder(ScreenHost* host, const boost::shared_ptr<Plox::TRenderable>& centre);
    ~CutscenePlaceholder() override;

    void AddedToManager(Plox::WidgetManager* manager) override;
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int virtualKey) override;
    void OnMouseUpAt(int x, int y) override;
    // Fades out, then drops the screen's own scene state.
    void Reload() override;
    void Exit() override;

    bool IsLeaving() const { return mbLeaving; }

private:
    boost::shared_ptr<Plox::TRenderable> mCentre;
    bool mbLeaving = false;
};
