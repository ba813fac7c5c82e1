#include "NumericLocale.h"

namespace NumericLocale {

void keepC()
{
    std::setlocale(LC_NUMERIC, "C");
}

CScope::CScope()
{
    // The thread's locale as it is, with the numeric category of "C".
    const locale_t current = duplocale(uselocale(locale_t(nullptr)));
    if (!current)
        return;
    m_c = newlocale(LC_NUMERIC_MASK, "C", current);
    if (!m_c) {
        freelocale(current);
        return;
    }
    m_previous = uselocale(m_c);
}

CScope::~CScope()
{
    if (!m_c)
        return;
    uselocale(m_previous);
    freelocale(m_c);
}

} // namespace NumericLocale
