#include "spelltokenizer.h"

#include "core/checks/placeholders.h"

#include <QRegularExpression>

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <vector>

namespace {

// Stretches of a UI string that are not prose. Order does not matter: they only mask. A
// pattern that opens with a run of characters starts only where such a run starts (the
// look-behinds): a match inside a run is also one from its start, and trying every position of
// a long run without spaces (Chinese, Japanese, Thai) would cost the square of its length.
const QRegularExpression &NotProse()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            // URLs and bare web addresses.
            R"((?:\b(?<![A-Za-z0-9+.-])[A-Za-z][A-Za-z0-9+.-]*://|\bwww\.)[^\s"'<>]+)"
            // E-mail addresses.
            R"(|(?<![\w.+-])[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"
            // File paths: from a drive letter or a network share, or with a slash inside. A
            // backslash inside a word is more likely an escape than a folder.
            R"(|\b[A-Za-z]:[\\/][^\s"'<>]*|(?<!\\)\\\\[^\s"'<>]+)"
            R"(|(?<![\w.~*?/-])(?:[\w.~*?-]*/)+[\w.~*?-]*\w[\w.~*?-]*)"
            // Wildcards and file names with a common extension.
            R"(|(?<![\w-])[\w-]*\*[\w.*?-]*)"
            R"(|(?<![\w-])[\w-]+\.(?i:lng|ini|txt|exe|dll|so|html?|xml|json|csv|log|cfg|conf|dat|bak|tmp)"
            R"(|pdf|zip|png|jpe?g|gif|bmp|ico|svg|mp3|wav|avi|mp4|doc|docx|xls|xlsx)\b)"
            // Named %name% markers; printf and Qt's %1 are read as the checks read them.
            R"(|%[A-Za-z_]\w*%)"
            // {0}, {name}, {0:N2}, ${var}, $(VAR).
            R"(|\$?\{[^{}\s]*\}|\$\([^()\s]*\))"
            // Backslash escapes: \n, \t, \x41, \u00E9, \123.
            R"(|\\(?:x[0-9A-Fa-f]{1,4}|u[0-9A-Fa-f]{4}|[0-7]{1,3}|[nrtabfv\\"'?~]))"
            // Markup tags and character entities.
            R"(|</?[A-Za-z][^<>]*>|&(?:#\d+|#x[0-9A-Fa-f]+|[A-Za-z]\w*);)"
            // One word in quotes is a name, a command or a key: « tar », "apt-get", ‘Word’.
            R"(|(?<!\w)(?:«\s?|[\"“‘`'])[\w.+-]+(?:\s?»|[\"”’`'])(?!\w))"
            // File extensions (".desktop") and function names ("fstat()").
            R"(|(?<![\w.])\.\w+|\b\w+\(\))"
            // Command-line options: --all, -v, /? and /help are not prose.
            R"(|(?<![\w-])--?[A-Za-z][\w-]*)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool HasDigit(const QString &word)
{
    for (const QChar c : word)
        if (c.isDigit())
            return true;
    return false;
}

// ALL-CAPS words (abbreviations, product codes) and inner capitals (camelCase names,
// brand names) are names rather than words.
// Where the word proper starts after an elision ("l'URI", "d’Excel").
qsizetype AfterElision(const QString &word)
{
    qsizetype from = 0;
    for (const QChar apostrophe : {QChar(u'\''), QChar(0x2019)})
        from = std::max(from, word.lastIndexOf(apostrophe) + 1);
    return from < word.size() ? from : 0;
}

bool LooksLikeName(const QString &word)
{
    int letters = 0;
    int upper = 0;
    const qsizetype from = AfterElision(word);
    for (qsizetype i = from; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (!c.isLetter())
            continue;
        ++letters;
        if (c.isUpper() || c.isTitleCase()) {
            ++upper;
            if (i > from && word.at(i - 1).isLower())
                return true;
        }
    }
    return letters >= 2 && upper == letters;
}

// Whether the text before a word ends a sentence (or there is none).
bool StartsSentence(const QString &prose, qsizetype at)
{
    while (at > 0) {
        const QChar c = prose.at(--at);
        if (c.isSpace() || (c.isPunct() && !QStringView(u".!?:;…").contains(c)))
            continue;
        return QStringView(u".!?:…").contains(c);
    }
    return true;
}

} // namespace

SpellTokenizer::SpellTokenizer(const QByteArray &icuLocale)
{
    // English titles and German nouns are capitalised; elsewhere a capital inside a
    // sentence marks a name ("archive Zstandard", "feuille Excel").
    const QByteArray language = icuLocale.left(icuLocale.indexOf('_'));
    m_capitalsAreNames = language != "en" && language != "de" && language != "lb";
    UErrorCode status = U_ZERO_ERROR;
    m_words.reset(
        icu::BreakIterator::createWordInstance(icu::Locale(icuLocale.constData()), status));
    if (U_FAILURE(status))
        m_words.reset();
}

SpellTokenizer::~SpellTokenizer() = default;

QList<SpellToken> SpellTokenizer::words(const QString &text) const
{
    QList<SpellToken> found;
    if (!m_words || text.isEmpty())
        return found;

    // The text with what is no prose blanked out and accelerator "&"s dropped; `origin`
    // maps each of its characters back to the text.
    std::vector<bool> masked(size_t(text.size()), false);
    const auto mask = [&masked](qsizetype from, qsizetype to) {
        std::fill(masked.begin() + from, masked.begin() + to, true);
    };
    // The pattern finds nothing at all in a text with a lone surrogate: it reads a copy with
    // each one as U+FFFD, which keeps every position.
    QString matchable = text;
    for (qsizetype i = 0; i < matchable.size(); ++i) {
        const QChar c = matchable.at(i);
        if (c.isHighSurrogate() && i + 1 < matchable.size() && matchable.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            matchable[i] = QChar::ReplacementCharacter;
    }
    for (auto it = NotProse().globalMatch(matchable); it.hasNext();) {
        const auto match = it.next();
        mask(match.capturedStart(), match.capturedEnd());
    }
    // Placeholders exactly as the checks find them, so a word is never half a placeholder.
    for (const Directive &d : PrintfDirectives(text))
        mask(d.start, d.start + d.length);
    for (const std::vector<Marker> &markers : {QtArguments(text), BracePlaceholders(text)}) {
        for (const Marker &m : markers)
            mask(m.start, m.start + m.length);
    }
    QString prose;
    prose.reserve(text.size());
    std::vector<int> origin;
    origin.reserve(size_t(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // ICU joins the narrow no-break space of French typography ("hôte :") to the word.
        if (masked[size_t(i)] || c == QChar(0x202F)) {
            prose.append(QLatin1Char(' '));
        } else if (c == QLatin1Char('&') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('&')) {
                prose.append(c); // "&&" is a plain ampersand
                ++i;
            } else if (next.isLetterOrNumber()) {
                continue; // an accelerator
            } else {
                prose.append(c);
            }
        } else {
            prose.append(c);
        }
        origin.push_back(int(i));
    }
    origin.push_back(int(text.size()));

    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(prose.utf16()),
                                     int32_t(prose.size()));
    m_words->setText(unicode);
    int32_t start = m_words->first();
    for (int32_t end = m_words->next(); end != icu::BreakIterator::DONE;
         start = end, end = m_words->next()) {
        const int32_t status = m_words->getRuleStatus();
        if (status < UBRK_WORD_LETTER || status >= UBRK_WORD_KANA_LIMIT)
            continue;
        // ICU splits at hyphens; the dictionaries want "porte-monnaie" whole.
        while (end + 1 < prose.size() && prose.at(end) == QLatin1Char('-') &&
               prose.at(end + 1).isLetter()) {
            const int32_t after = m_words->following(end + 1);
            if (after == icu::BreakIterator::DONE)
                break;
            end = after;
        }
        QString word = prose.mid(start, end - start);
        // Soft hyphens and joiners stay inside ICU's words; the dictionaries know none.
        word.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        if (word.isEmpty())
            continue;
        // Abbreviations and identifiers ("e.g", "max_size") are no dictionary words.
        if (HasDigit(word) || word.contains(QLatin1Char('_')) || word.contains(QLatin1Char('.')) ||
            LooksLikeName(word))
            continue;
        if (m_capitalsAreNames && word.at(AfterElision(word)).isUpper() &&
            !StartsSentence(prose, start))
            continue;
        const int from = origin[size_t(start)];
        const int to = origin[size_t(end - 1)] + 1;
        found.append({from, to - from, std::move(word)});
    }
    return found;
}
