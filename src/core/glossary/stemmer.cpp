#include "stemmer.h"

#include <QString>

#include <libstemmer.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct StemmerDelete
{
    void operator()(sb_stemmer *stemmer) const { sb_stemmer_delete(stemmer); }
};
using StemmerPtr = std::unique_ptr<sb_stemmer, StemmerDelete>;

// A stemmer and the stems it gave: the words of a file repeat, and a lookup costs a fraction
// of stemming (the stemmer was half of the check's time over a 200,000-row scan).
struct ThreadStemmer
{
    std::string algorithm;
    StemmerPtr stemmer;
    std::unordered_map<std::string, std::string> stems;
};

constexpr size_t KeptStems = 65536; // per thread and language; then the cache starts again

ThreadStemmer &ThreadStemmerFor(const char *algorithm)
{
    // A handful of languages at most: a list is faster than a map.
    thread_local std::vector<ThreadStemmer> stemmers;
    for (ThreadStemmer &s : stemmers)
        if (s.algorithm == algorithm)
            return s;
    stemmers.push_back({algorithm, StemmerPtr(sb_stemmer_new(algorithm, "UTF_8")), {}});
    return stemmers.back();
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
    ThreadStemmer &stemmer = ThreadStemmerFor(algorithm);
    if (!stemmer.stemmer || word.empty())
        return;
    if (const auto known = stemmer.stems.find(word); known != stemmer.stems.end()) {
        word.assign(known->second);
        return;
    }
    const sb_symbol *stem = sb_stemmer_stem(
        stemmer.stemmer.get(), reinterpret_cast<const sb_symbol *>(word.data()), int(word.size()));
    if (!stem)
        return; // out of memory: the word as it is
    const int length = sb_stemmer_length(stemmer.stemmer.get());
    if (stemmer.stems.size() >= KeptStems)
        stemmer.stems.clear();
    std::string key = word;
    word.assign(reinterpret_cast<const char *>(stem), size_t(length));
    stemmer.stems.emplace(std::move(key), word);
}
