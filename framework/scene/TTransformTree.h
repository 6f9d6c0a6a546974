#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TTransform.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Plox
{

// A transform node carrying one renderable, one updatable and an ordered list of
// child trees. Nothing is owned exclusively: every pointer may be shared with
// other trees or clips. The renderable is drawn under the children.
class TTransformTree : public TTransform
{
public:
    using TreePtr = boost::shared_ptr<TTransformTree>;

    TTransformTree() = default;
    explicit TTransformTree(const boost::shared_ptr<TRenderable>& renderable);
    ~TTransformTree() override = default;

    // A shallow copy: both matrices, the same renderable, updatable and children.
    TTransformTree* Clone() const override;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    // Pushes the world matrix to every child, then to the updatable.
    void OnTransformChanged() override;

    // Appends the child and places its subtree under this node at once.
    void AddChild(const TreePtr& child);
    // Erases the first child equal to the pointer; the child keeps its matrices.
    void RemoveChild(const TreePtr& child);
    void RemoveAllChildren() { mChildren.clear(); }
    // Drops every child and resets the local matrix (without notifying).
    void Clear();
    // Hands the renderable, the updatable and the children over to the caller.
    void TakeLinks(std::vector<boost::shared_ptr<TClipContent>>& into);
    // The child at the index; empty at or past the end.
    TreePtr GetChild(size_t index) const;
    size_t GetChildCount() const { return mChildren.size(); }

    void SetRenderable(const boost::shared_ptr<TRenderable>& renderable) { mRenderable = renderable; }
    const boost::shared_ptr<TRenderable>& GetRenderable() const { return mRenderable; }
    // The updatable first hears of the matrix at the next notification.
    void SetUpdatable(const boost::shared_ptr<TUpdatable>& updatable) { mUpdatable = updatable; }
    const boost::shared_ptr<TUpdatable>& GetUpdatable() const { return mUpdatable; }

    // Draws the tree with its own world matrices (for screens that own a tree
    // outright).
    void DrawWorld(Graphics* g);

private:
    boost::shared_ptr<TRenderable> mRenderable;
    boost::shared_ptr<TUpdatable> mUpdatable;
    std::vector<TreePtr> mChildren;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TTransformTree, "Plox::TTransformTree")
