/*
 * Draws a tree of nodes and keeps their placement current by pushing matrices down when something
 * changes. A changed node calls SetParentTransform on its children, which notifies in turn, so the
 * new world matrix travels through the whole subtree. Drawing relies on that and hands the same
 * outer matrix to each level. Both walks are recursive, so a node must never be its own
 * descendant.
 */
#include "framework/scene/TTransformTree.h"

#include <algorithm>

namespace Plox
{

TTransformTree::TTransformTree(const boost::shared_ptr<TRenderable>& renderable) : mRenderable(renderable) {}

TTransformTree* TTransformTree::Clone() const
{
    auto* copy = new TTransformTree(mRenderable);
    // CopyMatrices does not notify, and the child list is copied directly, so the shared children
    // keep their present matrices. A later change of either tree places those same child nodes.
    copy->CopyMatrices(*this);
    copy->mUpdatable = mUpdatable;
    copy->mChildren = mChildren;
    return copy;
}

void TTransformTree::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    if (mRenderable)
    {
        mRenderable->Draw(g, matrix * GetWorldMatrix());
    }
    // A child's parent matrix already holds this node's world matrix.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const TreePtr child = mChildren[i];
        if (child)
            child->Draw(g, matrix);
    }
}

void TTransformTree::DrawWorld(Graphics* g)
{
    if (mRenderable)
    {
        mRenderable->Draw(g, GetWorldMatrix());
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        const TreePtr child = mChildren[i];
        if (child)
            child->DrawWorld(g);
    }
}

void TTransformTree::OnTransformChanged()
{
    const PloxMatrix3 world = GetWorldMatrix();
    // The size is read again on each pass, so the index stays valid if a call changes the list.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        // Held during the call: a child may change this tree's list.
        const TreePtr child = mChildren[i];
        if (child)
            child->SetParentTransform(world);
    }
    if (mUpdatable)
    {
        mUpdatable->SetParentMatrix(world);
    }
}

void TTransformTree::AddChild(const TreePtr& child)
{
    if (!child)
        return;
    mChildren.push_back(child);
    child->SetParentTransform(GetWorldMatrix());
}

void TTransformTree::RemoveChild(const TreePtr& child)
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end())
        mChildren.erase(found);
}

void TTransformTree::Clear()
{
    mChildren.clear();
    // The parent matrix, the renderable and the updatable are left as they are.
    ResetLocalMatrix();
}

void TTransformTree::TakeLinks(std::vector<boost::shared_ptr<TClipContent>>& into)
{
    // The links are copied into the caller's list before this node lets go of them, so the objects
    // outlive the call and are released when the caller drops them.
    into.insert(into.end(), mChildren.begin(), mChildren.end());
    mChildren.clear();
    for (boost::shared_ptr<TClipContent> node :
         {boost::shared_ptr<TClipContent>(mRenderable), boost::shared_ptr<TClipContent>(mUpdatable)})
    {
        if (node)
            into.push_back(node);
    }
    mRenderable.reset();
    mUpdatable.reset();
}

TTransformTree::TreePtr TTransformTree::GetChild(size_t index) const
{
    return index < mChildren.size() ? mChildren[index] : TreePtr();
}

} // namespace Plox
