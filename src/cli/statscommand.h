#pragma once

#include <QStringList>
#include <QTextStream>

// glossmith-cli stats SOURCE TARGET... [--format text|json]
//
// `args` are the words after "stats". For each target, the pair is loaded as the editor loads
// it and its phrases, keys, untranslated phrases, words and characters are written for the
// file and per section: the numbers of the editor's Statistics window. Returns 0 on success,
// 2 when a file is missing or no language file (the message names it) or on a usage error.
int StatsCommand(const QStringList &args, QTextStream &out, QTextStream &err);
