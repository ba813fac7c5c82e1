/*
 * Exercises the employee editor, FrmEmpEdit: creating employees through the list's modal editor,
 * refusing bad numbers and cards, the confirmation question, the columns written under each
 * edition and set of rights, bank and decimal input checks, the save's own rights checks, opening
 * from the list, and moving along the list's rows. Tests drive the editor either inside
 * whileModal, whose first lambda runs while the modal is open and whose second opens it, or on an
 * editor built by editor(isNew, id). Every save goes through CmdSave_Click after a confirmation
 * that TestPrompter answers, and results are read back with column() and count(), from the list
 * model and from the captured messages.
 */
#include "BasLanguage.h"
#include "EditorFixture.h"
#include "EmployeeListLogic.h"
#include "Family.h"
#include "FrmSelectEmp.h"
#include "Money.h"
#include "Rights.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

// An empty subclass so HR_INSTANTIATE_ENGINES can run these tests once per database engine.
class EmployeeEditorTest : public EditorFixture {};
HR_INSTANTIATE_ENGINES(EmployeeEditorTest);

TEST_P(EmployeeEditorTest, CreatingAnEmployeeStoresTheHouseRulesAndAddsTheRowThenASecondSaveUpdatesIt)
{
    // Rights 1 and 2 allow creating and editing; panel 6 and the row count are kept to compare
    // after the saves.
    logIn({1, 2});
    TestPrompter p;
    FrmEmployee &list = openList();
    const QString listed = m_frame->panelText(6);
    const int rowsBefore = list.model()->rowCount();
    QList<QList<QVariant>> events;
    whileModal(
        [&](QWidget *modal) {
            // The list keeps a pointer to its editor, set before the modal is shown.
            FrmEmpEdit *ed = list.ObjEdit;
            ASSERT_NE(ed, nullptr);
            EXPECT_EQ(modal, ed);
            EXPECT_EQ(ed->windowTitle(), QStringLiteral("Employee editor"));
            // The editor is the connection's context, so the recording stops when it is destroyed;
            // each save appends its ID and new flag.
            QObject::connect(ed, &FrmEmpEdit::SaveComplete, ed, [&](int id, bool isNew) { events.append({id, isNew}); });
            // The clock's defaults.
            EXPECT_EQ(ed->DtBirth->date(), Today.addDays(-6570));
            EXPECT_EQ(ed->DtApplication->date(), Today.addDays(-10));
            EXPECT_EQ(ed->DtStart->date(), Today);
            EXPECT_TRUE(ed->ChkStart->isChecked());
            EXPECT_EQ(ed->DtPolitine->date(), Today.addDays(180));
            EXPECT_FALSE(ed->ChkPartner->isEnabled());
            EXPECT_FALSE(ed->CboBanco->isEnabled());
            // The operator's branches by ID; the lookups by name, without nameless rows.
            QStringList branches, professions;
            // Branch items are the operator's branches in ID order, and lookups drop rows without
            // a name.
            for (int i = 0; i < ed->CboPonto->count(); ++i)
                branches << ed->CboPonto->itemText(i);
            for (int i = 0; i < ed->CboProffession->count(); ++i)
                professions << ed->CboProffession->itemText(i);
            EXPECT_EQ(branches, (QStringList{"Ponto Central", "Ponto Sul"}));
            EXPECT_EQ(professions, QStringList{"CONTABILISTA"});

            // The padded " 57 " is accepted and stored as 57.
            fillNew(*ed, QStringLiteral(" 57 "));
            // The chosen branch is shown but ignored here: the new row gets the head office,
            // branch 2.
            select(ed->CboPonto, QStringLiteral("Ponto Sul")); // shown, never written here
            select(ed->CboDepartment, QStringLiteral("Logistica"));
            // Worked example: "125000.50" is stored as 12500050 cents.
            ed->TxtTransport->setText(QStringLiteral("125000.50"));
            // The first save creates the row and leaves the editor open; the second updates it, so
            // the events read (57, true) then (57, false).
            ed->CmdSave_Click();
            EXPECT_TRUE(ed->isVisible()); // the editor stays open
            ed->TxtName->setText(QStringLiteral("Joana Neto Silva"));
            ed->CmdSave_Click();
        },
        [&] { list.AddNew(); });

    EXPECT_EQ(events, (QList<QList<QVariant>>{{57, true}, {57, false}}));
    // The new-password message is shown once, on creation only.
    EXPECT_EQ(p.texts().count(QStringLiteral("NOVO PASS : 57")), 1);
    EXPECT_EQ(column(57, "PontoID").toInt(), 2); // the head office
    // Category is NULL, Despedido 0, and the taxable and bank columns are NULL when left unticked.
    EXPECT_TRUE(column(57, "CategoryID").isNull());
    EXPECT_EQ(column(57, "Despedido").toInt(), 0);
    EXPECT_EQ(column(57, "DepartmentID").toInt(), 2);
    EXPECT_EQ(Db::toDate(column(57, "BirthDate")), Today.addDays(-6570));
    EXPECT_EQ(Db::toDate(column(57, "ApplicationDate")), Today.addDays(-10));
    EXPECT_EQ(Db::toDate(column(57, "StartDate")), Today);
    EXPECT_EQ(Db::toDate(column(57, "Politine")), Today.addDays(180));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("SELECT Transport FROM Employee WHERE ID = 57"))), Money::fromCents(12500050));
    EXPECT_TRUE(column(57, "Taxable").isNull());
    EXPECT_TRUE(column(57, "BancoID").isNull());
    EXPECT_TRUE(column(57, "NoConta").isNull());
    EXPECT_EQ(column(57, "Name").toString(), QStringLiteral("Joana Neto Silva"));

    // One new row at the end, selected, updated by the second save; the count is not touched.
    ASSERT_EQ(list.model()->rowCount(), rowsBefore + 1);
    // The new row is appended, so its index equals the old row count, and it is selected.
    const int row = list.model()->rowOf(57);
    EXPECT_EQ(row, rowsBefore);
    EXPECT_EQ(list.model()->text(row, EmployeeList::NameColumn), QStringLiteral("Joana Neto Silva"));
    EXPECT_EQ(list.SelectedEmp(), QList<int>{57});
    EXPECT_EQ(m_frame->panelText(6), listed);
    // Closing the editor enables NEW for right 1.
    EXPECT_TRUE(m_frame->toolButton(QStringLiteral("NEW"))->isEnabled());

    // The list keeps its editor for the next new employee, which starts from the design values.
    QPointer<FrmEmpEdit> first = list.ObjEdit;
    // The same editor is reused for the next new employee, with its fields and family panel back
    // to their empty starting values.
    whileModal(
        [&](QWidget *) {
            EXPECT_EQ(list.ObjEdit, first);
            EXPECT_TRUE(list.ObjEdit->IsNew());
            EXPECT_EQ(list.ObjEdit->TxtPass->text(), QString());
            EXPECT_EQ(list.ObjEdit->TxtName->text(), QString());
            EXPECT_EQ(list.ObjEdit->CboDepartment->currentIndex(), -1);
            EXPECT_EQ(list.ObjEdit->Family1->EmployeeID(), 0);
        },
        [&] { list.AddNew(); });
}

TEST_P(EmployeeEditorTest, RefusedNumbersAndCardsShowTheirMessagesAndStoreNothing)
{
    // The check text is set so that the cases can list it; it follows most refusals but not the
    // card or the edition's upper-limit messages.
    BasLanguage::MsgCheckValues = QStringLiteral("Por favor confirma cada valor");
    const QString check = QStringLiteral("Por favor confirma cada valor");
    struct Case {
        const char *name;
        Edition edition;
        bool isNew;
        QString pass, card;
        QStringList messages;
    };
    const QString card = QStringLiteral("0045LA");
    // Worked example for "past 16 bits": 40000 is above 32767, the largest signed 16-bit value, so
    // it is refused like zero or a negative number.
    const QList<Case> cases{
        {"empty", Edition::Pelmora, true, "", card, {"The employee number is required.", check}},
        {"not a number", Edition::Pelmora, true, "12a", card, {"Please verify the employee number.", check}},
        {"in use",
         Edition::Pelmora,
         true,
         "12",
         card,
         {"The employee number that you typed already exists for the employee (Ana Silva)", check}},
        {"zero", Edition::Pelmora, true, "0", card, {"Please verify the employee number.", check}},
        {"negative", Edition::Pelmora, true, "-5", card, {"Please verify the employee number.", check}},
        {"past 16 bits", Edition::Pelmora, true, "40000", card, {"Please verify the employee number.", check}},
        {"no card", Edition::Pelmora, true, "58", " ", {"Numero de bilhete e obragatorio."}},
        {"changed in edit", Edition::Pelmora, false, "13", card, {"The Employee number can not be changed.", check}},
        {"Corlanth past 32000", Edition::Corlanth, true, "32001", card, {"O numero de funcionario noa pode ser mais de 32000."}},
        {"Corlanth not a number", Edition::Corlanth, true, "x1", card, {"Confirma numero de funcionario."}},
        {"Corlanth exponent", Edition::Corlanth, true, "1e3", card, {"Confirma numero de funcionario."}},
        {"Corlanth beyond any number",
         Edition::Corlanth,
         true,
         "99999999999999999999",
         card,
         {"O numero de funcionario noa pode ser mais de 32000."}},
        {"Corlanth in use",
         Edition::Corlanth,
         true,
         "12",
         card,
         {"O número de funcionário que você já digitou existe para o empregado (Ana Silva)", check}},
        {"Corlanth changed in edit",
         Edition::Corlanth,
         false,
         "13",
         card,
         {"O número de funcionários não pode ser alterado.", check}},
    };
    // Counted once so that the end shows none of the refused saves added a row.
    const int employees = count(QStringLiteral("SELECT COUNT(*) FROM Employee"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setEdition(c.edition);
        logIn({1, 2, 3});
        TestPrompter p;
        // Edit cases open employee 12 and try to change his number to 13.
        auto ed = editor(c.isNew, c.isNew ? 0 : 12);
        ed->TxtPass->setText(c.pass);
        ed->TxtName->setText(QStringLiteral("Outro Nome"));
        ed->TxtBilhete->setText(c.card);
        QSignalSpy spy(ed.get(), &FrmEmpEdit::SaveComplete);
        ed->CmdSave_Click();
        QStringList shown = p.texts();
        ASSERT_FALSE(shown.isEmpty());
        // The first text is always the confirmation question, so only the messages after it are
        // compared.
        shown.removeFirst(); // the question
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(spy.count(), 0);
        if (!c.isNew) {
            // A refused number change puts the stored number back in the box.
            EXPECT_EQ(ed->TxtPass->text(), QStringLiteral("12")); // put back
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee")), employees);
    // The refused edits also leave employee 12's name unchanged.
    EXPECT_EQ(column(12, "Name").toString(), QStringLiteral("Ana Silva"));
}

TEST_P(EmployeeEditorTest, TheQuestionFollowsTheLanguageAndNoOnlyStops)
{
    logIn({1});
    for (int language : {0, 1}) {
        // Language 0 and 1 pick the two question texts; answering No stops before any check or
        // write.
        BasMain::CurrentLanguageID = language;
        TestPrompter p;
        p.answer(MsgAnswer::No);
        auto ed = editor(true);
        fillNew(*ed, QStringLiteral("58"));
        ed->CmdSave_Click();
        EXPECT_EQ(p.texts(), QStringList{language == 0 ? "Ten certeza que vais guardar?" : "Are you sure that you wan to save?"});
    }
    // Restored so later tests see language 0.
    BasMain::CurrentLanguageID = 0;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 58")), 0);
}

// Each case edits or creates one employee and checks the columns the rules decide.
TEST_P(EmployeeEditorTest, WriteRulesOfBothEditions)
{
    // Employee 12 starts married, with a bank, taxable, an end date and extra time; each case is
    // rerun from this state by the reset at the end of the loop.
    exec(QStringLiteral(
             "UPDATE Employee SET EstadoCivilID = 2, RelationshipName = 'Rui Lima', BancoID = 1, NoConta = 'AO06 1234', "
             "Taxable = 1, EndDate = ?, ExtraTime = 4 WHERE ID = 12"),
         {QDate(2024, 1, 31)});
    struct Case {
        const char *name;
        Edition edition;
        QList<int> rights;
        bool isNew;
        std::function<void(FrmEmpEdit &)> change;
        // Each pair is a column and its expected value; an invalid QVariant stands for NULL.
        QList<std::pair<const char *, QVariant>> expected; // an invalid QVariant: NULL
    };
    const QVariant null;
    const QList<Case> cases{
        {"married, spouse typed",
         Edition::Pelmora,
         {2},
         false,
         [](FrmEmpEdit &ed) {
             // A typed spouse is stored by name with no employee ID; the apostrophe checks the
             // name reaches the column intact.
             EXPECT_TRUE(ed.ChkPartner->isEnabled());
             EXPECT_FALSE(ed.ChkPartner->isChecked());
             EXPECT_EQ(ed.TxtPartner->text(), QStringLiteral("Rui Lima"));
             ed.TxtPartner->setText(QStringLiteral("Rui D'Lima"));
         },
         {{"EstadoCivilID", 2}, {"RelationshipName", "Rui D'Lima"}, {"RelationShipID", null}}},
        {"married, spouse picked",
         Edition::Pelmora,
         {2},
         false,
         [this](FrmEmpEdit &ed) {
             // Ticking the box makes the name read-only and uses the picker, a modal list whose
             // row is found by its first column; both name and ID are then stored.
             ed.ChkPartner->click();
             EXPECT_TRUE(ed.TxtPartner->isReadOnly());
             whileModal(
                 [](QWidget *modal) {
                     auto *picker = qobject_cast<FrmSelectEmp *>(modal);
                     ASSERT_NE(picker, nullptr);
                     for (int i = 0; i < picker->LV->topLevelItemCount(); ++i)
                         if (picker->LV->topLevelItem(i)->text(0) == QStringLiteral("Bruno Costa"))
                             picker->LV->setCurrentItem(picker->LV->topLevelItem(i));
                     picker->CmdOK->click();
                 },
                 [&] { ed.CmdPartner->click(); });
         },
         {{"RelationshipName", "Bruno Costa"}, {"RelationShipID", 112}}},
        {"another state clears the spouse",
         Edition::Pelmora,
         {2},
         false,
         [](FrmEmpEdit &ed) {
             // The spouse's check box, box and picker button follow the married state exactly.
             for (const char *state : {"Solteiro(a)", "Casado(a)", "Solteiro(a)"}) {
                 // The test calls the state's click handler itself after each choice; the box,
                 // text and button are enabled only while married, and leaving that state empties
                 // the spouse's name.
                 select(ed.CboEstadoCivil, QString::fromLatin1(state));
                 ed.CboEstadoCivil_Click();
                 const bool married = QLatin1String(state) == QLatin1String("Casado(a)");
                 EXPECT_EQ(ed.ChkPartner->isEnabled(), married) << state;
                 EXPECT_EQ(ed.TxtPartner->isEnabled(), married) << state;
                 EXPECT_EQ(ed.CmdPartner->isEnabled(), married) << state;
                 EXPECT_TRUE(ed.TxtPartner->text().isEmpty()) << state;
             }
         },
         {{"EstadoCivilID", 1}, {"RelationshipName", null}, {"RelationShipID", null}}},
        {"bank cleared",
         Edition::Pelmora,
         {2},
         false,
         [](FrmEmpEdit &ed) {
             // Unticking the bank clears the account box, and both bank and account are written as
             // NULL.
             EXPECT_EQ(ed.CboBanco->currentText(), QStringLiteral("BAI"));
             EXPECT_EQ(ed.TxtConta->text(), QStringLiteral("AO06 1234"));
             ed.ChkBank->click();
             EXPECT_EQ(ed.TxtConta->text(), QString());
         },
         {{"BancoID", null}, {"NoConta", null}}},
        {"bank chosen",
         Edition::Pelmora,
         {1},
         true,
         [](FrmEmpEdit &ed) {
             fillNew(ed, QStringLiteral("58"));
             ed.ChkBank->click();
             select(ed.CboBanco, QStringLiteral("BFA"));
             ed.TxtConta->setText(QStringLiteral("AO06 0040 0000"));
         },
         {{"BancoID", 2}, {"NoConta", "AO06 0040 0000"}}},
        {"taxable cleared is NULL",
         Edition::Pelmora,
         {2},
         false,
         [](FrmEmpEdit &ed) {
             // An unticked taxable box writes NULL rather than 0; a ticked one writes 1.
             EXPECT_TRUE(ed.ChkTax->isChecked());
             ed.ChkTax->setChecked(false);
         },
         {{"Taxable", null}}},
        {"taxable ticked is 1",
         Edition::Pelmora,
         {1},
         true,
         [](FrmEmpEdit &ed) {
             fillNew(ed, QStringLiteral("58"));
             ed.ChkTax->setChecked(true);
         },
         {{"Taxable", 1}}},
        {"Corlanth without right 3 keeps the money",
         Edition::Corlanth,
         {2, 40},
         false,
         [](FrmEmpEdit &ed) {
             // Without right 3 the money boxes are disabled and typed values are ignored:
             // Transport stays 15000 and ExtraTime stays 4 although 9 was typed.
             EXPECT_FALSE(ed.TxtTransport->isEnabled());
             EXPECT_FALSE(ed.TxtOtherBonus->isEnabled());
             EXPECT_TRUE(ed.TxtExtraTime->isEnabled());
             ed.TxtTransport->setText(QStringLiteral("999999"));
             ed.TxtExtraTime->setText(QStringLiteral("9"));
         },
         {{"Transport", 15000}, {"ExtraTime", 4}}},
        {"Corlanth with right 3 writes the money",
         Edition::Corlanth,
         {2, 3},
         false,
         [](FrmEmpEdit &ed) {
             EXPECT_TRUE(ed.TxtTransport->isEnabled());
             EXPECT_FALSE(ed.TxtExtraTime->isEnabled());
             // Blanks inside the amount are dropped, so " 250 000.5 " is stored as 250000.5, and
             // "abc" in the other bonus writes 0.
             ed.TxtTransport->setText(QStringLiteral(" 250 000.5 "));
             ed.TxtOtherBonus->setText(QStringLiteral("abc"));
         },
         {{"Transport", 250000.5}, {"OtherBonus", 0}, {"ExtraTime", 4}}},
        {"Corlanth new: the chosen branch and category",
         Edition::Corlanth,
         {1},
         true,
         [](FrmEmpEdit &ed) {
             // Unlike the other edition, a new employee gets the chosen branch and category.
             fillNew(ed, QStringLiteral("58"));
             select(ed.CboPonto, QStringLiteral("Ponto Sul"));
             select(ed.CboCategory, QStringLiteral("Motorista"));
         },
         {{"PontoID", 3}, {"CategoryID", 3}}},
        {"Corlanth new without a branch: the head office",
         Edition::Corlanth,
         {1},
         true,
         [](FrmEmpEdit &ed) { fillNew(ed, QStringLiteral("58")); },
         {{"PontoID", 2}, {"CategoryID", null}}},
        {"Corlanth edit: category written, active clears the end date, IRT and SS",
         Edition::Corlanth,
         {2},
         false,
         [](FrmEmpEdit &ed) {
             // The stored end date is shown as dd/MM/yyyy; ticking active clears it, the IRT box
             // writes 1 and the unticked SS box NULL, while branch and taxable keep their values.
             EXPECT_EQ(ed.LblEndDate->text(), QStringLiteral("31/01/2024"));
             select(ed.CboCategory, QStringLiteral("Gerente"));
             ed.ChkActive->setChecked(true);
             ed.ChkIRT->setChecked(true);
         },
         {{"CategoryID", 2}, {"EndDate", null}, {"applyirt", 1}, {"applyss", null}, {"PontoID", 1}, {"Taxable", 1}}},
        {"Corlanth edit: inactive keeps the end date",
         Edition::Corlanth,
         {2},
         false,
         [](FrmEmpEdit &ed) { ed.ChkActive->setChecked(false); },
         {{"EndDate", QDate(2024, 1, 31)}, {"Active", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setEdition(c.edition);
        logIn(c.rights);
        TestPrompter p;
        auto ed = editor(c.isNew, c.isNew ? 0 : 12);
        c.change(*ed);
        ed->CmdSave_Click();
        // New cases always create employee 58; edit cases change 12.
        const int id = c.isNew ? 58 : 12;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = ?"), {id}), 1)
            << qPrintable(p.texts().join(QLatin1Char('|')));
        // NULL is checked as NULL, dates through Db::toDate, doubles and Transport as Money so an
        // integer 15000 and a double compare equal, and anything else as text.
        for (const auto &[col, want] : c.expected) {
            const QVariant got = column(id, col);
            if (!want.isValid())
                EXPECT_TRUE(got.isNull()) << col << " = " << qPrintable(got.toString());
            else if (want.typeId() == QMetaType::QDate)
                EXPECT_EQ(Db::toDate(got), want.toDate()) << col;
            else if (want.typeId() == QMetaType::Double || QByteArray(col) == "Transport")
                EXPECT_EQ(Money::fromDb(got), Money::fromDb(want)) << col;
            else
                EXPECT_EQ(got.toString(), want.toString()) << col;
        }
        // Removing 58 and restoring every column any case touches lets the next case start from
        // the same state.
        exec(QStringLiteral("DELETE FROM Employee WHERE ID = 58"));
        exec(QStringLiteral("UPDATE Employee SET EstadoCivilID = 2, RelationshipName = 'Rui Lima', RelationShipID = NULL, "
                            "BancoID = 1, NoConta = 'AO06 1234', Taxable = 1, EndDate = ?, CategoryID = 1, Active = 1, "
                            "Transport = 15000, OtherBonus = 0, ExtraTime = 4, applyirt = NULL WHERE ID = 12"),
             {QDate(2024, 1, 31)});
    }
}

TEST_P(EmployeeEditorTest, ABankTickedWithoutABankWritesNothing)
{
    // Ticking the bank without choosing one is refused with the edition's own message, and nothing
    // is saved.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        logIn({1});
        TestPrompter p;
        auto ed = editor(true);
        fillNew(*ed, QStringLiteral("58"));
        ed->ChkBank->click();
        QSignalSpy spy(ed.get(), &FrmEmpEdit::SaveComplete);
        ed->CmdSave_Click();
        EXPECT_TRUE(p.sawText(e == Edition::Pelmora ? QStringLiteral("Please choose the bank.")
                                                    : QStringLiteral("Por favor, escolha o banco.")));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 58")), 0);
    }
}

// An amount or hours typed with a decimal comma are refused, not stored cut short.
TEST_P(EmployeeEditorTest, AmountsCutShortByADecimalCommaAreRefused)
{
    // The money right is granted so the amount boxes can be edited.
    setEdition(Edition::Pelmora);
    logIn({1, int(Right::MoneyAndSalaryEffect)});
    // A pointer to member lets one loop run the same check on each of the three boxes.
    for (QLineEdit *FrmEmpEdit::*box : {&FrmEmpEdit::TxtTransport, &FrmEmpEdit::TxtExtraTime, &FrmEmpEdit::TxtOtherBonus}) {
        TestPrompter p;
        auto ed = editor(true);
        fillNew(*ed, QStringLiteral("58"));
        ((*ed).*box)->setText(QStringLiteral("12,50"));
        SCOPED_TRACE(qPrintable(((*ed).*box)->objectName()));
        QSignalSpy spy(ed.get(), &FrmEmpEdit::SaveComplete);
        ed->CmdSave_Click();
        EXPECT_TRUE(p.sawText(QStringLiteral("Invalid input.")));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 58")), 0);
    }
    // Blanks inside a number are ignored, as they always were.
    TestPrompter p;
    auto ed = editor(true);
    fillNew(*ed, QStringLiteral("58"));
    // Worked example: "1 500.50" loses its blank and is stored as 150050 cents.
    ed->TxtTransport->setText(QStringLiteral("1 500.50"));
    ed->CmdSave_Click();
    // Transport is read back with Db::Numbers::Exact before being compared as Money.
    EXPECT_EQ(Money::fromDb(Db::scalar(Db::SqlText(QStringLiteral("SELECT Transport FROM Employee WHERE ID = 58")), nullptr,
                                       Db::Numbers::Exact)),
              Money::fromCents(150050));
}

TEST_P(EmployeeEditorTest, TheSaveChecksItsRightsItself)
{
    // Each case opens an editor directly, so the refusal must come from the save, shown as the
    // second text after the question.
    struct Case {
        const char *name;
        QList<int> rights;
        bool isNew;
        int id;
        QString message;
    };
    const QList<Case> cases{
        {"new without 1", {2}, true, 0, "Access denied."},
        {"edit without 2", {1}, false, 12, "Access denied."},
        {"dismissed without 36", {2}, false, 312, "O funcionario selecionado esta dimitido e noa pode ser editado."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.rights);
        TestPrompter p;
        auto ed = editor(c.isNew, c.id);
        if (c.isNew)
            fillNew(*ed, QStringLiteral("58"));
        ed->TxtName->setText(QStringLiteral("Mudado"));
        ed->CmdSave_Click();
        EXPECT_EQ(p.texts().value(1), c.message);
        // No row anywhere takes the changed name.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE Name = 'Mudado'")), 0);
    }
    // With right 36 the dismissed employee is saved, and stays dismissed.
    logIn({2, 36});
    // With right 36 the dismissed employee's edit is saved and the Despedido flag stays 1.
    TestPrompter p;
    auto ed = editor(false, 312);
    ed->TxtName->setText(QStringLiteral("Mudado"));
    ed->CmdSave_Click();
    EXPECT_EQ(column(312, "Name").toString(), QStringLiteral("Mudado"));
    EXPECT_EQ(column(312, "Despedido").toInt(), 1);
}

TEST_P(EmployeeEditorTest, TheListOpensTheEditorByRightAndRefusesADismissedRowWithoutRight36)
{
    logIn({2});
    TestPrompter p;
    FrmEmployee &list = openList();
    // With right 2 but not 36, editing a dismissed row shows the message and no editor is built.
    ASSERT_TRUE(list.selectEmployee(312));
    list.EditEmp();
    EXPECT_EQ(p.texts(), QStringList{"O funcionario selecionado esta dimitido e noa pode ser editado."});
    EXPECT_EQ(list.ObjEdit, nullptr);

    // Enter on a row opens "Employee editor" on that employee.
    ASSERT_TRUE(list.selectEmployee(112));
    QString title, name;
    // Return on the selected row opens the modal editor loaded with that employee.
    whileModal(
        [&](QWidget *modal) {
            title = modal->windowTitle();
            name = list.ObjEdit->TxtName->text();
        },
        [&] { QTest::keyClick(list.LV, Qt::Key_Return); });
    EXPECT_EQ(title, QStringLiteral("Employee editor"));
    EXPECT_EQ(name, QStringLiteral("Bruno Costa"));

    // Without right 2 nothing opens.
    logIn({1});
    // The pointer is cleared first, so still null afterwards shows that without right 2 no editor
    // is created.
    list.ObjEdit.clear();
    list.EditEmp();
    EXPECT_EQ(list.ObjEdit, nullptr);
}

TEST_P(EmployeeEditorTest, NavigationMovesAlongTheListAndTheRefreshFindsTheRowByItsNumber)
{
    // Without administrator rights the start box is enabled only for an employee with no start
    // date.
    logIn({2}); // not an administrator
    TestPrompter p;
    exec(QStringLiteral("UPDATE Employee SET StartDate = NULL WHERE ID = 21"));
    FrmEmployee &list = openList();
    ASSERT_EQ(shownIds(list), (QList<int>{5, 12, 21, 112, 120, 312}));
    ASSERT_TRUE(list.selectEmployee(12));
    // Built by hand with the list as parent and its save connected to the list's slot, as the list
    // would connect it.
    auto ed = std::make_unique<FrmEmpEdit>(&list);
    QObject::connect(ed.get(), &FrmEmpEdit::SaveComplete, &list, &FrmEmployee::ObjEdit_SaveComplete);
    ed->setIsNew(false);
    ed->setRecordID(12);
    ed->Prepare();
    EXPECT_FALSE(ed->ChkStart->isEnabled()); // opened from the list: administrators only

    // Next moves to the following list row, 21, and the list's selection follows the editor.
    ed->CmdNext_Click(); // to 21, who has no start date: the box may be set
    EXPECT_EQ(ed->RecordID(), 21);
    EXPECT_EQ(ed->TxtName->text(), QStringLiteral("Eva Lopes"));
    EXPECT_EQ(list.SelectedEmp(), QList<int>{21});
    EXPECT_TRUE(ed->ChkStart->isEnabled());
    EXPECT_FALSE(ed->ChkStart->isChecked());

    // The save refreshes the employee moved to, not the one the editor was opened on.
    ed->TxtName->setText(QStringLiteral("Eva Lopes Costa"));
    // The refresh follows the editor's current employee, 21, not the one it was opened on;
    // StartDate stays NULL because the start box was left unticked.
    ed->CmdSave_Click();
    EXPECT_EQ(list.model()->text(list.model()->rowOf(21), EmployeeList::NameColumn), QStringLiteral("Eva Lopes Costa"));
    EXPECT_EQ(list.model()->text(list.model()->rowOf(12), EmployeeList::NameColumn), QStringLiteral("Ana Silva"));
    EXPECT_TRUE(column(21, "StartDate").isNull());

    ed->CmdPrevious_Click();
    EXPECT_EQ(ed->RecordID(), 12);
    EXPECT_FALSE(ed->ChkStart->isEnabled()); // 12 has a start date

    // At either end nothing happens.
    ASSERT_TRUE(list.selectEmployee(312));
    // Moved by hand to the last row; Next there keeps 312, and Previous on the first row keeps 5.
    ed->setRecordID(312);
    ed->LoadRecord();
    ed->CmdNext_Click();
    EXPECT_EQ(ed->RecordID(), 312);
    EXPECT_EQ(list.SelectedEmp(), QList<int>{312});
    ASSERT_TRUE(list.selectEmployee(5));
    ed->setRecordID(5);
    ed->CmdPrevious_Click();
    EXPECT_EQ(ed->RecordID(), 5);

    // A refresh while another list is active changes nothing.
    BasMain::ActiveViewName = QStringLiteral("FrmAttendanceViewer");
    // The slot is called directly while another view is active, so the list keeps its old name for
    // 5.
    exec(QStringLiteral("UPDATE Employee SET Name = 'Outro' WHERE ID = 5"));
    list.ObjEdit_SaveComplete(5, false);
    EXPECT_EQ(list.model()->text(list.model()->rowOf(5), EmployeeList::NameColumn), QStringLiteral("Filipe Reis"));
}

// Rows whose employee another workstation removed while the list stood: ">|" and "|<" pass over
// them to the next employee that can be read; when none is left that way, the editor stays on its
// employee and says why.
TEST_P(EmployeeEditorTest, MovingAlongTheListPassesOverRowsRemovedElsewhere)
{
    // Both editions run the same moves over the same six rows.
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        logIn({2});
        FrmEmployee &list = openList();
        ASSERT_EQ(shownIds(list), (QList<int>{5, 12, 21, 112, 120, 312}));
        // Gone from the database, still in the list.
        exec(QStringLiteral("DELETE FROM Falta WHERE EmployeeID IN (21, 112, 312)"));
        exec(QStringLiteral("DELETE FROM PremioHistory WHERE EmployeeID IN (21, 112, 312)"));
        exec(QStringLiteral("DELETE FROM Employee WHERE ID IN (21, 112, 312)"));
        ASSERT_TRUE(list.selectEmployee(12));
        auto ed = std::make_unique<FrmEmpEdit>(&list);
        ed->setIsNew(false);
        ed->setRecordID(12);
        ed->Prepare();
        // Trace from 12: Next skips 21 and 112 to 120 silently; Next again finds only 312, gone,
        // so it stays with one message; Previous skips 112 and 21 back to 12; then 5; then at the
        // first row it stays without a message.
        struct Move {
            bool next;
            int to;
            bool told;
        };
        for (const Move &m : {Move{true, 120, false}, Move{true, 120, true}, Move{false, 12, false}, Move{false, 5, false},
                              Move{false, 5, false}}) {
            SCOPED_TRACE(::testing::Message() << (m.next ? ">| to " : "|< to ") << m.to);
            TestPrompter p;
            m.next ? ed->CmdNext_Click() : ed->CmdPrevious_Click();
            EXPECT_EQ(ed->RecordID(), m.to);
            // The number box shows the employee the editor moved to.
            EXPECT_EQ(ed->TxtPass->text(), QString::number(m.to));
            EXPECT_EQ(list.SelectedEmp(), QList<int>{m.to});
            EXPECT_EQ(p.texts().size(), m.told ? 1 : 0) << qPrintable(p.texts().join(QLatin1Char('|')));
        }
        // The editor is destroyed before the three employees are re-added so the next edition
        // starts from the same six rows.
        ed.reset();
        addEmployee(112, "Bruno Costa", 1, 2, 1, 0, QDate(2021, 7, 15), 20000);
        addEmployee(312, "Daniel Sousa", 3, 2, 1, 1, QDate(2018, 11, 5), 12500.5);
        addEmployee(21, "Eva Lopes", 1, 3, 1, 0, QDate(2023, 2, 1), 0);
    }
}
