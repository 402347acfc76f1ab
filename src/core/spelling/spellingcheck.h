#pragma once

#include <QString>

#include <memory>

class Check;

// The check `spelling`: words of the target text that the target language's dictionary and
// the translator's personal word list do not know. Off until switched on, since it needs a
// dictionary. Each language's dictionary is opened once, on first use, from any thread.
std::unique_ptr<Check> MakeSpellingCheck();

// Why the spelling check finds nothing for a language: there is no dictionary for it, or the
// dictionary or the personal word list cannot be read (the message names the file). Empty
// when it can check the language. Opens the language's checker, which the check then uses.
QString SpellingUnavailable(const Check &spelling, int langId);
