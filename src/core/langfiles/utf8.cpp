#include "utf8.h"

QByteArray EncodeUtf8(const QString &text)
{
    // Written straight into a buffer of the largest size, then cut: appending byte by byte
    // checks the capacity for every byte.
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    out.truncate(EncodeUtf8Into(text, out.data()));
    return out;
}

qsizetype EncodeUtf8Into(QStringView text, char *out)
{
    char *dst = out;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *dst++ = char(c);
        } else if (c < 0x800) {
            *dst++ = char(0xC0 | (c >> 6));
            *dst++ = char(0x80 | (c & 0x3F));
        } else {
            *dst++ = char(0xE0 | (c >> 12));
            *dst++ = char(0x80 | ((c >> 6) & 0x3F));
            *dst++ = char(0x80 | (c & 0x3F));
        }
    }
    return dst - out;
}

QString DecodeUtf8(QByteArrayView bytes)
{
    if (!IsWellFormedUtf8(bytes))
        return {};
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            dst[n] = b;
            i += 1;
        } else if (b < 0xE0) {
            dst[n] = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else {
            dst[n] = char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        }
    }
    out.truncate(n);
    // Room for one unit per byte: for texts of mostly 2- and 3-byte sequences (Cyrillic,
    // Chinese) that is up to three times what they need, for as long as a holder keeps them.
    if (n < size - size / 8)
        out.squeeze();
    return out;
}

bool IsWellFormedUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    auto isContinuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            // Overlong forms (C0 8A is a line feed) would reach the file as raw control bytes.
            if (i + 1 >= size || !isContinuation(p[i + 1]) || b < 0xC2)
                return false;
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (i + 2 >= size || !isContinuation(p[i + 1]) || !isContinuation(p[i + 2]) ||
                (b == 0xE0 && p[i + 1] < 0xA0))
                return false;
            i += 3;
        } else {
            // A stray continuation byte or the lead of a 4-byte (or longer) sequence.
            return false;
        }
    }
    return true;
}

// A NUL character would also make the file one this editor refuses to write again.
QByteArray TargetFileValue(const QString &text)
{
    if (!text.contains(QChar(0)))
        return EncodeUtf8(text);
    QString clean = text;
    clean.remove(QChar(0));
    return EncodeUtf8(clean);
}
