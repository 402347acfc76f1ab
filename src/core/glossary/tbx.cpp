/*
 * Reads and writes glossaries as TBX. ReadTbx goes through the XML once as a stream of tokens and
 * builds two things side by side: the concepts, and a layout of where the body, the entries and
 * their language sections end. Those places are first counted in UTF-16 units; MapToBytes turns
 * them into byte offsets at the end, or marks the file as not editable. WriteTbx produces a
 * complete new document in a form ReadTbx understands. The two text helpers deal with what XML
 * needs escaped and what it cannot hold.
 */
#include "tbx.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

QString ReadError(const QString &shownName, qint64 line, const QString &reason)
{
    return QStringLiteral("Cannot read the glossary \"%1\", line %2: %3")
        .arg(shownName)
        .arg(line)
        .arg(reason);
}

// TBX 2 says termEntry and TBX 3 conceptEntry. Either is accepted whatever the root element is,
// and the same goes for the section names below.
bool IsEntry(QStringView name)
{
    return name == u"termEntry" || name == u"conceptEntry";
}

bool IsLanguageSection(QStringView name)
{
    return name == u"langSet" || name == u"langSec";
}

bool IsTermSection(QStringView name)
{
    // In an ntig the term lies one element deeper. ReadTbx still finds it, as it asks only for an
    // open language section around a term.
    return name == u"tig" || name == u"ntig" || name == u"termSec";
}

// The notes that say whether a term may be used.
bool IsStatusNote(QStringView type)
{
    return type == u"administrativeStatus" || type == u"normativeAuthorization";
}

// "deprecatedTerm-admn-sts", TBX 3's "deprecated", "supersededTerm": not to be used.
bool SaysDeprecated(const QString &status)
{
    const QString value = status.trimmed();
    return value.startsWith(QLatin1String("deprecated"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("superseded"), Qt::CaseInsensitive);
}

// The reader counts UTF-16 units of the decoded text; additions go into the bytes, so the
// places are turned into byte offsets, in one pass over the file. Only UTF-8 maps this way.
void MapToBytes(const QByteArray &data, const QString &encoding, bool entities, TbxLayout &layout)
{
    const QByteArrayView bytes(data);
    // Without a byte order mark, UTF-16 shows by a zero byte in the first pair, since the opening
    // bracket of the XML is an ASCII character.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
                       (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0));
    // Decoded only to learn whether the bytes are valid UTF-8; the text is thrown away.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(bytes);
    if (utf8.hasError() || utf16 ||
        !(encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0))
        layout.notEditable = QStringLiteral("it is not UTF-8 (%1), and only a UTF-8 glossary "
                                            "is added to")
                                 .arg(utf16                ? QStringLiteral("UTF-16")
                                      : encoding.isEmpty() ? QStringLiteral("not valid UTF-8")
                                                           : encoding);
    else if (entities)
        layout.notEditable = QStringLiteral("it declares XML entities, and what they stand for "
                                            "has no place of its own in the file");
    // The places are still counted in UTF-16 units here and would be wrong as byte offsets, so
    // they are dropped. The concepts stay readable; only adding to the file is ruled out.
    if (!layout.notEditable.isEmpty()) {
        layout.body = {};
        layout.entries.clear();
        return;
    }
    // Pointers into the layout let each value be replaced where it stands. The layout's lists must
    // not grow or shrink while these are in use.
    std::vector<qsizetype *> offsets;
    const auto add = [&](TbxContainer &place) {
        // A negative end means the container was never opened.
        if (place.end < 0)
            return;
        offsets.push_back(&place.end);
        if (place.lastChild >= 0)
            offsets.push_back(&place.lastChild);
    };
    add(layout.body);
    for (TbxLayout::Entry &entry : layout.entries) {
        add(entry.place);
        for (TbxLayout::Section &section : entry.sections)
            add(section.place);
    }
    // In ascending order, one walk through the bytes can serve the places one after another.
    std::sort(offsets.begin(), offsets.end(),
              [](const qsizetype *a, const qsizetype *b) { return *a < *b; });
    // The byte order mark takes up three bytes but no unit in the count.
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype units = 0;
    auto next = offsets.begin();
    while (next != offsets.end()) {
        // The unit count is read before the byte offset overwrites it, and then the next place has
        // its turn. A place beyond the end of the data gets the data's length, which also ends the
        // loop.
        if (**next <= units || at >= bytes.size()) {
            **next++ = at;
            continue;
        }
        const auto lead = uchar(bytes[at]);
        ++at;
        // Bytes of the form 10xxxxxx continue the character begun by the lead byte.
        while (at < bytes.size() && (uchar(bytes[at]) & 0xC0) == 0x80)
            ++at;
        // A lead byte of F0 or more starts a four-byte character, which is a surrogate pair in
        // UTF-16. After an "é" the walk is 2 bytes and 1 unit on, after an emoji 4 bytes and 2
        // units.
        units += lead >= 0xF0 ? 2 : 1;
    }
    // The "<" of a tag: no ">" of a tag nor an attribute value holds one.
    const auto tagStart = [&](qsizetype after) { return data.lastIndexOf('<', after - 1); };
    const auto finish = [&](TbxContainer &place) {
        if (place.end < 0)
            return;
        // The end stays just behind the closing tag, and this is where that tag begins: if the 7
        // characters of the body's closing tag end at 120, it starts at 113. For a self-closing
        // element it is the start of the element itself.
        place.endTag = tagStart(place.end);
        // Until now this was the offset just behind the last child's opening tag; it becomes the
        // offset where that tag begins.
        if (place.lastChild >= 0)
            place.lastChild = tagStart(place.lastChild);
    };
    finish(layout.body);
    for (TbxLayout::Entry &entry : layout.entries) {
        finish(entry.place);
        for (TbxLayout::Section &section : entry.sections)
            finish(section.place);
    }
}

} // namespace

QString XmlEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each character is replaced once, so the ampersand of an entity just written is not escaped
    // again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        case u'\'':
            escaped += QLatin1String("&apos;");
            break;
        // Written as character references, because an XML parser turns a raw tab or line break in
        // an attribute value into a space, and a raw carriage return in text into a line feed.
        case u'\t':
            escaped += QLatin1String("&#9;");
            break;
        case u'\n':
            escaped += QLatin1String("&#10;");
            break;
        case u'\r':
            escaped += QLatin1String("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool XmlCanCarry(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        // These two code points are not XML characters in any form, not even escaped.
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate needs its low one right after it. The pair is stepped over
            // together, so a low surrogate met by the loop itself is always a lone one.
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// The parser's state is a set of depths. Each open container remembers the depth of its start tag,
// and the end tag at that same depth closes it; -1 stands for not open.
GlossaryRead ReadTbx(const QByteArray &data, const QString &shownName)
{
    GlossaryRead read;
    TbxLayout &layout = read.layout;
    QXmlStreamReader xml(data);
    const auto fail = [&](const QString &reason) {
        // Taken before the result is reset. The reset drops the concepts and the layout, so an
        // error does not come with a partial glossary.
        const qint64 line = xml.lineNumber();
        read = GlossaryRead();
        read.error = ReadError(shownName, line, reason);
        return read;
    };
    QString encoding;
    bool entities = false;
    // Runs up to the root element. The declared encoding and the DTD stand before it, so both are
    // known by then.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::StartDocument)
            encoding = xml.documentEncoding().toString();
        if (xml.tokenType() == QXmlStreamReader::DTD)
            entities = !xml.entityDeclarations().isEmpty();
    }
    if (!xml.isStartElement()) {
        return fail(xml.hasError() ? xml.errorString()
                                   : QStringLiteral("the file holds no XML element"));
    }
    if (xml.name() != u"tbx" && xml.name() != u"martif") {
        return fail(QStringLiteral("this is no TBX file: its root element is <%1>, not <tbx> "
                                   "or <martif>")
                        .arg(xml.name()));
    }
    layout.tbx2 = xml.name() == u"martif";

    // The root is already open and counts as 1.
    int depth = 1;
    // The text of the element just started, its children's included, read in a loop: a
    // recursive read would follow a hostile nesting down until the stack runs out.
    const auto elementText = [&](QString &text) {
        // The number of child elements open inside the one being read.
        int inner = 0;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += xml.text();
                break;
            case QXmlStreamReader::StartElement:
                // False means one thing only, nesting beyond the limit. A parse error returns true
                // and is left to the reader's own error state.
                if (depth + ++inner > TbxMaxDepth)
                    return false;
                // The main loop does not see these tags, so their ids must be collected here for
                // newId to avoid them.
                if (const QStringView id = xml.attributes().value(QLatin1String("id"));
                    !id.isEmpty())
                    layout.ids.insert(id.toString());
                break;
            case QXmlStreamReader::EndElement:
                // With no child open, this is the end tag of the element itself. The main loop
                // will not meet it, so the depth is lowered here.
                if (inner-- == 0) {
                    --depth;
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return true; // the reader's error is told by the caller
    };
    const auto start = [&](TbxContainer &place) {
        place = TbxContainer();
        // The name is kept with its prefix as the file has it, whereas the tests in this function
        // use the local name.
        place.name = xml.qualifiedName().toString();
        // For now this is the offset behind the start tag; close() compares with it before storing
        // the real end.
        place.end = xml.characterOffset();
        place.depth = depth;
    };
    const auto close = [&](TbxContainer &place) {
        // A self-closing element has no end tag of its own, so the reader has not moved on since
        // its start.
        place.selfClosing = place.end == xml.characterOffset();
        place.end = xml.characterOffset();
    };

    GlossaryConcept entry;
    TbxLayout::Entry entryPlace;
    int entryDepth = -1;
    QString language;
    int languageDepth = -1;    // the depth of the open language section, -1 outside one
    int termSectionDepth = -1; // tig, ntig or termSec
    // The index of the section's first term. A status note may stand before or after its term, so
    // the mark is set on the section's terms only when the section ends.
    size_t termSectionFirst = 0;
    bool termSectionDeprecated = false;
    int bodyDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == termSectionDepth) {
                if (termSectionDeprecated)
                    for (size_t t = termSectionFirst; t < entry.terms.size(); ++t)
                        entry.terms[t].deprecated = true;
                termSectionDepth = -1;
            }
            if (depth == languageDepth) {
                close(entryPlace.sections.back().place);
                languageDepth = -1;
            }
            if (depth == entryDepth) {
                close(entryPlace.place);
                // An entry without terms goes into neither list, so the two stay in step and one
                // index serves for both.
                if (!entry.terms.empty()) {
                    read.concepts.push_back(std::move(entry));
                    layout.entries.push_back(std::move(entryPlace));
                }
                // Both were moved from or belong to a dropped entry, and the next entry must start
                // empty.
                entry = {};
                entryPlace = {};
                entryDepth = -1;
            }
            if (depth == bodyDepth) {
                close(layout.body);
                bodyDepth = -1;
            }
            // Lowered only after the comparisons, as the end tag belongs to the element at the
            // current depth.
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > TbxMaxDepth)
            return fail(QStringLiteral("elements nest more than %1 deep").arg(TbxMaxDepth));
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (const QStringView id = attributes.value(QLatin1String("id")); !id.isEmpty())
            layout.ids.insert(id.toString());
        const qsizetype after = xml.characterOffset();
        // A closed container has depth -1, and the depth here is at least 2, so these three tests
        // match only direct children of open containers. That also keeps back() from being called
        // on an empty list.
        if (depth == bodyDepth + 1)
            layout.body.lastChild = after;
        if (depth == entryDepth + 1)
            entryPlace.place.lastChild = after;
        if (depth == languageDepth + 1)
            entryPlace.sections.back().place.lastChild = after;
        // Only the first body in its regular place counts: the root is at depth 1, text at 2 and
        // body at 3.
        if (name == u"body" && depth == 3 && layout.body.end < 0 && entryDepth < 0) {
            bodyDepth = depth;
            start(layout.body);
        } else if (IsEntry(name)) {
            // There is room for one entry at a time, so a nested one would overwrite the state of
            // the outer.
            if (entryDepth >= 0)
                return fail(QStringLiteral("a <%1> inside another entry").arg(name));
            entryDepth = depth;
            entry.id = attributes.value(QLatin1String("id")).toString();
            start(entryPlace.place);
        } else if (IsLanguageSection(name)) {
            if (entryDepth < 0)
                return fail(QStringLiteral("a <%1> outside an entry").arg(name));
            if (languageDepth >= 0)
                return fail(QStringLiteral("a <%1> inside another language section").arg(name));
            language = attributes.value(QLatin1String("xml:lang")).toString().trimmed();
            if (language.isEmpty())
                return fail(QStringLiteral("a <%1> without its language (xml:lang)").arg(name));
            languageDepth = depth;
            entryPlace.sections.push_back({language, {}});
            start(entryPlace.sections.back().place);
        } else if (IsTermSection(name) && languageDepth >= 0 && termSectionDepth < 0) {
            termSectionDepth = depth;
            termSectionFirst = entry.terms.size();
            termSectionDeprecated = false;
        } else if (name == u"termNote" && termSectionDepth >= 0 &&
                   IsStatusNote(attributes.value(QLatin1String("type")))) {
            QString value;
            if (!elementText(value))
                return fail(QStringLiteral("elements nest more than %1 deep").arg(TbxMaxDepth));
            // Once one status note says deprecated, a second note cannot take it back.
            termSectionDeprecated = termSectionDeprecated || SaysDeprecated(value);
        } else if (name == u"term") {
            if (languageDepth < 0)
                return fail(QStringLiteral("a <term> outside a language section"));
            // Noted before the text is read, so an error names the line where the term starts, not
            // where it ends.
            const qint64 line = xml.lineNumber();
            QString text;
            if (!elementText(text))
                return fail(QStringLiteral("elements nest more than %1 deep").arg(TbxMaxDepth));
            // Leaves the loop for the error report below, so a half-read term is not stored.
            if (xml.hasError())
                break;
            text = text.simplified();
            if (!XmlCanCarry(text)) {
                read = GlossaryRead();
                read.error = ReadError(shownName, line,
                                       QStringLiteral("a term holds a character XML forbids"));
                return read;
            }
            // The language is that of the section still open around the term.
            if (!text.isEmpty())
                entry.terms.push_back({language, text});
        }
    }
    if (xml.hasError())
        return fail(xml.errorString());
    // Comes last, as the places are final only once their containers are closed.
    MapToBytes(data, encoding, entities, layout);
    return read;
}

QByteArray WriteTbx(const std::vector<GlossaryConcept> &concepts)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tbx"));
    xml.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:30042:ed-2"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("TBX-Basic"));
    xml.writeAttribute(QStringLiteral("style"), QStringLiteral("dca"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("en"));
    xml.writeStartElement(QStringLiteral("tbxHeader"));
    xml.writeStartElement(QStringLiteral("fileDesc"));
    xml.writeStartElement(QStringLiteral("sourceDesc"));
    xml.writeTextElement(QStringLiteral("p"), QStringLiteral("Glossmith glossary"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeStartElement(QStringLiteral("body"));
    int number = 0;
    for (const GlossaryConcept &entry : concepts) {
        // Counts skipped concepts too, so a generated id follows the position in the list: if the
        // first concept has no terms, the second still becomes c2.
        ++number;
        if (entry.terms.empty())
            continue;
        xml.writeStartElement(QStringLiteral("conceptEntry"));
        xml.writeAttribute(QStringLiteral("id"),
                           entry.id.isEmpty() ? QStringLiteral("c%1").arg(number) : entry.id);
        // Neighbouring terms of one language share a section, so the order reads back as is.
        for (size_t t = 0; t < entry.terms.size();) {
            const QString &language = entry.terms[t].language;
            xml.writeStartElement(QStringLiteral("langSec"));
            xml.writeAttribute(QStringLiteral("xml:lang"), language);
            // Moves the outer loop's index on. The first term always matches its own language, so
            // each round takes at least one. The order de, de, en gives two sections, de, en, de
            // gives three.
            for (; t < entry.terms.size() && entry.terms[t].language == language; ++t) {
                xml.writeStartElement(QStringLiteral("termSec"));
                xml.writeTextElement(QStringLiteral("term"), entry.terms[t].text);
                // Placed inside the term's own section with a type and value that ReadTbx
                // recognises, so the mark survives a round trip.
                if (entry.terms[t].deprecated) {
                    xml.writeStartElement(QStringLiteral("termNote"));
                    xml.writeAttribute(QStringLiteral("type"),
                                       QStringLiteral("administrativeStatus"));
                    xml.writeCharacters(QStringLiteral("deprecatedTerm-admn-sts"));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes the body, the text and the root, which are still open.
    xml.writeEndDocument();
    return data;
}
