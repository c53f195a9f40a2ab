#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// The list of every document window that the window menu's "More Windows..." opens, in the order
// the windows were opened, starting on the active one. OK, Return or a double click chooses the
// window in the list.
class WindowListDialog : public QDialog {
public:
    WindowListDialog(const QStringList& windowTitles, int active, QWidget* parent);

    // The position of the window chosen in the list; -1 when none is.
    int Chosen() const;

private:
    QListWidget* m_list;
};
