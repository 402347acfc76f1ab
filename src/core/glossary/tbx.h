#pragma once

#include "glossary.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What a glossary file held, or why it could not be read (then `concepts` is empty).
struct GlossaryRead
{
    std::vector<GlossaryConcept> concepts;
    QString error; // "Cannot read the glossary "…", line 12: …"

    bool ok() const { return error.isEmpty(); }
};

// Reads TBX in either form: TBX 2 (martif, termEntry, langSet, tig or ntig, term) and TBX 3
// (tbx, conceptEntry, langSec, termSec, term). Terms are taken with their white space
// simplified; empty ones and concepts without terms are left out. Any fault of the XML or of
// its shape makes the whole read fail, with the line in the message.
GlossaryRead ReadTbx(const QByteArray &data, const QString &shownName);

// The concepts as TBX 3 (UTF-8), which ReadTbx reads back to the same terms.
QByteArray WriteTbx(const std::vector<GlossaryConcept> &concepts);

// True when every character of the text may stand in an XML 1.0 document.
bool XmlCanCarry(QStringView text);
