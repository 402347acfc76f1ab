#pragma once

#include "tbx.h"

// Reads a glossary from CSV (RFC 4180: fields in double quotes may hold the separator, line
// breaks and doubled quotes). The separator is a comma, a semicolon or a tab: the one given,
// else the one the first row uses (a spreadsheet saves semicolons in many locales). The first
// row names the language of each column as a language tag ("de", "fr-FR"); every other row is
// one concept, its non-empty cells its terms. The text is UTF-8, with or without a byte order
// mark. A fault names the file and its line, and nothing is read.
GlossaryRead ReadGlossaryCsv(const QByteArray &data, const QString &shownName,
                             QChar separator = {});

// The separator a name gives: ",", ";", "comma", "semicolon", "tab" or a tab; null for others.
QChar CsvSeparatorNamed(const QString &name);
