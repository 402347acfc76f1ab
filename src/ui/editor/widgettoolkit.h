#pragma once

#include "core/editor/panetext.h"
#include "core/editor/toolkit.h"

#include <QString>

#include <array>
#include <functional>

class FilterProxyModel;
class GridSelectionModel;
class LoadProgress;
class PhraseGridModel;
class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTableView;
class QWidget;

// The toolkit operations over the main window's widgets.
class WidgetToolkit : public Toolkit
{
public:
    // The widgets the logic reaches; all owned by the main window.
    struct Widgets
    {
        QWidget *mainWindow = nullptr;
        QTableView *grid = nullptr;
        PhraseGridModel *model = nullptr;
        FilterProxyModel *view = nullptr; // the rows of `model` the grid shows
        GridSelectionModel *selection = nullptr;
        QGroupBox *sourceFrame = nullptr;
        QGroupBox *targetFrame = nullptr;
        QPlainTextEdit *sourcePane = nullptr;
        QPlainTextEdit *targetPane = nullptr;
        std::array<QLabel *, 3> statusPanels{};
        LoadProgress *loadProgress = nullptr;
        QAction *germanEnglish = nullptr;
        QAction *germanFrench = nullptr;
        QFileDialog *saveDialog = nullptr;
    };

    explicit WidgetToolkit(const Widgets &widgets);
    ~WidgetToolkit() override;

    // The English name of a language identifier; empty until a provider is set.
    void setEnglishNameProvider(std::function<QString(int)> provider)
    {
        m_englishName = std::move(provider);
    }

    int messageBox(const QString &text, int flags) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void setBusy(bool busy) override;
    void processMessages() override;
    void runAside(const QString &what, const std::function<void()> &work) override;
    bool runSaveDialog(const QString &initialDir, QString &fileName) override;
    QString englishLanguageName(int langId) override;
    bool mainWindowVisible() const override;
    int gridRow() const override;
    void setGridRow(int row) override;
    void tableReset() override;
    void rowChanged(int row) override;
    void setPaneCaptions(const QString &source, const QString &target) override;
    void setSourcePaneText(const QString &text) override;
    QString targetPaneText() const override;
    void setTargetPaneText(const QString &text) override;
    bool targetPaneModified() const override;
    void setTargetPaneModified(bool modified) override;
    void focusTargetPane(int position) override;
    int shownTargetLength() const override;
    void setShownTargetLength(int length) override;
    void setStatusText(int panel, const QString &text) override;
    void setMenuItemEnabled(MenuItem item, bool enabled) override;
    void loadStarted(const QString &sourceFile, const QString &targetFile) override;
    void loadProgress(LoadStage stage, qint64 done, qint64 total) override;
    void loadEnded() override;
    // Defined beside the dialog they show, in safety/diskchangedialog.cpp.
    DiskAnswer askDiskChanges(const QString &fileName, std::vector<KeyChange> &changes,
                              const QString &warning) override;
    bool askRecreateDeleted(const QString &fileName) override;

    // The grid's row count, header included.
    int gridRowCount() const;
    // The first table row at or after `row` (step 1) or at or before it (step -1) that the
    // grid shows; `row` itself when no filter hides rows, -1 when there is none.
    int shownRowFrom(int row, int step) const;
    // Called when a move went to a row the filter hid, after the row was shown.
    void setRevealedHandler(std::function<void(int row)> handler)
    {
        m_revealed = std::move(handler);
    }
    int busyDepth() const { return m_busyDepth; }
    // Runs on the worker before each aside work: tests hold the work there to look at the
    // window meanwhile.
    void setAsideGate(std::function<void()> gate) { m_asideGate = std::move(gate); }
    // Parent for boxes: the open modal dialog, else the main window.
    QWidget *boxParent() const;

private:
    Widgets m_w;
    PaneText m_targetText;
    std::function<QString(int)> m_englishName;
    std::function<void(int)> m_revealed;
    std::function<void()> m_asideGate;
    int m_busyDepth = 0;
};
