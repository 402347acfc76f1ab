#pragma once

#include "core/navigation/phrasefilter.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The bar over the grid that narrows it: text, regular expression, state and section, the
// count of shown rows and a one-line note. It only collects the choice; the window runs the
// filter.
class FilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit FilterBar(QWidget *parent = nullptr);

    FilterSettings settings() const;
    // Sets the controls without announcing a change.
    void setSettings(const FilterSettings &settings);
    // The sections the list offers after "All sections"; keeps the chosen one when it is
    // still there.
    void setSections(const QList<QByteArray> &sections);
    // States other features answer are offered only once they are plugged in.
    void setStateAvailable(PhraseState state, bool available);

    void setCount(int shown, int total);
    void setNote(const QString &note);
    QString note() const;
    QString countText() const;

    QLineEdit *textBox() const { return m_text; }
    QCheckBox *regexBox() const { return m_regex; }
    QComboBox *stateList() const { return m_state; }
    QComboBox *sectionList() const { return m_section; }

signals:
    void settingsChanged();
    // Esc in the bar.
    void hideRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_text;
    QCheckBox *m_regex;
    QComboBox *m_state;
    QComboBox *m_section;
    QLabel *m_count;
    QLabel *m_note;
    QByteArray m_pendingSection; // chosen before the sections were known
};

// "<k> of <n> phrases shown".
QString ShownCountText(int shown, int total);
