#pragma once

#include <QByteArray>

#include <string>

// The Snowball algorithm for a primary language ("de" gives "de"), or empty when libstemmer has
// none for it.
QByteArray StemmerFor(const QString &language);

// Stems a lower-case UTF-8 word in place. Each thread keeps its own stemmers, as one stemmer
// must not be used by two threads at once.
void StemWord(const char *algorithm, std::string &word);
