/*
 * Edits a node's parent and local matrices and combines the two into a world matrix whenever one
 * is asked for, so no stored result can go stale here. Changes normally end in OnTransformChanged,
 * the hook through which derived classes pass the new placement on. ResetLocalMatrix and
 * CopyMatrices skip that hook, so whatever depends on the node stays where it was until a later
 * change notifies.
 */
#include "framework/scene/TTransform.h"

namespace Plox
{

namespace
{

// Degrees to radians as transforms convert them: the product in double, rounded.
float TransformDegreesToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * 3.1415927 * 0.0055555557);
}

} // namespace

void TTransform::SetParentTransform(const PloxMatrix3& matrix)
{
    mParent.Assign(matrix);
    OnTransformChanged();
}

void TTransform::SetLocalMatrix(const PloxMatrix3& matrix)
{
    mLocal.Assign(matrix);
    OnTransformChanged();
}

void TTransform::ResetLocalMatrix()
{
    mLocal.LoadIdentity();
}

void TTransform::CopyMatrices(const TTransform& other)
{
    mParent = other.mParent;
    mLocal = other.mLocal;
}

void TTransform::SetTranslation(float x, float y)
{
    mLocal.SetTranslation(x, y);
    OnTransformChanged();
}

void TTransform::Translate(float x, float y)
{
    mLocal.Translate(x, y);
    OnTransformChanged();
}

void TTransform::mTTransformSetTranslationAbsolute(float x, float y)
{
    // The parent's translation is subtracted so that adding it back in the world product gives the
    // wanted point: for a parent at (100, 50), a target of (130, 70) stores (30, 20).
    const PloxVector2 parent = mParent.GetTranslation();
    mLocal.SetTranslation(x - parent.x, y - parent.y);
    OnTransformChanged();
}

void TTransform::Rotate(float angle)
{
    PloxMatrix3 rotation;
    PloxMatrix3::MakeRotation(rotation, angle);
    mLocal.MultiplyBy(rotation);
    OnTransformChanged();
}

void TTransform::RotateDegrees(float degrees)
{
    // Rotate does the notifying, so a second call here would push the matrices down twice.
    Rotate(TransformDegreesToRadians(degrees));
}

void TTransform::SetRotation(float angle)
{
    // Read before the Assign below, which overwrites the whole local matrix and the translation
    // with it.
    const PloxVector2 translation = mLocal.GetTranslation();
    PloxMatrix3 rotation;
    PloxMatrix3::MakeRotation(rotation, angle);
    rotation.SetTranslation(translation.x, translation.y);
    mLocal.Assign(rotation);
    OnTransformChanged();
}

void TTransform::SetRotationDegrees(float degrees)
{
    SetRotation(TransformDegreesToRadians(degrees));
}

void TTransform::SetScaleXY(float sx, float sy)
{
    mLocal.SetScaleKeepTranslation(sx, sy);
    OnTransformChanged();
}

void TTransform::ScaleByVector(const PloxVector2& v)
{
    PloxMatrix3 scale;
    PloxMatrix3::MakeScale(scale, v.x, v.y);
    mLocal.MultiplyBy(scale);
    OnTransformChanged();
}

void TTransform::AddScale(const PloxVector2& v)
{
    // The vector is an amount added to the scale, not a factor: scale (2, 2) with v (0.5, 0)
    // becomes (2.5, 2).
    const PloxVector2 scale = mLocal.GetScale();
    SetScaleXY(scale.x + v.x, scale.y + v.y);
}

void TTransform::AddSignedScale(const PloxVector2& v)
{
    const PloxVector2 scale = mLocal.GetSignedScale();
    SetScaleXY(scale.x + v.x, scale.y + v.y);
}

float TTransform::GetRotationDegrees() const
{
    return static_cast<float>(static_cast<double>(GetRotation()) * 180.0 / 3.1415927);
}

PloxMatrix3 TTransform::GetWorldMatrix() const
{
    PloxMatrix3 world;
    mParent.Multiply(mLocal, world);
    return world;
}

} // namespace Plox
