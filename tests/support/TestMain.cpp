#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Qt keeps its own settings (the file dialog's) in a folder that it fixes at their first use,
    // while each fixture gives its test a configuration folder of its own and removes it: they go
    // to a folder of this run's instead, which outlives the application and goes with the run.
    const QTemporaryDir qtSettings;
    if (!qtSettings.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings.path());
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
