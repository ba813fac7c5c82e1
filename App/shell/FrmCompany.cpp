/*
 * A modal dialog that shows and edits the company record read by CompanyData::load and written by
 * CompanyData::save, with the logo held as a QImage in m_picture. Load fills the boxes and the
 * picture, then marks the picture unchanged; setPicture marks it changed on every later choice or
 * removal. The picture label is itself the logo control: an event filter turns its double-click,
 * Delete/Backspace and context menu into IMG_DblClick and IMG_Remove. CmdSave_Click checks the
 * right again and decides whether the logo's read bytes go back as they were or are encoded anew
 * by jpegOf. It also tells save whether a shown logo was removed.
 */
#include "FrmCompany.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "CompanyData.h"
#include "Edition.h"
#include "EnterKeys.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr Right CompanyRight = Right::CompanyInformation;

// Returns empty bytes both for a null image and when encoding fails, so a caller must look at the
// image too to tell the two apart.
QByteArray jpegOf(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency: a transparent logo is laid on white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with flat before flat is
        // saved.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    if (!flat.save(&buffer, "JPG", 92))
        return {};
    return bytes;
}

// The box has no parent here; adding it to the grid, which ends up under the dialog's layout,
// gives it the dialog as parent.
QLineEdit *box(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

FrmCompany::FrmCompany(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCompany"));
    setWindowTitle(isCorlanth() ? QStringLiteral("Pelmora -  Informações sobre A Empresa")
                                : QStringLiteral("Pelmora - Company informations"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TxtName = box("TxtName");
    TxtSuffix = box("TxtSuffix");
    TxtTel1 = box("TxtTel1");
    TxtTel2 = box("TxtTel2");
    TxtFax1 = box("TxtFax1");
    TxtFax2 = box("TxtFax2");
    TxtEMail = box("TxtEMail");
    TxtURL = box("TxtURL");
    TxtAddress = box("TxtAddress");

    IMG = new QLabel;
    IMG->setObjectName(QStringLiteral("IMG"));
    IMG->setFixedSize(180, 140);
    IMG->setAlignment(Qt::AlignCenter);
    IMG->setFrameShape(QFrame::StyledPanel);
    // A label takes no focus by default; without this it would never get the Delete and Backspace
    // keys the event filter waits for.
    IMG->setFocusPolicy(Qt::StrongFocus);
    IMG->setToolTip(isCorlanth() ? QStringLiteral("Duplo clique para escolher o logotipo")
                                 : QStringLiteral("Double-click to choose the logo"));
    IMG->installEventFilter(this);

    auto *form = new QGridLayout;
    int row = 0;
    // Puts a label in column 0 and either two boxes in columns 1 and 2 or one box spanning both,
    // then moves to the next row.
    const auto pair = [&](const QString &label, QLineEdit *a, QLineEdit *b) {
        form->addWidget(new QLabel(label), row, 0);
        if (b) {
            form->addWidget(a, row, 1);
            form->addWidget(b, row, 2);
        } else {
            form->addWidget(a, row, 1, 1, 2);
        }
        ++row;
    };
    pair(isCorlanth() ? QStringLiteral("Nome") : QStringLiteral("Name"), TxtName, nullptr);
    pair(isCorlanth() ? QStringLiteral("Sufixo") : QStringLiteral("Suffix"), TxtSuffix, nullptr);
    pair(QStringLiteral("Tel"), TxtTel1, TxtTel2);
    pair(QStringLiteral("Fax"), TxtFax1, TxtFax2);
    pair(QStringLiteral("E-Mail address"), TxtEMail, nullptr);
    pair(QStringLiteral("Web URL"), TxtURL, nullptr);
    pair(QStringLiteral("Address"), TxtAddress, nullptr);
    form->setColumnMinimumWidth(1, 170);
    form->setColumnMinimumWidth(2, 170);

    CmdSave = new QPushButton(QStringLiteral("Guardar"));
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdCancel = new QPushButton(QStringLiteral("Close"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);

    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(IMG);
    pictureColumn->addStretch();
    top->addLayout(pictureColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);

    // Enter in a box neither saves nor closes the window.
    EnterKeys::pressNoButton(this);
    connect(CmdSave, &QPushButton::clicked, this, &FrmCompany::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmCompany::CmdCancel_Click);
}

FrmCompany &FrmCompany::shared()
{
    // The QPointer becomes null when the dialog is deleted, for example along with its frame
    // parent, and the next call builds a new one. FrameRequests::frameWindow() may be null, giving
    // a dialog with no parent.
    static QPointer<FrmCompany> instance;
    if (!instance)
        instance = new FrmCompany(FrameRequests::frameWindow());
    return *instance;
}

void FrmCompany::ShowDialog()
{
    if (!BasSecurity::requireRight(CompanyRight, nullptr, QStringLiteral("company"))) {
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return;
    }
    // Load has already shown its own message on failure, so only the return is needed here.
    if (!Load())
        return;
    exec();
}

bool FrmCompany::Load()
{
    CompanyData::Company c;
    QString error;
    if (!CompanyData::load(c, &error)) {
        Log::failure(QStringLiteral("company"), error);
        MsgBox(error, MsgIcon::Critical);
        return false;
    }
    TxtName->setText(c.Name);
    TxtSuffix->setText(c.Suffix);
    TxtTel1->setText(c.Tel1);
    TxtTel2->setText(c.Tel2);
    TxtFax1->setText(c.Fax1);
    TxtFax2->setText(c.Fax2);
    TxtEMail->setText(c.EMail);
    TxtURL->setText(c.URL);
    TxtAddress->setText(c.Address);
    // A stored logo that is not a picture shows as none.
    setPicture(c.Logo.isEmpty() ? QImage() : QImage::fromData(c.Logo));
    // m_stored keeps the read bytes only when they decoded, so CmdSave_Click neither keeps nor
    // counts as removed a logo that could not be shown.
    m_stored = m_picture.isNull() ? QByteArray() : c.Logo;
    // Must follow setPicture, which sets m_changed to true.
    m_changed = false;
    return true;
}

void FrmCompany::setPicture(const QImage &image)
{
    // Every call, a null image included, counts as a change; Load resets the flag afterward.
    m_picture = image;
    m_changed = true;
    if (image.isNull()) {
        IMG->setPixmap(QPixmap());
        IMG->setText(isCorlanth() ? QStringLiteral("(sem logotipo)") : QStringLiteral("(no logo)"));
        return;
    }
    IMG->setText(QString());
    // Scaled into the label less 4 pixels on each side, keeping its shape: a 400x200 logo in the
    // 180x140 label shows as 172x86, while m_picture keeps the full image.
    IMG->setPixmap(QPixmap::fromImage(image.scaled(IMG->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FrmCompany::IMG_DblClick()
{
    const QString file =
        prompter().openFileName(isCorlanth() ? QStringLiteral("Logotipo") : QStringLiteral("Logo"), QString(),
                                chooseText({.pelmora = "Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)",
                                            .corlanth = "Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos os ficheiros (*)"}));
    if (file.isEmpty())
        return; // cancelled: nothing changes
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a rotated photograph shows upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // On a read failure the shown picture and the change flag stay as they were.
    if (image.isNull()) {
        MsgBox(QStringLiteral("\"%1\": %2").arg(QFileInfo(file).fileName(), reader.errorString()), MsgIcon::Critical);
        return;
    }
    setPicture(image);
}

void FrmCompany::IMG_Remove()
{
    setPicture(QImage());
}

void FrmCompany::CmdSave_Click()
{
    if (!BasSecurity::HasRight(CompanyRight)) {
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return;
    }
    // A JPEG logo that was not changed is stored again as it was read, so that saving the texts
    // does not wear the picture down by encoding it once more.
    const bool keep = !m_changed && m_stored.startsWith("\xFF\xD8\xFF");
    // Positional: the values must follow the member order of CompanyData::Company, ending with the
    // logo bytes.
    CompanyData::Company c{
        TxtName->text(), TxtSuffix->text(), TxtTel1->text(), TxtTel2->text(),    TxtFax1->text(),
        TxtFax2->text(), TxtEMail->text(),  TxtURL->text(),  TxtAddress->text(), keep ? m_stored : jpegOf(m_picture)};
    // Empty bytes while a picture is present mean jpegOf failed, so nothing is saved.
    if (!m_picture.isNull() && c.Logo.isEmpty()) {
        MsgBox(chooseText({.pelmora = "The logo cannot be stored as a JPEG picture.",
                           .corlanth = "O logotipo não pode ser guardado como imagem JPEG."}),
               MsgIcon::Critical);
        return;
    }
    // The logo file goes only with a logo the dialog showed and the operator took away.
    const bool removed = m_picture.isNull() && !m_stored.isEmpty();
    const CompanyData::SaveOutcome out = CompanyData::save(c, BasData::ReportPath, removed);
    // Both the record and the file must succeed; either failure keeps the dialog open.
    if (!out.saved || !out.fileWritten) {
        // The typed values stay for another try.
        Log::failure(QStringLiteral("company"), out.error);
        MsgBox(out.error, MsgIcon::Critical);
        return;
    }
    accept();
}

void FrmCompany::CmdCancel_Click()
{
    reject();
}

bool FrmCompany::eventFilter(QObject *watched, QEvent *event)
{
    // Only the picture label is handled; each handled event returns true and stops there, and the
    // rest go to QDialog.
    if (watched == IMG) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            IMG_DblClick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                IMG_Remove();
                return true;
            }
        }
        if (event->type() == QEvent::ContextMenu) {
            QMenu menu(this);
            menu.addAction(isCorlanth() ? QStringLiteral("Escolher...") : QStringLiteral("Choose..."), this,
                           &FrmCompany::IMG_DblClick);
            QAction *remove = menu.addAction(isCorlanth() ? QStringLiteral("Remover") : QStringLiteral("Remove"), this,
                                             &FrmCompany::IMG_Remove);
            // Remove is greyed out while there is no picture.
            remove->setEnabled(!m_picture.isNull());
            menu.exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
