/*
 * Tests the list of recently opened files from its text rules to its storage. Two tests need no
 * application: they check how paths are shortened and how the list orders, limits and labels its
 * entries. The others start the application, open files, read the entries from the File menu and
 * compare them with the profile. They cover an entry whose file has gone and the joining of
 * several changes into one write of the profile.
 */
#include "support/DocFixture.h"
#include "support/FileReplacements.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/application/RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

// A UTF-8 path and the text expected for it at a limit of 30 characters.
struct ShorteningCase {
    const char* path;
    const char* shown;
};

// The recent-file items of the File menu as it opens: the placeholder, or the numbered entries.
QStringList RecentEntries(CMainFrame* frame, bool* enabled = nullptr)
{
    // The File menu is taken by position, so it has to stay first in the menu bar.
    QMenu* file = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar()->actions().front()->menu();
    // The menu is never really opened here; sending its signal by hand brings the entries up to
    // date with the list and the current folder.
    emit file->aboutToShow();
    static const QRegularExpression numbered(QStringLiteral("^&[0-9] "));
    QStringList entries;
    for (QAction* action : file->actions())
        if (action->text() == QStringLiteral("Recent File") || numbered.match(action->text()).hasMatch()) {
            // Only the first entry found sets the flag. Without an entry the caller's value stays
            // as it was.
            if (enabled && entries.isEmpty())
                *enabled = action->isEnabled();
            entries.append(action->text());
        }
    return entries;
}

} // namespace

TEST(RecentFileList, PathsAreShortenedToThirtyCharacters)
{
    const ShorteningCase cases[] = {
        {"/home/ann/model.wrl", "/home/ann/model.wrl"},
        {"/home/ann/projects/2026/x/sphere.wrl", "/.../2026/x/sphere.wrl"},
        {"/home/ann/projects/models/sphere.wrl", "/.../models/sphere.wrl"},
        {"/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p.wrl", "/.../f/g/h/i/j/k/l/m/n/o/p.wrl"},
        {"/very/long/folder/name/a-file-name-that-is-long.wrl", "a-file-name-that-is-long.wrl"},
        {"/x/a-file-name-that-is-longer-than-thirty.wrl", "a-file-name-that-is-longer-than-thirty.wrl"},
    };
    for (const ShorteningCase& c : cases) {
        // Leading folders give way to "/..." until the rest fits. For
        // /home/ann/projects/models/sphere.wrl, "/.../models/sphere.wrl" has 22 characters, and
        // keeping "/projects" as well would make 31. The path of single letters comes out at
        // exactly 30. For the 28 characters of a-file-name-that-is-long.wrl even "/.../" in front
        // is too much, so the name stands alone.
        const QString shown = AfxAbbreviatePath(QString::fromUtf8(c.path), 30);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.path;
        // A bare file name is never cut, so it may exceed the limit, as the last case does with 42
        // characters; the limit holds only where folders are shown.
        if (shown.contains(QLatin1Char('/'))) {
            EXPECT_LE(shown.size(), 30) << c.path;
        }
    }
}

TEST(RecentFileList, NewestFirstTenAtMostNumberedOneToZero)
{
    CRecentFileList list(ID_FILE_MRU_FIRST, QStringLiteral("Recent File List"), QStringLiteral("File%d"), 10);
    for (int i = 1; i <= 12; ++i)
        list.Add(QStringLiteral("/m/%1.wrl").arg(i));
    // After the loop the list holds 12 down to 3. Adding 5 again moves it to the front without a
    // duplicate, and R&D.wrl then pushes out 3, which leaves 4 as the tenth entry.
    list.Add(QStringLiteral("/m/5.wrl"));
    list.Add(QStringLiteral("/m/R&D.wrl"));
    const QStringList labels = list.MenuLabels(QStringLiteral("/m"), 30);
    ASSERT_EQ(labels.size(), 10);
    // The ampersand is doubled because a single one in a menu text marks the shortcut letter.
    EXPECT_EQ(labels[0], QStringLiteral("&1 R&&D.wrl")); // in the current folder: the title alone
    EXPECT_EQ(labels[1], QStringLiteral("&2 5.wrl"));
    EXPECT_EQ(labels[2], QStringLiteral("&3 12.wrl"));
    EXPECT_EQ(labels[9], QStringLiteral("&0 4.wrl"));
    EXPECT_EQ(list.MenuLabels(QStringLiteral("/elsewhere"), 30)[1], QStringLiteral("&2 /m/5.wrl"));
}

TEST_F(DocFixture, OpenedFilesAreListedInTheMenuAndKeptInTheProfile)
{
    StartDocApp();
    // Starts as true so that the check for false proves the placeholder was found and is disabled.
    bool enabled = true;
    EXPECT_EQ(RecentEntries(MainFrame(), &enabled), QStringList{QStringLiteral("Recent File")});
    EXPECT_FALSE(enabled);

    QDir::setCurrent(Folder());
    const QString a = File(QStringLiteral("a.wrl"));
    const QString b = File(QStringLiteral("b.txt"), QByteArray("data"));
    ASSERT_NE(m_app->OpenDocumentFile(a.toUtf8().constData()), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile(b.toUtf8().constData()), nullptr);
    EXPECT_EQ(RecentEntries(MainFrame(), &enabled), (QStringList{QStringLiteral("&1 b.txt"), QStringLiteral("&2 a.wrl")}));
    EXPECT_TRUE(enabled);
    QDir::setCurrent(QDir::rootPath());
    const QStringList shortened = RecentEntries(MainFrame());
    ASSERT_EQ(shortened.size(), 2);
    // The 3 is for the number in front, as in "&1 ", and the 30 for the shortened path.
    EXPECT_LE(shortened[0].size(), 3 + 30);
    EXPECT_TRUE(shortened[0].endsWith(QStringLiteral("/files/b.txt"))) << shortened[0].toStdString();

    // The entry opens its file again: the document that has it comes to the front.
    Command(ID_FILE_MRU_FIRST + 1);
    // The command identifiers count from zero, so first plus 1 was the second entry, a.wrl.
    EXPECT_EQ(ActiveDocument()->GetPathName(), a);
    EXPECT_EQ(Documents().size(), 3u); // with the first document, Model1

    ExitApp();
    // Choosing a.wrl only activated a document that was already open, so b.txt is still the newest
    // entry.
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File1")), b);
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File2")), a);
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File3")), QString());
    EXPECT_EQ(ProfileValue(QStringLiteral("Settings"), QStringLiteral("PreviewPages")), QString());
}

TEST_F(DocFixture, AnEntryWhoseFileFailsToOpenIsRemoved)
{
    const QString kept = File(QStringLiteral("kept.wrl"));
    const QString gone = Folder() + QStringLiteral("/gone.wrl");
    // In the INI format a space in a group name is written as %20. The call fills the two lowest
    // markers, %1 and %2, and leaves %20 as it is.
    WriteProfile(QStringLiteral("[Recent%20File%20List]\nFile1=%1\nFile2=%2\n[Settings]\nPreviewPages=2\n").arg(gone, kept));
    StartDocApp();
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2u);
    ASSERT_EQ(RecentEntries(MainFrame()).size(), 2);

    const auto messages = MessagesOf([&] { Command(ID_FILE_MRU_FIRST); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, gone + QStringLiteral(" was not found."));
    EXPECT_EQ(Documents().size(), 1u); // only the first New document
    const QStringList entries = RecentEntries(MainFrame());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral("kept.wrl")));

    ExitApp();
    // The remaining file moves up to File1, and the old second key must not survive.
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File1")), kept);
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File2")), QString());
    EXPECT_EQ(ProfileValue(QStringLiteral("Settings"), QStringLiteral("PreviewPages")), QStringLiteral("2"));
}

TEST_F(DocFixture, FilesOpenedTogetherReachTheProfileInOneWriteBeforeTheExit)
{
    StartDocApp();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ProfilePath()).absolutePath()));
    // The watch has to be in place before the first file is opened, or an early write would go
    // uncounted.
    FileReplacements writes(ProfilePath());
    ASSERT_TRUE(writes.IsWatching());
    const QStringList files{File(QStringLiteral("a.wrl")), File(QStringLiteral("b.wrl")), File(QStringLiteral("c.wrl"))};
    for (const QString& file : files)
        ASSERT_NE(m_app->OpenDocumentFile(file.toUtf8().constData()), nullptr);
    // File3 is the oldest of the three, so once it names a.wrl the stored list is complete. The
    // application is still running, so this write does not depend on the exit.
    ASSERT_TRUE(WaitUntil([&] { return ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File3")) == files[0]; }));
    EXPECT_EQ(ProfileValue(QStringLiteral("Recent File List"), QStringLiteral("File1")), files[2]);
    EXPECT_EQ(writes.Count(), 1);
}
