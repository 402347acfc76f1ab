#include "tbx.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString ReadError(const QString &shownName, qint64 line, const QString &reason)
{
    return QStringLiteral("Cannot read the glossary \"%1\", line %2: %3")
        .arg(shownName)
        .arg(line)
        .arg(reason);
}

bool IsEntry(QStringView name)
{
    return name == u"termEntry" || name == u"conceptEntry";
}

bool IsLanguageSection(QStringView name)
{
    return name == u"langSet" || name == u"langSec";
}

} // namespace

bool XmlCanCarry(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

GlossaryRead ReadTbx(const QByteArray &data, const QString &shownName)
{
    GlossaryRead read;
    QXmlStreamReader xml(data);
    const auto fail = [&](const QString &reason) {
        read.concepts.clear();
        read.error = ReadError(shownName, xml.lineNumber(), reason);
        return read;
    };
    if (!xml.readNextStartElement()) {
        return fail(xml.hasError() ? xml.errorString()
                                   : QStringLiteral("the file holds no XML element"));
    }
    if (xml.name() != u"tbx" && xml.name() != u"martif") {
        return fail(QStringLiteral("this is no TBX file: its root element is <%1>, not <tbx> "
                                   "or <martif>")
                        .arg(xml.name()));
    }
    GlossaryConcept entry;
    bool inEntry = false;
    QString language;
    int languageDepth = -1; // the depth of the open language section, -1 outside one
    int depth = 1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth < languageDepth)
                languageDepth = -1;
            if (IsEntry(xml.name())) {
                if (!entry.terms.empty())
                    read.concepts.push_back(std::move(entry));
                entry = {};
                inEntry = false;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (IsEntry(name)) {
            if (inEntry)
                return fail(QStringLiteral("a <%1> inside another entry").arg(name));
            inEntry = true;
            entry.id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (IsLanguageSection(name)) {
            if (!inEntry)
                return fail(QStringLiteral("a <%1> outside an entry").arg(name));
            language = xml.attributes().value(QLatin1String("xml:lang")).toString().trimmed();
            if (language.isEmpty())
                return fail(QStringLiteral("a <%1> without its language (xml:lang)").arg(name));
            languageDepth = depth;
        } else if (name == u"term") {
            if (languageDepth < 0)
                return fail(QStringLiteral("a <term> outside a language section"));
            const qint64 line = xml.lineNumber();
            const QString text =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            --depth; // readElementText consumed the end of <term>
            if (xml.hasError())
                break;
            if (!XmlCanCarry(text)) {
                read.concepts.clear();
                read.error = ReadError(shownName, line,
                                       QStringLiteral("a term holds a character XML forbids"));
                return read;
            }
            if (!text.isEmpty())
                entry.terms.push_back({language, text});
        }
    }
    if (xml.hasError())
        return fail(xml.errorString());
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
            for (; t < entry.terms.size() && entry.terms[t].language == language; ++t) {
                xml.writeStartElement(QStringLiteral("termSec"));
                xml.writeTextElement(QStringLiteral("term"), entry.terms[t].text);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return data;
}
