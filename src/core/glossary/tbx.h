#pragma once

#include "glossary.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

// An element of a TBX file that more can be put into, as byte offsets into the file read.
struct TbxContainer
{
    QString name;             // as written, with its prefix if any
    qsizetype endTag = -1;    // the "<" of its end tag, or of the tag itself when it is empty
    qsizetype end = -1;       // just after the last ">" of the element
    qsizetype lastChild = -1; // the "<" of its last child element, -1 without one
    bool selfClosing = false; // written "<name/>"
    int depth = 0;            // 1 for the root
};

// Where a TBX file read can take more: its body, and each concept's entry and language
// sections (in the order of GlossaryRead::concepts). Empty when the file is not UTF-8 (the
// offsets are UTF-8 bytes) or declares entities (what they expand to has no place in it).
struct TbxLayout
{
    bool tbx2 = false; // martif/termEntry/langSet/tig rather than tbx/conceptEntry/...
    // Why additions cannot go into the bytes ("it is not UTF-8 (…)"); empty when they can.
    QString notEditable;
    TbxContainer body; // endTag -1 when the file has no <body>
    struct Section
    {
        QString language;
        TbxContainer place;
    };
    struct Entry
    {
        TbxContainer place;
        std::vector<Section> sections;
    };
    std::vector<Entry> entries;
    QSet<QString> ids; // every id attribute, so a new concept takes one nobody has
};

// What a glossary file held, or why it could not be read (then `concepts` is empty).
struct GlossaryRead
{
    std::vector<GlossaryConcept> concepts;
    QString error; // "Cannot read the glossary "…", line 12: …"
    TbxLayout layout;

    bool ok() const { return error.isEmpty(); }
};

// Elements nest no deeper than this: real glossaries need about ten levels, and a reader of
// outside bytes must not follow them down without bound.
constexpr int TbxMaxDepth = 100;

// Reads TBX in either form: TBX 2 (martif, termEntry, langSet, tig or ntig, term) and TBX 3
// (tbx, conceptEntry, langSec, termSec, term). Terms are taken with their white space
// simplified; empty ones and concepts without terms are left out. A term whose tig, ntig or
// termSec holds a termNote of type administrativeStatus or normativeAuthorization saying
// deprecated or superseded is marked deprecated. Any fault of the XML or of its shape makes the
// whole read fail, with the line in the message.
GlossaryRead ReadTbx(const QByteArray &data, const QString &shownName);

// The concepts as TBX 3 (UTF-8), which ReadTbx reads back to the same terms.
QByteArray WriteTbx(const std::vector<GlossaryConcept> &concepts);

// The text with the five characters XML reserves escaped (also line breaks and tabs, so it
// may stand in an attribute).
QString XmlEscaped(const QString &text);

// True when every character of the text may stand in an XML 1.0 document.
bool XmlCanCarry(QStringView text);
