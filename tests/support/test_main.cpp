// Test main for every test that needs a QApplication: offscreen platform and a fixed Spanish
// (Mexico) locale for every text of dates and numbers, whatever the machine's locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vazari"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
