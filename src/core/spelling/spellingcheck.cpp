/*
 * Reports the misspelled words of a target text as warnings and keeps one spell checker per
 * language identifier. A run and a question about why a language yields nothing go through the
 * same look-up, which opens the checker on first request and records either it or the reason there
 * is none. Both results stay for the life of the check object, guarded by one mutex.
 */
#include "spellingcheck.h"

#include "core/checks/check.h"
#include "core/langfiles/fileerror.h"
#include "spellchecker.h"

#include <QHash>
#include <QMutex>

namespace {

class SpellingCheck : public Check
{
public:
    QString id() const override { return QStringLiteral("spelling"); }
    QString name() const override { return QStringLiteral("Spelling"); }
    QString explanation() const override
    {
        return QStringLiteral("Words that the target language's spelling dictionary does not know");
    }
    bool onByDefault() const override { return false; }

    void run(const CheckInput &input, const CheckOptions &,
             std::vector<Finding> &out) const override
    {
        // The mutex is released again once this returns, so several threads can check texts at
        // once. The pointer stays valid because entries are never removed or replaced.
        const SpellChecker *checker = checkerFor(input.targetLangId);
        if (!checker)
            return;
        for (const Misspelling &word : checker->check(input.target)) {
            out.push_back({id(), Severity::Warning,
                           QStringLiteral("Unknown word \"%1\"").arg(word.word), word.start,
                           word.length});
        }
    }

    // Why there is no checker for the language; empty when there is one.
    QString problem(int langId) const
    {
        // Makes sure the language has been tried and its message stored. It has to come before the
        // lock: checkerFor takes the same non-recursive mutex and would deadlock under it.
        checkerFor(langId);
        QMutexLocker lock(&m_mutex);
        return m_problems.value(langId);
    }

private:
    // Null for a language without a dictionary (or one that cannot be read): no findings.
    const SpellChecker *checkerFor(int langId) const
    {
        // Held while the dictionary loads: if two threads ask for 1036 together, the second waits
        // and then finds the entry.
        QMutexLocker lock(&m_mutex);
        auto it = m_checkers.find(langId);
        if (it == m_checkers.end()) {
            std::shared_ptr<SpellChecker> checker;
            try {
                checker = SpellChecker::forLanguage(langId);
                if (!checker) {
                    const QString locale = SpellingLocaleForLangID(langId);
                    m_problems.insert(
                        langId, QStringLiteral("There is no spelling dictionary for the language "
                                               "%1 (%2).")
                                    .arg(langId)
                                    .arg(locale.isEmpty() ? QStringLiteral("unknown") : locale));
                }
            } catch (const FileError &error) {
                // The window says so in its status bar; the check stays quiet. Whoever asked
                // for the check by name hears it through SpellingUnavailable.
                m_problems.insert(langId, error.message());
            }
            // Null is stored too, after a missing dictionary or a FileError, so a failed language
            // is not tried again for every text.
            it = m_checkers.insert(langId, std::move(checker));
        }
        return it->get();
    }

    mutable QMutex m_mutex;
    // Shared pointers because QHash wants copyable values; mutable because the const run() fills
    // the table.
    mutable QHash<int, std::shared_ptr<SpellChecker>> m_checkers;
    mutable QHash<int, QString> m_problems;
};

} // namespace

QString SpellingUnavailable(const Check &spelling, int langId)
{
    const auto *check = dynamic_cast<const SpellingCheck *>(&spelling);
    return check ? check->problem(langId) : QString();
}

std::unique_ptr<Check> MakeSpellingCheck()
{
    return std::make_unique<SpellingCheck>();
}
