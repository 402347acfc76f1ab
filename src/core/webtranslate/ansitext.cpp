/*
 * Converts between QString and windows-1252 bytes through ICU. Both directions return early on
 * empty input, open a converter of their own for the call, convert into a buffer sized from the
 * input and cut it to the length ICU reports. A failed open or conversion leaves as
 * std::runtime_error, so the caller gets a complete result or none.
 */
#include "ansitext.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace {

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's own substitute for windows-1252 is 1A (SUB); the address and the answers want "?".
Converter OpenWindows1252()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-1252", &status));
    if (U_SUCCESS(status))
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("ICU has no windows-1252 converter");
    return converter;
}

} // namespace

QByteArray ToAnsiText(const QString &text)
{
    if (text.isEmpty())
        return {};
    const Converter converter = OpenWindows1252();
    // A single-byte code page never needs more bytes than there are UTF-16 units.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
                                           reinterpret_cast<const UChar *>(text.constData()),
                                           int32_t(text.size()), &status);
    // A text that fills the buffer leaves no room for a terminating zero; ICU reports that as a
    // warning, which U_FAILURE lets pass.
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 conversion failed");
    // A surrogate pair takes two units but yields one "?", so the result can be shorter than the
    // buffer.
    bytes.truncate(length);
    return bytes;
}

QString FromAnsiText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const Converter converter = OpenWindows1252();
    // Each byte of this code page becomes one UTF-16 unit, so the byte count is room enough.
    QString text(bytes.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 conversion failed");
    text.truncate(length);
    return text;
}
