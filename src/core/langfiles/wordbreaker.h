#pragma once

#include <unicode/brkiter.h>

// ICU's word breaker for the root locale, one per thread: making one loads ICU's rules, which
// costs far more than breaking a text. Null when ICU cannot make one.
icu::BreakIterator *WordBreaker();
