#include "textdiff.h"

#include "core/editor/editscript.h"

std::vector<bool> DifferingUnits(QStringView shown, QStringView other, int maxLength)
{
    std::vector<bool> marks(size_t(other.size()), false);
    if (shown.size() > maxLength || other.size() > maxLength)
        return marks;
    // Every unit the shortest edit script does not keep was inserted (or replaced one).
    const std::optional<std::vector<qsizetype>> kept =
        KeptUnits(shown, other, shown.size() + other.size());
    for (size_t j = 0; j < marks.size(); ++j)
        marks[j] = (*kept)[j] < 0;
    return marks;
}
