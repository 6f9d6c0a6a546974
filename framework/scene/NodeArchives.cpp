// Archive bodies and export keys of the transforms, renderables, faders and
// clips. Each class writes its base part first, then its own fields in order.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TColorizedImageRenderable.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TStringRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/TTransformTree.h"

#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

using boost::serialization::base_object;

namespace Plox
{
// The fields carry no names, so their order is the format: swapping two lines would read existing
// records into the wrong members. The version argument is ignored, so a field added here would
// also be expected in records written before it.
template <class Archive> void TTransform::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    ar& mParent;
    ar& mLocal;
}

template <class Archive> void TTransformTree::serialize(Archive& ar, const unsigned int)
{
    // Comes before the first read, so the node is noted even if reading its children throws
    // halfway. Saving compiles without the call.
    if constexpr (Archive::is_loading::value)
        SceneLoadGuard::NoteLoaded(this);
    ar& base_object<TTransform>(*this);
    ar& mRenderable;
    ar& mUpdatable;
    ar& mChildren;
}

template <class Archive> void TImageRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    ArchiveImageRef(ar, mImage);
    ar& mFullMatrix;
    ar& mVisible;
}

// Adds no field of its own: image, matrix and visibility come from the base part. What tells the
// two classes apart behind a base pointer is the export key below.
template <class Archive> void TColorizedImageRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TImageRenderable>(*this);
}

template <class Archive> void TImageCellRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    ArchiveImageRef(ar, mImage);
    ar& mClock;
    ar& mHorizontalStrip;
    ar& mRowsFromBottom;
}

template <class Archive> void TImageExRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    ar& mCurrentFrame;
    // The chain runs left to right, since each & hands back the archive: this line stores four
    // values, mUseTint first and mReverse last.
    ar& mUseTint& mPlaying& mVisible& mReverse;
    ArchiveImageRef(ar, mImage);
    ar& mSourceRect;
    ar& mClock;
    ar& mColumns& mRows& mCelWidth& mCelHeight& mFirstFrame& mFrameCount;
    ar& mScrollX& mScrollY& mScrollSpeedX& mScrollSpeedY;
    ar& mPaused& mSmooth;
    ar& mTint& mColor& mTintedColor;
    ar& mDrawMode;
    ar& mFader;
}

// On loading, Rebuild has to stay behind the last field, so that it runs with the stored text,
// font, colours and sizes in place and not with those of a fresh object.
template <class Archive> void TRenderableString::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    ar& mText;
    ArchiveFontRef(ar, mFont);
    ar& mOwnColor& mInheritedColor& mDrawingColor;
    ar& mJustification;
    ar& mOffsetX& mOffsetY& mWidth& mHeight& mLineSpacing& mPitch;
    ar& mFader;
    // The picture of the text is not stored: render it again.
    if constexpr (Archive::is_loading::value)
        Rebuild();
}

template <class Archive> void TFader::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TRenderable>(*this);
    // The fields sit in a helper of their own so that TFaderInf can write them a second time
    // without going through this method.
    SerializeFaderFields(ar);
}

// Writes no base part; both callers store TRenderable before they call it. A field added here
// appears once in a TFader record but twice in a TFaderInf record.
template <class Archive> void TFader::SerializeFaderFields(Archive& ar)
{
    ArchiveImageRef(ar, mImage);
    ar& mAlpha& mMaxAlpha& mMinAlpha;
    ar& mWidth& mHeight;
    ar& mOwnColor& mInheritedColor& mDrawingColor;
}

template <class Archive> void TFaderInf::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TFader>(*this);
    // The fader's part once more, as the record has always carried it.
    ar& base_object<TRenderable>(*this);
    // Second pass over the same members: mAlpha, for one, was already handled inside the TFader
    // part above. On loading, the values read here replace the earlier ones. Dropping either pass
    // would shift every field after it.
    SerializeFaderFields(ar);
    ar& mFadeInTime& mFadeOutTime& mLowWait& mHighWait& mTime;
    ar& mEnabled& mFinished& mRising& mLooping& mSmooth;
    ar& mCycles;
    ar& mAdditive;
}
} // namespace Plox

// Has no fields itself, but Clip reaches the TTransform part through this level.
template <class Archive> void ClipBase::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Plox::TTransform>(*this);
}

template <class Archive> void Clip::serialize(Archive& ar, const unsigned int)
{
    // As in TTransformTree, the clip is noted before anything of it is read.
    if constexpr (Archive::is_loading::value)
        SceneLoadGuard::NoteLoaded(this);
    ar& base_object<ClipBase>(*this);
    ar& mName;
    // The content goes through a helper instead of a plain &, so a change to how contents are
    // stored belongs there and must keep this place in the order.
    ArchiveContentPtr(ar, mContent);
    ar& mModifier;
    ar& mFader;
    ar& mInheritedColor& mOwnColor;
    // An mParent is also stored in the TTransform part, so a clip's record holds one twice.
    ar& mParent;
    ar& mScene;
    ar& mSelf;
    ar& mChildren;
    ar& mVisible& mDrawCentre;
    ar& mCentreColor;
}

// The bodies above are templates visible in this source only; these lines create them for use
// elsewhere. A class added above needs its line here, and an export line as well if it is stored
// through a pointer to a base.
PLOX_INSTANTIATE_SERIALIZE(Plox::TTransformTree)
PLOX_INSTANTIATE_SERIALIZE(Plox::TImageRenderable)
PLOX_INSTANTIATE_SERIALIZE(Plox::TColorizedImageRenderable)
PLOX_INSTANTIATE_SERIALIZE(Plox::TImageCellRenderable)
PLOX_INSTANTIATE_SERIALIZE(Plox::TImageExRenderable)
PLOX_INSTANTIATE_SERIALIZE(Plox::TRenderableString)
PLOX_INSTANTIATE_SERIALIZE(Plox::TFaderInf)
PLOX_INSTANTIATE_SERIALIZE(Clip)
PLOX_INSTANTIATE_SERIALIZE(Plox::TTransform)
PLOX_INSTANTIATE_SERIALIZE(Plox::TFader)
PLOX_INSTANTIATE_SERIALIZE(ClipBase)

BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TTransform)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TTransformTree)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TImageExRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TImageRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TImageCellRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TRenderableString)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TColorizedImageRenderable)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TFader)
BOOST_CLASS_EXPORT_IMPLEMENT(Plox::TFaderInf)
BOOST_CLASS_EXPORT_IMPLEMENT(Clip)

// An abstract kind has its key only; its type record is made at start-up so the
// key is known before any archive is read.
namespace
{
// Nothing reads the reference; its initialiser is what matters, as it forces the singleton to be
// used.
[[maybe_unused]] const auto& gStringRenderableType = boost::serialization::singleton<
    boost::serialization::extended_type_info_typeid<Plox::TStringRenderable>>::get_const_instance();
}
