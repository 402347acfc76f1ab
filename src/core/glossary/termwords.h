#pragma once

#include <QStringView>

#include <string>
#include <vector>

// A word of a text as terms are matched: its span in UTF-16 units and its key (lower case,
// UTF-8, stemmed where the language has a stemmer).
struct TermWord
{
    int start = 0;
    int length = 0;
    std::string key;
};

// The words of one text. The buffers stay between texts, so splitting row after row allocates
// nothing once they have grown.
struct TermWords
{
    std::vector<TermWord> words;
    int count = 0; // the words in use; those after are kept buffers
};

// Splits `text` into words: runs of letters, digits and combining marks. An "&" inside or
// before a word is an accelerator and does not split it ("&Datei", "Da&tei"). In scripts
// written without spaces (Han, Kana, Thai, ...) each character is a word. Each key is the
// word in lower case as UTF-8; `stemmer` (a Snowball algorithm, or empty) then stems it.
void SplitTermWords(QStringView text, const char *stemmer, TermWords &out);
