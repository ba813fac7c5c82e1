#include "WheelGuard.h"
#include "EditorFixture.h"

#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

namespace {

// One notch of the wheel, towards the operator (down), over the middle of a widget.
void turnWheel(QWidget *w, int notches = -1)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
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
