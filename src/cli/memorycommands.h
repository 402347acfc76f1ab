#pragma once

#include <QStringList>
#include <QTextStream>

// glossmith-cli memory import FILE_OR_DIR... [--memory PATH]
// glossmith-cli memory lookup --source-lang ID --target-lang ID TEXT [--format text|json]
//                             [--memory PATH]
// Each takes the words after its name; returns the exit status (0 success, 2 failure).
int MemoryCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// glossmith-cli pretranslate SOURCE TARGET [--memory PATH]
int PretranslateCommand(const QStringList &args, QTextStream &out, QTextStream &err);
