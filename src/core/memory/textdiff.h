#pragma once

#include <QStringView>

#include <vector>

// Which units of `other` are not part of a cheapest edit from `shown` to `other` (inserted
// or substituted): what a translator should look at when reusing `other`'s translation.
// Texts longer than `maxLength` are not compared (all false): a full matrix would cost too
// much for a hint.
std::vector<bool> DifferingUnits(QStringView shown, QStringView other, int maxLength = 400);
