/*
 * Warns about rows that go against the glossary, in two passes over the same thread-local buffers.
 * The first looks through the target for deprecated terms, the second finds the source's terms and
 * asks whether the target's words hold each matched concept. Both need the target split into
 * words, so that is done at most once a row, and only when a pass asks for it. A missing glossary
 * or language ends the work early.
 */
#include "glossarycheck.h"

#include <QStringList>

namespace {

// The language of an identifier, remembered per thread: rows of one file share it, and asking
// ICU for each of 200,000 rows would cost more than the check.
const QString &LanguageOf(int langId, int slot)
{
    // Slot 0 is the source and slot 1 the target, so the two calls of one row do not push each
    // other out. The reference returned changes when the same thread asks the same slot for
    // another language.
    thread_local int ids[2] = {-1, -1};
    thread_local QString languages[2];
    if (ids[slot] != langId) {
        ids[slot] = langId;
        languages[slot] = PrimaryLanguageOfLangId(langId);
    }
    return languages[slot];
}

QString Quoted(const QStringList &terms)
{
    QStringList quoted;
    for (const QString &term : terms)
        quoted.append(QLatin1Char('"') + term + QLatin1Char('"'));
    // One term has no "or" to join, and back() needs a list that is not empty. Three terms come
    // out as "a", "b" or "c".
    if (quoted.size() <= 1)
        return quoted.join(QString());
    return quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           quoted.back();
}

} // namespace

GlossaryCheck::GlossaryCheck(std::shared_ptr<const Glossary> glossary)
    : m_glossary(std::move(glossary))
{
}

QString GlossaryCheck::explanation() const
{
    return QStringLiteral("A term of the glossary in the source, and none of its agreed "
                          "translations in the target; or a term the glossary marks deprecated "
                          "in the target");
}

void GlossaryCheck::run(const CheckInput &input, const CheckOptions &,
                        std::vector<Finding> &out) const
{
    if (!m_glossary || m_glossary->empty())
        return;
    const QString &sourceLanguage = LanguageOf(input.sourceLangId, 0);
    const QString &targetLanguage = LanguageOf(input.targetLangId, 1);
    if (!m_glossary->hasLanguage(targetLanguage))
        return;
    thread_local TermWords sourceWords;
    thread_local TermWords targetWords;
    thread_local std::vector<TermMatch> matches;
    const auto termText = [&](const TermMatch &match) {
        return m_glossary->concepts()[size_t(match.entry)].terms[size_t(match.term)].text;
    };
    // The target's words are stemmed only when some term asks for them: most rows hold none.
    bool split = false;
    // The buffer outlives the call and holds an earlier row's words until it is split again, so
    // targetWords may be read only after this has run.
    const auto splitTarget = [&] {
        if (!split)
            m_glossary->splitWords(input.target, targetLanguage, targetWords);
        split = true;
    };

    // A deprecated term in the target, wherever it stands: it is never the agreed one.
    matches.clear();
    if (m_glossary->hasDeprecated(targetLanguage)) {
        splitTarget();
        m_glossary->find(targetWords, targetLanguage, matches);
    }
    // When the language has no deprecated terms the list was just cleared, so this loop does
    // nothing.
    for (const TermMatch &match : matches) {
        if (!match.deprecated)
            continue;
        const QStringList agreed = m_glossary->termsOf(match.entry, targetLanguage);
        QString message =
            QStringLiteral("The term \"%1\" is deprecated in the glossary").arg(termText(match));
        if (!agreed.isEmpty())
            message += QStringLiteral(": use %1").arg(Quoted(agreed));
        out.push_back({id(), Severity::Warning, message, match.start, match.length});
    }

    // Tested only now: deprecated terms in the target are reported even when the glossary lacks
    // the source language.
    if (!m_glossary->hasLanguage(sourceLanguage))
        return;
    matches.clear();
    m_glossary->splitWords(input.source, sourceLanguage, sourceWords);
    m_glossary->find(sourceWords, sourceLanguage, matches);
    if (!matches.empty())
        splitTarget();
    for (size_t m = 0; m < matches.size(); ++m) {
        const int entry = matches[m].entry;
        // A concept matched twice, by a repeated word or by two of its terms, gives one finding.
        bool seen = false;
        for (size_t before = 0; before < m && !seen; ++before)
            seen = matches[before].entry == entry;
        if (seen || m_glossary->holdsConcept(targetWords, targetLanguage, entry))
            continue;
        const QStringList agreed = m_glossary->termsOf(entry, targetLanguage);
        if (agreed.isEmpty())
            continue; // the glossary gives no translation for this language
        const QStringList terms = m_glossary->termsOf(entry, sourceLanguage);
        // A missing translation has no place in the target, hence the range 0, 0. Both texts go
        // into one arg call, so a "%2" inside a term is not taken for a placeholder.
        out.push_back(
            {id(), Severity::Warning,
             QStringLiteral("The term \"%1\" is not translated as agreed: %2")
                 .arg(terms.isEmpty() ? termText(matches[m]) : terms.front(), Quoted(agreed)),
             0, 0});
    }
}

std::unique_ptr<Check> MakeGlossaryCheck(std::shared_ptr<const Glossary> glossary)
{
    return std::make_unique<GlossaryCheck>(std::move(glossary));
}
