#pragma once

// A width-to-height ratio kept in lowest terms; 1:1 until set.
class AspectRatio
{
public:
    AspectRatio() = default;

    // Stores a:b reduced by their greatest common divisor. Arguments that are
    // not both positive (no ratio of a real picture) leave the ratio unchanged.
    void Set(int a, int b);

    // True when this ratio is narrower than `other`.
    bool DiffersFrom(const AspectRatio& other) const;

    int GetNumerator() const { return mNumerator; }
    int GetDenominator() const { return mDenominator; }

private:
    int mNumerator = 1;
    int mDenominator = 1;
};
