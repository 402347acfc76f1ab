// Every check over any source and target pair, spelling included (the en_US dictionary when
// installed): no crash, every finding names a check and lies inside the target, and a second
// run gives the same findings. libFuzzer's -timeout bounds the time of one input.
#include "fuzzsupport.h"

#include "core/checks/checkengine.h"

namespace {

const CheckEngine &Engine()
{
    static CheckEngine *engine = [] {
        auto *e = new CheckEngine;
        for (const QString &id : e->ids())
            e->setEnabled(id, true);
        return e;
    }();
    return *engine;
}

bool Same(const std::vector<Finding> &a, const std::vector<Finding> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].check != b[i].check || a[i].severity != b[i].severity ||
            a[i].message != b[i].message || a[i].start != b[i].start || a[i].length != b[i].length)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Options byte (target language, keys), the source's length in units, source, target.
    if (size < 2)
        return 0;
    static const int languages[] = {1033, 1031, 1036, 1041, 1054, 1025, 0, 2057};
    const uint8_t options = data[0];
    const QString units = UnitsOf(data + 2, size - 2);
    const qsizetype sourceLength = std::min<qsizetype>(data[1], units.size());
    CheckInput input;
    input.source = units.left(sourceLength);
    input.target = units.mid(sourceLength);
    input.sourceLangId = 1033;
    input.targetLangId = languages[options % 8];
    if (options & 8)
        input.keys = {QByteArray("[Key"), QByteArray("k")};

    const std::vector<Finding> findings = Engine().run(input);
    for (const Finding &f : findings) {
        FUZZ_CHECK(!f.check.isEmpty() && !f.message.isEmpty());
        FUZZ_CHECK(f.start >= 0 && f.length >= 0);
        FUZZ_CHECK(f.start + f.length <= input.target.size());
    }
    FUZZ_CHECK(Same(findings, Engine().run(input)));
    return 0;
}
