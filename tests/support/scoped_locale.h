// Runs a test under another default locale (the C locale of a fresh machine, say) and puts the
// test main's back at the end.
#pragma once

#include <QLocale>

class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_old); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_old;
};
