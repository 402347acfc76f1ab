// Glossary files over any bytes: the first byte picks TBX (even) or CSV (odd), the rest is the
// file. Reading never crashes. A failed read gives no concept and names the file and a line.
// A read that succeeds gives only non-empty terms with simplified white space that XML can
// carry, each with a language; written as TBX 3, it reads back to the same terms. The terms of
// each language, matched in the input as text, lie inside it, in order and apart.
#include "fuzzsupport.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossarycsv.h"
#include "core/glossary/tbx.h"

namespace {

using Terms = std::vector<std::vector<GlossaryTerm>>;

Terms TermsOf(const std::vector<GlossaryConcept> &concepts)
{
    Terms terms;
    for (const GlossaryConcept &c : concepts)
        terms.push_back(c.terms);
    return terms;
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
