#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxMatrix3.h"
#include "framework/base/PloxTransform2D.h"
#include "framework/scene/TClipContent.h"

namespace Plox
{

// A 2-D transform node: a parent matrix (the world matrix of whatever holds the
// node) and a local matrix; world = parent x local. Operations marked "notifies"
// call OnTransformChanged afterwards, which trees and clips use to push the new
// world matrix down at once.
class TTransform : public TRenderable
{
public:
    TTransform() = default;

    // Transforms cannot be copied as content.
    TClipContent* Clone() const override { return nullptr; }
    // Called after every notifying change of the matrices.
    virtual void OnTransformChanged() {}

    // Replaces the parent matrix (notifies). Deliberately not SetParentMatrix: a
    // transform held as clip content does not follow its holder.
    void SetParentTransform(const PloxMatrix3& matrix);
    void SetLocalMatrix(const PloxMatrix3& matrix);
    // Non-notifying: the subtree keeps its old matrices until the next change.
    void ResetLocalMatrix();
    void CopyMatrices(const TTransform& other);

    void SetTranslation(float x, float y);
    // Adds (x, y) to the translation whatever the rotation and scale.
    void Translate(float x, float y);
    void TranslateByVector(const PloxVector2& v) { Translate(v.x, v.y); }
    // Places the node at a world position, taking only the parent's translation
    // into account.
    void mTTransformSetTranslationAbsolute(float x, float y);

    // Turns the content in its own frame; the translation is kept.
    void Rotate(float angle);
    void RotateDegrees(float degrees);
    // Rotation with the previous translation; scale and skew are lost.
    void SetRotation(float angle);
    void SetRotationDegrees(float degrees);
    // Scale with the previous translation; rotation is lost.
    void SetScaleXY(float sx, float sy);
    void SetScale(float s) { SetScaleXY(s, s); }
    void ScaleByVector(const PloxVector2& v);
    void ScaleBy(float s) { ScaleByVector(PloxVector2(s, s)); }
    // Scale = current scale + v, with the previous translation; rotation is lost.
    void AddScale(const PloxVector2& v);
    void AddSignedScale(const PloxVector2& v);
    void AddScaleUniform(float s) { AddScale(PloxVector2(s, s)); }

    PloxVector2 GetPosition() const { return mLocal.GetTranslation(); }
    PloxVector2 GetAbsolutePosition() const { return GetWorldMatrix().GetTranslation(); }
    float GetRotation() const { return mLocal.GetRotationAngle(); }
    float GetAbsoluteRotation() const { return GetWorldMatrix().GetRotationAngle(); }
    float GetRotationDegrees() const;
    PloxVector2 GetScale() const { return mLocal.GetScale(); }
    PloxVector2 GetSignedScale() const { return mLocal.GetSignedScale(); }

    PloxMatrix3 GetWorldMatrix() const;
    PloxMatrix3 GetLocalMatrix() const { return mLocal; }
    PloxMatrix3 GetParentMatrix() const { return mParent; }

protected:
    PloxTransform2D mParent;
    PloxTransform2D mLocal;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TTransform, "Plox::TTransform")
