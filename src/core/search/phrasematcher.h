#pragma once

#include <QString>
#include <QStringView>

// Lower case one UTF-16 unit for one, so a position in a lowered text is the same position
// in the text itself. A surrogate unit stays as it is.
inline char16_t LowerUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 0x20) : unit;
    return QChar(unit).toLower().unicode();
}

// The search test over stored phrase texts, set up once per search: the find text is lowered
// here, and each text is lowered unit by unit while it is compared, so no search allocates.
class PhraseMatcher
{
public:
    PhraseMatcher(const QString &findText, bool matchCase);

    bool matchCase() const { return m_matchCase; }
    qsizetype size() const { return m_find.size(); }
    // The find text as compared: lowered unless case matters.
    QStringView key() const { return m_find; }
    char16_t fold(char16_t unit) const { return m_matchCase ? unit : LowerUnit(unit); }

    // The first position at or after `from` where the find text occurs, or -1. An empty find
    // text occurs nowhere.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    bool containedIn(QStringView text) const { return indexIn(text) >= 0; }

private:
    QString m_find;
    bool m_matchCase;
};

// True when `findText` occurs in `text`: exactly when `matchCase` is set, otherwise in the
// lowered forms of both. An empty find text never occurs, nor does any text in an empty text.
bool PhraseContains(const QString &text, const QString &findText, bool matchCase);
