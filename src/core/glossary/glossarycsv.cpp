/*
 * Turns CSV bytes into concepts in stages, each of which can end the read with an error: decode
 * the text, settle the separator, split it into records, check the header, then build a concept
 * from each later record. A cell gets its language from its column number alone, so the header
 * must be valid before any row is read. Concepts are cleared on an error in a row, so a failure
 * does not come with half a glossary.
 */
#include "glossarycsv.h"

#include "languagetag.h"

#include <QStringDecoder>

namespace {

QString CsvError(const QString &shownName, int line, const QString &reason)
{
    return QStringLiteral("Cannot read the glossary \"%1\", line %2: %3")
        .arg(shownName)
        .arg(line)
        .arg(reason);
}

// The records of the text, each a list of fields, with the line each starts on. False (and
// `error`) on a quoted field that is never closed or text right after a closing quote.
bool SplitRecords(const QString &text, QChar separator,
                  std::vector<std::pair<int, QStringList>> &records, int &errorLine, QString &error)
{
    // Counts line feeds inside quoted fields as well as the ends of records, so that a record
    // after a multi-line cell is still reported at its own line.
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const int recordLine = line;
        QStringList fields;
        bool endOfRecord = false;
        while (!endOfRecord) {
            QString field;
            // A quote opens a quoted field only as the field's first character. Further on in an
            // unquoted field it is plain text.
            if (i < size && text[i] == u'"') {
                const int quoteLine = line;
                ++i;
                while (true) {
                    if (i >= size) {
                        errorLine = quoteLine;
                        error = QStringLiteral("a quoted field is never closed");
                        return false;
                    }
                    const QChar c = text[i++];
                    if (c == u'"') {
                        // Two quotes in a row stand for one in the text; a single one closes the
                        // field.
                        if (i < size && text[i] == u'"') {
                            field += u'"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == u'\n')
                        ++line;
                    field += c;
                }
                // After the closing quote only a separator, a line break or the end of the text
                // may follow.
                if (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n') {
                    errorLine = line;
                    error = QStringLiteral("text after the closing quote of a field");
                    return false;
                }
            } else {
                while (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
                    field += text[i++];
            }
            fields.append(field);
            // The record goes on after a separator, even at the end of the text: "a," gives two
            // fields, the second empty.
            if (i < size && text[i] == separator) {
                ++i;
                continue;
            }
            // The end of the record: CR LF, LF, a lone CR or the end of the text.
            if (i < size && text[i] == u'\r')
                ++i;
            // Together with the test for a carriage return above, this takes CR LF as one line
            // break, not two.
            if (i < size && text[i] == u'\n')
                ++i;
            ++line;
            endOfRecord = true;
        }
        // A blank line is no record.
        if (!(fields.size() == 1 && fields.front().isEmpty()))
            records.emplace_back(recordLine, fields);
    }
    return true;
}

// The separator the header line uses most, outside quotes: a language tag holds none of them,
// so a header with two kinds is refused as naming no language.
QChar DetectSeparator(const QString &text)
{
    // A doubled quote flips the flag twice and so leaves it as it was; line breaks inside quotes
    // do not end the header.
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++comma;
        else if (!quoted && c == u';')
            ++semicolon;
        else if (!quoted && c == u'\t')
            ++tab;
    }
    // A tab must beat the commas but may tie with the semicolons. With no separator at all, as in
    // a header of one column, the result is a comma. For "de;en;fr" the counts are 0 commas and 2
    // semicolons, so it is a semicolon.
    if (tab > comma && tab >= semicolon)
        return u'\t';
    if (semicolon > comma)
        return u';';
    return u',';
}

} // namespace

QChar CsvSeparatorNamed(const QString &name)
{
    if (name == QLatin1String(",") || name == QLatin1String("comma"))
        return u',';
    if (name == QLatin1String(";") || name == QLatin1String("semicolon"))
        return u';';
    // Besides a real tab, the two characters backslash and t are accepted.
    if (name == QLatin1String("\t") || name == QLatin1String("tab") || name == QLatin1String("\\t"))
        return u'\t';
    // ReadGlossaryCsv takes a null separator as a request to detect one, so a caller must test for
    // null to notice an unknown name.
    return {};
}

GlossaryRead ReadGlossaryCsv(const QByteArray &data, const QString &shownName, QChar separator)
{
    GlossaryRead read;
    // The whole file goes through in one call; stateless decoding makes a sequence cut off at the
    // end an error instead of keeping it for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArrayView bytes(data);
    // The mark is dropped before decoding, so it cannot become part of the first column's language
    // tag.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        read.error =
            QStringLiteral("Cannot read the glossary \"%1\": it is not UTF-8 text").arg(shownName);
        return read;
    }
    std::vector<std::pair<int, QStringList>> records;
    int errorLine = 0;
    QString error;
    if (separator.isNull())
        separator = DetectSeparator(text);
    if (!SplitRecords(text, separator, records, errorLine, error)) {
        read.error = CsvError(shownName, errorLine, error);
        return read;
    }
    // Blank lines make no records, so a file of nothing but blank lines ends here too.
    if (records.empty()) {
        read.error = CsvError(shownName, 1, QStringLiteral("no header row of language codes"));
        return read;
    }
    // The tags are trimmed in place, and these trimmed texts are what the terms carry as their
    // language.
    QStringList languages = records.front().second;
    for (qsizetype column = 0; column < languages.size(); ++column) {
        QString &language = languages[column];
        language = language.trimmed();
        if (IsLanguageTag(language))
            continue;
        QString reason =
            language.isEmpty()
                ? QStringLiteral("column %1 of the first row names no language").arg(column + 1)
                : QStringLiteral("\"%1\" (column %2) is not a language tag")
                      .arg(language.left(40))
                      .arg(column + 1);
        // The rewritten form is offered only if it is a valid tag itself: "de_DE" leads to
        // "de-DE", while other faulty names get the general advice.
        reason +=
            language.contains(u'_') && IsLanguageTag(QString(language).replace(u'_', u'-'))
                ? QStringLiteral("; write it as \"%1\"").arg(QString(language).replace(u'_', u'-'))
                : QStringLiteral("; every column of the first row must name a language, "
                                 "such as \"de\" or \"fr-FR\"");
        read.error = CsvError(shownName, records.front().first, reason);
        return read;
    }
    for (size_t r = 1; r < records.size(); ++r) {
        const auto &[line, fields] = records[r];
        // A row may be shorter than the header, and its missing cells give no terms. A longer one
        // is refused, because the extra cells have no language.
        if (fields.size() > languages.size()) {
            read.error = CsvError(shownName, line,
                                  QStringLiteral("%1 fields, but the first row names %2 "
                                                 "languages")
                                      .arg(fields.size())
                                      .arg(languages.size()));
            read.concepts.clear();
            return read;
        }
        GlossaryConcept entry;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            // Trims the cell and turns each run of white space, line breaks included, into one
            // space. The test that follows therefore meets no tab or line break, only characters
            // that XML could not store.
            const QString term = fields[f].simplified();
            if (!XmlCanCarry(term)) {
                read.error =
                    CsvError(shownName, line, QStringLiteral("a term holds a control character"));
                read.concepts.clear();
                return read;
            }
            if (!term.isEmpty())
                entry.terms.push_back({languages[f], term});
        }
        // A row of empty cells, such as ";;", makes no concept.
        if (!entry.terms.empty())
            read.concepts.push_back(std::move(entry));
    }
    return read;
}
