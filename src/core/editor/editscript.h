#pragma once

#include <QStringView>

#include <optional>
#include <vector>

// The one edit script of the program: a shortest sequence of inserted and deleted units that
// turns `before` into `after` (Myers' O(ND) difference). Gives, for each unit of `after`, the
// index in `before` of the unit it keeps, or -1 for an inserted unit; nothing when the texts
// differ in more than `maxEdits` units. The pane text finds what the user left alone with it,
// the suggestions mark what differs from the shown source.
std::optional<std::vector<qsizetype>> KeptUnits(QStringView before, QStringView after,
                                                qsizetype maxEdits);
