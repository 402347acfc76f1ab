#pragma once

#include <QStringView>

// True when the text is a well-formed BCP 47 language tag ("de", "fr-FR", "zh-Hant-TW") whose
// language ICU knows: "1031", "de_DE", "xx-notalang" and "de;en" are not.
bool IsLanguageTag(QStringView tag);
