// Test main for every test that needs a QApplication: offscreen platform, a fixed Spanish
// (Mexico) locale, so date and number texts do not depend on the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "es_MX.UTF-8");
    qputenv("LANG", "es_MX.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vazari"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
