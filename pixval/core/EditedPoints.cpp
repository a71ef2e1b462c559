/*
 * Decides the modified flag by comparing values as printed text rather than as doubles. Emptiness
 * is tested first, so removing all points gives Clear although the texts differ too.
 */
#include "core/EditedPoints.h"

#include "crt/CrtNumbers.h"

bool SameNumberTexts(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Text is made only for unequal doubles: 0.12345678 and 0.123457 differ, yet both print as
        // "0.123457".
        if (a[i] != b[i] && crt::FormatG(a[i]) != crt::FormatG(b[i]))
            return false;
    }
    return true;
}

ModifiedFlagChange ModifiedFlagAfterEdit(const std::vector<double> &oldX, const std::vector<double> &oldY,
                                         const std::vector<double> &newX, const std::vector<double> &newY)
{
    // A point needs both of its values: the shorter list says how many there are.
    if (newX.empty() || newY.empty())
        return ModifiedFlagChange::Clear;
    if (!SameNumberTexts(oldX, newX) || !SameNumberTexts(oldY, newY))
        return ModifiedFlagChange::Set;
    return ModifiedFlagChange::Keep;
}
