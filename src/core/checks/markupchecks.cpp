// Marks that come in pairs or must stay as written: brackets, quotes, tags, addresses, numbers.
#include "builtinchecks.h"
#include "placeholders.h"
#include "textshape.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

// The index of a bracket in "()[]{}<>", full-width forms counted as their ASCII brackets;
// -1 for anything else.
int BracketKind(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case 0xFF08:
        return 0;
    case u')':
    case 0xFF09:
        return 1;
    case u'[':
    case 0xFF3B:
        return 2;
    case u']':
    case 0xFF3D:
        return 3;
    case u'{':
    case 0xFF5B:
        return 4;
    case u'}':
    case 0xFF5D:
        return 5;
    case u'<':
    case 0xFF1C:
        return 6;
    case u'>':
    case 0xFF1E:
        return 7;
    default:
        return -1;
    }
}

void CheckBrackets(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    static const char kinds[] = "()[]{}<>";
    int counts[2][8] = {};
    const QString *texts[2] = {&in.source, &in.target};
    for (int side = 0; side < 2; ++side) {
        for (QChar c : *texts[side]) {
            if (const int k = BracketKind(c); k >= 0)
                ++counts[side][k];
        }
    }
    for (int k = 0; k < 8; ++k) {
        if (counts[0][k] == counts[1][k])
            continue;
        out.push_back(
            MakeFinding(Severity::Warning, QStringLiteral("%1 %2 times, the source %3 times")
                                               .arg(Quoted(QChar::fromLatin1(kinds[k])))
                                               .arg(counts[1][k])
                                               .arg(counts[0][k])));
    }
}

// Double quotation marks of every style; a translation may change the style, not the number.
bool IsDoubleQuote(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x00AB:
    case 0x00BB:
    case 0x300C:
    case 0x300D:
    case 0x300E:
    case 0x300F:
    case 0xFF02:
        return true;
    default:
        return false;
    }
}

// Single marks that open or close a quotation: `…', '…', ‚…‘, ‹…›. An apostrophe between two
// letters ("l'option", "don't") elides; it quotes nothing.
bool IsSingleQuote(const QString &t, int i)
{
    const QChar c = t[i];
    switch (c.unicode()) {
    case u'`':
    case 0x201A:
    case 0x2039:
    case 0x203A:
        return true;
    case u'\'':
    case 0x2018:
    case 0x2019:
        return !(i > 0 && i + 1 < t.size() && t[i - 1].isLetter() && t[i + 1].isLetter());
    default:
        return false;
    }
}

// Whether `close` ends a quotation opened by `open`. Styles mix ("„%s\"" is typed often);
// only the direction of guillemets and corner brackets is kept: «…» and »…«, 「…」.
bool ClosesDouble(QChar open, QChar close)
{
    switch (close.unicode()) {
    case 0x201E: // „ and ‟ only open
    case 0x201F:
    case 0x300C:
    case 0x300E:
        return false;
    case 0x00AB:
    case 0x00BB:
        return open != close && open.unicode() != 0x300C && open.unicode() != 0x300E;
    case 0x300D:
        return open.unicode() == 0x300C;
    case 0x300F:
        return open.unicode() == 0x300E;
    default:
        return open.unicode() != 0x300C && open.unicode() != 0x300E;
    }
}

// The double marks of a text left without a partner. Each language closes a quotation with
// its own mark, so one opened with the master's single mark may close with a double one
// ("L'\\u%0*x»" for "L'\\u%0*x'"). Single marks are left alone otherwise: ' is an
// apostrophe as often as a quote.
int UnpairedDoubleQuotes(const QString &t)
{
    struct Open
    {
        QChar mark;
        bool single;
    };
    std::vector<Open> open;
    int unpaired = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool isDouble = c.unicode() == u'"' || (c.unicode() > 0xAA && IsDoubleQuote(c));
        if (!isDouble) {
            if ((c.unicode() == u'`' || c.unicode() == u'\'' || c.unicode() > 0x2000) &&
                IsSingleQuote(t, i)) {
                // One before a blank closes, if anything ("applications’ “Print”").
                if (!open.empty() && open.back().single)
                    open.pop_back();
                else if (i + 1 < t.size() && !t[i + 1].isSpace())
                    open.push_back({c, true});
            }
            continue;
        }
        // The double quotation it closes, past single marks left open inside it.
        auto it = std::find_if(open.rbegin(), open.rend(),
                               [&](const Open &o) { return !o.single && ClosesDouble(o.mark, c); });
        if (it != open.rend()) {
            open.erase(std::prev(it.base()), open.end());
            continue;
        }
        // A mark right after a word closes the single quotation open before it.
        if (!open.empty() && open.back().single && i > 0 && !t[i - 1].isSpace()) {
            open.pop_back();
            continue;
        }
        // Marks that only close: 」 』.
        if (c.unicode() == 0x300D || c.unicode() == 0x300F)
            ++unpaired;
        else
            open.push_back({c, false});
    }
    for (const Open &o : open)
        unpaired += o.single ? 0 : 1;
    return unpaired;
}

void CheckQuotes(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    // Quoting a term or not is wording, and so are single marks for double; a mark left
    // without its partner where the source pairs its own is a slip. Most targets hold no
    // double mark, and then the source need not be looked at.
    if (!in.targetFacts.mayHold('"') && !in.targetFacts.mayHoldNonAscii())
        return;
    const int t = UnpairedDoubleQuotes(in.target);
    if (t == 0 || UnpairedDoubleQuotes(in.source) != 0)
        return;
    out.push_back(MakeFinding(
        Severity::Warning,
        t == 1 ? QStringLiteral("a quotation mark without its partner; the source pairs its own")
               : QStringLiteral("%1 quotation marks without their partners; the source pairs "
                                "its own")
                     .arg(t)));
}

struct Tag
{
    QString key; // "b", "/b"
    int start = 0;
    int length = 0;
};

// XML and HTML tags. A bare "<Enter>" without attributes or a closing partner is a key name,
// not a tag.
std::vector<Tag> Tags(const QString &t)
{
    std::vector<Tag> found;
    QSet<QString> closed;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        if (t[i] != u'<')
            continue;
        int j = i + 1;
        const bool closing = j < n && t[j] == u'/';
        if (closing)
            ++j;
        const int nameStart = j;
        if (j >= n || !IsAsciiLetter(t[j]))
            continue;
        while (j < n &&
               (IsAsciiLetter(t[j]) || IsAsciiDigit(t[j]) || QStringView(u":_.-").contains(t[j])))
            ++j;
        // "<https://example.org/>": an address in angle brackets, no tag.
        if (t[j - 1] == u':')
            continue;
        const QString name = t.mid(nameStart, j - nameStart).toLower();
        const int attrStart = j;
        while (j < n && t[j] != u'>' && t[j] != u'<')
            ++j;
        if (j >= n || t[j] != u'>')
            continue;
        if (attrStart < j && !t[attrStart].isSpace() && t[attrStart] != u'/')
            continue;
        const bool selfClosing = t[j - 1] == u'/';
        // Attributes have values: "<a href=...>". Words after the name ("<new host name>")
        // make a placeholder of a usage line, decided like a bare tag below.
        const bool attributes = QStringView(t).sliced(attrStart, j - attrStart).contains(u'=');
        // "<br>" and "<br/>" are one tag.
        Tag tag{(closing ? QStringLiteral("/") : QString()) + name, i, j + 1 - i};
        if (closing)
            closed.insert(name);
        static const QSet<QString> empty = {QStringLiteral("br"), QStringLiteral("hr"),
                                            QStringLiteral("img"), QStringLiteral("wbr")};
        if (!(closing || selfClosing || attributes || empty.contains(name)))
            tag.key.prepend(u'?'); // decided below, once the closing tags are known
        found.push_back(tag);
        i = j;
    }
    std::vector<Tag> tags;
    for (Tag &tag : found) {
        if (tag.key.startsWith(u'?')) {
            tag.key.remove(0, 1);
            if (!closed.contains(tag.key))
                continue;
        }
        tags.push_back(tag);
    }
    return tags;
}

void CheckTags(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    if (!in.sourceFacts.mayHold('<') && !in.targetFacts.mayHold('<'))
        return;
    QHash<QString, int> wanted;
    // Missing tags are told in the source's order, run after run, as the source writes them.
    std::vector<const Tag *> sourceOrder;
    const std::vector<Tag> sourceTags = Tags(in.source);
    for (const Tag &tag : sourceTags) {
        if (wanted[tag.key]++ == 0)
            sourceOrder.push_back(&tag);
    }
    for (const Tag &tag : Tags(in.target)) {
        if (wanted[tag.key]-- > 0)
            continue;
        out.push_back(MakeFinding(Severity::Error,
                                  QStringLiteral("tag %1 is not in the source")
                                      .arg(Quoted(in.target.mid(tag.start, tag.length))),
                                  tag.start, tag.length));
    }
    for (const Tag *tag : sourceOrder) {
        if (wanted.value(tag->key) > 0) {
            out.push_back(MakeFinding(Severity::Error,
                                      QStringLiteral("tag %1 is missing")
                                          .arg(Quoted(in.source.mid(tag->start, tag->length)))));
        }
    }
}

// "://" or "www." somewhere. Jumps from one ':' or '.' to the next; most texts have few.
bool MayHoldAddress(const QString &t)
{
    const QStringView v(t);
    const qsizetype n = v.size();
    for (qsizetype i = v.indexOf(u':'); i >= 0 && i + 2 < n; i = v.indexOf(u':', i + 1)) {
        if (v[i + 1] == u'/' && v[i + 2] == u'/')
            return true;
    }
    const auto isW = [](QChar c) { return c == u'w' || c == u'W'; };
    for (qsizetype i = v.indexOf(u'.', 3); i >= 0; i = v.indexOf(u'.', i + 1)) {
        if (isW(v[i - 3]) && isW(v[i - 2]) && isW(v[i - 1]))
            return true;
    }
    return false;
}

// "smb://server/share/file.txt": a host without a dot is an example, which translations
// may word in their language; "www." and real hosts have dots.
bool ExampleAddress(const QString &address)
{
    const int scheme = int(address.indexOf(QLatin1String("://")));
    if (scheme < 0)
        return false;
    const int hostStart = scheme + 3;
    int hostEnd = hostStart;
    while (hostEnd < address.size() && !QStringView(u"/:?#").contains(address[hostEnd]))
        ++hostEnd;
    return !QStringView(address).sliced(hostStart, hostEnd - hostStart).contains(u'.');
}

// Web addresses: "https://…", "smb://…", "www.…".
const QRegularExpression &AddressPattern()
{
    static const QRegularExpression url(
        QStringLiteral(R"((?:\b[a-zA-Z][a-zA-Z0-9+.-]*://|\bwww\.)[^\s<>"'«»“”]+)"));
    return url;
}

// The pieces of an address between its separators: "https", "translationproject", "org",
// "team", "de", "html".
QStringList AddressPieces(const QString &address)
{
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
    return address.split(separators);
}

// A language's code as an address holds it: "de", "fr", "pt_BR" gives "pt" and "BR".
bool IsLanguageCode(const QString &piece)
{
    return (piece.size() == 2 || piece.size() == 3) &&
           std::all_of(piece.begin(), piece.end(), IsAsciiLetter);
}

// A team's own address: the master names its language's team ("…/team/de.html") and the
// target its own on the same site ("…/team/fr.html"). The two differ only in language codes.
bool OwnTeamAddress(const QString &address, const QString &target)
{
    const QStringList want = AddressPieces(address);
    auto it = AddressPattern().globalMatch(target);
    while (it.hasNext()) {
        const QStringList have = AddressPieces(it.next().captured());
        if (have.size() < want.size() || have.size() > want.size() + 1)
            continue; // sentence punctuation after the address
        int differing = 0;
        bool same = true;
        for (qsizetype i = 0; i < want.size() && same; ++i) {
            if (want[i] == have[i])
                continue;
            ++differing;
            same = i > 0 && IsLanguageCode(want[i]) && IsLanguageCode(have[i]);
        }
        if (same && differing > 0)
            return true;
    }
    return false;
}

// Things that must be copied as they are: each one of the source must appear in the target.
void CheckKeptVerbatim(const CheckInput &in, const QRegularExpression &pattern, const QString &what,
                       std::vector<Finding> &out,
                       const std::function<bool(const QString &)> &skip = nullptr)
{
    QSet<QString> reported;
    auto it = pattern.globalMatch(in.source);
    while (it.hasNext()) {
        QString item = it.next().captured();
        // Sentence punctuation after an address does not belong to it.
        while (!item.isEmpty() && QStringView(u".,;:!?)]}'\"").contains(item.back()))
            item.chop(1);
        if (item.isEmpty() || in.target.contains(item) || reported.contains(item) ||
            (skip && skip(item)))
            continue;
        reported.insert(item);
        out.push_back(
            MakeFinding(Severity::Warning,
                        QStringLiteral("%1 %2 is missing or changed").arg(what, Quoted(item))));
    }
}

// Digits of any script, with group and decimal separators dropped: "1,000", "1.000" and
// "1 000" are one number.
struct Number
{
    std::string digits; // short numbers stay inside the string, without an allocation
    int start = 0;
    int length = 0;
    bool operator<(const Number &other) const { return digits < other.digits; }
};

int DigitAt(const QString &t, int i)
{
    const QChar c = t[i];
    if (c.unicode() < 128)
        return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
    return c.digitValue();
}

std::vector<Number> Numbers(const QString &text)
{
    std::vector<Number> out;
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return out;
    // Placeholders hold digits that are no numbers of the text.
    QString t = text;
    if (text.contains(u'%') || text.contains(u'{')) {
        const auto blank = [&t](int start, int length) {
            t.replace(start, length, QString(length, u'x'));
        };
        for (const Directive &d : PrintfDirectives(text))
            blank(d.start, d.length);
        for (const Marker &m : QtArguments(text))
            blank(m.start, m.length);
        for (const Marker &m : BracePlaceholders(text))
            blank(m.start, m.length);
    }
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        if (DigitAt(t, i) < 0)
            continue;
        if (i > 1 && t[i - 1] == u'#' && t[i - 2] == u'&') { // "&#160;": skip all its digits
            while (i + 1 < n && DigitAt(t, i + 1) >= 0)
                ++i;
            continue;
        }
        Number number{std::string(), i, 0};
        int j = i;
        while (j < n) {
            if (const int digit = DigitAt(t, j); digit >= 0) {
                number.digits += char('0' + digit);
                ++j;
                continue;
            }
            const QChar sep = t[j];
            const bool point = QStringView(u".,':").contains(sep);
            const bool blankGroup =
                sep == u' ' || sep == QChar(0xA0) || sep == QChar(0x202F) || sep == QChar(0x2009);
            if (point && j + 1 < n && DigitAt(t, j + 1) >= 0) {
                ++j;
                continue;
            }
            // A blank groups thousands only before exactly three digits.
            if (blankGroup && j + 3 < n && DigitAt(t, j + 1) >= 0 && DigitAt(t, j + 2) >= 0 &&
                DigitAt(t, j + 3) >= 0 && (j + 4 >= n || DigitAt(t, j + 4) < 0)) {
                ++j;
                continue;
            }
            break;
        }
        number.length = j - i;
        out.push_back(std::move(number));
        i = j - 1;
    }
    return out;
}

void CheckNumbers(const CheckInput &in, const CheckOptions &, std::vector<Finding> &out)
{
    std::vector<Number> source = Numbers(in.source);
    std::vector<Number> target = Numbers(in.target);
    if (source.empty() && target.empty())
        return;
    // Mostly the numbers come in the same order: nothing to sort then.
    if (source.size() == target.size() &&
        std::equal(source.begin(), source.end(), target.begin(),
                   [](const Number &x, const Number &y) { return x.digits == y.digits; }))
        return;
    // Multisets: sort both and walk them side by side.
    std::vector<Number> sortedSource = source;
    std::stable_sort(sortedSource.begin(), sortedSource.end());
    std::stable_sort(target.begin(), target.end());
    std::vector<const Number *> extra;
    std::vector<const Number *> missing;
    size_t a = 0;
    size_t b = 0;
    while (a < sortedSource.size() || b < target.size()) {
        if (b == target.size() ||
            (a < sortedSource.size() && sortedSource[a].digits < target[b].digits)) {
            if (missing.empty() || missing.back()->digits != sortedSource[a].digits)
                missing.push_back(&sortedSource[a]);
            ++a;
        } else if (a == sortedSource.size() || target[b].digits < sortedSource[a].digits) {
            extra.push_back(&target[b]);
            ++b;
        } else {
            ++a;
            ++b;
        }
    }
    std::sort(extra.begin(), extra.end(),
              [](const Number *x, const Number *y) { return x->start < y->start; });
    for (const Number *number : extra) {
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("number %1 is not in the source")
                                      .arg(Quoted(in.target.mid(number->start, number->length))),
                                  number->start, number->length));
    }
    for (const Number *number : missing) {
        out.push_back(MakeFinding(Severity::Warning,
                                  QStringLiteral("number %1 is missing")
                                      .arg(Quoted(in.source.mid(number->start, number->length)))));
    }
}

} // namespace

void AddMarkupChecks(CheckList &checks)
{
    // Off by default: those whose findings on shipped, reviewed catalogues were mostly
    // deliberate adaptations (bench/README.md, "Precision of the checks").
    checks.push_back(MakeCheck(QStringLiteral("brackets"), QStringLiteral("Brackets"),
                               QStringLiteral("The counts of ( ) [ ] { } < > must be as in the "
                                              "source."),
                               false, CheckBrackets));
    checks.push_back(MakeCheck(QStringLiteral("quotes"), QStringLiteral("Quotation marks"),
                               QStringLiteral("A double quotation mark, of any style, left without "
                                              "its partner where the source pairs its own."),
                               true, CheckQuotes));
    checks.push_back(MakeCheck(QStringLiteral("tags"), QStringLiteral("Markup tags"),
                               QStringLiteral("XML and HTML tags must be the same as in the "
                                              "source; attributes may be translated."),
                               true, CheckTags));
    checks.push_back(
        MakeCheck(QStringLiteral("urls"), QStringLiteral("Web addresses"),
                  QStringLiteral("Web addresses must be kept unchanged."), true,
                  [](const CheckInput &in, const CheckOptions &, std::vector<Finding> &out) {
                      const TextFacts &facts = in.sourceFacts;
                      if (!((facts.mayHold(':') && facts.mayHold('/')) || facts.mayHold('.')) ||
                          !MayHoldAddress(in.source))
                          return;
                      CheckKeptVerbatim(in, AddressPattern(), QStringLiteral("address"), out,
                                        [&in](const QString &address) {
                                            return ExampleAddress(address) ||
                                                   OwnTeamAddress(address, in.target);
                                        });
                  }));
    checks.push_back(
        MakeCheck(QStringLiteral("emails"), QStringLiteral("E-mail addresses"),
                  QStringLiteral("E-mail addresses must be kept unchanged."), false,
                  [](const CheckInput &in, const CheckOptions &, std::vector<Finding> &out) {
                      if (!in.source.contains(u'@'))
                          return;
                      static const QRegularExpression email(QStringLiteral(
                          R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"));
                      CheckKeptVerbatim(in, email, QStringLiteral("e-mail address"), out);
                  }));
    checks.push_back(MakeCheck(QStringLiteral("numbers"), QStringLiteral("Numbers"),
                               QStringLiteral("Numbers must be kept; separators may follow the "
                                              "target language."),
                               false, CheckNumbers));
}
