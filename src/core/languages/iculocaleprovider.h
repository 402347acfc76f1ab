#pragma once

#include "localeprovider.h"

// Locale data from ICU. Names come as UTF-8, so every language ICU knows has code page
// 65001 and none drops out for want of an 8-bit code page.
class IcuLocaleProvider : public LocaleProvider
{
public:
    std::optional<QByteArray> nativeLanguageName(int langId) const override;
    std::optional<QByteArray> englishLanguageName(int langId) const override;
    std::optional<QByteArray> defaultCodePage(int langId) const override;
    int systemCodePage() const override { return 65001; }

    // From LC_ALL, LC_MESSAGES or LANG; else the system's.
    int userDefaultLangID() const override;
    // From /etc/default/locale or /etc/locale.conf; else 1033.
    int systemDefaultLangID() const override;
};

// The one provider the program uses.
const LocaleProvider &SystemLocaleProvider();
