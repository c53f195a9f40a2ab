#include "support/DocFixture.h"

#include "platform/core/AfxRes.h"
#include "platform/docview/documents/Document.h"

#include <QFile>
#include <sys/resource.h>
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

// Processor time that this process has taken so far, in milliseconds: its own work, which other
// programs on the machine do not add to.
qint64 ProcessorMs()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    const auto ms = [](const timeval& time) { return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

// A file of 10 GiB with nothing on disk: opening it reads nothing and goes through none of it, and
// saving keeps it whole.
TEST_F(DocFixture, AHugeSparseFileOpensAtOnceAndKeepsItsSize)
{
    StartDocApp();
    const QString path = File(QStringLiteral("huge.wrl"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kTenGiB));
    huge.close();

    const qint64 readBefore = BytesRead();
    const qint64 workBefore = ProcessorMs();
    ASSERT_GE(readBefore, 0);
    ASSERT_GE(workBefore, 0);
    CDocument* doc = m_app->OpenDocumentFile(path.toUtf8().constData());
    ASSERT_NE(doc, nullptr);
    Pump();
    EXPECT_LT(BytesRead() - readBefore, qint64(1) << 20);
    // The new window takes about 40 ms here; going through a tenth of the file in any way, a
    // mapping of it say, takes seconds.
    EXPECT_LT(ProcessorMs() - workBefore, 2000);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("huge.wrl"));

    // Save goes straight to the document's own file, without a question, and leaves it whole.
    const auto messages = MessagesOf([&] { Command(ID_FILE_SAVE); });
    EXPECT_TRUE(messages.empty());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(qint64(status.st_size), kTenGiB);
    EXPECT_LT(qint64(status.st_blocks) * 512, qint64(1) << 20) << "nothing was written into it";
}
