#pragma once

#include <clocale>

// Nothing the programs write depends on the C library's numeric locale. Making the application
// object sets the C library's locale from the environment (LANG, LC_ALL): under a Portuguese locale
// printf would then write 6065,34 and strtod stop at the comma. So every program, tool, test main
// and benchmark puts LC_NUMERIC back to "C" right after making its application object, for the
// whole process; the office's locale shapes only what is shown, through QLocale.
namespace NumericLocale {

// LC_NUMERIC back to "C" for the whole process.
void keepC();

// For the length of a scope, the C library formats and reads numbers on the calling thread in the
// "C" form, whatever the process's LC_NUMERIC (the other categories stay as they are): for code
// that hands numbers to a library that prints them into a file (libxlsxwriter), so that its files
// are right also in a host program that left LC_NUMERIC to the environment.
class CScope {
public:
    CScope();
    ~CScope();
    CScope(const CScope &) = delete;
    CScope &operator=(const CScope &) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_previous = nullptr;
};

} // namespace NumericLocale
