#include "TextBox.h"

#include "DateSupervisor.h"
#include "FormsRuntime.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "TextField.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <cmath>
#include <limits>

namespace Veltrix {

namespace {

// Whole numbers of the double-typed properties: rounded half to even.
int wholeNumber(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

bool emptiesDateOnKeyDown(qint16 keyCode)
{
    return keyCode == 46 || keyCode == 8 || (keyCode >= 37 && keyCode <= 40);
}

constexpr qint16 ContextMenuKey = 93;
constexpr int DateLength = 10;
// How much the operator may type into a box without MaxLength: the field's own ceiling.
constexpr int TypingCeiling = 32767;

} // namespace

TextBox::TextBox(QWidget *parent) : UserControl(parent), txt(new TextField(this))
{
    setFocusProxy(txt);
    // The field itself cuts nothing: text set in code stays whole, and the box limits only what
    // the operator types (fittingPart).
    txt->setMaxLength(std::numeric_limits<int>::max());
    setMinimumSize(twipsToPixels(QSize(TextBoxRules::Minimum, TextBoxRules::Minimum)));
    connect(txt, &QLineEdit::textChanged, this, [this] { fieldTextChanged(); });
    connect(txt, &QLineEdit::cursorPositionChanged, this, [this] { fieldCaretMoved(); });
    connect(txt, &QLineEdit::selectionChanged, this, [this] { fieldCaretMoved(); });
    connect(this, &QObject::objectNameChanged, this, [this] { updatePlaceholder(); });
    InitProperties();
    resize(twipsToPixels(TextBoxRules::NewSize));
}

TextBox::~TextBox() = default;

QSize TextBox::sizeHint() const
{
    return twipsToPixels(TextBoxRules::NewSize);
}

QSize TextBox::minimumSizeHint() const
{
    return twipsToPixels(QSize(TextBoxRules::Minimum, TextBoxRules::Minimum));
}

// ---- properties ----

void TextBox::setAcceptType(CharacterType::Value v)
{
    txt->setText(QString());
    m_Text.clear();
    m_AcceptType = v;
    PropertyChanged(QStringLiteral("AcceptType"));
}

void TextBox::setConvertCase(CaseType::Value v)
{
    m_ConvertCase = v;
    PropertyChanged(QStringLiteral("ConvertCase"));
}

void TextBox::setBackColor(uint v)
{
    m_BackColor = v;
    applyColors();
    PropertyChanged(QStringLiteral("BackColor"));
}

void TextBox::setForeColor(uint v)
{
    m_ForeColor = v;
    applyColors();
    PropertyChanged(QStringLiteral("ForeColor"));
}

void TextBox::setBorderStyle(BorderStyleConstants::Value v)
{
    m_BorderStyle = v;
    applyBorder();
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void TextBox::setText(const QString &v)
{
    m_Text = v;
    txt->setText(v);
    PropertyChanged(QStringLiteral("Text"));
}

// In a form designer the selection setters only store: the field there holds the saved Text,
// and putting SelText into it would add it to the Text saved with the form at every load.
void TextBox::setSelText(const QString &v)
{
    m_SelText = v;
    if (UserMode())
        txt->insert(v);
    PropertyChanged(QStringLiteral("SelText"));
}

void TextBox::setSelStart(double v)
{
    m_SelStart = v;
    if (UserMode())
        applySelStart();
    PropertyChanged(QStringLiteral("SelStart"));
}

void TextBox::setSelLength(double v)
{
    m_SelLength = v;
    if (UserMode())
        applySelLength();
    PropertyChanged(QStringLiteral("SelLength"));
}

void TextBox::setRightToLeft(bool v)
{
    m_RightToLeft = v;
    txt->setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    PropertyChanged(QStringLiteral("RightToLeft"));
}

void TextBox::setPasswordChar(const QString &v)
{
    m_PasswordChar = v;
    txt->setPasswordCharacter(v.isEmpty() ? QChar() : v.at(0));
    PropertyChanged(QStringLiteral("PasswordChar"));
}

void TextBox::setMaxLength(double v)
{
    m_MaxLength = v;
    PropertyChanged(QStringLiteral("MaxLength"));
}

void TextBox::setLocked(bool v)
{
    m_Locked = v;
    txt->setReadOnly(v);
    PropertyChanged(QStringLiteral("Locked"));
}

void TextBox::setAppearance(AppearanceConstants::Value v)
{
    m_Appearance = v;
    applyBorder();
    PropertyChanged(QStringLiteral("Appearance"));
}

void TextBox::setAlignment(AlignmentConstants::Value v)
{
    m_Alignment = v;
    txt->setAlignment(alignmentFlags(v));
    PropertyChanged(QStringLiteral("Alignment"));
}

void TextBox::setDataSource(QObject *v)
{
    m_DataSource = v;
    PropertyChanged(QStringLiteral("DataSource"));
}

void TextBox::setDataField(const QString &v)
{
    m_DataField = v;
    PropertyChanged(QStringLiteral("DataField"));
}

QFont TextBox::Font() const
{
    return txt->font();
}

void TextBox::resetFont()
{
    setFont(QFont()); // nothing resolved: the control and its field inherit the host's font again
    PropertyChanged(QStringLiteral("Font"));
}

void TextBox::changeEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::EnabledChange: {
        // Only a state set on the control itself is its Enabled; a disabled host only greys it.
        const bool own = !testAttribute(Qt::WA_ForceDisabled);
        if (own != m_Enabled) {
            m_Enabled = own;
            PropertyChanged(QStringLiteral("Enabled"));
        }
        break;
    }
    case QEvent::FontChange:
        if (testAttribute(Qt::WA_SetFont))
            PropertyChanged(QStringLiteral("Font"));
        break;
    default:
        break;
    }
    UserControl::changeEvent(e);
}

QPixmap TextBox::MouseIcon() const
{
    return txt->mouseIcon;
}

void TextBox::setMouseIcon(const QPixmap &v)
{
    txt->mouseIcon = v;
    applyPointer();
    PropertyChanged(QStringLiteral("MouseIcon"));
}

MousePointerConstants::Value TextBox::MousePointer() const
{
    return txt->mousePointer;
}

void TextBox::setMousePointer(MousePointerConstants::Value v)
{
    txt->mousePointer = v;
    applyPointer();
    PropertyChanged(QStringLiteral("MousePointer"));
}

// ---- applying stored values to the field ----

void TextBox::applyColors()
{
    const QPalette system = QApplication::palette(txt);
    QPalette pal = txt->palette();
    pal.setColor(QPalette::Base, oleToColor(m_BackColor, system));
    const QColor fore = oleToColor(m_ForeColor, system);
    pal.setColor(QPalette::Active, QPalette::Text, fore);
    pal.setColor(QPalette::Inactive, QPalette::Text, fore);
    txt->setPalette(pal);
}

void TextBox::applyBorder()
{
    txt->setBorder(m_BorderStyle != BorderStyleConstants::None, m_Appearance != AppearanceConstants::None);
}

void TextBox::applySelStart()
{
    txt->setCursorPosition(qBound(0, wholeNumber(m_SelStart), int(txt->text().size())));
}

void TextBox::applySelLength()
{
    const int start = txt->hasSelectedText() ? txt->selectionStart() : txt->cursorPosition();
    const int length = qBound(0, wholeNumber(m_SelLength), int(txt->text().size()) - start);
    txt->setSelection(start, length);
}

int TextBox::typingLimit() const
{
    const int n = wholeNumber(m_MaxLength);
    return n > 0 ? n : TypingCeiling;
}

void TextBox::applyPointer()
{
    if (const auto c = cursorFor(txt->mousePointer, txt->mouseIcon))
        txt->setCursor(*c);
    else
        txt->setCursor(Qt::IBeamCursor);
}

void TextBox::updatePlaceholder()
{
    txt->setPlaceholderText(UserMode() ? QString() : DisplayName());
}

void TextBox::ambientUserModeChanged()
{
    updatePlaceholder();
}

// ---- creation, saving, loading, Show, size ----

void TextBox::InitProperties()
{
    m_AcceptType = CharacterType::All;
    m_ConvertCase = CaseType::Both;
    m_BackColor = 0xFFFFFF;
    m_ForeColor = 0;
    m_Enabled = true;
    m_BorderStyle = BorderStyleConstants::ThreeDimension;
    m_Appearance = AppearanceConstants::FixedSingle;
    m_Alignment = AlignmentConstants::vbLeftJustify;
    m_Text.clear();
    m_SelText.clear();
    m_SelStart = 0;
    m_SelLength = 0;
    m_RightToLeft = false;
    m_PasswordChar.clear();
    m_MaxLength = 0;
    m_Locked = false;
    m_DataSource = nullptr;
    m_DataField.clear();
    applyColors();
    applyBorder();
    applyPointer();
    m_showPending = true;
}

void TextBox::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("AcceptType"), qint32(m_AcceptType), qint32(0));
    bag.WriteProperty(QStringLiteral("ConvertCase"), qint32(m_ConvertCase), qint32(0));
    bag.WriteProperty(QStringLiteral("BackColor"), m_BackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_ForeColor, 0u);
    bag.WriteProperty(QStringLiteral("Enabled"), m_Enabled, true);
    bag.WriteProperty(QStringLiteral("Appearance"), qint32(m_Appearance), qint32(1));
    bag.WriteProperty(QStringLiteral("BorderStyle"), qint32(m_BorderStyle), qint32(1));
    bag.WriteProperty(QStringLiteral("Alignment"), qint32(m_Alignment), qint32(0));
    bag.WriteProperty(QStringLiteral("Text"), m_Text, QString());
    bag.WriteProperty(QStringLiteral("SelText"), m_SelText, QString());
    bag.WriteProperty(QStringLiteral("SelStart"), m_SelStart, 0.0);
    bag.WriteProperty(QStringLiteral("SelLength"), m_SelLength, 0.0);
    bag.WriteProperty(QStringLiteral("RightToLeft"), m_RightToLeft, false);
    bag.WriteProperty(QStringLiteral("PasswordChar"), m_PasswordChar, QString());
    bag.WriteProperty(QStringLiteral("MaxLength"), m_MaxLength, 0.0);
    bag.WriteProperty(QStringLiteral("Locked"), m_Locked, false);
    // The data source is a live object of the host: it is not saved with the form.
    bag.WriteProperty(QStringLiteral("DataField"), m_DataField, QString());
    bag.WriteProperty(QStringLiteral("Font"), txt->font(), AmbientFont());
    bag.WriteProperty(QStringLiteral("MouseIcon"), txt->mouseIcon, QPixmap());
    bag.WriteProperty(QStringLiteral("MousePointer"), qint32(txt->mousePointer), qint32(0));
}

void TextBox::ReadProperties(const PropertyBag &bag)
{
    auto number = [&bag](const char *name, qint32 def) { return bag.ReadProperty(QLatin1String(name), def).toInt(); };
    m_AcceptType = CharacterType::Value(number("AcceptType", 0));
    m_ConvertCase = CaseType::Value(number("ConvertCase", 0));
    m_BackColor = bag.ReadProperty(QStringLiteral("BackColor"), 0xFFFFFFu).toUInt();
    m_ForeColor = bag.ReadProperty(QStringLiteral("ForeColor"), 0u).toUInt();
    m_Enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    m_Appearance = AppearanceConstants::Value(number("Appearance", 1));
    m_BorderStyle = BorderStyleConstants::Value(number("BorderStyle", 1));
    m_Alignment = AlignmentConstants::Value(number("Alignment", 0));
    m_Text = bag.ReadProperty(QStringLiteral("Text"), QString()).toString();
    m_SelText = bag.ReadProperty(QStringLiteral("SelText"), QString()).toString();
    m_SelStart = bag.ReadProperty(QStringLiteral("SelStart"), 0.0).toDouble();
    m_SelLength = bag.ReadProperty(QStringLiteral("SelLength"), 0.0).toDouble();
    m_RightToLeft = bag.ReadProperty(QStringLiteral("RightToLeft"), false).toBool();
    m_PasswordChar = bag.ReadProperty(QStringLiteral("PasswordChar"), QString()).toString();
    m_MaxLength = bag.ReadProperty(QStringLiteral("MaxLength"), 0.0).toDouble();
    m_Locked = bag.ReadProperty(QStringLiteral("Locked"), false).toBool();
    m_DataField = bag.ReadProperty(QStringLiteral("DataField"), QString()).toString();
    setEnabled(m_Enabled); // stored before, so loading marks nothing changed
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.ReadProperty(QStringLiteral("Font")).value<QFont>());
    else
        setFont(QFont());
    setMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    txt->mousePointer = MousePointerConstants::Value(number("MousePointer", 0));
    applyPointer();
    m_showPending = true;
    if (isVisible()) // loaded while on show: the values reach the field now
        runPendingShow();
}

void TextBox::UserControl_Show()
{
    applyColors();
    setEnabled(m_Enabled);
    applyBorder();
    txt->setAlignment(alignmentFlags(m_Alignment));
    txt->setText(m_Text);
    txt->insert(m_SelText);
    applySelStart();
    applySelLength();
    txt->setLayoutDirection(m_RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    txt->setPasswordCharacter(m_PasswordChar.isEmpty() ? QChar() : m_PasswordChar.at(0));
    txt->setReadOnly(m_Locked);
    setAcceptType(m_AcceptType);
    setConvertCase(m_ConvertCase);
}

void TextBox::showEvent(QShowEvent *e)
{
    UserControl::showEvent(e);
    runPendingShow();
}

void TextBox::runPendingShow()
{
    // Once after creation or loading: Qt shows a widget again at every tab switch, and
    // emptying the field then would lose what the operator typed. In a form designer the
    // setters have already put every value in the field.
    if (!m_showPending)
        return;
    m_showPending = false;
    if (UserMode())
        UserControl_Show();
}

void TextBox::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    const QSize tw = pixelsToTwips(size());
    const QSize ruled = TextBoxRules::size(tw);
    if (ruled != tw) {
        resize(twipsToPixels(ruled));
        return;
    }
    txt->setGeometry(twipsToPixels(TextBoxRules::field(tw)));
}

// ---- typing ----

const DateSupervisor &TextBox::dateSupervisor()
{
    if (!m_dateSupervisor)
        m_dateSupervisor = std::make_unique<DateSupervisor>();
    return *m_dateSupervisor;
}

qint16 TextBox::judgeTypedCharacter(qint16 k)
{
    if (k == 13) {
        emit KeyPress(k);
        return k;
    }
    if (k != 8) {
        const QString text = txt->text();
        if (m_AcceptType == CharacterType::DateOnly) // the caret stays at the end
            k = filterKey(m_AcceptType, text, int(text.size()), k, dateSupervisor());
        else
            k = filterKey(m_AcceptType, text, txt->cursorPosition(), k, DateSupervisor());
    }
    k = convertKeyCase(m_ConvertCase, k);
    emit KeyPress(k);
    return k;
}

void TextBox::typeCode(qint16 k)
{
    switch (k) {
    case 3:
        txt->copy();
        return;
    case 8:
        if (!txt->isReadOnly())
            txt->backspace();
        return;
    case 22:
        pasteTyped(QClipboard::Clipboard);
        return;
    case 24:
        if (!txt->isReadOnly())
            txt->cut();
        return;
    case 26:
        if (!txt->isReadOnly())
            txt->undo();
        return;
    default:
        break;
    }
    if ((k > 0 && k < 32) || txt->isReadOnly())
        return; // other control characters type nothing
    insertTyped(QString(QChar(static_cast<char16_t>(static_cast<quint16>(k)))));
}

QString TextBox::fittingPart(const QString &inserted, bool replacesSelection) const
{
    // What the field will hold is the converted text: a character the conversion lengthens
    // ("ß" to "SS") counts as long as it will be. Text longer than the limit (set in code) may be
    // edited but not lengthened.
    const QString text = txt->text();
    QString rest = text;
    if (replacesSelection && txt->hasSelectedText())
        rest.remove(txt->selectionStart(), txt->selectionLength());
    const qsizetype allowed = qMax(qsizetype(typingLimit()), text.size());
    qsizetype length = convertFieldText(m_ConvertCase, rest, 0).text.size();
    qsizetype taken = 0;
    while (taken < inserted.size()) {
        qsizetype n = 1;
        if (inserted.at(taken).isHighSurrogate() && taken + 1 < inserted.size() && inserted.at(taken + 1).isLowSurrogate())
            n = 2;
        length += convertTextCase(m_ConvertCase, withoutHalfCharacters(inserted.mid(taken, n))).size();
        if (length > allowed)
            break;
        taken += n;
    }
    return inserted.left(taken);
}

bool TextBox::insertTyped(const QString &character)
{
    if (txt->isReadOnly() || fittingPart(character, true).size() != character.size())
        return false; // a character goes in whole, converted, or not at all
    txt->insert(character);
    return true;
}

void TextBox::pasteTyped(QClipboard::Mode mode)
{
    // Pasted text is typed text: as much of it as fits, in whole characters.
    if (txt->isReadOnly() || !acceptsUntypedText())
        return;
    txt->insert(fittingPart(QGuiApplication::clipboard()->text(mode), true));
}

bool TextBox::acceptsUntypedText() const
{
    return m_AcceptType != CharacterType::Numbers_Integer && m_AcceptType != CharacterType::Numbers_Numeric &&
           m_AcceptType != CharacterType::DateOnly;
}

void TextBox::showRightClickMessage()
{
    showMessage(QStringLiteral("Right click is not allowed on this context !"));
}

void TextBox::fieldKeyPress(QKeyEvent *e)
{
    const bool dateOnly = m_AcceptType == CharacterType::DateOnly;
    const qint16 pressed = virtualKeyCode(*e);
    short keyCode = pressed;
    short shift = shiftMask(e->modifiers());
    if (dateOnly) {
        // A locked box never changes its text: the operator could not type the date again.
        if (emptiesDateOnKeyDown(pressed) && !txt->isReadOnly()) {
            txt->setText(QString());
            m_Text.clear();
        } else if (pressed == ContextMenuKey) {
            showRightClickMessage();
        }
    }
    emit KeyDown(keyCode, shift);

    const int typed = typedCharacterCode(*e);
    if (typed >= 0) {
        const qint16 k = judgeTypedCharacter(qint16(typed));
        if (k == 0) {
            e->ignore(); // refused: the host form may still act on it (Esc, Enter)
        } else if (quint16(k) != quint16(typed)) {
            typeCode(k); // what the host's KeyPress chose in its place
            e->accept();
        } else if (e->matches(QKeySequence::Paste)) {
            pasteTyped(QClipboard::Clipboard);
            e->accept();
        } else if (typed >= 32 && !txt->isReadOnly()) {
            insertTyped(e->text()); // the character as typed, both halves of a pair
            e->accept();
        } else {
            txt->defaultKeyPress(e); // a control key the field handles (copy, undo ...)
        }
        return;
    }
    if ((pressed != 0 && keyCode == 0) || (dateOnly && pressed == ContextMenuKey)) {
        e->accept(); // cancelled by the host, or the refused context menu
        return;
    }
    if (e->matches(QKeySequence::Paste)) { // Shift+Insert: only where typing is free, as much as fits
        pasteTyped(QClipboard::Clipboard);
        e->accept();
        return;
    }
    txt->defaultKeyPress(e);
}

void TextBox::fieldKeyRelease(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    short keyCode = virtualKeyCode(*e);
    short shift = shiftMask(e->modifiers());
    emit KeyUp(keyCode, shift);
}

void TextBox::fieldTyped(const QString &text)
{
    // One character at a time: a character outside the basic plane is judged by its first
    // half and goes in whole or not at all.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        const QString character = text.mid(i, length);
        i += length - 1;
        const qint16 original = static_cast<qint16>(character.at(0).unicode());
        const qint16 k = judgeTypedCharacter(original);
        if (k == 0)
            continue;
        if (k == original)
            insertTyped(character);
        else
            typeCode(k);
    }
}

// ---- mouse and focus ----

void TextBox::emitMouse(void (TextBox::*signal)(short &, short &, float &, float &), QMouseEvent *e, Qt::MouseButtons buttons)
{
    short button = buttonMask(buttons);
    short shift = shiftMask(e->modifiers());
    float x = pixelsToTwips(e->position().x());
    float y = pixelsToTwips(e->position().y());
    (this->*signal)(button, shift, x, y);
}

void TextBox::fieldMousePress(QMouseEvent *e)
{
    if (m_AcceptType == CharacterType::DateOnly && e->button() == Qt::RightButton)
        showRightClickMessage();
    txt->defaultMousePress(e);
    emitMouse(&TextBox::MouseDown, e, e->button());
}

void TextBox::fieldMouseRelease(QMouseEvent *e)
{
    // A middle click pastes the selection, as typed text: only where typing is free, and as much
    // as fits.
    if (e->button() != Qt::MiddleButton) {
        txt->defaultMouseRelease(e);
    } else if (QGuiApplication::clipboard()->supportsSelection() && acceptsUntypedText() && !txt->isReadOnly()) {
        txt->deselect();
        pasteTyped(QClipboard::Selection);
    }
    emitMouse(&TextBox::MouseUp, e, e->button());
    if (e->button() == Qt::LeftButton && txt->rect().contains(e->position().toPoint()))
        emit Click();
}

void TextBox::fieldMouseMove(QMouseEvent *e)
{
    emitMouse(&TextBox::MouseMove, e, e->buttons());
    txt->defaultMouseMove(e);
}

void TextBox::fieldDoubleClick(QMouseEvent *e)
{
    txt->defaultDoubleClick(e);
    emit DbClick();
}

void TextBox::fieldFocusOut(QFocusEvent *e)
{
    // Focus that goes to another program's window or to a popup has not left the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (m_AcceptType == CharacterType::DateOnly && txt->text().size() < DateLength)
        emit DateAccessError();
}

// ---- change handling ----

void TextBox::fieldTextChanged()
{
    if (m_convertingCase)
        return; // the rewrite below stores the text and raises Change once
    // The case conversion, and no half character (a character outside the basic plane goes whole
    // or not at all). Nothing is cut: typing was limited before it reached the field.
    const ConvertedText converted = convertFieldText(m_ConvertCase, txt->text(), txt->cursorPosition());
    if (converted.text != txt->text()) {
        m_convertingCase = true;
        txt->setText(converted.text);
        txt->setCursorPosition(converted.caret);
        m_convertingCase = false;
    }
    m_Text = txt->text();
    // Change only when the text did change: a character the conversion or the halves rule took
    // out again leaves it as it was.
    if (m_Text == m_fieldText)
        return;
    m_fieldText = m_Text;
    emit Change();
}

void TextBox::fieldCaretMoved()
{
    if (m_AcceptType != CharacterType::DateOnly)
        return;
    const int end = int(txt->text().size());
    if (txt->cursorPosition() != end || txt->hasSelectedText())
        txt->setCursorPosition(end);
}

} // namespace Veltrix
