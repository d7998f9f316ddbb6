// The engine's tests need no GUI; QProcess wants a core application. Texts of dates and numbers
// follow a fixed Spanish (Mexico) locale, whatever the machine's.
#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
