#pragma once

#include "paircheck.h"

#include <memory>

// What two texts are compared as when looking for one source translated in several ways:
// without "&" accelerators (also the "(&F)" form), trailing blanks, colon or ellipsis, and
// case. "Open &File..." and "open file" are one text.
QString ConsistencyForm(const QString &text);

// `inconsistent`: keys whose sources read the same (in ConsistencyForm) but whose targets do
// not, the own translations of a row's keys included. One finding per key involved, naming the
// other translations.
std::unique_ptr<PairCheck> MakeConsistencyCheck();
