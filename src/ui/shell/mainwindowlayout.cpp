// The controls of the main window: grid on the left, source and target panes on the right,
// the status bar below.
#include "mainwindow.h"
#include "ui/editor/accessiblerole.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/filterproxymodel.h"
#include "ui/editor/gridselectionmodel.h"
#include "ui/editor/loadprogress.h"
#include "ui/editor/phrasegridmodel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int PanelBorder = 10;
constexpr int SplitterWidth = 3;
constexpr int GridRowHeight = 24;
const int StatusPanelWidths[3] = {150, 200, 50};

QFont PixelFont(const QString &family, int pixelHeight)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

// A panel without bevel whose one child fills it inside `border` pixels.
QWidget *Panel(const char *name, int border, QWidget *parent = nullptr)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(0);
    return panel;
}

QGroupBox *Frame(const char *name, const QString &caption, QWidget *panel)
{
    auto *frame = new QGroupBox(caption, panel);
    frame->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel->layout()->addWidget(frame);
    return frame;
}

QPlainTextEdit *Pane(const char *name, QWidget *panel)
{
    auto *pane = new QPlainTextEdit(panel);
    pane->setObjectName(QLatin1String(name));
    pane->setFont(PixelFont(QStringLiteral("Arial"), 13));
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTabChangesFocus(true);
    panel->layout()->addWidget(pane);
    return pane;
}

void NameHandle(QSplitter *splitter, const char *name)
{
    splitter->setHandleWidth(SplitterWidth);
    splitter->handle(1)->setObjectName(QLatin1String(name));
}
} // namespace

void TMainForm::CreateControls()
{
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    // Left: the grid.
    MainSplitter = new QSplitter(Qt::Horizontal, this);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    // A drag shows a line and resizes on release.
    MainSplitter->setOpaqueResize(false);
    MainSplitter->setChildrenCollapsible(false);
    MainPanel = Panel("MainPanel", PanelBorder, MainSplitter);
    GroupBox1 = Frame("GroupBox1", QStringLiteral("Translation"), MainPanel);
    Panel3 = Panel("Panel3", PanelBorder, GroupBox1);
    GroupBox1->layout()->addWidget(Panel3);
    Panel3->installEventFilter(this);

    WideGridEditor = new QTableView(Panel3);
    WideGridEditor->setObjectName(QStringLiteral("WideGridEditor"));
    WideGridEditor->setFont(PixelFont(QStringLiteral("Arial"), 13));
    SetAccessibleText(WideGridEditor, QStringLiteral("Phrases"),
                      QStringLiteral("Each source text once, beside its translation; the current "
                                     "row is shown in the panes on the right"));
    m_gridModel = new PhraseGridModel(m_state.doc().PhraseTable(), this);
    m_gridView = new FilterProxyModel(this);
    m_gridView->setSourceModel(m_gridModel);
    WideGridEditor->setModel(m_gridView);
    QItemSelectionModel *stock = WideGridEditor->selectionModel();
    m_gridSelection = new GridSelectionModel(m_gridView, this);
    WideGridEditor->setSelectionModel(m_gridSelection);
    delete stock;
    m_gridSelection->setBeforeCurrentChange([this](int viewRow) {
        const QModelIndex row = m_gridView->mapToSource(m_gridView->index(viewRow, 0));
        if (row.isValid())
            WideGridEditorSelectCell(PhraseGridModel::tableRow(row.row()));
    });
    WideGridEditor->setSelectionBehavior(QAbstractItemView::SelectRows);
    WideGridEditor->setSelectionMode(QAbstractItemView::SingleSelection);
    WideGridEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WideGridEditor->setTabKeyNavigation(false);
    WideGridEditor->setWordWrap(false);
    WideGridEditor->setShowGrid(true);
    WideGridEditor->setCornerButtonEnabled(false);
    WideGridEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WideGridEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The two half-width columns are wider together than the space beside the vertical scroll
    // bar; showing a target cell would shift the grid left and cut the source texts' first
    // letters. Without a horizontal scroll bar the grid stays at its left edge.
    QScrollBar *across = WideGridEditor->horizontalScrollBar();
    connect(across, &QScrollBar::valueChanged, across, [across](int value) {
        if (value != 0)
            across->setValue(0);
    });
    // Fixed row heights keep a table of any size cheap: no per-row measuring.
    QHeaderView *rows = WideGridEditor->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(GridRowHeight);
    rows->setDefaultSectionSize(GridRowHeight);
    QHeaderView *columns = WideGridEditor->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setFixedHeight(GridRowHeight);
    Panel3->layout()->addWidget(WideGridEditor);

    // Right: source pane above target pane.
    LangPanel = new QSplitter(Qt::Vertical, MainSplitter);
    LangPanel->setObjectName(QStringLiteral("LangPanel"));
    LangPanel->setOpaqueResize(false);
    LangPanel->setChildrenCollapsible(false);
    Lang1Panel = Panel("Lang1Panel", PanelBorder, LangPanel);
    Lang1GroupBox = Frame("Lang1GroupBox", QString(), Lang1Panel);
    Panel6 = Panel("Panel6", PanelBorder, Lang1GroupBox);
    Lang1GroupBox->layout()->addWidget(Panel6);
    WideMemoLang1 = Pane("WideMemoLang1", Panel6);
    WideMemoLang1->setReadOnly(true);
    // Read-only, yet the cursor moves and selects by keyboard (a term to add, a word to copy).
    WideMemoLang1->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                           Qt::TextSelectableByMouse);
    // The panes are named by their captions, the languages' names (WidgetToolkit).
    WideMemoLang1->setAccessibleDescription(
        QStringLiteral("The current phrase in the source language, read-only"));
    Lang2Panel = Panel("Lang2Panel", PanelBorder, LangPanel);
    Lang2GroupBox = Frame("Lang2GroupBox", QString(), Lang2Panel);
    Panel7 = Panel("Panel7", PanelBorder, Lang2GroupBox);
    Lang2GroupBox->layout()->addWidget(Panel7);
    WideMemoLang2 = Pane("WideMemoLang2", Panel7);
    WideMemoLang2->setProperty("Tag", 0);
    WideMemoLang2->setAccessibleDescription(
        QStringLiteral("The translation of the current phrase; PageUp or PageDown confirms it "
                       "and moves on"));

    MainSplitter->addWidget(MainPanel);
    MainSplitter->addWidget(LangPanel);
    LangPanel->addWidget(Lang1Panel);
    LangPanel->addWidget(Lang2Panel);
    NameHandle(MainSplitter, "Splitter1");
    NameHandle(LangPanel, "Splitter2");
    MainSplitter->setSizes({320, 320});
    LangPanel->setSizes({200, 200});
    setCentralWidget(MainSplitter);
    // The frames inside the captioned boxes are no second "Translation" or language name.
    for (QWidget *inner : {Panel3, Panel6, Panel7})
        SetAccessibleRole(inner, QAccessible::Pane);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // At least its width, wider when its text needs it ("26360 phrases changed").
        panel->setMinimumWidth(StatusPanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        StatusPanels[size_t(i)] = panel;
    }
    // Our own notes (a save, a search that went round) beside the three panels.
    StatusNote = new QLabel(bar);
    StatusNote->setObjectName(QStringLiteral("StatusNote"));
    // A long note is cut at the window's edge rather than widening the window.
    StatusNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(StatusNote, 1);
    LoadIndicator = new LoadProgress(bar);

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    // The logic asks its own overwrite question, and adds no extension.
    SaveDialog->setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    SaveDialog->setNameFilters(
        {QStringLiteral("Language File (*.lng)"), QStringLiteral("All Files (*)")});
    SaveDialog->setDefaultSuffix(QString());
    NameFileDialogControls(*SaveDialog);
}
