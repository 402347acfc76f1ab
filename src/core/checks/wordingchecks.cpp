// Checks of the words and the shape of the translation as a whole.
#include "builtinchecks.h"
#include "textshape.h"

#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int French = 0x0C;
constexpr int Greek = 0x08;

// "&File": one mnemonic; "&&" is a literal ampersand, "& " and "&amp;" are none.
std::vector<int> Accelerators(const QString &t)
{
    std::vector<int> out;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        if (t[i] != u'&')
            continue;
        if (i + 1 >= n || t[i + 1].isSpace())
            continue;
        if (t[i + 1] == u'&') {
            ++i;
            continue;
        }
        int j = i + 1;
        if (j < n && t[j] == u'#')
            ++j;
        while (j < n && (t[j].isLetterOrNumber()) && t[j].unicode() < 128)
            ++j;
        if (j < n && t[j] == u';' && j > i + 2)
            continue; // an entity
        out.push_back(i);
    }
    return out;
}

void CheckAccelerators(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (!in.source.contains(u'&') && !in.target.contains(u'&'))
        return;
    const auto s = Accelerators(in.source);
    const auto t = Accelerators(in.target);
    if (s.size() == t.size())
        return;
    const int at = t.size() > s.size() ? t[s.size()] : 0;
    out.push_back(MakeFinding(
        Severity::Warning,
        QStringLiteral("%1 “&” accelerators, the source %2").arg(t.size()).arg(s.size()), at,
        t.size() > s.size() ? 2 : 0));
}

// What a text ends with: one of ". : ! ? …", or nothing.
struct Ending
{
    QChar mark;          // null for none
    int at = 0;          // where the mark starts
    bool spaced = false; // a blank stands before it
};

Ending FinalPunctuation(const QString &t, int langId)
{
    int end = int(t.size());
    while (end > 0 && t[end - 1].isSpace())
        --end;
    // Closing quotes and brackets may stand on either side of the mark.
    while (end > 0 && (QStringView(u")]}\"'»”“’‘›」』）").contains(t[end - 1])))
        --end;
    Ending e;
    if (end == 0)
        return e;
    const QChar c = t[end - 1];
    e.at = end - 1;
    if (c == u'.' && end >= 3 && t[end - 2] == u'.' && t[end - 3] == u'.') {
        e.mark = QChar(0x2026);
        e.at = end - 3;
    } else if (c == QChar(0x2026) || c == QChar(0x22EF)) {
        e.mark = QChar(0x2026);
    } else if (QStringView(u".。｡।۔").contains(c)) {
        e.mark = u'.';
    } else if (c == u':' || c == QChar(0xFF1A)) {
        e.mark = u':';
    } else if (c == u'!' || c == QChar(0xFF01)) {
        e.mark = u'!';
    } else if (c == u'?' || c == QChar(0xFF1F) || c == QChar(0x061F) || c == QChar(0x037E) ||
               (c == u';' && PrimaryLanguage(langId) == Greek)) {
        e.mark = u'?';
    }
    e.spaced = !e.mark.isNull() && e.at > 0 && IsBlank(t[e.at - 1]);
    return e;
}

void CheckEndPunctuation(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const Ending s = FinalPunctuation(in.source, in.sourceLangId);
    const Ending t = FinalPunctuation(in.target, in.targetLangId);
    const auto name = [](QChar mark) {
        return mark.isNull() ? QStringLiteral("no punctuation") : Quoted(mark);
    };
    if (s.mark != t.mark) {
        // Labels in these scripts often drop the full stop.
        if (s.mark == u'.' && t.mark.isNull() && WritesWithoutSpaces(in.targetLangId))
            return;
        out.push_back(MakeFinding(
            Severity::Warning,
            QStringLiteral("ends with %1, the source with %2").arg(name(t.mark), name(s.mark)),
            t.mark.isNull() ? 0 : t.at, t.mark.isNull() ? 0 : 1));
        return;
    }
    // French sets a (no-break) space before ": ; ! ?"; other languages do not.
    if (t.spaced && !s.spaced && t.mark != u'.' && t.mark != QChar(0x2026) &&
        PrimaryLanguage(in.targetLangId) != French) {
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("a space before the final %1").arg(name(t.mark)),
                                  t.at - 1, 2));
    }
}

struct Word
{
    int start = 0;
    int length = 0;
};

// Letters, digits and marks (U+0300 and up): what a word is made of.
bool IsWordUnit(char16_t c)
{
    if (c < 128)
        return unsigned((c | 0x20) - u'a') < 26u || unsigned(c - u'0') < 10u;
    return QChar::isLetterOrNumber(c) || (c >= 0x300 && QChar::isMark(c));
}

// Calls `visit` for every word: a run of letters, digits and marks that starts with a letter.
template <typename Visit> void ForEachWord(const QString &t, Visit visit)
{
    const QChar *units = t.constData();
    const int n = int(t.size());
    for (int i = 0; i < n;) {
        if (!units[i].isLetter()) {
            ++i;
            continue;
        }
        // Marks join letters, as in decomposed accents.
        int j = i + 1;
        while (j < n && IsWordUnit(units[j].unicode()))
            ++j;
        visit(Word{i, j - i});
        i = j;
    }
}

// Repeats that grammar asks for ("nous nous", "die die", "had had").
bool RepeatIsGrammar(QStringView word)
{
    static const QSet<QString> words = {
        QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("die"),
        QStringLiteral("das"),  QStringLiteral("der"),  QStringLiteral("sie"),
        QStringLiteral("had"),  QStringLiteral("that"), QStringLiteral("is")};
    // All of them are two to four ASCII letters, and no other ASCII word lowers to one.
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 128; }) &&
        (word.size() < 2 || word.size() > 4))
        return false;
    return words.contains(word.toString().toLower());
}

// The second word of every pair of equal words with one blank between them. `loose` also
// takes a comma or hyphen between them and any case ("Bora-Bora", "sehr, sehr", "Bye bye").
std::vector<Word> DoubledWords(const QString &t, bool loose = false)
{
    std::vector<Word> doubled;
    Word previous{-1, 0};
    ForEachWord(t, [&](const Word &w) {
        const Word a = previous;
        previous = w;
        if (a.start < 0 || a.length != w.length)
            return;
        // One blank between them: a wider gap lines up a column ("list   List resources").
        const QStringView gap =
            QStringView(t).sliced(a.start + a.length, w.start - a.start - a.length);
        const auto blank = [](QChar c) { return c == u' ' || c == QChar(0xA0); };
        const bool near = (gap.size() == 1 && (blank(gap[0]) || (loose && gap[0] == u'-'))) ||
                          (loose && gap.size() == 2 && gap[0] == u',' && blank(gap[1]));
        if (!near)
            return;
        // The same spelling, but for a capital at a sentence's start ("The the"); a name in
        // capitals beside the word it describes ("--regex-type=TYPE type of...") is no slip.
        const QStringView first = QStringView(t).sliced(a.start, a.length);
        const QStringView second = QStringView(t).sliced(w.start, w.length);
        if (loose ? first.compare(second, Qt::CaseInsensitive) != 0
                  : (w.length < 2 || first.sliced(1) != second.sliced(1) ||
                     first.left(1).compare(second.left(1), Qt::CaseInsensitive) != 0 ||
                     RepeatIsGrammar(second)))
            return;
        doubled.push_back(w);
    });
    return doubled;
}

void CheckDoubleWords(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    const std::vector<Word> doubled = DoubledWords(in.target);
    // A source that repeats a word ("Bye bye", "sehr, sehr", "Bora-Bora") may be followed in
    // the translation: the repetition is meant.
    if (doubled.empty() || !DoubledWords(in.source, true).empty())
        return;
    for (const Word &w : doubled) {
        const QString word = in.target.mid(w.start, w.length);
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("%1 twice in a row").arg(Quoted(word)), w.start,
                                  w.length));
    }
}

void CheckUnchanged(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (in.target != in.source || in.sourceLangId == 0 || in.targetLangId == 0 ||
        PrimaryLanguage(in.sourceLangId) == PrimaryLanguage(in.targetLangId))
        return;
    // One word, names ("Tellora Cloud", "USB HDD") or bare placeholders are often the same in
    // every language; running text has a word in small letters.
    int words = 0;
    bool smallWord = false;
    ForEachWord(in.source, [&](const Word &w) {
        const QStringView word = QStringView(in.source).sliced(w.start, w.length);
        if (w.length < 2)
            return;
        ++words;
        smallWord = smallWord || std::all_of(word.begin(), word.end(),
                                             [](QChar c) { return c.isLower() || !c.isLetter(); });
    });
    if (words < 2 || !smallWord)
        return;
    out.push_back(MakeFinding(Severity::Warning, QStringLiteral("the same as the source"), 0,
                              int(in.target.size())));
}

void CheckHeaderLine(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (in.keys.isEmpty())
        return;
    // The same rule the save applies before it writes a key.
    const QByteArray value = EncodeUtf8(EncodePhraseText(in.target));
    for (const QByteArray &key : in.keys) {
        if (!TIniFile32::IsKeyLineHeader(key, value))
            continue;
        int end = int(in.target.size());
        while (end > 0 && in.target[end - 1].isSpace())
            --end;
        out.push_back(MakeFinding(Severity::Error,
                                  QStringLiteral("the line of key %1 would read back as a "
                                                 "section header")
                                      .arg(Quoted(QString::fromUtf8(key))),
                                  std::max(end - 1, 0), end > 0 ? 1 : 0));
        return;
    }
}

// Short sources get room to grow: "OK" may well become "Einverstanden".
constexpr int ShortestMeasuredLine = 8;

// Calls `visit(start, length)` for every line of `text`.
template <typename Visit> void ForEachLine(const QString &text, Visit visit)
{
    int start = 0;
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        const int len = c == u'\r' || c == u'\n' ? LineBreakAt(text, i) : 0;
        if (len == 0) {
            ++i;
            continue;
        }
        visit(start, i - start);
        i += len;
        start = i;
    }
    visit(start, n - start);
}

void CheckLength(const CheckInput &in, const CheckOptions &options, std::vector<Finding> &out)
{
    int longest = 0;
    ForEachLine(in.source, [&](int, int length) { longest = std::max(longest, length); });
    const double limit = options.lengthRatio * std::max(longest, ShortestMeasuredLine);
    bool reported = false;
    ForEachLine(in.target, [&](int start, int length) {
        if (reported || length <= limit)
            return;
        reported = true;
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("a line of %1 characters; the source's "
                                                 "longest has %2")
                                      .arg(length)
                                      .arg(longest),
                                  start, length));
    });
}

} // namespace

void AddWordingChecks(CheckList &checks)
{
    // Off by default: those whose findings on shipped, reviewed catalogues were mostly
    // deliberate adaptations (bench/README.md, "Precision of the checks").
    checks.push_back(MakeCheck(QStringLiteral("accelerators"),
                               QStringLiteral("Accelerator keys (&)"),
                               QStringLiteral("The number of “&” mnemonics must be as in the "
                                              "source; “&&” is a plain ampersand."),
                               false, CheckAccelerators));
    checks.push_back(MakeCheck(QStringLiteral("end-punctuation"), QStringLiteral("End punctuation"),
                               QStringLiteral("The text must end with the same “. : ! ? …” as "
                                              "the source, in the target language's style."),
                               false, CheckEndPunctuation));
    checks.push_back(MakeCheck(QStringLiteral("double-words"), QStringLiteral("Repeated words"),
                               QStringLiteral("A word repeated right after itself."), true,
                               CheckDoubleWords));
    checks.push_back(MakeCheck(QStringLiteral("unchanged"),
                               QStringLiteral("Text left as in the source"),
                               QStringLiteral("A text of several words left as in the source "
                                              "language."),
                               false, CheckUnchanged));
    checks.push_back(MakeCheck(QStringLiteral("header-line"),
                               QStringLiteral("Lines read as section headers"),
                               QStringLiteral("The saved key line would read back as a "
                                              "[section] header and lose the key."),
                               true, CheckHeaderLine));
    checks.push_back(MakeCheck(QStringLiteral("length"), QStringLiteral("Line length"),
                               QStringLiteral("A line much longer than the source's longest "
                                              "line; the ratio is a setting."),
                               false, CheckLength));
}
