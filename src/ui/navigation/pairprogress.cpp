/*
 * Sums up the open pair in one line of the status bar. Signals from the document, the editor
 * events and the target pane's text document do no work of their own: they start a zero-length
 * timer, and its timeout runs update(), which reads the session afresh and either hides the label
 * or sets the text built by progressText(). No figures are kept here between updates, so a new
 * cause for a changed text needs its own connection to the timer.
 */
#include "pairprogress.h"

#include "core/document/pairdocument.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "statisticswindow.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/editorshell.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

PairProgress::PairProgress(EditorShell &shell, QWidget *parent) : QLabel(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("PairProgress"));
    SetAccessibleText(this, QStringLiteral("Progress"),
                      QStringLiteral("The open pair, the share of its phrases translated, and "
                                     "whether there are unsaved changes"));
    // The window's panels keep the widths their texts need: this place takes a share of what
    // they leave, as the notes do, and is cut before them.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hide();
    m_pending.setSingleShot(true);
    // Zero still waits for the event loop, and start() on a running timer replaces the pending
    // timeout: 500 rowChanged signals within one command end in a single update().
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &PairProgress::update);
    const auto later = [this] { m_pending.start(); };
    // The modified flag is set once a command has written its rows: read it after the command.
    PairDocument &doc = shell.state().doc();
    connect(&doc, &PairDocument::untranslatedCountChanged, this, later);
    connect(&doc, &PairDocument::rowChanged, this, later);
    connect(&doc, &PairDocument::fileNamesChanged, this, later);
    connect(&doc, &PairDocument::pairTaken, this, later);
    EditorEvents &events = shell.events();
    connect(&events, &EditorEvents::pairLoaded, this, later);
    connect(&events, &EditorEvents::targetSaved, this, later);
    connect(&events, &EditorEvents::historyStepped, this, later);
    connect(&events, &EditorEvents::discarded, this, later);
    // Typing not yet committed is unsaved too.
    connect(shell.targetPane()->document(), &QTextDocument::modificationChanged, this, later);
}

QString PairProgress::progressText(const QString &sourceFile, const QString &targetFile,
                                   int phrases, int untranslated, bool unsaved)
{
    // Just these two fields are needed for the percentage. With 200 phrases, 150 of them
    // translated, the text says 75 %.
    TextCounts counts;
    counts.phrases = phrases;
    counts.untranslated = untranslated;
    const QString target =
        targetFile.isEmpty() ? QStringLiteral("(new)") : QFileInfo(targetFile).fileName();
    return QStringLiteral("%1 \u2192 %2: %3 % translated, %4")
        .arg(QFileInfo(sourceFile).fileName(), target)
        .arg(TranslatedPercent(counts))
        .arg(unsaved ? QStringLiteral("unsaved changes") : QStringLiteral("saved"));
}

void PairProgress::update()
{
    const EditorSession &state = m_shell.state();
    const PairDocument &doc = state.doc();
    // TranslatedPercent() answers 100 when there are no phrases, so a table without them hides the
    // label instead of showing finished work.
    if (doc.SourceFileName().isEmpty() || doc.PhraseTable().phraseCount() < 1) {
        hide();
        return;
    }
    const bool unsaved = state.TargetModified || m_shell.targetPane()->document()->isModified();
    setText(progressText(doc.SourceFileName(), doc.TargetFileName(),
                         doc.PhraseTable().phraseCount(), doc.UntranslatedCount(), unsaved));
    show();
}
