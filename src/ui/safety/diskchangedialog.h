#pragma once

#include "core/langfiles/keymerge.h"

#include <QDialog>

#include <vector>

class QTableView;
enum class DiskAnswer;

// Lists the keys changed on disk and by us (section:key, the text on disk, our text) and asks
// "Merge", "Overwrite" or "Cancel". A key both sides changed has a check box on its text on
// disk: checked takes theirs; unchecked, the default, keeps ours. With a warning that the file
// looks damaged, the warning comes first and Overwrite is the default button.
class DiskChangeDialog : public QDialog
{
    Q_OBJECT

public:
    DiskChangeDialog(const QString &fileName, std::vector<KeyChange> &changes,
                     const QString &warning = {}, QWidget *parent = nullptr);
    ~DiskChangeDialog() override;

    DiskAnswer answer() const { return m_answer; }
    QTableView *table() const { return m_table; }
    // Runs the dialog; the choices for keys both changed are left in `changes`.
    static DiskAnswer Ask(QWidget *parent, const QString &fileName, std::vector<KeyChange> &changes,
                          const QString &warning);

private:
    QTableView *m_table = nullptr;
    DiskAnswer m_answer;
};
