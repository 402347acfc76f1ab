#include "spellchecker.h"

#include "core/langfiles/fileerror.h"
#include "personalwordlist.h"
#include "spelltokenizer.h"

#include <nuspell/dictionary.hxx>

#include <atomic>
#include <filesystem>
#include <vector>

namespace {

// A break iterator is not shared between threads; each thread keeps one for the locale it
// last checked.
const SpellTokenizer &TokenizerFor(const QString &locale)
{
    thread_local QString tokenizerLocale;
    thread_local std::unique_ptr<SpellTokenizer> tokenizer;
    if (!tokenizer || tokenizerLocale != locale) {
        tokenizer = std::make_unique<SpellTokenizer>(locale.toLatin1());
        tokenizerLocale = locale;
    }
    return *tokenizer;
}

// Sentence-start capitals: "Fichier" is right when "fichier" is in the personal list.
QString LowerFirst(const QString &word)
{
    QString lowered = word;
    if (!lowered.isEmpty())
        lowered[0] = lowered.at(0).toLower();
    return lowered;
}

// The typographic apostrophe is the usual one in French UI text; the dictionaries list
// the straight one.
std::string DictionaryForm(const QString &word)
{
    QString form = word;
    form.replace(QChar(0x2019), QLatin1Char('\''));
    return form.toStdString();
}

// Every checker and every change of its word lists gets a new number, so a thread's cache of
// answers never outlives what it was built from.
std::atomic<quint64> NextVersion{1};

// UI texts use few distinct words many times over: each thread remembers its answers.
struct WordCache
{
    quint64 version = 0;
    QHash<QString, bool> correct;
};
constexpr qsizetype MostCachedWords = 200000;

} // namespace

SpellChecker::SpellChecker(const DictionaryFile &dictionary, const QString &locale,
                           const QString &personalFolder)
    : m_dictionary(dictionary), m_locale(locale),
      m_personalPath(PersonalWordList::pathFor(
          personalFolder.isEmpty() ? PersonalWordList::defaultFolder() : personalFolder, locale)),
      m_nuspell(std::make_unique<nuspell::Dictionary>())
{
    const QString aff = dictionary.path + QStringLiteral(".aff");
    try {
        m_nuspell->load_aff_dic(std::filesystem::path(aff.toStdString()));
    } catch (const std::exception &error) {
        throw FileError(QStringLiteral("Cannot load the spelling dictionary %1: %2")
                            .arg(aff, QString::fromLocal8Bit(error.what())));
    }
    for (const QString &word : PersonalWordList(m_personalPath).read())
        m_accepted.insert(word);
    m_version = NextVersion.fetch_add(1);
}

SpellChecker::~SpellChecker() = default;

std::unique_ptr<SpellChecker> SpellChecker::forLanguage(int langId, const SpellingFolders &folders,
                                                        const QString &chosenLocale)
{
    QString locale = chosenLocale;
    auto dictionary =
        locale.isEmpty() ? std::nullopt : FindDictionary(locale, folders.dictionaries);
    if (!dictionary) {
        locale = SpellingLocaleForLangID(langId);
        dictionary = FindDictionary(locale, folders.dictionaries);
    }
    if (!dictionary)
        return nullptr;
    return std::make_unique<SpellChecker>(*dictionary, locale, folders.personal);
}

bool SpellChecker::isAccepted(const QString &word) const
{
    const QReadLocker lock(&m_lock);
    return m_accepted.contains(word) || m_accepted.contains(LowerFirst(word));
}

bool SpellChecker::isCorrect(const QString &word) const
{
    return isAccepted(word) || m_nuspell->spell(DictionaryForm(word));
}

QList<Misspelling> SpellChecker::check(const QString &text) const
{
    thread_local WordCache cache;
    const quint64 version = m_version.load(std::memory_order_acquire);
    if (cache.version != version || cache.correct.size() > MostCachedWords) {
        cache.correct.clear();
        cache.version = version;
    }
    QList<Misspelling> found;
    for (SpellToken &token : TokenizerFor(m_locale).words(text)) {
        auto known = cache.correct.find(token.word);
        if (known == cache.correct.end())
            known = cache.correct.insert(token.word, isCorrect(token.word));
        if (!*known)
            found.append({token.start, token.length, std::move(token.word)});
    }
    return found;
}

QStringList SpellChecker::suggestions(const QString &word, int most) const
{
    std::vector<std::string> found;
    m_nuspell->suggest(DictionaryForm(word), found);
    QStringList result;
    for (const std::string &suggestion : found) {
        if (result.size() >= most)
            break;
        result.append(QString::fromStdString(suggestion));
    }
    return result;
}

void SpellChecker::addToDictionary(const QString &word)
{
    ignoreAll(word);
    PersonalWordList(m_personalPath).add(word);
}

void SpellChecker::ignoreAll(const QString &word)
{
    const QWriteLocker lock(&m_lock);
    m_accepted.insert(word);
    m_version.store(NextVersion.fetch_add(1), std::memory_order_release);
}
