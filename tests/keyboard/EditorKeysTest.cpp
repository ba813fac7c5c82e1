// The windows as a clerk drives them with the keyboard alone: Enter in a box presses no button the
// window does not mean, Tab walks the employee editor in the order its fields stand on the
// screen, and each picker opens with the focus on its first box.
#include "BonusEditor.h"
#include "ChangeCategoryDialog.h"
#include "DespedirDialog.h"
#include "EditorFixture.h"
#include "EveryWindow.h"
#include "Family.h"
#include "FrmMonthYear.h"
#include "FrmSelectDate.h"
#include "FrmSelectDate_B.h"
#include "FrmSelectList.h"
#include "PremioEditor.h"
#include "Report.h"
#include "TemplateDesigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

const char *name(Edition e)
{
    return e == Edition::Corlanth ? "Corlanth" : "Pelmora";
}

// The named control that holds the focus (a date box's inner line edit stands for the box).
QWidget *named(QWidget *w)
{
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w;
}

// Where the box shows its cursor (its current entry in a list, the whole box for a box without
// one), in the coordinates of the area that scrolls it: what must be in view when it has the focus.
QRect cursorIn(QWidget *box, QWidget *area)
{
    const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(box->mapTo(area, cursor.topLeft()), cursor.size());
}

// Presses a key in the window's focus box, as the keyboard would.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

// Presses Tab from the window's focus box until the focus is back on it, and names each box it
// stopped in once (Tab steps through a date's day, month and year before it leaves the date).
// each(box) runs for every stop; the walk gives up after limit presses.
QStringList walkTab(QWidget *window, int limit, const std::function<void(QWidget *)> &each = {})
{
    QWidget *start = named(window->focusWidget());
    QStringList walked{start ? start->objectName() : QString()};
    for (int i = 0; i < limit; ++i) {
        press(window, Qt::Key_Tab);
        QWidget *now = named(window->focusWidget());
        if (!now || (now == start && walked.size() > 1))
            break;
        if (walked.last() == now->objectName())
            continue;
        walked << now->objectName();
        if (each)
            each(now);
    }
    return walked;
}

// While it lives, closes any modal window other than the one under test, and counts them: a
// picker that Enter opened must not hang the test.
class ModalWatch {
public:
    explicit ModalWatch(QWidget *underTest) : m_underTest(underTest)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != m_underTest) {
                ++opened;
                m->close();
            }
        });
        m_timer.start(0);
    }
    int opened = 0;

private:
    QWidget *m_underTest;
    QTimer m_timer;
};

} // namespace

class EditorKeys : public EditorFixture {
protected:
    void TearDown() override
    {
        setEdition(Edition::Pelmora);
        EditorFixture::TearDown();
    }
    // Ana Silva (12), married to Bruno Costa (112), paid through the bank, with one child: every
    // box of the editor is in use.
    void fillAna()
    {
        exec(QStringLiteral("UPDATE Employee SET EstadoCivilID = 2, RelationShipID = 112, BancoID = 1, NoConta = 'AO06 1' "
                            "WHERE ID = 12"));
        exec(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, Working, Beneficiary, Note) "
                            "VALUES (12, 'CARLA', ?, 0, 0, 0, 0, '')"),
             {QDate(2015, 2, 1)});
    }
    // The editor shown (not waited for) on employee 12, or on a new employee.
    std::unique_ptr<FrmEmpEdit> shownEditor(bool isNew)
    {
        auto ed = editor(isNew, isNew ? 0 : 12);
        ed->show();
        QApplication::setActiveWindow(ed.get());
        QApplication::processEvents();
        return ed;
    }
};
HR_INSTANTIATE_ENGINES(EditorKeys);

// Enter in every box of the editor (a text box, a list box, a date) presses no button: no child is
// added ("Enter the name:"), nothing is asked or saved, and no button is the window's default.
TEST_P(EditorKeys, EnterInTheEditorsBoxesPressesNothing)
{
    fillAna();
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth})
        for (const bool isNew : {false, true}) {
            SCOPED_TRACE(::testing::Message() << name(e) << (isNew ? ", new employee" : ", employee 12"));
            setEdition(e);
            logIn({1, 2, 3, 40});
            BasSecurity::CurrentUserIsAdmin = true;
            TestPrompter p;
            auto ed = shownEditor(isNew);
            QSignalSpy saved(ed.get(), &FrmEmpEdit::SaveComplete);
            ModalWatch watch(ed.get());
            int boxes = 0;
            for (QWidget *box : ed->findChildren<QWidget *>()) {
                const bool textLike = qobject_cast<QLineEdit *>(box) || qobject_cast<QComboBox *>(box) ||
                                      qobject_cast<QDateEdit *>(box) || qobject_cast<QCheckBox *>(box);
                if (!textLike || box->objectName().startsWith(QLatin1String("qt_")) || !box->isEnabled())
                    continue;
                ++boxes;
                box->setFocus(Qt::TabFocusReason);
                for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                    press(ed.get(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                    QApplication::processEvents();
                }
                for (QPushButton *b : ed->findChildren<QPushButton *>())
                    EXPECT_FALSE(b->isDefault())
                        << qPrintable(b->objectName()) << " is the default in " << qPrintable(box->objectName());
            }
            EXPECT_GE(boxes, 30);
            EXPECT_TRUE(p.inputPrompts.isEmpty()) << qPrintable(p.inputPrompts.join(QLatin1Char('|')));
            EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
            EXPECT_EQ(watch.opened, 0);
            EXPECT_EQ(saved.count(), 0);
            EXPECT_TRUE(ed->isVisible());
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Filhos")), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee")), 8);
        }
}

// Every dialog that embeds a control with buttons (the family list, the "who ordered it" picker,
// the designer's property panel): no button is the dialog's default or becomes it, and no button
// of an embedded control (a widget of the programs' own inside the dialog) is even auto-default.
TEST_P(EditorKeys, NoDialogWithAnEmbeddedControlHasADefaultButton)
{
    logIn({1, 2, 6, 12, 14, 37});
    Reports::Report report;
    QString error;
    ASSERT_TRUE(report.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), &error)) << qPrintable(error);
    struct Walked {
        const char *dialog;
        std::function<void(QWidget *owner)> make;
    };
    const QList<Walked> dialogs{
        {"FrmEmpEdit", [](QWidget *owner) { new FrmEmpEdit(owner); }},
        {"FrmDespedir", [](QWidget *owner) { new DespedirDialog(owner); }},
        {"FrmChangeCategory", [](QWidget *owner) { new ChangeCategoryDialog(owner); }},
        {"FrmBonus", [](QWidget *owner) { new BonusEditor(owner); }},
        {"FrmPremio", [](QWidget *owner) { new PremioEditor(owner); }},
        {"TemplateDesigner",
         [&report](QWidget *owner) {
             // A text element chosen: its property panel holds "Apply text".
             auto *designer = new Reports::TemplateDesigner(report, owner);
             const QList<const Reports::Band *> bands = designer->document().current().bands();
             for (int b = 0; b < bands.size(); ++b)
                 for (int e = 0; e < bands[b]->elements.size(); ++e)
                     if (bands[b]->elements[e].kind == Reports::ElementKind::Text && !designer->selection().isElement())
                         designer->select({b, e});
         }},
    };
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth})
        for (const Walked &w : dialogs) {
            SCOPED_TRACE(::testing::Message() << name(e) << ", " << w.dialog);
            setEdition(e);
            TestPrompter p;
            QWidget owner;
            w.make(&owner);
            const QList<QDialog *> made = owner.findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(made.size(), 1);
            QDialog *d = made[0];
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            ModalWatch watch(d);
            int embedded = 0;
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                EXPECT_FALSE(b->isDefault()) << qPrintable(b->objectName());
                EXPECT_FALSE(b->autoDefault()) << qPrintable(b->objectName());
                for (QWidget *up = b->parentWidget(); up && up != d; up = up->parentWidget())
                    if (!QString::fromLatin1(up->metaObject()->className()).startsWith(QLatin1Char('Q'))) {
                        ++embedded;
                        break;
                    }
            }
            EXPECT_EQ(embedded > 0, QByteArray(w.dialog) == "FrmEmpEdit" || QByteArray(w.dialog) == "TemplateDesigner");
            // Enter in each one-line box presses nothing.
            for (QLineEdit *box : d->findChildren<QLineEdit *>()) {
                if (!box->isEnabled() || !box->isVisibleTo(d))
                    continue;
                box->setFocus(Qt::TabFocusReason);
                press(d, Qt::Key_Return);
                QApplication::processEvents();
            }
            EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
            EXPECT_TRUE(p.inputPrompts.isEmpty());
            EXPECT_EQ(watch.opened, 0);
            EXPECT_TRUE(d->isVisible());
            d->hide();
        }
}

// Every dialog window of both editions, opened as the frame and its windows open them: Enter in a
// box presses no button the clerk did not reach. A button is the default only where the window
// means Enter to press it (the login's "Enter", the pickers' and the report dialogs' OK, the
// schedule, attendance and terminal editors' Save); a window without such a button has no
// auto-default button either (the first would become its default as it shows). The walk reaches
// every dialog the sources declare.
TEST_P(EditorKeys, NoDialogOfEitherEditionHasADefaultButtonItDoesNotMean)
{
    fillAna();
    const QSet<QString> meant{
        "FrmLogIn/CmdOK",
        "FrmChangePassword/CmdOK",
        "FrmMonthYear/CmdOK",
        "FrmSelectDate/CmdOK",
        "FrmSelectDate_B/CmdOK",
        "FrmSelectPonto/CmdOK",
        "FrmSelectCategory/CmdOK",
        "FrmEmpFilter/CmdOK",
        "FrmNormalize/CmdOK",
        "FrmRptAttendance/CmdOK",
        "FrmIRT/CmdOK",
        "FrmScheduleEditore/CmdSave",
        "FrmAttendanceEditor/CmdSave",
        "FrmTessipEditor/CmdSave",
    };
    QSet<QString> seen;
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(name(e));
        setEdition(e);
        QList<int> every;
        for (int right = 1; right <= 60; ++right)
            every << right;
        logIn(every);
        BasSecurity::CurrentUserIsAdmin = true;
        TestPrompter p;
        QStringList wrong; // window/button: what answers Enter against the rule
        int dialogs = 0;
        seen += EveryWindow::walk([&](QWidget *w) {
            if (!qobject_cast<QDialog *>(w))
                return;
            ++dialogs;
            const QString window =
                w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
            const bool hasMeant = std::any_of(buttons.begin(), buttons.end(), [&](const QPushButton *b) {
                return meant.contains(window + QLatin1Char('/') + b->objectName());
            });
            for (QPushButton *b : buttons) {
                const QString named = window + QLatin1Char('/') + b->objectName();
                if (meant.contains(named))
                    continue;
                // The button the focus stands on is the default while it has it: a button reached.
                if (b->isDefault() && !(hasMeant && w->focusWidget() == b))
                    wrong << named + QStringLiteral(" (default)");
                else if (b->autoDefault() && !hasMeant)
                    wrong << named + QStringLiteral(" (auto-default)");
            }
        });
        EXPECT_GE(dialogs, 30);
        EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join(QStringLiteral("\n")));
    }
    for (const QString &dialog : EveryWindow::dialogClassesInSources(QStringLiteral(HR_SOURCE_DIR)))
        EXPECT_TRUE(seen.contains(dialog)) << qPrintable(dialog) << " was not reached by the walk";
}

// The editor's locked boxes (Pelmora's branch and category: changed by the list's actions) change
// by no key, yet Enter and Esc go on as from any other box: Enter presses nothing, Esc closes the
// editor at once, so that a second Esc never reaches the employee list.
TEST_P(EditorKeys, EnterAndEscPassTheLockedBoxes)
{
    setEdition(Edition::Pelmora);
    logIn({2});
    TestPrompter p;
    for (const char *locked : {"CboPonto", "CboCategory"}) {
        SCOPED_TRACE(locked);
        auto ed = shownEditor(false);
        auto *box = ed->findChild<QComboBox *>(QLatin1String(locked));
        ASSERT_NE(box, nullptr);
        const int shown = box->currentIndex();
        box->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Return, Qt::Key_Enter})
            press(ed.get(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(box->currentIndex(), shown);
        EXPECT_TRUE(ed->isVisible());
        press(ed.get(), Qt::Key_Escape);
        EXPECT_FALSE(ed->isVisible()) << "Esc closes the editor";
        EXPECT_EQ(ed->result(), QDialog::Rejected);
        EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    }
}

// Tab walks every field in the order the fields stand on the screen, brings each field of the
// details into view, leaves the children's note instead of typing a tab into it, and Shift+Tab
// walks the same way back.
// The employee list in the frame is a list of rows: the arrows move in it, Tab leaves it at once
// for the frame's search box and Shift+Tab comes back to the row it left.
TEST_P(EditorKeys, TabLeavesTheEmployeeListAtOnce)
{
    logIn({1});
    TestPrompter p;
    FrmEmployee &list = openList();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    ASSERT_GE(list.LV->model()->rowCount(), 2);
    list.LV->setFocus(Qt::OtherFocusReason);
    list.LV->setCurrentIndex(list.LV->model()->index(0, 0));
    press(m_frame.get(), Qt::Key_Down);
    EXPECT_EQ(list.LV->currentIndex().row(), 1);
    press(m_frame.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_frame->TXT);
    press(m_frame.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list.LV);
    EXPECT_EQ(list.LV->currentIndex(), list.LV->model()->index(1, 0));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(EditorKeys, TabWalksTheEditorInScreenOrder)
{
    fillAna();
    const QStringList top{"TxtPass",     "TxtName",    "CboPonto",  "CboDepartment", "CboCategory", "CboStatus",
                          "CboGroup",    "TxtBilhete", "CboParent", "ChkActive",     "CmdClearPic", "TxtApresentator",
                          "CmdPrevious", "CmdNext",    "CmdSave",   "CmdCancel"};
    const QStringList details{"TxtTel1",
                              "TxtTel2",
                              "DtBirth",
                              "CboGender",
                              "CboEstadoCivil",
                              "ChkPartner",
                              "TxtPartner",
                              "CmdPartner",
                              "DtApplication",
                              "ChkStart",
                              "DtStart",
                              "DtPolitine",
                              "CboNationality",
                              "CboProvince",
                              "CboVillage",
                              "TxtAddress",
                              "CboEducation",
                              "CboProffession",
                              "TxtFixednote",
                              "TxtVarNote",
                              "LV",
                              "CmdInsert",
                              "Dt",
                              "ChkSick",
                              "ChkStudy",
                              "ChkWork",
                              "ChkBenifit",
                              "TxtNote",
                              "TxtTransport",
                              "TxtExtraTime",
                              "TxtOtherBonus",
                              "ChkBank",
                              "CboBanco",
                              "TxtConta",
                              "ChkEnglish",
                              "ChkFrensh",
                              "ChkTax",
                              "ChkIRT",
                              "ChkSS"};
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(name(e));
        setEdition(e);
        logIn({2, 3, 40});
        BasSecurity::CurrentUserIsAdmin = true;
        auto ed = shownEditor(false);
        QStringList expected; // the boxes of this edition, all of them in use here
        for (const QString &n : top + details)
            if (QWidget *w = ed->findChild<QWidget *>(n)) {
                EXPECT_TRUE(w->isEnabled()) << qPrintable(n);
                expected << n;
            }
        // Every box that Tab can reach is named in the expected order.
        QStringList reachable;
        for (QWidget *w : ed->findChildren<QWidget *>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(ed.get()) && named(w) == w)
                reachable << w->objectName();
        for (const QString &n : reachable)
            EXPECT_TRUE(expected.contains(n)) << qPrintable(n) << " is reachable but has no place in the order";

        ed->TxtPass->setFocus(Qt::OtherFocusReason);
        const QRect area = ed->Details->viewport()->rect();
        const QStringList walked = walkTab(ed.get(), 4 * int(expected.size()), [&](QWidget *now) {
            if (ed->Details->widget()->isAncestorOf(now)) {
                EXPECT_TRUE(area.contains(cursorIn(now, ed->Details->viewport())))
                    << qPrintable(now->objectName()) << " is not scrolled into view";
            }
        });
        EXPECT_EQ(walked, expected);
        EXPECT_FALSE(ed->Family1->TxtNote->toPlainText().contains(QLatin1Char('\t')));

        // Back round: from the first box to the last check box, brought into view.
        ed->TxtPass->setFocus(Qt::OtherFocusReason);
        press(ed.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *last = named(ed->focusWidget());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->objectName(), expected.last());
        EXPECT_TRUE(area.contains(cursorIn(last, ed->Details->viewport())));
        ed->hide();
    }
}

// The month and year, the date range, the single date and the branch and category pickers open
// with the focus on their first box every time, and Tab goes down the boxes to OK and Cancel; a
// month and year are chosen with the keyboard alone.
TEST_P(EditorKeys, PickersOpenOnTheirFirstBox)
{
    logIn({});
    struct Picker {
        const char *name;
        Edition edition;
        std::function<void()> open;
        QStringList order; // the Tab order, the first box first
    };
    const QList<Picker> pickers{
        {"FrmMonthYear",
         Edition::Pelmora,
         [] { FrmMonthYear::shared().ShowDialog(); },
         {"CboMonth", "CboYear", "CmdOK", "CmdCancel"}},
        {"FrmSelectDate",
         Edition::Pelmora,
         [] {
             QDate a, b;
             bool cancel = false;
             FrmSelectDate::shared().GetDates(a, b, cancel);
         },
         {"Dt1", "Dt2", "CmdOK", "CmdCancel"}},
        {"FrmSelectDate_B",
         Edition::Corlanth,
         [] {
             QDate a;
             bool cancel = false;
             FrmSelectDate_B::shared().GetDate(a, cancel);
         },
         {"Dt1", "CmdOK", "CmdCancel"}},
        {"FrmSelectPonto", Edition::Pelmora, [] { FrmSelectPonto::shared().PontoIDs(); }, {"Lst", "CmdOK", "CmdCamcel"}},
        {"FrmSelectCategory", Edition::Pelmora, [] { FrmSelectCategory::shared().CategoryIDs(); }, {"Lst", "CmdOK", "CmdCamcel"}},
    };
    for (const Picker &pk : pickers) {
        SCOPED_TRACE(pk.name);
        setEdition(pk.edition);
        TestPrompter p;
        for (int use = 1; use <= 2; ++use) {
            SCOPED_TRACE(use);
            QStringList walked;
            whileModal(
                [&](QWidget *modal) {
                    ASSERT_NE(modal, nullptr);
                    EXPECT_EQ(modal->objectName(), QLatin1String(pk.name));
                    walked = walkTab(modal, 20);
                    // Leave the focus on OK, as a clerk who clicks OK does.
                    modal->findChild<QPushButton *>(QStringLiteral("CmdOK"))->setFocus();
                },
                pk.open);
            EXPECT_EQ(walked, pk.order);
        }
    }
    setEdition(Edition::Pelmora);

    // The month and year by the keyboard alone: Down, Tab, Down, Enter.
    FrmMonthYear &my = FrmMonthYear::shared();
    whileModal(
        [&](QWidget *modal) {
            press(modal, Qt::Key_Down);
            press(modal, Qt::Key_Tab);
            press(modal, Qt::Key_Down);
            press(modal, Qt::Key_Return);
        },
        [&] { my.ShowDialog(); });
    EXPECT_EQ(my.MonthID(), 1);
    EXPECT_EQ(my.YearID(), my.CboYear->itemData(0).toInt());
    EXPECT_NE(my.YearID(), 0);

    // A branch marked with Space in the list the picker opens on.
    FrmSelectPonto &branches = FrmSelectPonto::shared();
    QString chosen;
    whileModal(
        [&](QWidget *modal) {
            press(modal, Qt::Key_Space);
            press(modal, Qt::Key_Return);
        },
        [&] { chosen = branches.PontoIDs(); });
    ASSERT_GT(branches.Lst->count(), 0);
    EXPECT_EQ(chosen, QStringLiteral("(%1)").arg(branches.Lst->item(0)->data(Qt::UserRole).toInt()));
}
