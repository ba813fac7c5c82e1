// The employee editor's controls and their places; the behaviour is in FrmEmpEdit.cpp.
#include "Edition.h"
#include "Family.h"
#include "FrmEmpEdit.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Gives the widget its Qt object name and returns the same pointer, so a control can be made,
// named and assigned in one expression. The name is what findChild and object-name lookups match
// against.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Builds a date box with a calendar popup in the WallClock date format. The editor is passed apart
// from the parent so that the editor's eventFilter watches the box while the frame holds it.
QDateEdit *dateBox(FrmEmpEdit *editor, QWidget *parent, const char *name)
{
    auto *d = named(new QDateEdit(parent), name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(WallClock::dateFormat());
    // A NULL date shows as an empty box and is saved as NULL until a date is chosen.
    d->setMinimumDate(QDate(1900, 1, 1));
    // The special text is a single space, not an empty string. Qt treats an empty special value
    // text as switched off, and the box would then show the minimum date instead of a blank.
    d->setSpecialValueText(QStringLiteral(" "));
    d->installEventFilter(editor); // Tab leaves it also while it shows no date
    return d;
}

// A label in the editor's fixed-width font, so that the dotted captions line up.
QLabel *caption(const QString &t, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    QFont f(QStringLiteral("Monospace"));
    // Monospace is only a family name; the TypeWriter hint lets Qt fall back to some fixed-pitch
    // font when no font of that name exists. The dots in the captions then stay in line.
    f.setStyleHint(QFont::TypeWriter);
    l->setFont(f);
    return l;
}

} // namespace

// Every lookup box is made here with the dialog as parent. It is reparented when its layout is
// installed on the frame or group box that shows it. The event filter lets the dialog's
// eventFilter see the box's key presses.
QComboBox *FrmEmpEdit::lookupCombo(const char *name)
{
    auto *c = named(new QComboBox(this), name);
    c->setMinimumWidth(220);
    // With this policy a long entry does not widen the box. Its width rests on the minimum
    // contents length, so the 220-pixel floor above sets it.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->installEventFilter(this);
    return c;
}

void FrmEmpEdit::buildWindow()
{
    // Read once and used for every edition check below. The controls of the other edition are
    // never created and stay nullptr, so any code touching CboStatus, CboParent, Label25,
    // TxtApresentator, DtPolitine, ChkTax, ChkIRT, ChkSS or LblEndDate must test for null first.
    const bool corlanth = isCorlanth();
    setObjectName(QStringLiteral("FrmEmpEdit"));
    setWindowTitle(QStringLiteral("Employee editor"));
    setModal(true);

    // The top area: identity and post on the left, the photo and the buttons on the right.
    TxtPass = named(new QLineEdit(this), "TxtPass");
    TxtName = named(new QLineEdit(this), "TxtName");
    CboPonto = lookupCombo("CboPonto");
    CboDepartment = lookupCombo("CboDepartment");
    CboCategory = lookupCombo("CboCategory");
    CboGroup = lookupCombo("CboGroup");
    TxtBilhete = named(new QLineEdit(this), "TxtBilhete");
    ChkActive = named(new QCheckBox(QStringLiteral("Activado"), this), "ChkActive");
    // The form has no parent here. It is adopted when added to upper, and upper when added to the
    // dialog's own layout.
    auto *top = new QFormLayout;
    top->addRow(caption(QStringLiteral("Numero de pass..:"), this), TxtPass);
    top->addRow(caption(QStringLiteral("Nome............:"), this), TxtName);
    top->addRow(caption(QStringLiteral("Ponto...........:"), this), CboPonto);
    top->addRow(caption(QStringLiteral("Departamento....:"), this), CboDepartment);
    top->addRow(caption(QStringLiteral("Categoria.......:"), this), CboCategory);
    // The status row exists in one edition only. The form's row order is the order on screen, and
    // setTabChain repeats it by hand.
    if (!corlanth) {
        CboStatus = lookupCombo("CboStatus");
        top->addRow(caption(QStringLiteral("Estado..........:"), this), CboStatus);
    }
    top->addRow(caption(QStringLiteral("Politicas.......:"), this), CboGroup);
    // Both captions are padded to the same 17 characters as the other captions, for example "Card
    // ID" plus nine dots and the colon. The colons of all rows then line up in the fixed-width
    // font.
    top->addRow(caption(chooseText({.pelmora = "Card ID.........:", .corlanth = "ID Carteira.....:"}), this), TxtBilhete);
    if (!corlanth) {
        CboParent = lookupCombo("CboParent");
        top->addRow(caption(QStringLiteral("Parent Company..:"), this), CboParent);
    }
    // An empty label keeps the check box in the field column, under the boxes, rather than under
    // the captions.
    top->addRow(QString(), ChkActive);

    IMG = named(new QLabel(this), "IMG");
    // A fixed size keeps the top area from resizing when a picture of another shape is shown.
    IMG->setFixedSize(160, 160);
    IMG->setFrameShape(QFrame::Box);
    IMG->setAlignment(Qt::AlignCenter);
    IMG->setToolTip(
        chooseText({.pelmora = "Double-click to choose a picture", .corlanth = "Clique duas vezes para escolher uma imagem"}));
    // QLabel has no click or double-click signal. The dialog's eventFilter is therefore where a
    // double-click on the photo can be turned into IMG_DblClick.
    IMG->installEventFilter(this);
    CmdClearPic =
        named(new QPushButton(chooseText({.pelmora = "CLEAR IMAGE", .corlanth = "LIMPAR IMAGEM"}), this), "CmdClearPic");
    CmdPrevious = named(new QPushButton(QStringLiteral("|<"), this), "CmdPrevious");
    CmdPrevious->setToolTip(chooseText({.pelmora = "Previous", .corlanth = "Anterior"}));
    CmdNext = named(new QPushButton(QStringLiteral(">|"), this), "CmdNext");
    CmdNext->setToolTip(chooseText({.pelmora = "Next", .corlanth = "Próximo"}));
    CmdSave = named(new QPushButton(QStringLiteral("Guardar"), this), "CmdSave");
    CmdCancel = named(new QPushButton(chooseText({.pelmora = "Close", .corlanth = "Fechar"}), this), "CmdCancel");
    // QDialog makes push buttons auto-default, so Return in a text box could press whichever of
    // these had last been focused. With the flag off, Return presses none of them.
    for (QPushButton *b : {CmdClearPic, CmdPrevious, CmdNext, CmdSave, CmdCancel})
        b->setAutoDefault(false);
    auto *side = new QVBoxLayout;
    side->addWidget(IMG, 0, Qt::AlignHCenter);
    side->addWidget(CmdClearPic);
    if (!corlanth) {
        // The caption works as a link: the pointing cursor shows it, and the event filter lets a
        // click run Label25_Click. TxtApresentator is read-only and is filled only through the
        // picker.
        Label25 = named(new QLabel(QStringLiteral("Apresentator:"), this), "Label25");
        Label25->setCursor(Qt::PointingHandCursor);
        Label25->setToolTip(QStringLiteral("Click to choose the presenting employee"));
        Label25->installEventFilter(this);
        TxtApresentator = named(new QLineEdit(this), "TxtApresentator");
        TxtApresentator->setReadOnly(true);
        side->addWidget(Label25);
        side->addWidget(TxtApresentator);
    }
    // The stretch pushes the navigation and save rows to the bottom of the photo column, however
    // tall the form on the left grows.
    side->addStretch(1);
    auto *nav = new QHBoxLayout;
    nav->addWidget(CmdPrevious);
    nav->addWidget(CmdNext);
    side->addLayout(nav);
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(CmdSave);
    saveRow->addWidget(CmdCancel);
    side->addLayout(saveRow);

    // The details, scrolled: personal data, dates, address, notes, family, fees, bank, languages.
    auto *frame = new QWidget;
    // The frame itself has no parent until Details->setWidget takes ownership of it further down.
    frame->setObjectName(QStringLiteral("Frame"));
    TxtTel1 = named(new QLineEdit(frame), "TxtTel1");
    TxtTel2 = named(new QLineEdit(frame), "TxtTel2");
    DtBirth = dateBox(this, frame, "DtBirth");
    CboGender = lookupCombo("CboGender");
    CboEstadoCivil = lookupCombo("CboEstadoCivil");
    // The check box has no text of its own; the row caption and the tooltip describe it.
    ChkPartner = named(new QCheckBox(frame), "ChkPartner");
    ChkPartner->setToolTip(chooseText({.pelmora = "The spouse is an employee", .corlanth = "O cônjuge é funcionário"}));
    TxtPartner = named(new QLineEdit(frame), "TxtPartner");
    CmdPartner = named(new QPushButton(QStringLiteral("#"), frame), "CmdPartner");
    CmdPartner->setAutoDefault(false);
    CmdPartner->setFixedWidth(32);
    DtApplication = dateBox(this, frame, "DtApplication");
    // ChkStart sits just left of DtStart. Clearing it means the employee has no start date,
    // whatever the date box shows.
    ChkStart = named(new QCheckBox(frame), "ChkStart");
    DtStart = dateBox(this, frame, "DtStart");
    CboNationality = lookupCombo("CboNationality");
    CboProvince = lookupCombo("CboProvince");
    CboVillage = lookupCombo("CboVillage");
    TxtAddress = named(new QLineEdit(frame), "TxtAddress");
    CboEducation = lookupCombo("CboEducation");
    CboProffession = lookupCombo("CboProffession");
    TxtFixednote = named(new QLineEdit(frame), "TxtFixednote");
    TxtVarNote = named(new QLineEdit(frame), "TxtVarNote");

    auto *form = new QFormLayout;
    auto *phones = new QHBoxLayout;
    phones->addWidget(TxtTel1);
    phones->addWidget(TxtTel2);
    form->addRow(caption(QStringLiteral("Numero de telefone.....:"), frame), phones);
    form->addRow(caption(chooseText({.pelmora = "Birth date.............:", .corlanth = "Data de Nascimento.....:"}), frame),
                 DtBirth);
    form->addRow(caption(QStringLiteral("Gênero.................:"), frame), CboGender);
    form->addRow(caption(QStringLiteral("Estado civil...........:"), frame), CboEstadoCivil);
    auto *spouse = new QHBoxLayout;
    spouse->addWidget(ChkPartner);
    spouse->addWidget(TxtPartner, 1);
    spouse->addWidget(CmdPartner);
    form->addRow(caption(QStringLiteral("Nome de esposa/esposo..:"), frame), spouse);
    form->addRow(caption(chooseText({.pelmora = "Application date.......:", .corlanth = "Data de candidatura....:"}), frame),
                 DtApplication);
    auto *start = new QHBoxLayout;
    start->addWidget(ChkStart);
    start->addWidget(DtStart, 1);
    form->addRow(caption(chooseText({.pelmora = "Starting date..........:", .corlanth = "Data de início.........:"}), frame),
                 start);
    // The third date row differs by edition: an editable date box in one, and in the other a
    // QLabel that can only display the end date.
    if (!corlanth) {
        DtPolitine = dateBox(this, frame, "DtPolitine");
        form->addRow(caption(QStringLiteral("Politine...............:"), frame), DtPolitine);
    } else {
        LblEndDate = named(new QLabel(frame), "LblEndDate");
        form->addRow(caption(QStringLiteral("Data de saída..........:"), frame), LblEndDate);
    }
    form->addRow(caption(QStringLiteral("Nationalidade..........:"), frame), CboNationality);
    form->addRow(caption(QStringLiteral("Provincia principal....:"), frame), CboProvince);
    form->addRow(caption(QStringLiteral("Cidade.................:"), frame), CboVillage);
    form->addRow(caption(QStringLiteral("Endereço...............:"), frame), TxtAddress);
    form->addRow(caption(QStringLiteral("Estado de educaçao.....:"), frame), CboEducation);
    form->addRow(caption(QStringLiteral("Profissao..............:"), frame), CboProffession);
    form->addRow(caption(chooseText({.pelmora = "Comment (Fixed)........:", .corlanth = "Comentário (fixo)......:"}), frame),
                 TxtFixednote);
    form->addRow(caption(chooseText({.pelmora = "Note (momently)........:", .corlanth = "Nota (momentânea)......:"}), frame),
                 TxtVarNote);

    // Family brings its own child controls, such as LV, CmdInsert, Dt and the check boxes.
    // setTabChain reaches into them by name, so they must exist once the constructor returns.
    Family1 = new Family(frame);

    auto *fees =
        named(new QGroupBox(chooseText({.pelmora = "Additional Fees", .corlanth = "Taxas adicionais"}), frame), "FraFees");
    TxtTransport = named(new QLineEdit(fees), "TxtTransport");
    TxtExtraTime = named(new QLineEdit(fees), "TxtExtraTime");
    TxtOtherBonus = named(new QLineEdit(fees), "TxtOtherBonus");
    // The amounts are right-aligned. The minimum width fits 16 characters of the dialog's font,
    // thirteen digits, the point and two decimals, plus 12 pixels for the box's frame and margins.
    for (QLineEdit *e : {TxtTransport, TxtExtraTime, TxtOtherBonus}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000000.00")) + 12);
    }
    // Passing the group box installs the form on it, so the three fee rows are drawn inside its
    // border.
    auto *feesForm = new QFormLayout(fees);
    feesForm->addRow(chooseText({.pelmora = "Transport", .corlanth = "Transporte"}), TxtTransport);
    feesForm->addRow(chooseText({.pelmora = "Extra Time", .corlanth = "Horas extra"}), TxtExtraTime);
    feesForm->addRow(chooseText({.pelmora = "Other bonus", .corlanth = "Outro bónus"}), TxtOtherBonus);

    auto *bank = named(new QGroupBox(chooseText({.pelmora = "Bank", .corlanth = "Banco"}), frame), "FraBank");
    ChkBank = named(new QCheckBox(QStringLiteral("Receber o salario pelo banco"), bank), "ChkBank");
    // CboBanco is made with the dialog as parent and moves into the bank group box when bankForm
    // is laid out there.
    CboBanco = lookupCombo("CboBanco");
    TxtConta = named(new QLineEdit(bank), "TxtConta");
    auto *bankForm = new QFormLayout(bank);
    bankForm->addRow(ChkBank);
    bankForm->addRow(caption(QStringLiteral("Nome de banco.........:"), bank), CboBanco);
    bankForm->addRow(caption(chooseText({.pelmora = "Account number........:", .corlanth = "Numero de conta.......:"}), bank),
                     TxtConta);

    ChkEnglish = named(new QCheckBox(QStringLiteral("Fala engleche"), frame), "ChkEnglish");
    ChkFrensh = named(new QCheckBox(QStringLiteral("Fala frenseche"), frame), "ChkFrensh");
    auto *checks = new QHBoxLayout;
    checks->addWidget(ChkEnglish);
    checks->addWidget(ChkFrensh);
    if (corlanth) {
        ChkIRT = named(new QCheckBox(QStringLiteral("Discontar IRT"), frame), "ChkIRT");
        ChkSS = named(new QCheckBox(QStringLiteral("Discontar SS"), frame), "ChkSS");
        checks->addWidget(ChkIRT);
        checks->addWidget(ChkSS);
    } else {
        ChkTax = named(new QCheckBox(QStringLiteral("Make this member taxable"), frame), "ChkTax");
        checks->addWidget(ChkTax);
    }
    checks->addStretch(1);

    auto *money = new QHBoxLayout;
    money->addWidget(fees);
    // The fees box keeps its natural width and the bank box, with stretch 1, takes any extra
    // width.
    money->addWidget(bank, 1);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(form);
    frameLayout->addWidget(Family1);
    frameLayout->addLayout(money);
    frameLayout->addLayout(checks);
    frameLayout->addSpacing(10);

    Details = named(new QScrollArea(this), "Details");
    // After setWidget the scroll area owns the frame. widgetResizable makes the frame follow the
    // viewport's width, so only vertical scrolling is offered.
    Details->setWidget(frame);
    Details->setWidgetResizable(true);
    Details->setFrameShape(QFrame::StyledPanel);
    Details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Details->setMinimumHeight(300);
    // The area is no stop of its own: Tab goes from field to field and brings each into view.
    Details->setFocusPolicy(Qt::NoFocus);

    auto *upper = new QHBoxLayout;
    upper->addLayout(top, 1);
    upper->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(Details, 1);
    // This is only the starting size; the dialog can still be resized, down to the minimums the
    // layouts allow.
    resize(780, 760);
    // The chain is set last, once every box and Family1's controls exist, so no pointer in it is
    // still unassigned.
    setTabChain();
}

void FrmEmpEdit::setTabChain()
{
    // The order the fields stand on the screen, top to bottom, a block on the left before the one
    // on its right. The boxes were made before the frames that hold them, so it is set here.
    QList<QWidget *> chain;
    // The top area: the boxes of its left column, then the photo's column with the buttons.
    chain << TxtPass << TxtName << CboPonto << CboDepartment << CboCategory << CboStatus << CboGroup << TxtBilhete << CboParent
          << ChkActive;
    // TxtApresentator is nullptr in one edition, as are CboStatus, CboParent, DtPolitine and the
    // edition-only check boxes. Such entries are dropped below before any pair is linked.
    chain << CmdClearPic << TxtApresentator << CmdPrevious << CmdNext << CmdSave << CmdCancel;
    // The details, row by row.
    chain << TxtTel1 << TxtTel2 << DtBirth << CboGender << CboEstadoCivil << ChkPartner << TxtPartner << CmdPartner
          << DtApplication << ChkStart << DtStart << DtPolitine << CboNationality << CboProvince << CboVillage << TxtAddress
          << CboEducation << CboProffession << TxtFixednote << TxtVarNote;
    // The children: the list and its button, then the chosen child's boxes.
    chain << Family1->LV << Family1->CmdInsert << Family1->Dt << Family1->ChkSick << Family1->ChkStudy << Family1->ChkWork
          << Family1->ChkBenifit << Family1->TxtNote;
    // The fees, the bank beside them, and the check boxes under both.
    chain << TxtTransport << TxtExtraTime << TxtOtherBonus << ChkBank << CboBanco << TxtConta;
    chain << ChkEnglish << ChkFrensh << ChkTax << ChkIRT << ChkSS;
    // In the edition without the status, parent and presenter controls, for example, CboCategory
    // is then followed directly by CboGroup, and ChkActive by CmdClearPic.
    chain.removeAll(nullptr); // the boxes the edition does not have
    // Each call links one widget to the next: for n widgets this makes n−1 calls forming a single
    // chain. With one widget or none, the loop makes no call.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}
