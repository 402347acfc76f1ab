#pragma once

#include <QString>

class TranslationMemory;

// Fills every key of the target file whose value is empty or missing with the memory's
// translation of exactly its source text (same language pair), and writes the file once.
// Keys with a value are never touched. Returns the number of keys filled. Throws FileError
// (a file) or MemoryError (the memory).
int PretranslateFile(TranslationMemory &memory, const QString &sourcePath,
                     const QString &targetPath);
