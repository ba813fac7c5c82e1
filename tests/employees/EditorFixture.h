#pragma once

#include "EmployeeFixture.h"
#include "FixedClock.h"
#include "FrmEmpEdit.h"
#include "ModalSteps.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

// Readable failures: texts as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

// The employee list's fixture with the lookups the editor fills its boxes from, a head office
// (branch 2, which the operator does not hold) and a clock standing on 20 June 2024.
class EditorFixture : public EmployeeFixture {
protected:
    static inline const QDate Today{2024, 6, 20};

    void SetUp() override
    {
        EmployeeFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_clock = std::make_unique<FixedClock>(QDateTime(Today, QTime(9, 30)));
        exec(QStringLiteral("UPDATE Ponto SET IsHeadOffice = 1 WHERE ID = 2"));
        exec(QStringLiteral("INSERT INTO Nationality (ID, Name) VALUES (1, 'ANGOLANA'), (2, 'PORTUGUESA')"));
        exec(QStringLiteral("INSERT INTO Banco (ID, Name) VALUES (1, 'BAI'), (2, 'BFA')"));
        exec(QStringLiteral("INSERT INTO Profession (ID, Name) VALUES (1, 'CONTABILISTA'), (2, NULL)"));
        exec(QStringLiteral("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Turno A')"));
        exec(QStringLiteral("UPDATE Employee SET Bilhete = ?"), {QStringLiteral("000123LA045")});
        // The rows above were written with their keys: new rows must get the next ones.
        for (const char *table : {"Nationality", "Banco", "Profession", "Category", "Department", "Ponto", "Group"})
            ASSERT_TRUE(Db::resyncIdentity(QLatin1String(table))) << table;
    }
    void TearDown() override
    {
        m_clock.reset();
        EmployeeFixture::TearDown();
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        QString error;
        const QVariant v = Db::scalar(Db::SqlText(Db::dialect().expandDdl(sql), params), &error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(sql) << ": " << qPrintable(error);
        return v;
    }
    QVariant column(int id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM Employee WHERE ID = ?").arg(QLatin1String(column)), {id});
    }
    int count(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toInt(); }

    // An editor prepared as ShowDialog prepares it, without showing it.
    std::unique_ptr<FrmEmpEdit> editor(bool isNew, int id = 0)
    {
        auto ed = std::make_unique<FrmEmpEdit>();
        ed->setIsNew(isNew);
        ed->setRecordID(id);
        ed->Prepare();
        return ed;
    }
    static void select(QComboBox *combo, const QString &text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << qPrintable(text);
        combo->setCurrentIndex(i);
    }
    // The least a new employee needs: number, name and card.
    static void fillNew(FrmEmpEdit &ed, const QString &pass, const QString &name = QStringLiteral("Joana Neto"))
    {
        ed.TxtPass->setText(pass);
        ed.TxtName->setText(name);
        ed.TxtBilhete->setText(QStringLiteral("004512LA042"));
    }

    std::unique_ptr<FixedClock> m_clock;
};
