#pragma once

#include <QString>

// Why a file given to glossmith-cli is not a language file, as a message naming it; empty
// when it is one. Not a language file: a path that is missing or no regular file (a folder,
// a FIFO), an empty file, a file with a NUL byte (a UTF-16 file, a program), and one in
// which the editor's reading finds no section at all. The file is read as the editor's load
// reads it; values that are not UTF-8 are the load's own notice.
QString LanguageFileProblem(const QString &path);
