/*
 * Lends each calling thread its own word breaker.
 */
#include "wordbreaker.h"

#include <memory>

icu::BreakIterator *WordBreaker()
{
    // Runs once per thread, so a null from failed creation stays.
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return breaker.get();
}
