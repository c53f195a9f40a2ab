#include "support/DocFixture.h"

#include "platform/core/AfxRes.h"
#include "platform/docview/documents/Document.h"

#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

namespace {

constexpr qint64 kTenGiB = qint64(10) << 30;

// Bytes this process has read through system calls so far.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

} // namespace

// A file of 10 GiB with nothing on disk: opening it reads nothing, and saving keeps it whole.
TEST_F(DocFixture, AHugeSparseFileOpensAtOnceAndKeepsItsSize)
{
    StartDocApp();
    const QString path = File(QStringLiteral("huge.wrl"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kTenGiB));
    huge.close();

    const qint64 readBefore = BytesRead();
    ASSERT_GE(readBefore, 0);
    QElapsedTimer clock;
    clock.start();
    CDocument* doc = m_app->OpenDocumentFile(path.toUtf8().constData());
    ASSERT_NE(doc, nullptr);
    Pump();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_LT(BytesRead() - readBefore, qint64(1) << 20);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("huge.wrl"));

    // Save goes straight to the document's own file, without a question, and leaves it whole.
    const auto messages = MessagesOf([&] { Command(ID_FILE_SAVE); });
    EXPECT_TRUE(messages.empty());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(qint64(status.st_size), kTenGiB);
    EXPECT_LT(qint64(status.st_blocks) * 512, qint64(1) << 20) << "nothing was written into it";
}
