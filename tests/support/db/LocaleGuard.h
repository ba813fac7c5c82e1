#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <clocale>
#include <gtest/gtest.h>

// For a scope, the process as an office's workstation starts it under LANG=<name>: the C
// library's locale (every category, LC_NUMERIC included, as before a program pins it) and Qt's
// default locale; both are put back afterwards. The tests' Portuguese locales (pt_PT.UTF-8 and
// pt_AO.UTF-8) are made by scripts/install-deps; a locale the system lacks fails the test that
// asks for it rather than passing it unseen.
class LocaleGuard {
public:
    explicit LocaleGuard(const char *name) : m_qt(QLocale())
    {
        if (const char *now = std::setlocale(LC_ALL, nullptr))
            m_c = now;
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        EXPECT_TRUE(m_ok) << "the locale " << name << " is not installed (scripts/install-deps makes it)";
        QString qtName = QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0);
        QLocale::setDefault(qtName == QLatin1String("C") ? QLocale::c() : QLocale(qtName));
    }
    ~LocaleGuard()
    {
        std::setlocale(LC_ALL, m_c.isEmpty() ? "C" : m_c.constData());
        QLocale::setDefault(m_qt);
    }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_c;
    QLocale m_qt;
    bool m_ok = false;
};
