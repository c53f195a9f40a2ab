#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPointer>

class QDialog;
class QPrinter;
class QWidget;

// Keeps the printer's paper and orientation through Qt's print and page setup dialogs opened in
// a window of the framework's (the print dialog, or print preview with the dialogs it opens).
// Qt's page properties start on the queue's default paper whatever the printer holds, and the
// print dialog's OK sets them on the printer even when they were never opened. So each page
// setup shows the printer's paper when it opens, and a print dialog whose page properties the
// user did not confirm for the queue it prints on leaves the paper and orientation as they were.
class PageLayoutKeeper : public QObject {
public:
    // The window, and each dialog opened in it for as long as the keeper lives.
    PageLayoutKeeper(QPrinter& printer, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* object);
    // A page setup shown: the paper that the printer holds, unless the user has confirmed one in
    // it.
    void ShowPrintersPaper(QDialog* pageSetup);
    void OnPrintDialogShown(QDialog* printDialog);

    QPrinter& m_printer;
    // The page as it was when the print dialog opened.
    QPageLayout m_layout;
    // The page properties last confirmed with OK; Qt deletes them when another queue is chosen.
    QPointer<QDialog> m_confirmed;
};
