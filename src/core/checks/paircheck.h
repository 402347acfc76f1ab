#pragma once

#include "check.h"
#include "phrasesnapshot.h"

// A check that judges each key against the rest of the pair (the other translations of the
// same text, what the source said when the key was translated) rather than one row's texts.
// It runs once over a whole snapshot, and each finding it gives names its row and, in
// Finding::key, its key. It finds nothing in the per-row pass.
class PairCheck : public Check
{
public:
    void run(const CheckInput &, const CheckOptions &, std::vector<Finding> &) const final {}
    // Appends the rows with findings, in row order. Const and thread-safe like run().
    virtual void runPair(const PhraseSnapshot &snapshot, const CheckOptions &options,
                         std::vector<RowFindings> &out) const = 0;
    // False when a run could find nothing now (a check fed a list that is empty), so that a
    // rerun after an edit need not copy the table for it.
    virtual bool hasWork() const { return true; }
};

// The pair checks among `checks`.
std::vector<const PairCheck *> PairChecks(const std::vector<const Check *> &checks);

// The findings of the pair checks among `checks` over the snapshot, in row order.
std::vector<RowFindings> RunPairChecks(const PhraseSnapshot &snapshot,
                                       const std::vector<const Check *> &checks,
                                       const CheckOptions &options);
