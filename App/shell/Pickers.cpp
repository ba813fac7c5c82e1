/*
 * Puts the shared picker dialogs behind the Pickers interface. A test can replace them with its
 * own through a global pointer, which pickers() prefers over the built-in dialogs.
 */
#include "Pickers.h"
#include "FrmMonthYear.h"
#include "FrmSelectDate.h"
#include "FrmSelectList.h"

#include <memory>

namespace {

class DialogPickers : public Pickers {
public:
    QList<int> branches(bool newPicker) override
    {
        // Without newPicker the shared branch picker is reused; otherwise a fresh picker lives
        // only for this call.
        if (!newPicker) {
            FrmSelectPonto::shared().ShowDialog();
            return FrmSelectPonto::shared().chosenIds();
        }
        FrmSelectPonto picker;
        picker.ShowDialog();
        return picker.chosenIds();
    }
    QList<int> categories() override
    {
        FrmSelectCategory::shared().ShowDialog();
        return FrmSelectCategory::shared().chosenIds();
    }
    bool monthYear(int &month, int &year) override
    {
        FrmMonthYear &d = FrmMonthYear::shared();
        d.ShowDialog();
        month = d.MonthID();
        year = d.YearID();
        // A zero month or year counts as a cancelled choice.
        return month != 0 && year != 0;
    }
    bool dates(QDate &from, QDate &to) override
    {
        bool cancel = false;
        FrmSelectDate::shared().GetDates(from, to, cancel);
        return !cancel;
    }
};

Pickers *g_pickers = nullptr;

} // namespace

Pickers &pickers()
{
    static DialogPickers dialogs;
    return g_pickers ? *g_pickers : dialogs;
}

void setPickers(Pickers *p)
{
    g_pickers = p;
}
