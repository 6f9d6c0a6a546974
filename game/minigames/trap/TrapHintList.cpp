/*
 * Keeps an ordered plan of pushes in step with what the player really does. A push goes to
 * MatchHintMove, which marks planned moves done or, when none fits, hands over to AdjustHints to
 * rewrite the plan; NextMove then reads off what is left. The moves are shared pointers changed in
 * place, so a holder of one sees the edits.
 */
#include "game/minigames/trap/TrapHintList.h"

#include <boost/make_shared.hpp>

void TrapHintList::Add(const TrapHintMovePtr& move)
{
    mMoves.push_back(move);
}

void TrapHintList::AddNested(const TrapHintMovePtr& move)
{
    if (mMoves.empty())
        mMoves.push_back(move);
    else
        mMoves.back()->subMoves.push_back(move);
}

void TrapHintList::MatchHintMove(int a, int b, int c, int d)
{
    const auto fa = static_cast<float>(a);
    const auto fb = static_cast<float>(b);
    const auto fc = static_cast<float>(c);
    const auto fd = static_cast<float>(d);
    bool matched = false;
    // A direct match ends the search, while a sub-move match leaves just the inner loop, so later
    // moves are still compared with the same push.
    for (std::size_t i = 0; i < mMoves.size(); ++i)
    {
        TrapHintMove& move = *mMoves[i];
        if (move.done)
            continue;
        if (move.Is(fa, fb, fc, fd))
        {
            move.done = true;
            return;
        }
        for (const TrapHintMovePtr& sub : move.subMoves)
        {
            if (!sub->Is(fa, fb, fc, fd))
                continue;
            // A sub-move marked "over" also settles the move after this one:
            // it is done, or it continues from its own first sub-move.
            if (sub->over && i + 1 < mMoves.size())
            {
                TrapHintMove& next = *mMoves[i + 1];
                if (next.subMoves.empty())
                    next.done = true;
                else
                {
                    const TrapHintMove& first = *next.subMoves.front();
                    next.sourceX = first.sourceX;
                    next.sourceY = first.sourceY;
                    next.destX = first.destX;
                    next.destY = first.destY;
                }
            }
            sub->done = true;
            move.done = true;
            matched = true;
            break;
        }
    }
    if (!matched)
        AdjustHints(a, b, c, d);
}

void TrapHintList::AdjustHints(int a, int b, int c, int d)
{
    auto it = mMoves.begin();
    for (; it != mMoves.end(); ++it)
    {
        const TrapHintMove& move = **it;
        if (!move.done && static_cast<int>(move.sourceX) == a && move.sourceY == static_cast<float>(b))
            break;
    }
    if (it == mMoves.end())
        return;
    TrapHintMove& planned = **it;
    const int destX = static_cast<int>(planned.destX);
    const int destY = static_cast<int>(planned.destY);
    if (destX == c && destY == d)
        return;

    // Example: a planned push (2, 3) to (2, 6) that ends at (3, 3) has left its column, so (3, 3)
    // to (2, 3) is inserted before it.
    const bool leftColumn = destX == a && c != destX;
    const bool leftRow = destX != a && destY == b && d != static_cast<int>(planned.sourceY);
    if (leftColumn || leftRow)
    {
        // The figure left the planned line: the way back comes first.
        auto back = boost::make_shared<TrapHintMove>();
        back->sourceX = static_cast<float>(c);
        back->sourceY = static_cast<float>(d);
        back->destX = static_cast<float>(a);
        back->destY = static_cast<float>(b);
        // Inserting can invalidate the iterator, so nothing may use it afterwards.
        mMoves.insert(it, back);
        return;
    }
    // Still on the line: the planned push now starts where the figure stands.
    planned.sourceX = static_cast<float>(c);
    planned.sourceY = static_cast<float>(d);
    // The sub-moves must start there too, because Is compares the source exactly. After a push to
    // (2, 4), a plan of (2, 3) to (2, 6) reads (2, 4) to (2, 6).
    for (const TrapHintMovePtr& sub : planned.subMoves)
    {
        sub->sourceX = static_cast<float>(c);
        sub->sourceY = static_cast<float>(d);
    }
}

TrapHintMovePtr TrapHintList::NextMove() const
{
    for (const TrapHintMovePtr& move : mMoves)
    {
        // A move whose source and destination cell agree gives the hint trail no direction, so it
        // is passed over.
        if (!move->done && move->HasExtent())
            return move;
    }
    return {};
}
