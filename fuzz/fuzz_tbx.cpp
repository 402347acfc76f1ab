// Glossary files over any bytes: the first byte picks TBX (even) or CSV (odd), the rest is the
// file. Reading never crashes, whatever the nesting. A failed read gives no concept and names
// the file and a line. A read that succeeds gives only non-empty terms with simplified white
// space that XML can carry, each with a language; written as TBX 3, it reads back to the same
// terms. The terms of each language, matched in the input as text, lie inside it, in order
// and apart. A TBX read takes a new term for its first concept and a new concept into its own
// bytes: the result reads, holds the terms it held and the new ones, and keeps every byte of
// the file in order (a body written "<body/>" loses only its "/").
#include "fuzzsupport.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossarycsv.h"
#include "core/glossary/tbx.h"
#include "core/glossary/tbxedit.h"

#include <algorithm>

namespace {

using Terms = std::vector<std::vector<GlossaryTerm>>;

Terms TermsOf(const std::vector<GlossaryConcept> &concepts)
{
    Terms terms;
    for (const GlossaryConcept &c : concepts)
        terms.push_back(c.terms);
    return terms;
}

std::vector<std::pair<QString, QString>> AllTerms(const std::vector<GlossaryConcept> &concepts)
{
    std::vector<std::pair<QString, QString>> all;
    for (const GlossaryConcept &c : concepts)
        for (const GlossaryTerm &t : c.terms)
            all.emplace_back(t.language, t.text);
    std::sort(all.begin(), all.end());
    return all;
}

bool IsSubsequence(const QByteArray &part, const QByteArray &whole)
{
    qsizetype at = 0;
    for (const char c : part) {
        while (at < whole.size() && whole[at] != c)
            ++at;
        if (at++ >= whole.size())
            return false;
    }
    return true;
}

void CheckInsertion(const QByteArray &bytes, const GlossaryRead &read, const QString &name)
{
    TbxAdditions additions;
    if (!read.concepts.empty())
        additions.terms.emplace_back(
            0, GlossaryTerm{read.concepts[0].terms[0].language, QStringLiteral("neu & <mehr>")});
    additions.concepts.push_back(
        {QStringLiteral("fuzz-new"), {{QStringLiteral("de"), QStringLiteral("Zusatz")}}});
    QString error;
    const QByteArray written = InsertIntoTbx(bytes, read.layout, additions, error);
    if (!error.isEmpty()) {
        FUZZ_CHECK(written.isEmpty());
        FUZZ_CHECK(!read.layout.notEditable.isEmpty() || read.layout.body.end < 0);
        return;
    }
    const GlossaryRead again = ReadTbx(written, name);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.concepts.size() == read.concepts.size() + 1);
    std::vector<GlossaryConcept> expected = read.concepts;
    for (const auto &[entry, term] : additions.terms)
        expected[size_t(entry)].terms.push_back(term);
    expected.insert(expected.end(), additions.concepts.begin(), additions.concepts.end());
    FUZZ_CHECK(AllTerms(again.concepts) == AllTerms(expected));
    QByteArray kept = bytes;
    if (read.layout.body.selfClosing)
        kept.remove(read.layout.body.end - 2, 1);
    FUZZ_CHECK(IsSubsequence(kept, written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool csv = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString name = QStringLiteral("fuzz.glossary");
    const GlossaryRead read = csv ? ReadGlossaryCsv(bytes, name) : ReadTbx(bytes, name);
    if (!read.ok()) {
        FUZZ_CHECK(read.concepts.empty());
        FUZZ_CHECK(read.error.contains(QStringLiteral("\"fuzz.glossary\"")));
        // Only a file that is no UTF-8 text has no line to name.
        FUZZ_CHECK(read.error.contains(QStringLiteral(", line ")) ||
                   (csv && read.error.contains(QStringLiteral("not UTF-8"))));
        return 0;
    }
    for (const GlossaryConcept &c : read.concepts) {
        FUZZ_CHECK(!c.terms.empty());
        for (const GlossaryTerm &t : c.terms) {
            FUZZ_CHECK(!t.text.isEmpty());
            FUZZ_CHECK(t.text == t.text.simplified());
            FUZZ_CHECK(XmlCanCarry(t.text));
            FUZZ_CHECK(!t.language.trimmed().isEmpty());
            FUZZ_CHECK(XmlCanCarry(t.language));
        }
    }
    const GlossaryRead again = ReadTbx(WriteTbx(read.concepts), name);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(TermsOf(again.concepts) == TermsOf(read.concepts));
    if (!csv)
        CheckInsertion(bytes, read, name);

    const Glossary glossary(read.concepts);
    const QString text = QString::fromUtf8(bytes);
    QStringList languages;
    for (const GlossaryConcept &c : read.concepts)
        for (const GlossaryTerm &t : c.terms)
            if (!languages.contains(PrimaryLanguageOf(t.language)))
                languages.append(PrimaryLanguageOf(t.language));
    for (const QString &language : languages) {
        int end = 0;
        for (const TermMatch &m : glossary.find(text, language)) {
            FUZZ_CHECK(m.entry >= 0 && m.entry < int(read.concepts.size()));
            FUZZ_CHECK(m.start >= end && m.length > 0 && m.start + m.length <= text.size());
            end = m.start + m.length;
        }
    }
    return 0;
}
