#pragma once

#include "tbx.h"

// Reads a glossary from CSV (RFC 4180: comma-separated, fields in double quotes may hold
// commas, line breaks and doubled quotes). The first row names the language of each column
// ("de", "fr-FR"); every other row is one concept, its non-empty cells its terms. The text is
// UTF-8, with or without a byte order mark. A fault names the file and its line, and nothing
// is read.
GlossaryRead ReadGlossaryCsv(const QByteArray &data, const QString &shownName);
