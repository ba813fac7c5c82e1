#include "Edition.h"
#include "QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QStringList messageBoxButtons()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList out;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        out << plain(box.button(b)->text());
    return out;
}

QStringList fileDialogButtons()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList out;
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        for (QAbstractButton *b : buttons->buttons())
            out << plain(b->text());
    return out;
}

} // namespace

// Corlanth shows Qt's own texts (standard buttons, file dialogs) in Portuguese; Pelmora keeps
// them in English.
class CorlanthLanguage : public testing::Test {
protected:
    void TearDown() override
    {
        removeQtTranslations();
        setEdition(Edition::Pelmora);
    }
};

TEST_F(CorlanthLanguage, StandardButtonsAndFileDialogsSpeakPortugueseOnlyInCorlanth)
{
    setEdition(Edition::Pelmora);
    EXPECT_FALSE(installQtTranslations());
    EXPECT_EQ(messageBoxButtons(), (QStringList{"Yes", "No", "OK", "Cancel"}));
    EXPECT_TRUE(fileDialogButtons().contains(QStringLiteral("Open"))) << qPrintable(fileDialogButtons().join(QLatin1Char('|')));

    setEdition(Edition::Corlanth);
    ASSERT_TRUE(installQtTranslations()) << "Qt's Portuguese translations are installed (qt6-translations-l10n)";
    EXPECT_EQ(messageBoxButtons(), (QStringList{"Sim", "Não", "OK", "Cancelar"}));
    const QStringList file = fileDialogButtons();
    EXPECT_TRUE(file.contains(QStringLiteral("Abrir"))) << qPrintable(file.join(QLatin1Char('|')));
    EXPECT_TRUE(file.contains(QStringLiteral("Cancelar"))) << qPrintable(file.join(QLatin1Char('|')));

    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Corlanth"), QStringLiteral("Sair da aplicação ?"),
                        QMessageBox::Yes | QMessageBox::No);
        box.show();
        box.grab().save(dir + QStringLiteral("/CorlanthMessageBox.png"));
        QFileDialog dialog(nullptr, QStringLiteral("Logotipo"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.resize(760, 460);
        dialog.show();
        dialog.grab().save(dir + QStringLiteral("/CorlanthFileDialog.png"));
    }
    // Installing again replaces the translation; taking it away brings Qt's English back.
    EXPECT_TRUE(installQtTranslations());
    removeQtTranslations();
    EXPECT_EQ(messageBoxButtons(), (QStringList{"Yes", "No", "OK", "Cancel"}));
}
