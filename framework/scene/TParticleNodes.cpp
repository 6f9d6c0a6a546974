// The scene-graph nodes that hold particle systems.

#include "framework/base/Log.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TParticleUpdatable.h"
#include "framework/scene/pfxParticleSystem.h"

namespace Plox
{

void TParticleRenderable::Draw(Graphics* g, const PloxMatrix3& /*matrix*/)
{
    // A node may hold no system, as after default construction. It then draws nothing.
    if (mSystem)
        mSystem->Render(g);
}

void TParticleUpdatable::SetParentMatrix(const PloxMatrix3& matrix)
{
    // The flag is inverted on the way: the second argument is true when live particles should stay
    // where they are.
    if (mSystem)
        mSystem->SetTransform(matrix, !mMoveParticles);
}

TClipContent* TParticleControler::Clone() const
{
    // The system is copied rather than shared. Two controllers on one system would each call
    // UpdateFixedStep on it and advance it twice per update.
    auto* clone = new TParticleControler();
    if (mParticleSystem)
        clone->mParticleSystem.reset(new PFX::pfxParticleSystem(*mParticleSystem, true));
    clone->mbMoveParticles = mbMoveParticles;
    return clone;
}

void TParticleControler::ShowDebugInfo()
{
    WriteLog("TParticleControler::ShowDebugInfo");
    // Logs whether a system is held, 1 or 0, not its address.
    WriteLog("mParticleSystem [0x%02X] = %d", 4, mParticleSystem ? 1 : 0);
    WriteLog("mbMoveParticles [0x%02X] = %d", 12, mbMoveParticles ? 1 : 0);
}

void TParticleControler::Draw(Graphics* g, const PloxMatrix3& /*matrix*/)
{
    if (mParticleSystem)
        mParticleSystem->Render(g);
}

void TParticleControler::SetColor(const Color& color)
{
    if (mParticleSystem)
        mParticleSystem->SetInheritedColor(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
}

void TParticleControler::Update(float dt)
{
    if (mParticleSystem)
        mParticleSystem->UpdateFixedStep(dt);
}

void TParticleControler::SetParentMatrix(const PloxMatrix3& matrix)
{
    // Same inversion as in TParticleUpdatable, but here the flag starts out false, so a default
    // controller passes true.
    if (mParticleSystem)
        mParticleSystem->SetTransform(matrix, !mbMoveParticles);
}

} // namespace Plox
