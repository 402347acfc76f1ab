#include "stemmer.h"

#include <QString>

#include <libstemmer.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct StemmerDelete
{
    void operator()(sb_stemmer *stemmer) const { sb_stemmer_delete(stemmer); }
};
using StemmerPtr = std::unique_ptr<sb_stemmer, StemmerDelete>;

struct ThreadStemmer
{
    std::string algorithm;
    StemmerPtr stemmer;
};

sb_stemmer *ThreadStemmerFor(const char *algorithm)
{
    // A handful of languages at most: a list is faster than a map.
    thread_local std::vector<ThreadStemmer> stemmers;
    for (const ThreadStemmer &s : stemmers)
        if (s.algorithm == algorithm)
            return s.stemmer.get();
    stemmers.push_back({algorithm, StemmerPtr(sb_stemmer_new(algorithm, "UTF_8"))});
    return stemmers.back().stemmer.get();
}

} // namespace

QByteArray StemmerFor(const QString &language)
{
    // Only ISO 639 codes: other names that libstemmer knows ("porter") are no languages.
    if (language.size() < 2 || language.size() > 3)
        return {};
    for (const QChar c : language)
        if (c < u'a' || c > u'z')
            return {};
    const QByteArray name = language.toLatin1();
    const StemmerPtr stemmer(sb_stemmer_new(name.constData(), "UTF_8"));
    return stemmer ? name : QByteArray();
}

void StemWord(const char *algorithm, std::string &word)
{
    sb_stemmer *stemmer = ThreadStemmerFor(algorithm);
    if (!stemmer || word.empty())
        return;
    const sb_symbol *stem = sb_stemmer_stem(
        stemmer, reinterpret_cast<const sb_symbol *>(word.data()), int(word.size()));
    if (!stem)
        return; // out of memory: the word as it is
    const int length = sb_stemmer_length(stemmer);
    word.assign(reinterpret_cast<const char *>(stem), size_t(length));
}
