/*
 * Puts real obstacles in the way of OpenDocumentFile and DoSave, such as missing folders, pipes,
 * devices, refused permissions and a full file system, and checks the message that comes of them.
 * MessagesOf runs a step and hands back the messages it raised, which are compared with the
 * expected text. The tests also check that a failure leaves no trace: no document from an open, no
 * new title from a save. Root is not held back by permission bits, so ForeignUser changes the
 * effective user around the steps that depend on them.
 */
#include "support/DocFixture.h"

#include "platform/docview/documents/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Acts as another user for a while when the tests run as root, whom permissions do not stop.
class ForeignUser {
public:
    // Without root nothing is switched, and permissions apply to the tests' own user anyway.
    // seteuid changes the effective user but keeps root as the saved one, which is what lets
    // Restore return.
    ForeignUser() : m_switched(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~ForeignUser() { Restore(); }
    void Restore()
    {
        // Success makes seteuid return 0, so m_switched turns false and a second call, such as the
        // destructor's, does nothing. After a failure it stays true and the destructor tries
        // again.
        if (m_switched)
            m_switched = ::seteuid(0) != 0;
    }

private:
    // True while the effective user is the foreign one.
    bool m_switched;
};

} // namespace

TEST_F(DocFixture, FilesThatCannotBeOpenedGiveTheirMessageAndLeaveNoWindow)
{
    StartDocApp();
    const QString plain = File(QStringLiteral("plain.wrl"));
    const QString folder = Folder() + QStringLiteral("/folder.wrl");
    QDir().mkpath(folder);
    const QString fifo = Folder() + QStringLiteral("/pipe.wrl");
    // A plain open of a pipe for reading waits for a writer, and there is none here, so this case
    // also shows that the open does not hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = Folder() + QStringLiteral("/dangling.wrl");
    // The link exists but its target was not made; the message must name the link, not the target.
    ASSERT_TRUE(QFile::link(Folder() + QStringLiteral("/gone.wrl"), dangling));
    // `plain` is a file, so a path leading through it is invalid. The name of 300 letters is
    // longer than the 255 bytes that Linux file systems commonly allow, and counts as an invalid
    // path as well.
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {Folder() + QStringLiteral("/missing.wrl"), "%1 was not found."},
        {dangling, "%1 was not found."},
        // A folder on the way that does not exist is a wrong path, not a missing file.
        {Folder() + QStringLiteral("/nowhere/missing.wrl"), "%1 contains an invalid path."},
        {Folder() + QStringLiteral("/nowhere/deeper/missing.wrl"), "%1 contains an invalid path."},
        {plain + QStringLiteral("/inside.wrl"), "%1 contains an invalid path."},
        {Folder() + QLatin1Char('/') + QString(300, QLatin1Char('n')), "%1 contains an invalid path."},
        {folder, "Access to %1 was denied."},
        {fifo, "An invalid file handle was associated with %1."},
        {QStringLiteral("/dev/null"), "An invalid file handle was associated with %1."},
    };
    // Counted once the program is up, so that windows it opened by itself do not matter.
    const size_t windows = DocumentWindows().size();
    for (const auto& c : cases) {
        CDocument* doc = nullptr;
        const auto messages = MessagesOf([&] { doc = m_app->OpenDocumentFile(c.path.toUtf8().constData()); });
        EXPECT_EQ(doc, nullptr);
        // Stops here unless there is exactly one message, because messages[0] is read next; the
        // path tells which case failed.
        ASSERT_EQ(messages.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message).arg(c.path));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Dravik"));
        EXPECT_EQ(messages[0].icon, int(QMessageBox::Warning));
        EXPECT_EQ(messages[0].buttons, int(QMessageBox::Ok));
        EXPECT_EQ(DocumentWindows().size(), windows);
    }
}

TEST_F(DocFixture, AFileThatMayNotBeReadIsDenied)
{
    StartDocApp();
    const QString secret = File(QStringLiteral("secret.wrl"), QByteArray("x"));
    // Takes the read right from the owner too, so the open is refused even when the tests run
    // without root.
    QFile::setPermissions(secret, QFileDevice::WriteOwner);
    // Comes after the file is made and its permissions are set, since changing them takes its
    // owner or root.
    ForeignUser other;
    CDocument* doc = nullptr;
    const auto messages = MessagesOf([&] {
        doc = m_app->OpenDocumentFile(secret.toUtf8().constData());
        // Switches back as soon as the open returns, so that the rest of the test runs as the
        // first user again.
        other.Restore();
    });
    EXPECT_EQ(doc, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Access to %1 was denied.").arg(secret));
}

// The document has not been saved before: its title is Model1 and its path is empty. The cases
// share it, so each one must leave both as they were.
TEST_F(DocFixture, AFailedSaveKeepsPathAndTitleAndCreatesNothing)
{
    StartDocApp();
    CDocument* doc = ActiveDocument();
    const QString fifo = Folder() + QStringLiteral("/pipe.wrl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Folder() + QStringLiteral("/folder.wrl");
    QDir().mkpath(folder);
    // Writing to /dev/full fails for lack of space, yet the message expected is the one for an
    // invalid handle, not the one for a full disk.
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {Folder() + QStringLiteral("/missing/new.wrl"), "%1 contains an invalid path."},
        {fifo, "%1 contains an invalid path."}, // no reader: refused at once rather than waited for
        {folder, "%1 contains an invalid path."},
        {QStringLiteral("/dev/full"), "An invalid file handle was associated with %1."},
    };
    for (const auto& c : cases) {
        // Starts as TRUE, so the check below passes only if DoSave itself reported the failure.
        BOOL saved = TRUE;
        const auto messages = MessagesOf([&] { saved = doc->DoSave(c.path); });
        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message).arg(c.path));
        EXPECT_EQ(doc->GetTitle(), QStringLiteral("Model1"));
        EXPECT_TRUE(doc->GetPathName().isEmpty());
    }
    // A save must not make the folders that its path lacks.
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/missing")));

    // A folder that may not be written to.
    const QString locked = Folder() + QStringLiteral("/locked");
    QDir().mkpath(locked);
    // No one gets the right to write, so the owner is stopped as well when the tests run without
    // root.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ExeOther);
    QFile::setPermissions(m_scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ExeOther);
    const QString target = locked + QStringLiteral("/new.wrl");
    ForeignUser other;
    const auto messages = MessagesOf([&] {
        doc->DoSave(target);
        other.Restore();
    });
    // Takes back the right given to others above, and does so before the ASSERT, which would leave
    // the test on failure.
    QFile::setPermissions(m_scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Access to %1 was denied.").arg(target));
    // Asked as the first user again, who may look into the locked folder, so a false here means
    // that the file is not there.
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Gets a real lack of space from a tiny tmpfs, which takes root to mount; other users skip the
// test.
TEST_F(DocFixture, ADiskWithoutRoomGivesDiskFull)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    StartDocApp();
    const QString mountPoint = Folder() + QStringLiteral("/small");
    QDir().mkpath(mountPoint);
    // Room for the root folder and one file only.
    ASSERT_EQ(::mount("dravik-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k,nr_inodes=2"), 0);
    const QString filler = mountPoint + QStringLiteral("/filler");
    // The file system has two inodes: its root folder takes one and this empty file the other.
    // Creating new.wrl then fails for lack of space, although the 64k are still free.
    QFile(filler).open(QIODevice::WriteOnly);
    const QString target = mountPoint + QStringLiteral("/new.wrl");
    CDocument* doc = ActiveDocument();
    const auto messages = MessagesOf([&] { doc->DoSave(target); });
    ::umount(QFile::encodeName(mountPoint).constData());
    // The checks wait until the file system is unmounted, because a failing ASSERT ends the test
    // at once and would leave it mounted.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Disk full while accessing %1.").arg(target));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Model1"));
}
