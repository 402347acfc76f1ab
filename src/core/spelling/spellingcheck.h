#pragma once

#include <memory>

class Check;

// The check `spelling`: words of the target text that the target language's dictionary and
// the translator's personal word list do not know. Off until switched on, since it needs a
// dictionary. Each language's dictionary is opened once, on first use, from any thread.
std::unique_ptr<Check> MakeSpellingCheck();
