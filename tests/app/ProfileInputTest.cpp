#include "support/AppFixture.h"

#include "platform/docview/application/RecentFileList.h"

#include <QStringList>

namespace {

constexpr const char* kBack = "OpenGL back color";
constexpr const char* kAmbient = "OpenGL light ambient color";
constexpr const char* kRecent = "Recent File List";

// A stored list whose count asks for about 100 GB: read as it stands, it must not end the run.
const QString kHugeList = QStringLiteral("@Variant(\\0\\0\\0\\xb\\0\\xff\\xff\\xff\\xfd)");
// A stored picture (a bitmap): made at once by the settings reader, which needs the application.
const QString kBitmap = QStringLiteral("@Variant(\\0\\0\\0I\\0)");
const QString kLongPath = QLatin1Char('/') + QString(100000, QLatin1Char('n')) + QStringLiteral(".wrl");

} // namespace

using ProfileInput = AppFixture;

// What a hand-edited or damaged profile may hold. Colour entries that are not plain numbers give
// the default; recent-file entries that are not paths are dropped; the exit writes back what the
// run used.
TEST_F(ProfileInput, ValuesOfAnyOtherFormGiveTheDefaultsAndTheRunGoesOn)
{
    WriteProfile(QStringLiteral("[OpenGL%20back%20color]\nRed= 12 \nGreen=") + kHugeList +
                 QStringLiteral("\nBlue=0x10\n"
                                "[OpenGL%20light%20ambient%20color]\nRed=1,2\nGreen=\"7\"\n"
                                "Blue=99999999999999999999\n"
                                "[Recent%20File%20List]\nFile1=") +
                 kHugeList +
                 QStringLiteral("\nFile2=\nFile3=/a/b.wrl\nFile4=relative.wrl\nFile5=/a/b.wrl\nFile6=") + kLongPath +
                 QStringLiteral("\nFile7=") + kBitmap + QStringLiteral("\nFile11=/beyond/ten.wrl\n"
                                "[Settings]\nPreviewPages=-5\n"
                                "[Junk]\n\x01\x7f=\xc3\x28 not text\nno equals sign\n[unterminated\n"));
    StartApp();
    EXPECT_EQ(m_app->m_crBackColor, RGB(12, 0, 0));
    EXPECT_EQ(m_app->m_crLightAmbientColor, RGB(200, 7, 200));

    const CRecentFileList* recent = m_app->RecentFileList();
    ASSERT_NE(recent, nullptr);
    QStringList paths;
    for (int i = 0; i < recent->Count(); ++i)
        paths.append((*recent)[i]);
    EXPECT_EQ(paths, QStringList({QStringLiteral("/a/b.wrl"), QStringLiteral("relative.wrl"), kLongPath}));
    EXPECT_EQ(m_app->RecentFileMenuLabels().size(), 3);

    EXPECT_EQ(ExitApp(), 0);
    EXPECT_EQ(ProfileValue(kBack, "Red"), QStringLiteral("12"));
    EXPECT_EQ(ProfileValue(kBack, "Green"), QStringLiteral("0"));
    EXPECT_EQ(ProfileValue(kAmbient, "Red"), QStringLiteral("200"));
    EXPECT_EQ(ProfileValue(kAmbient, "Blue"), QStringLiteral("200"));
    EXPECT_EQ(ProfileValue(kRecent, "File1"), QStringLiteral("/a/b.wrl"));
    EXPECT_EQ(ProfileValue(kRecent, "File3"), kLongPath);
    EXPECT_EQ(ProfileValue(kRecent, "File4"), QString());
}
