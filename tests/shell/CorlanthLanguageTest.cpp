/*
 * Checks that the edition decides the language of Qt's own texts and of the program's own words.
 * Each test switches the edition with setEdition and installs or removes Qt's translations. It
 * then builds throwaway message boxes, file dialogs and a progress dialog, and reads their texts
 * with the ampersands stripped. The fixture's TearDown always removes the translations and returns
 * to Pelmora, so a failed assertion in Corlanth cannot leave later tests translated.
 */
#include "Edition.h"
#include "FileDialogs.h"
#include "Progress.h"
#include "QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Strips every mnemonic marker, so "&Yes" compares as "Yes". The argument is a by-value copy, so
// the caller's string is untouched.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QStringList messageBoxButtons()
{
    QMessageBox box;
    // Asks for all four standard buttons at once, then reads them back in a fixed order (Yes, No,
    // OK, Cancel). The result therefore does not depend on how the box lays them out.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList out;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        out << plain(box.button(b)->text());
    return out;
}

QStringList fileDialogButtons()
{
    QFileDialog dialog;
    // Only the dialog Qt draws itself has child widgets to search, so the native dialog is turned
    // off before anything is read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList out;
    // When no button box is found, the list stays empty. The callers' contains checks then fail
    // and print the list.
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
    // Runs even after a failed assertion, so a Corlanth run never leaks translations or the
    // edition into the next test.
    void TearDown() override
    {
        removeQtTranslations();
        setEdition(Edition::Pelmora);
    }
};

TEST_F(CorlanthLanguage, StandardButtonsAndFileDialogsSpeakPortugueseOnlyInCorlanth)
{
    setEdition(Edition::Pelmora);
    // Pelmora installs nothing, so the call reports false and Qt keeps its English texts.
    EXPECT_FALSE(installQtTranslations());
    EXPECT_EQ(messageBoxButtons(), (QStringList{"Yes", "No", "OK", "Cancel"}));
    EXPECT_TRUE(fileDialogButtons().contains(QStringLiteral("Open"))) << qPrintable(fileDialogButtons().join(QLatin1Char('|')));

    setEdition(Edition::Corlanth);
    // Stops the test when the system lacks Qt's Portuguese files; the message names the package
    // that provides them.
    ASSERT_TRUE(installQtTranslations()) << "Qt's Portuguese translations are installed (qt6-translations-l10n)";
    EXPECT_EQ(messageBoxButtons(), (QStringList{"Sim", "Não", "OK", "Cancelar"}));
    const QStringList file = fileDialogButtons();
    EXPECT_TRUE(file.contains(QStringLiteral("Abrir"))) << qPrintable(file.join(QLatin1Char('|')));
    EXPECT_TRUE(file.contains(QStringLiteral("Cancelar"))) << qPrintable(file.join(QLatin1Char('|')));

    // Screenshots are taken only when the variable is set and non-empty. The dialogs are shown and
    // grabbed, never executed, so nothing waits for input.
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

namespace {

// The dialog's listing: the text of each column for the entry of that name.
QStringList listedRow(QFileDialog &dialog, const QString &name)
{
    // "treeView" is the object name of the detail view inside Qt's own file dialog. The search
    // looks under the view's current root, because the model also holds the parent folders.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    // Returns an empty row when the view, the model or the entry is missing. This also happens
    // while the listing is still loading, which is why the caller polls.
    if (!view || !view->model())
        return {};
    QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (model->index(r, 0, root).data().toString() != name)
            continue;
        QStringList row;
        for (int c = 0; c < model->columnCount(root); ++c)
            row << model->index(r, c, root).data().toString();
        return row;
    }
    return {};
}

} // namespace

// What the program says in its own words below the windows (progress, the preview's "Save as PDF",
// the file dialogs' listing) is Portuguese in Corlanth and English in Pelmora.
TEST_F(CorlanthLanguage, TheProgramsOwnWordsFollowTheEdition)
{
    // Builds a folder and a 3000-byte picture whose modification time is set to a fixed stamp, so
    // the date column has a known value.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Relatorios")));
    QFile picture(dir.filePath(QStringLiteral("LOGO.JPG")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray(3000, 'x'));
    picture.close();
    const QDateTime stamp(QDate(2024, 3, 15), QTime(14, 5));
    // The file is reopened because setFileTime works on an open file.
    ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
    ASSERT_TRUE(picture.setFileTime(stamp, QFileDevice::FileModificationTime));
    picture.close();

    struct Expected {
        Edition edition;
        QString cancel, progress, save, folder, date;
    };
    // Expected dates come from the same QLocale formatting the dialog uses: the system locale for
    // Pelmora, Portuguese (Angola) for Corlanth.
    const QLocale angola(QLocale::Portuguese, QLocale::Angola);
    // In the progress label, only the connecting words change with the edition. The title "Salary
    // map" is passed in and stays as given, so 420 of 577 reads "página 420 de 577" in Corlanth.
    for (const Expected &x : {Expected{Edition::Pelmora, "Cancel", "Salary map: page 420 of 577", "Save as PDF", "Folder",
                                       QLocale::system().toString(stamp, QLocale::ShortFormat)},
                              Expected{Edition::Corlanth, "Cancelar", "Salary map: página 420 de 577", "Guardar como PDF",
                                       "Pasta", angola.toString(stamp, QLocale::ShortFormat)}}) {
        SCOPED_TRACE(x.edition == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(x.edition);
        // The result is ignored, because in Pelmora the call returns false by design.
        installQtTranslations();

        Reports::WorkProgress progress(QStringLiteral("Salary map"), QStringLiteral("page"), nullptr, 0);
        ASSERT_TRUE(progress.step(420, 577));
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_EQ(progress.dialog()->labelText(), x.progress);
        // The cancel button is the progress dialog's first push button.
        auto *cancel = progress.dialog()->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(plain(cancel->text()), x.cancel);
        EXPECT_EQ(QCoreApplication::translate("Reports", "Save as PDF"), x.save);

        // The file dialog lists the folder as a folder and the picture's date in the edition's words.
        QFileDialog dialog(nullptr, QStringLiteral("Logo"), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(FileDialogs::nameOnlyIconProvider());
        // As FileDialogs builds its dialogs: the shown language over Qt's listing.
        FileDialogs::attachShownLanguage(dialog);
        dialog.show();
        QStringList folder, logo;
        // The listing fills in asynchronously, so the test polls until both rows have four
        // columns. It also waits until the folder's type column and the picture's date column are
        // filled, and only then compares them.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            folder = listedRow(dialog, QStringLiteral("Relatorios"));
            logo = listedRow(dialog, QStringLiteral("LOGO.JPG"));
            return folder.size() == 4 && logo.size() == 4 && !logo[3].isEmpty() && !folder[2].isEmpty();
        }));
        EXPECT_EQ(folder.value(2), x.folder);
        EXPECT_EQ(logo.value(3), x.date);
        dialog.close();
        // Removed inside the loop, so each round starts from Qt's English.
        removeQtTranslations();
    }
}
