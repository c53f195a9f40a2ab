/*
 * Drives the document commands (open, drop, save, close, exit) in a started application and checks
 * what the user sees and what is on disk afterwards. A command that may bring up a dialog runs
 * inside WithDialogs, whose second callable answers the modal windows while the command is still
 * running. What the dialog showed is copied out at that moment and compared once it has closed.
 * The assertions then look at the document, its window, the recent file list and the bytes of the
 * file. A rule that runs through the tests is that saving ties a document to a path but leaves
 * existing content alone.
 */
#include "support/DocFixture.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/docview/application/RecentFileList.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace {

// Copies of a file dialog's properties, taken while the dialog is alive so that the assertions can
// run after it has closed. If no dialog comes up, the defaults remain and the comparison of the
// title fails.
struct DialogSeen {
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString defaultSuffix;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QString proposedName;
};

DialogSeen Describe(QFileDialog* dialog)
{
    // The braces fill DialogSeen by position, so this order must follow the order of its fields.
    // With nothing selected, value(0) gives an empty string and the proposed name is empty too.
    return {dialog->windowTitle(),
            dialog->nameFilters(),
            dialog->selectedNameFilter(),
            dialog->defaultSuffix(),
            dialog->fileMode(),
            dialog->acceptMode(),
            QFileInfo(dialog->selectedFiles().value(0)).fileName()};
}

// The files that this process holds open.
QStringList OpenFiles()
{
    QStringList targets;
    // On Linux this folder holds one link for each open descriptor, and the link's target is the
    // path of the open file. QDir::System adds entries that are not regular files, such as sockets
    // and pipes.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        targets.append(fd.symLinkTarget());
    return targets;
}

} // namespace

TEST_F(DocFixture, OpenDialogOpensAnyFileWithoutReadingOrKeepingIt)
{
    StartDocApp();
    // The bytes begin as a VRML file does, but the name notes.txt does not match the preselected
    // *.wrl filter; the file has to open all the same.
    const QByteArray content("#VRML V2.0 utf8\nShape {}\n");
    const QString path = File(QStringLiteral("notes.txt"), content);
    const QDateTime modified = QFileInfo(path).lastModified();
    DialogSeen seen;
    const int dialogs = WithDialogs([&] { Command(ID_FILE_OPEN); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen = Describe(dialog);
        dialog->selectFile(path);
        // QFileDialog declares accept() protected while QDialog has it public, hence the cast; the
        // call is virtual and still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(seen.title, QStringLiteral("Open"));
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("VRML Files (*.wrl)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(seen.selectedFilter, QStringLiteral("VRML Files (*.wrl)"));
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("wrl"));
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);

    CDocument* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("notes.txt"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ActiveDocumentWindow()->GetWindowText(), QStringLiteral("notes.txt"));
    EXPECT_EQ(Read(path), content);
    // Writing the same bytes back would pass the content check above, but it would move the
    // modification time.
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_FALSE(OpenFiles().contains(path));
}

TEST_F(DocFixture, AFileAlreadyOpenBringsItsWindowToTheFront)
{
    StartDocApp();
    const QString a = File(QStringLiteral("a.wrl"));
    const QString b = File(QStringLiteral("b.wrl"));
    CDocument* first = m_app->OpenDocumentFile(a.toUtf8().constData());
    m_app->OpenDocumentFile(b.toUtf8().constData());
    Pump();
    ASSERT_EQ(ActiveDocument()->GetPathName(), b);
    // Counted with both files open, so that opening a.wrl again can be seen to return the first
    // document without adding a window.
    const size_t windows = DocumentWindows().size();
    // The same file under another spelling of its path.
    EXPECT_EQ(m_app->OpenDocumentFile((Folder() + QStringLiteral("/./a.wrl")).toUtf8().constData()), first);
    Pump();
    EXPECT_EQ(ActiveDocument(), first);
    EXPECT_EQ(DocumentWindows().size(), windows);
}

TEST_F(DocFixture, DroppedFilesOpenOneAfterTheOther)
{
    StartDocApp();
    const QString a = File(QStringLiteral("first.wrl"));
    const QString b = File(QStringLiteral("second file.wrl"));
    QMimeData data;
    // The last URL names no local file. Three documents are expected below, the one from the start
    // and the two files, so this URL must open nothing.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl(QStringLiteral("https://example.com/x.wrl"))});
    QWidget* window = MainFrame()->m_hWnd;
    const QPoint centre = window->rect().center();
    // The events only point to the data, which therefore has to outlive them. sendEvent() delivers
    // at once, so objects on the stack are enough.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    Pump();
    const std::vector<CDocument*> docs = Documents();
    ASSERT_EQ(docs.size(), 3u);
    // Index 0 is the document the application started with; the dropped files follow in the order
    // of the URL list.
    EXPECT_EQ(docs[1]->GetPathName(), a);
    EXPECT_EQ(docs[2]->GetPathName(), b);
    EXPECT_EQ(ActiveDocument(), docs[2]);
    // The list is newest first, so the file dropped last leads it. Its name has a space, which
    // shows that the path arrives decoded and not as the %20 of a URL.
    EXPECT_EQ((*m_app->RecentFileList())[0], b);
}

TEST_F(DocFixture, SaveOfANewDocumentCreatesAnEmptyFileUnderTheProposedName)
{
    StartDocApp();
    CDocument* doc = ActiveDocument();
    ASSERT_EQ(doc->GetTitle(), QStringLiteral("Model1"));
    // The dialog is accepted with a bare file name, which is resolved against the current folder;
    // without this line the file would land outside the test's folder.
    QDir::setCurrent(Folder());
    DialogSeen seen;
    const QString target = Folder() + QStringLiteral("/Model1.wrl");
    WithDialogs([&] { Command(ID_FILE_SAVE); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen = Describe(dialog);
        static_cast<QDialog*>(dialog)->accept(); // the proposed name as it stands, in the current folder
    });
    EXPECT_EQ(seen.title, QStringLiteral("Save As"));
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("VRML Files (*.wrl)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("wrl"));
    EXPECT_EQ(seen.proposedName, QStringLiteral("Model1.wrl"));
    ASSERT_TRUE(QFileInfo::exists(target));
    // Saving creates the file but writes nothing into it, yet the document takes over the path and
    // title and counts as unmodified.
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Model1.wrl"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ((*m_app->RecentFileList())[0], target);
    EXPECT_EQ(MainFrame()->GetWindowText(), QStringLiteral("Morvane - Model1.wrl"));
}

TEST_F(DocFixture, TheProposedNameIsTheTitleCutBeforeTheFirstUnsafeCharacter)
{
    StartDocApp();
    CDocument* doc = ActiveDocument();
    // Each pair is a title and the name expected for it: "My model" is cut at the space to "My"
    // and gets the extension, giving "My.wrl". The other titles do the same for #, %, ;, / and the
    // backslash.
    const std::pair<const char*, const char*> cases[] = {
        {"My model", "My.wrl"}, {"x#y", "x.wrl"}, {"p%q", "p.wrl"},
        {"s;t", "s.wrl"},       {"u/v", "u.wrl"}, {"w\\z", "w.wrl"},
    };
    for (const auto& [title, proposed] : cases) {
        doc->SetTitle(QString::fromUtf8(title));
        QString seen;
        WithDialogs([&] { Command(ID_FILE_SAVE_AS); }, [&](QWidget* modal) {
            seen = QFileInfo(static_cast<QFileDialog*>(modal)->selectedFiles().value(0)).fileName();
            // Closing the dialog cancels Save As, so one document can serve all the cases.
            modal->close();
        });
        EXPECT_EQ(seen, QString::fromUtf8(proposed)) << title;
        EXPECT_EQ(doc->GetTitle(), QString::fromUtf8(title)); // a cancelled Save As changes nothing
    }
}

TEST_F(DocFixture, SavingOverAFileWithContentAsksFirstAndKeepsItsBytes)
{
    StartDocApp();
    const QByteArray content("precious data\n");
    const QString precious = File(QStringLiteral("precious.wrl"), content);
    CDocument* doc = ActiveDocument();
    QStringList questions;
    WithDialogs([&] { Command(ID_FILE_SAVE_AS); }, [&](QWidget* modal) {
        // The callable gets both the file dialog and the question that accepting it raises, so it
        // has to tell them apart by type. The question is tested first; anything else is taken to
        // be the file dialog.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions.append(box->text());
            box->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialog = static_cast<QFileDialog*>(modal);
        dialog->selectFile(precious);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("precious.wrl"))) << questions[0].toStdString();
    // The answer was Yes, and still the old bytes remain: agreeing to replace only moves the
    // document to this path.
    EXPECT_EQ(Read(precious), content);
    EXPECT_EQ(doc->GetPathName(), precious);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("precious.wrl"));

    // Save goes straight to the document's file, which keeps its bytes again.
    const QDateTime modified = QFileInfo(precious).lastModified();
    // No dialog is expected. The callable closes one that comes up anyway, so that the test fails
    // on the count and does not hang in a modal loop.
    EXPECT_EQ(WithDialogs([&] { Command(ID_FILE_SAVE); }, [](QWidget* modal) { modal->close(); }), 0);
    EXPECT_EQ(Read(precious), content);
    EXPECT_EQ(QFileInfo(precious).lastModified(), modified);

    // Declining to replace leaves everything as it was.
    const QString other = File(QStringLiteral("other.wrl"), QByteArray("other data"));
    // Counts showings of the file dialog only, since the branch for the message box returns before
    // the increment. The first showing picks other.wrl, No returns to the dialog, and the second
    // showing is rejected, which makes 2.
    int dialogShown = 0;
    WithDialogs([&] { Command(ID_FILE_SAVE_AS); }, [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::No)->click();
            return;
        }
        auto* dialog = static_cast<QFileDialog*>(modal);
        if (++dialogShown > 1) {
            dialog->reject(); // back in the dialog after the refusal
            return;
        }
        dialog->selectFile(other);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogShown, 2);
    EXPECT_EQ(Read(other), QByteArray("other data"));
    EXPECT_EQ(doc->GetPathName(), precious);
}

TEST_F(DocFixture, SaveOfADocumentWhoseFileIsGoneAsksForAName)
{
    StartDocApp();
    const QString path = File(QStringLiteral("vanishing.wrl"), QByteArray("x"));
    CDocument* doc = m_app->OpenDocumentFile(path.toUtf8().constData());
    ASSERT_NE(doc, nullptr);
    // The document keeps its path while the file disappears behind it. Save then has to ask for a
    // name instead of creating the file again at the old path.
    QFile::remove(path);
    QString title;
    WithDialogs([&] { Command(ID_FILE_SAVE); }, [&](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    EXPECT_EQ(title, QStringLiteral("Save As"));
    // The dialog was cancelled, so nothing may have been written.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DocFixture, CloseAndExitNeverAskToSave)
{
    StartDocApp();
    m_app->OpenDocumentFile(File(QStringLiteral("a.wrl")).toUtf8().constData());
    EXPECT_EQ(WithDialogs([&] { Command(ID_FILE_CLOSE); }, [](QWidget* modal) { modal->close(); }), 0);
    // The document from the start is left; only the active one, a.wrl, was closed.
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_EQ(WithDialogs([&] { Command(ID_APP_EXIT); }, [](QWidget* modal) { modal->close(); }), 0);
    // After the exit the application no longer points to a main window.
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}
