#include "WheelGuard.h"
#include "EditorFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <optional>

namespace {

// The wheel's clock (milliseconds, as the window system stamps each turn).
quint64 g_wheelClock = 1000000;

// One notch of the wheel, towards the operator (down), at a point of a widget (its middle when
// none is given), delivered to that widget as the window system delivers it, afterMs after the
// turn before: a pause of two seconds makes each call a gesture
// of its own, a few milliseconds continue the gesture before.
void turnWheel(QWidget *w, int notches = -1, int afterMs = 2000, std::optional<QPointF> point = std::nullopt)
{
    g_wheelClock += quint64(afterMs);
    const QPointF at = point.value_or(QPointF(w->width() / 2.0, w->height() / 2.0));
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    e.setTimestamp(g_wheelClock);
    // As the window system delivers it (as QTest delivers keys): a turn nobody takes goes on to
    // the containers.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

// The pointer moved to a point of a widget (its middle when none is given), as the window system
// reports a move: to the widget's window.
void movePointer(QWidget *w, std::optional<QPoint> point = std::nullopt)
{
    QWidget *top = w->window();
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, point.value_or(w->rect().center())));
}

// A turn sent where the window system sends it: to the widget under a point of the window.
void turnWheelAt(QWidget *window, const QPoint &windowPoint, int afterMs)
{
    QWidget *under = window->childAt(windowPoint);
    ASSERT_NE(under, nullptr);
    turnWheel(under, -1, afterMs, under->mapFrom(window, QPointF(windowPoint)));
}

} // namespace

// The wheel changes a combo box, spin box or date box only while it has the focus; otherwise the
// box's container scrolls. One guard on the application, as each program installs it at start.
class WheelGuard : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        installWheelGuard();
    }
};
HR_INSTANTIATE_ENGINES(WheelGuard);

TEST_P(WheelGuard, ScrollingOverAnUnfocusedComboInTheEditorChangesNeitherTheBoxNorTheRow)
{
    ASSERT_TRUE(wheelGuardInstalled());
    exec(QStringLiteral("UPDATE Employee SET NationalityID = 1 WHERE ID = 12"));
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        logIn({2});
        TestPrompter p;
        auto ed = editor(false, 12);
        ed->resize(ed->width(), 600);
        ed->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
        ed->TxtName->setFocus();
        QScrollBar *bar = ed->Details->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the details area scrolls";
        bar->setValue(0);
        const int index = ed->CboNationality->currentIndex();
        ASSERT_EQ(ed->CboNationality->currentText(), QStringLiteral("ANGOLANA"));
        const QDate birth = ed->DtBirth->date();
        const QDate storedBirth = Db::toDate(column(12, "BirthDate"));

        for (QWidget *box : std::initializer_list<QWidget *>{ed->CboNationality, ed->DtBirth})
            turnWheel(box);
        EXPECT_EQ(ed->CboNationality->currentIndex(), index);
        EXPECT_EQ(ed->DtBirth->date(), birth);
        EXPECT_GT(bar->value(), 0) << "the wheel scrolls the details instead";

        ed->CmdSave_Click();
        EXPECT_EQ(column(12, "NationalityID").toInt(), 1);
        EXPECT_EQ(Db::toDate(column(12, "BirthDate")), storedBirth);

        // A box the operator works in takes the wheel as before.
        ed->CboNationality->setFocus();
        ASSERT_TRUE(ed->CboNationality->hasFocus());
        turnWheel(ed->CboNationality);
        EXPECT_EQ(ed->CboNationality->currentText(), QStringLiteral("PORTUGUESA"));
        ed->close();
    }
}

// The guard holds for every box of its kinds in any window: spin boxes, date boxes, editable
// and plain combo boxes; the wheel never gives them the focus on its own.
TEST(WheelGuardBoxes, OnlyTheFocusedBoxTakesTheWheel)
{
    installWheelGuard();
    QWidget window;
    auto *spin = new QSpinBox(&window);
    spin->setRange(0, 100);
    spin->setValue(50);
    auto *date = new QDateEdit(QDate(2024, 6, 20), &window);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    auto *editable = new QComboBox(&window);
    editable->setEditable(true);
    editable->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    editable->setCurrentIndex(1);
    auto *other = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget *w : std::initializer_list<QWidget *>{spin, date, combo, editable})
        EXPECT_NE(w->focusPolicy(), Qt::WheelFocus) << qPrintable(w->metaObject()->className());

    other->setFocus();
    for (QWidget *w : std::initializer_list<QWidget *>{spin, date, combo, editable})
        turnWheel(w);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(date->date(), QDate(2024, 6, 20));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(editable->currentIndex(), 1);

    spin->setFocus();
    turnWheel(spin, 1);
    EXPECT_EQ(spin->value(), 51);
    combo->setFocus();
    turnWheel(combo);
    EXPECT_EQ(combo->currentIndex(), 2);
}

// Scrolling the details brings a focused box under the pointer: the rest of that gesture goes on
// scrolling the details, and the box keeps its value. The box changes by the wheel when a gesture
// begins over it while it has the focus, or while its list is open.
TEST_P(WheelGuard, AFocusedBoxThatScrollingBringsUnderThePointerKeepsItsValue)
{
    exec(QStringLiteral("INSERT INTO Village (ID, Name) VALUES (1, 'Luanda'), (2, 'Malanje'), (3, 'Viana'), (4, 'Huambo')"));
    exec(QStringLiteral("UPDATE Employee SET VillageID = 2 WHERE ID = 12"));
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        logIn({2});
        TestPrompter p;
        auto ed = editor(false, 12);
        ed->resize(ed->width(), 560);
        ed->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
        QScrollBar *bar = ed->Details->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the details area scrolls";
        QComboBox *city = ed->CboVillage;
        ASSERT_GE(city->count(), 2);
        const int chosen = city->currentIndex();
        ASSERT_GE(chosen, 0);
        // The clerk chose the city: the box keeps the focus.
        city->setFocus();
        ASSERT_TRUE(city->hasFocus());

        // The city scrolled into view, the pointer a step above it.
        ed->Details->ensureWidgetVisible(city, 0, 80);
        QApplication::processEvents();
        const QPoint cityAt = city->mapTo(ed.get(), city->rect().center());
        const QPoint above = cityAt - QPoint(0, 40);
        ASSERT_NE(ed->childAt(above), city);
        const int before = bar->value();
        turnWheelAt(ed.get(), above, 2000);
        EXPECT_GT(bar->value(), before) << "the first notch scrolls the details";
        // The rest of the gesture: whatever lies under the pointer now, city included, the
        // details scroll and the city keeps its value.
        for (int notch = 0; notch < 6; ++notch) {
            QApplication::processEvents();
            const QPoint at = above;
            const int value = bar->value();
            turnWheelAt(ed.get(), at, 40);
            EXPECT_TRUE(bar->value() > value || value == bar->maximum()) << "notch " << notch;
        }
        // Straight over the focused city, in the same gesture: still the details.
        QApplication::processEvents();
        turnWheel(city, -1, 40);
        EXPECT_EQ(city->currentIndex(), chosen);

        // A new gesture that begins over the focused city, the pointer brought onto it, changes it.
        ed->Details->ensureWidgetVisible(city);
        QApplication::processEvents();
        movePointer(ed->TxtName);
        movePointer(city);
        turnWheel(city, -1, 2000);
        EXPECT_EQ(city->currentIndex(), chosen + 1);
        turnWheel(city, 1, 50);
        EXPECT_EQ(city->currentIndex(), chosen) << "the same gesture goes on changing it";

        // Without the focus, a gesture that begins over it scrolls.
        ed->TxtName->setFocus();
        const int scrolled = bar->value();
        bar->setValue(0);
        turnWheel(city, -1, 2000);
        EXPECT_EQ(city->currentIndex(), chosen);
        EXPECT_GT(bar->value(), 0);
        bar->setValue(scrolled);

        ed->CmdSave_Click();
        EXPECT_EQ(column(12, "VillageID").toInt(), city->itemData(chosen).toInt());
        ed->close();
    }
}

// In any scrolling area: a focused box takes a gesture that began over it, not one that began
// elsewhere; a combo box with its list open takes the wheel.
TEST(WheelGuardBoxes, InAScrollingAreaTheGestureMustBeginOverTheFocusedBox)
{
    installWheelGuard();
    QScrollArea area;
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    auto *label = new QLabel(QStringLiteral("Cidade"));
    auto *spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Luanda"), QStringLiteral("Malanje"), QStringLiteral("Viana")});
    combo->setCurrentIndex(1);
    layout->addWidget(label);
    layout->addWidget(spin);
    layout->addWidget(combo);
    layout->addSpacing(2000);
    area.setWidget(inner);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    spin->setFocus();
    turnWheel(label, -1, 2000);
    const int after = bar->value();
    EXPECT_GT(after, 0);
    turnWheel(spin, -1, 30); // the same gesture reaches the focused box
    EXPECT_EQ(spin->value(), 50);
    EXPECT_GT(bar->value(), after);
    // A gesture of its own, the box brought into view and the pointer onto it.
    const int scrolled = bar->value();
    bar->setValue(0);
    movePointer(label);
    movePointer(spin);
    turnWheel(spin, 1, 2000);
    EXPECT_EQ(spin->value(), 51);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(scrolled);

    // While a box's list is open the wheel moves neither the area nor the box under the list.
    label->setFocus();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    const int open = bar->value();
    turnWheel(combo, -1, 2000);
    EXPECT_EQ(bar->value(), open);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->hidePopup();
    turnWheel(combo, -1, 2000);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_GT(bar->value(), open);
}

// The clerk chose a box (it keeps the focus), put the pointer a notch's scroll above it and turned
// the wheel: the details scroll and bring the box under the still pointer. A further notch, soon
// after or after a pause, goes on scrolling: the pointer never came onto the box since the details
// scrolled. The box and the stored employee keep their values (the married state and the spouse,
// the dates); once the pointer is brought onto the box, the wheel changes it.
TEST_P(WheelGuard, ANotchAfterAPauseOverABoxTheScrollBroughtUnderAStillPointerScrolls)
{
    exec(QStringLiteral("UPDATE Employee SET EstadoCivilID = 2, RelationShipID = 112, RelationshipName = 'Bruno Costa' "
                        "WHERE ID = 12"));
    exec(QStringLiteral("UPDATE Employee SET BirthDate = ? WHERE ID = 12"), {QDate(1990, 4, 17)});
    const QVariant state = column(12, "EstadoCivilID");
    const QVariant spouse = column(12, "RelationShipID");
    const QDate birth = Db::toDate(column(12, "BirthDate"));
    exec(QStringLiteral("UPDATE Employee SET ApplicationDate = ? WHERE ID = 12"), {QDate(2018, 12, 3)});
    const QDate applied = Db::toDate(column(12, "ApplicationDate"));
    ASSERT_TRUE(birth.isValid() && applied.isValid());
    for (Edition e : {Edition::Pelmora, Edition::Corlanth})
        for (const char *boxName : {"CboEstadoCivil", "DtApplication"})
            for (int pauseMs : {300, 1200}) {
                SCOPED_TRACE(::testing::Message()
                             << (e == Edition::Pelmora ? "Pelmora" : "Corlanth") << ", " << boxName << ", " << pauseMs << " ms");
                setEdition(e);
                logIn({2});
                TestPrompter p;
                auto ed = editor(false, 12);
                ed->resize(ed->width(), 560);
                ed->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
                auto *box = ed->findChild<QWidget *>(QLatin1String(boxName));
                ASSERT_NE(box, nullptr);
                const auto valueOf = [box] {
                    if (auto *combo = qobject_cast<QComboBox *>(box))
                        return QVariant(combo->currentIndex());
                    return QVariant(qobject_cast<QDateEdit *>(box)->date());
                };
                const QVariant shown = valueOf();
                // Chosen by the clerk: the pointer on it, the focus in it.
                movePointer(box);
                box->setFocus(Qt::MouseFocusReason);
                ASSERT_TRUE(box->hasFocus());

                // The box in the middle of the details, the pointer one notch's scroll above it.
                QScrollBar *bar = ed->Details->verticalScrollBar();
                const int boxY = box->mapTo(ed->Details->widget(), box->rect().center()).y();
                bar->setValue(boxY - ed->Details->viewport()->height() / 2);
                QApplication::processEvents();
                const int step = std::min(QApplication::wheelScrollLines() * bar->singleStep(), bar->pageStep());
                ASSERT_LE(bar->value() + 2 * step, bar->maximum()) << "room to scroll two notches";
                const QPoint pointer = box->mapTo(ed.get(), box->rect().center()) - QPoint(0, step);
                ASSERT_FALSE(box->isAncestorOf(ed->childAt(pointer)) || ed->childAt(pointer) == box);
                movePointer(ed.get(), pointer);

                const int before = bar->value();
                turnWheelAt(ed.get(), pointer, 2000);
                QApplication::processEvents();
                EXPECT_EQ(bar->value(), before + step) << "the first notch scrolls the details";
                QWidget *under = ed->childAt(pointer);
                ASSERT_TRUE(under == box || box->isAncestorOf(under)) << "the box came under the pointer";
                turnWheelAt(ed.get(), pointer, pauseMs);
                QApplication::processEvents();
                EXPECT_EQ(valueOf(), shown);
                EXPECT_EQ(bar->value(), before + 2 * step) << "the second notch scrolls too";

                ed->CmdSave_Click();
                EXPECT_EQ(column(12, "EstadoCivilID"), state);
                EXPECT_EQ(column(12, "RelationShipID"), spouse);
                EXPECT_EQ(Db::toDate(column(12, "BirthDate")), birth);
                EXPECT_EQ(Db::toDate(column(12, "ApplicationDate")), applied);

                // The pointer brought onto the box, the focus in it: the wheel is the clerk's, for the box.
                box->setFocus(Qt::MouseFocusReason);
                ed->Details->ensureWidgetVisible(box);
                QApplication::processEvents();
                movePointer(ed->TxtName);
                movePointer(box);
                auto *combo = qobject_cast<QComboBox *>(box);
                if (combo) {
                    // The state chosen by the wheel (the editor then asks about the spouse).
                    QSignalSpy chosen(combo, &QComboBox::activated);
                    turnWheel(box, combo->currentIndex() + 1 == combo->count() ? 1 : -1, 2000);
                    EXPECT_EQ(chosen.count(), 1);
                } else {
                    turnWheel(box, -1, 2000);
                    EXPECT_NE(valueOf(), shown);
                }
                ed->close();
            }
}
