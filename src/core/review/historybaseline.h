#pragma once

class PairDocument;
class EditorSession;
struct SourceHistory;

// What the version history says each key's translation was made for: fills
// the review state's baseline and oldSource for the keys the record does not hold. Keys
// whose target changed in the work tree were written against the present master and get none.
void TakeHistoryBaseline(PairDocument &doc, const SourceHistory &history);
