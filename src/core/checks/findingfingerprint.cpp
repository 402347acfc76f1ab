#include "findingfingerprint.h"

#include <QCryptographicHash>

QString FindingFingerprint(const FindingIdentity &finding)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("glossmith-finding/1");
    // Each field as a netstring (length, ':', bytes), so no two field lists hash alike.
    for (const QString *field : {&finding.file, &finding.sectionKey, &finding.check,
                                 &finding.message, &finding.source, &finding.target}) {
        const QByteArray bytes = field->toUtf8();
        hash.addData(QByteArray::number(bytes.size()).append(':'));
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex().left(32));
}
