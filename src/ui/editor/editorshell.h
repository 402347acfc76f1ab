#pragma once

#include <QString>

#include <functional>
#include <memory>

class Check;
enum class PhraseState;
class EditorSession;
class EditorEvents;
class FilterProxyModel;
class GridSelectionModel;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QWidget;
class Toolkit;

// The one seam between the main window and the features that plug into it (Problems,
// Suggestions, spelling, the glossary, the Edit menu, navigation, safety, source changes). The
// main window implements it and passes on what one feature offers another; no feature includes
// the main window.
class EditorShell
{
public:
    virtual ~EditorShell() = default;

    virtual EditorSession &state() = 0;
    virtual Toolkit &toolkit() = 0;
    virtual EditorEvents &events() = 0;
    virtual const QString &settingsFile() const = 0;

    // The window, as the parent of docks and dialogs.
    virtual QMainWindow *mainWindow() = 0;
    // A menu of the menu bar by its object name ("File1", "Search1", "Translate1", "N1", or one
    // a feature added); nullptr when there is none.
    virtual QMenu *menu(const QString &objectName) = 0;
    // A menu of a feature's own, added before the Help menu; the one already there when a
    // menu of that object name exists.
    virtual QMenu *addMenu(const QString &objectName, const QString &title) = 0;

    // The grid and the panes, which features may decorate (event filters, context menus,
    // highlighters).
    virtual QTableView *grid() = 0;
    virtual QPlainTextEdit *sourcePane() = 0;
    virtual QPlainTextEdit *targetPane() = 0;
    // The grid's models: the filter between the table and the grid, and the selection whose
    // hook runs the select-cell step.
    virtual FilterProxyModel *gridFilter() = 0;
    virtual GridSelectionModel *gridSelection() = 0;
    // The splitter between the grid and the panes, and the one between the two panes.
    virtual QSplitter *gridSplitter() = 0;
    virtual QSplitter *paneSplitter() = 0;
    // Adds a widget in the place above the grid.
    virtual void addAboveGrid(QWidget *widget) = 0;
    // Adds a widget in the place under the target pane.
    virtual void addBelowTargetPane(QWidget *widget) = 0;
    // Adds a widget in the place under the source pane.
    virtual void addBelowSourcePane(QWidget *widget) = 0;
    // A passing note in the status bar's last panel; an empty text clears it.
    virtual void showStatus(const QString &text) = 0;

    // True while a translation run writes into the table.
    virtual bool tableLocked() const = 0;

    // A row state another feature answers, for the filter and the row marks; nothing when the
    // window has no navigation.
    virtual void addRowState(PhraseState state, std::function<bool(int row)> predicate) = 0;
    // Whether a row is in a state, as the filter asks it (a feature's own or the editor's);
    // empty when the window has no navigation or nobody answers the state.
    virtual std::function<bool(int row)> rowState(PhraseState state) = 0;
    // A check joins the Problems panel and Find Next Problem; false (and the check dropped)
    // when the window has no such panel. checksChanged() has the file checked anew.
    virtual bool addCheck(std::unique_ptr<Check> check) = 0;
    virtual void checksChanged() = 0;
};
