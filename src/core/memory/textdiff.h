#pragma once

#include <QStringView>

#include <vector>

// Which units of `other` are not part of a shortest edit from `shown` to `other` (inserted, or
// put in place of a unit of `shown`): what a translator should look at when reusing `other`'s
// translation. Texts longer than `maxLength` are not compared (all false): the hint need not
// cost more than the lookup.
std::vector<bool> DifferingUnits(QStringView shown, QStringView other, int maxLength = 400);
