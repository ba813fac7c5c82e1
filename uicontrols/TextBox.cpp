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

// The stored values and the inner field.
class TextBoxPrivate {
public:
    TextField *txt = nullptr;
    std::unique_ptr<DateSupervisor> m_dateSupervisor;

    CharacterType::Value m_AcceptType = CharacterType::All;
    CaseType::Value m_ConvertCase = CaseType::Both;
    uint m_BackColor = 0xFFFFFF;
    uint m_ForeColor = 0;
    bool m_Enabled = true;
    BorderStyleConstants::Value m_BorderStyle = BorderStyleConstants::ThreeDimension;
    AppearanceConstants::Value m_Appearance = AppearanceConstants::FixedSingle;
    AlignmentConstants::Value m_Alignment = AlignmentConstants::vbLeftJustify;
    QString m_Text;
    QString m_SelText;
    double m_SelStart = 0;
    double m_SelLength = 0;
    bool m_RightToLeft = false;
    QString m_PasswordChar;
    double m_MaxLength = 0;
    bool m_Locked = false;
    QPointer<QObject> m_DataSource;
    QString m_DataField;

    bool m_showPending = true; // the Show handling runs at the next show
    bool m_convertingCase = false;
    QString m_fieldText; // the field's text when Change was last raised
};

TextBox::TextBox(QWidget *parent) : UserControl(parent), d(std::make_unique<TextBoxPrivate>())
{
    d->txt = new TextField(this);
    setFocusProxy(d->txt);
    // The field itself cuts nothing: text set in code stays whole, and the box limits only what
    // the operator types (fittingPart).
    d->txt->setMaxLength(std::numeric_limits<int>::max());
    setMinimumSize(twipsToPixels(QSize(TextBoxRules::Minimum, TextBoxRules::Minimum)));
    connect(d->txt, &QLineEdit::textChanged, this, [this] { fieldTextChanged(); });
    connect(d->txt, &QLineEdit::cursorPositionChanged, this, [this] { fieldCaretMoved(); });
    connect(d->txt, &QLineEdit::selectionChanged, this, [this] { fieldCaretMoved(); });
    connect(this, &QObject::objectNameChanged, this, [this] { updatePlaceholder(); });
    InitProperties();
    resize(twipsToPixels(TextBoxRules::NewSize));
}

TextBox::~TextBox()
{
    // The field calls back into the box (its focus leaving as it goes): it goes while the box
    // still holds its values.
    delete d->txt;
}

QSize TextBox::sizeHint() const
{
    return twipsToPixels(TextBoxRules::NewSize);
}

QSize TextBox::minimumSizeHint() const
{
    return twipsToPixels(QSize(TextBoxRules::Minimum, TextBoxRules::Minimum));
}

// ---- properties ----

CharacterType::Value TextBox::AcceptType() const
{
    return d->m_AcceptType;
}

CaseType::Value TextBox::ConvertCase() const
{
    return d->m_ConvertCase;
}

uint TextBox::BackColor() const
{
    return d->m_BackColor;
}

uint TextBox::ForeColor() const
{
    return d->m_ForeColor;
}

bool TextBox::Enabled() const
{
    return d->m_Enabled;
}

BorderStyleConstants::Value TextBox::BorderStyle() const
{
    return d->m_BorderStyle;
}

QString TextBox::Text() const
{
    return d->m_Text;
}

QString TextBox::SelText() const
{
    return d->m_SelText;
}

double TextBox::SelStart() const
{
    return d->m_SelStart;
}

double TextBox::SelLength() const
{
    return d->m_SelLength;
}

bool TextBox::RightToLeft() const
{
    return d->m_RightToLeft;
}

QString TextBox::PasswordChar() const
{
    return d->m_PasswordChar;
}

double TextBox::MaxLength() const
{
    return d->m_MaxLength;
}

bool TextBox::Locked() const
{
    return d->m_Locked;
}

AppearanceConstants::Value TextBox::Appearance() const
{
    return d->m_Appearance;
}

AlignmentConstants::Value TextBox::Alignment() const
{
    return d->m_Alignment;
}

QObject *TextBox::DataSource() const
{
    return d->m_DataSource;
}

QString TextBox::DataField() const
{
    return d->m_DataField;
}

void TextBox::setAcceptType(CharacterType::Value v)
{
    d->txt->setText(QString());
    d->m_Text.clear();
    d->m_AcceptType = v;
    PropertyChanged(QStringLiteral("AcceptType"));
}

void TextBox::setConvertCase(CaseType::Value v)
{
    d->m_ConvertCase = v;
    PropertyChanged(QStringLiteral("ConvertCase"));
}

void TextBox::setBackColor(uint v)
{
    d->m_BackColor = v;
    applyColors();
    PropertyChanged(QStringLiteral("BackColor"));
}

void TextBox::setForeColor(uint v)
{
    d->m_ForeColor = v;
    applyColors();
    PropertyChanged(QStringLiteral("ForeColor"));
}

void TextBox::setBorderStyle(BorderStyleConstants::Value v)
{
    d->m_BorderStyle = v;
    applyBorder();
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void TextBox::setText(const QString &v)
{
    d->m_Text = v;
    d->txt->setText(v);
    PropertyChanged(QStringLiteral("Text"));
}

// In a form designer the selection setters only store: the field there holds the saved Text,
// and putting SelText into it would add it to the Text saved with the form at every load.
void TextBox::setSelText(const QString &v)
{
    d->m_SelText = v;
    if (UserMode())
        d->txt->insert(v);
    PropertyChanged(QStringLiteral("SelText"));
}

void TextBox::setSelStart(double v)
{
    d->m_SelStart = v;
    if (UserMode())
        applySelStart();
    PropertyChanged(QStringLiteral("SelStart"));
}

void TextBox::setSelLength(double v)
{
    d->m_SelLength = v;
    if (UserMode())
        applySelLength();
    PropertyChanged(QStringLiteral("SelLength"));
}

void TextBox::setRightToLeft(bool v)
{
    d->m_RightToLeft = v;
    d->txt->setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    PropertyChanged(QStringLiteral("RightToLeft"));
}

void TextBox::setPasswordChar(const QString &v)
{
    d->m_PasswordChar = v;
    d->txt->setPasswordCharacter(v.isEmpty() ? QChar() : v.at(0));
    PropertyChanged(QStringLiteral("PasswordChar"));
}

void TextBox::setMaxLength(double v)
{
    d->m_MaxLength = v;
    PropertyChanged(QStringLiteral("MaxLength"));
}

void TextBox::setLocked(bool v)
{
    d->m_Locked = v;
    d->txt->setReadOnly(v);
    PropertyChanged(QStringLiteral("Locked"));
}

void TextBox::setAppearance(AppearanceConstants::Value v)
{
    d->m_Appearance = v;
    applyBorder();
    PropertyChanged(QStringLiteral("Appearance"));
}

void TextBox::setAlignment(AlignmentConstants::Value v)
{
    d->m_Alignment = v;
    d->txt->setAlignment(alignmentFlags(v));
    PropertyChanged(QStringLiteral("Alignment"));
}

void TextBox::setDataSource(QObject *v)
{
    d->m_DataSource = v;
    PropertyChanged(QStringLiteral("DataSource"));
}

void TextBox::setDataField(const QString &v)
{
    d->m_DataField = v;
    PropertyChanged(QStringLiteral("DataField"));
}

QFont TextBox::Font() const
{
    return d->txt->font();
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
        if (own != d->m_Enabled) {
            d->m_Enabled = own;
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
    return d->txt->mouseIcon;
}

void TextBox::setMouseIcon(const QPixmap &v)
{
    d->txt->mouseIcon = v;
    applyPointer();
    PropertyChanged(QStringLiteral("MouseIcon"));
}

MousePointerConstants::Value TextBox::MousePointer() const
{
    return d->txt->mousePointer;
}

void TextBox::setMousePointer(MousePointerConstants::Value v)
{
    d->txt->mousePointer = v;
    applyPointer();
    PropertyChanged(QStringLiteral("MousePointer"));
}

// ---- applying stored values to the field ----

void TextBox::applyColors()
{
    const QPalette system = QApplication::palette(d->txt);
    QPalette pal = d->txt->palette();
    pal.setColor(QPalette::Base, oleToColor(d->m_BackColor, system));
    const QColor fore = oleToColor(d->m_ForeColor, system);
    pal.setColor(QPalette::Active, QPalette::Text, fore);
    pal.setColor(QPalette::Inactive, QPalette::Text, fore);
    d->txt->setPalette(pal);
}

void TextBox::applyBorder()
{
    d->txt->setBorder(d->m_BorderStyle != BorderStyleConstants::None, d->m_Appearance != AppearanceConstants::None);
}

void TextBox::applySelStart()
{
    d->txt->setCursorPosition(qBound(0, wholeNumber(d->m_SelStart), int(d->txt->text().size())));
}

void TextBox::applySelLength()
{
    const int start = d->txt->hasSelectedText() ? d->txt->selectionStart() : d->txt->cursorPosition();
    const int length = qBound(0, wholeNumber(d->m_SelLength), int(d->txt->text().size()) - start);
    d->txt->setSelection(start, length);
}

int TextBox::typingLimit() const
{
    const int n = wholeNumber(d->m_MaxLength);
    return n > 0 ? n : TypingCeiling;
}

void TextBox::applyPointer()
{
    if (const auto c = cursorFor(d->txt->mousePointer, d->txt->mouseIcon))
        d->txt->setCursor(*c);
    else
        d->txt->setCursor(Qt::IBeamCursor);
}

void TextBox::updatePlaceholder()
{
    d->txt->setPlaceholderText(UserMode() ? QString() : DisplayName());
}

void TextBox::ambientUserModeChanged()
{
    updatePlaceholder();
}

// ---- creation, saving, loading, Show, size ----

void TextBox::InitProperties()
{
    d->m_AcceptType = CharacterType::All;
    d->m_ConvertCase = CaseType::Both;
    d->m_BackColor = 0xFFFFFF;
    d->m_ForeColor = 0;
    d->m_Enabled = true;
    d->m_BorderStyle = BorderStyleConstants::ThreeDimension;
    d->m_Appearance = AppearanceConstants::FixedSingle;
    d->m_Alignment = AlignmentConstants::vbLeftJustify;
    d->m_Text.clear();
    d->m_SelText.clear();
    d->m_SelStart = 0;
    d->m_SelLength = 0;
    d->m_RightToLeft = false;
    d->m_PasswordChar.clear();
    d->m_MaxLength = 0;
    d->m_Locked = false;
    d->m_DataSource = nullptr;
    d->m_DataField.clear();
    applyColors();
    applyBorder();
    applyPointer();
    d->m_showPending = true;
}

void TextBox::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("AcceptType"), qint32(d->m_AcceptType), qint32(0));
    bag.WriteProperty(QStringLiteral("ConvertCase"), qint32(d->m_ConvertCase), qint32(0));
    bag.WriteProperty(QStringLiteral("BackColor"), d->m_BackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("ForeColor"), d->m_ForeColor, 0u);
    bag.WriteProperty(QStringLiteral("Enabled"), d->m_Enabled, true);
    bag.WriteProperty(QStringLiteral("Appearance"), qint32(d->m_Appearance), qint32(1));
    bag.WriteProperty(QStringLiteral("BorderStyle"), qint32(d->m_BorderStyle), qint32(1));
    bag.WriteProperty(QStringLiteral("Alignment"), qint32(d->m_Alignment), qint32(0));
    bag.WriteProperty(QStringLiteral("Text"), d->m_Text, QString());
    bag.WriteProperty(QStringLiteral("SelText"), d->m_SelText, QString());
    bag.WriteProperty(QStringLiteral("SelStart"), d->m_SelStart, 0.0);
    bag.WriteProperty(QStringLiteral("SelLength"), d->m_SelLength, 0.0);
    bag.WriteProperty(QStringLiteral("RightToLeft"), d->m_RightToLeft, false);
    bag.WriteProperty(QStringLiteral("PasswordChar"), d->m_PasswordChar, QString());
    bag.WriteProperty(QStringLiteral("MaxLength"), d->m_MaxLength, 0.0);
    bag.WriteProperty(QStringLiteral("Locked"), d->m_Locked, false);
    // The data source is a live object of the host: it is not saved with the form.
    bag.WriteProperty(QStringLiteral("DataField"), d->m_DataField, QString());
    bag.WriteProperty(QStringLiteral("Font"), d->txt->font(), AmbientFont());
    bag.WriteProperty(QStringLiteral("MouseIcon"), d->txt->mouseIcon, QPixmap());
    bag.WriteProperty(QStringLiteral("MousePointer"), qint32(d->txt->mousePointer), qint32(0));
}

void TextBox::ReadProperties(const PropertyBag &bag)
{
    auto number = [&bag](const char *name, qint32 def) { return bag.ReadProperty(QLatin1String(name), def).toInt(); };
    d->m_AcceptType = CharacterType::Value(number("AcceptType", 0));
    d->m_ConvertCase = CaseType::Value(number("ConvertCase", 0));
    d->m_BackColor = bag.ReadProperty(QStringLiteral("BackColor"), 0xFFFFFFu).toUInt();
    d->m_ForeColor = bag.ReadProperty(QStringLiteral("ForeColor"), 0u).toUInt();
    d->m_Enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    d->m_Appearance = AppearanceConstants::Value(number("Appearance", 1));
    d->m_BorderStyle = BorderStyleConstants::Value(number("BorderStyle", 1));
    d->m_Alignment = AlignmentConstants::Value(number("Alignment", 0));
    d->m_Text = bag.ReadProperty(QStringLiteral("Text"), QString()).toString();
    d->m_SelText = bag.ReadProperty(QStringLiteral("SelText"), QString()).toString();
    d->m_SelStart = bag.ReadProperty(QStringLiteral("SelStart"), 0.0).toDouble();
    d->m_SelLength = bag.ReadProperty(QStringLiteral("SelLength"), 0.0).toDouble();
    d->m_RightToLeft = bag.ReadProperty(QStringLiteral("RightToLeft"), false).toBool();
    d->m_PasswordChar = bag.ReadProperty(QStringLiteral("PasswordChar"), QString()).toString();
    d->m_MaxLength = bag.ReadProperty(QStringLiteral("MaxLength"), 0.0).toDouble();
    d->m_Locked = bag.ReadProperty(QStringLiteral("Locked"), false).toBool();
    d->m_DataField = bag.ReadProperty(QStringLiteral("DataField"), QString()).toString();
    setEnabled(d->m_Enabled); // stored before, so loading marks nothing changed
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.ReadProperty(QStringLiteral("Font")).value<QFont>());
    else
        setFont(QFont());
    setMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    d->txt->mousePointer = MousePointerConstants::Value(number("MousePointer", 0));
    applyPointer();
    d->m_showPending = true;
    if (isVisible()) // loaded while on show: the values reach the field now
        runPendingShow();
}

void TextBox::UserControl_Show()
{
    applyColors();
    setEnabled(d->m_Enabled);
    applyBorder();
    d->txt->setAlignment(alignmentFlags(d->m_Alignment));
    d->txt->setText(d->m_Text);
    d->txt->insert(d->m_SelText);
    applySelStart();
    applySelLength();
    d->txt->setLayoutDirection(d->m_RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    d->txt->setPasswordCharacter(d->m_PasswordChar.isEmpty() ? QChar() : d->m_PasswordChar.at(0));
    d->txt->setReadOnly(d->m_Locked);
    setAcceptType(d->m_AcceptType);
    setConvertCase(d->m_ConvertCase);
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
    if (!d->m_showPending)
        return;
    d->m_showPending = false;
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
    d->txt->setGeometry(twipsToPixels(TextBoxRules::field(tw)));
}

// ---- typing ----

const DateSupervisor &TextBox::dateSupervisor()
{
    if (!d->m_dateSupervisor)
        d->m_dateSupervisor = std::make_unique<DateSupervisor>();
    return *d->m_dateSupervisor;
}

qint16 TextBox::judgeTypedCharacter(qint16 k)
{
    if (k == 13) {
        emit KeyPress(k);
        return k;
    }
    if (k != 8) {
        const QString text = d->txt->text();
        if (d->m_AcceptType == CharacterType::DateOnly) // the caret stays at the end
            k = filterKey(d->m_AcceptType, text, int(text.size()), k, dateSupervisor());
        else
            k = filterKey(d->m_AcceptType, text, d->txt->cursorPosition(), k, DateSupervisor());
    }
    k = convertKeyCase(d->m_ConvertCase, k);
    emit KeyPress(k);
    return k;
}

bool TextBox::typeCode(qint16 k)
{
    switch (k) {
    case 3:
        d->txt->copy();
        return true;
    case 8:
        if (!d->txt->isReadOnly())
            d->txt->backspace();
        return true;
    case 22:
        pasteTyped(QClipboard::Clipboard);
        return true;
    case 24:
        if (!d->txt->isReadOnly())
            d->txt->cut();
        return true;
    case 26:
        if (!d->txt->isReadOnly())
            d->txt->undo();
        return true;
    default:
        break;
    }
    if ((k > 0 && k < 32) || d->txt->isReadOnly())
        return true; // other control characters type nothing
    return insertTyped(QString(QChar(static_cast<char16_t>(static_cast<quint16>(k)))));
}

QString TextBox::fittingPart(const QString &inserted, bool replacesSelection) const
{
    // What the field will hold is the converted text, counted in characters as a reader sees them:
    // a character the conversion lengthens ("ß" to "SS") counts as long as it will be, and a
    // combining mark, the second half of a flag or a joined emoji part adds nothing to the
    // character before it. Text longer than the limit (set in code) may be edited but not
    // lengthened. The part taken ends where a character ends, so none is cut.
    const QString text = d->txt->text();
    QString rest = text;
    qsizetype at = d->txt->cursorPosition();
    if (replacesSelection && d->txt->hasSelectedText()) {
        at = d->txt->selectionStart();
        rest.remove(at, d->txt->selectionLength());
    }
    at = qBound(qsizetype(0), at, rest.size());
    const int allowed = qMax(typingLimit(), graphemeCount(text));
    const auto fits = [&](qsizetype end) {
        const QString candidate = rest.left(at) + inserted.left(end) + rest.mid(at);
        return graphemeCount(convertFieldText(d->m_ConvertCase, candidate, 0).text) <= allowed;
    };
    // Longer starts never count fewer characters: the longest that fits, by halving.
    const QList<qsizetype> ends = graphemeEnds(inserted);
    qsizetype low = 0, high = ends.size(); // ends[0 .. low) fit; ends[high ..) do not
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(ends.at(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    return inserted.left(low == 0 ? 0 : ends.at(low - 1));
}

bool TextBox::insertTyped(const QString &character)
{
    if (d->txt->isReadOnly() || fittingPart(character, true).size() != character.size())
        return false; // a character goes in whole, converted, or not at all
    d->txt->insert(character);
    return true;
}

void TextBox::pasteTyped(QClipboard::Mode mode)
{
    // Pasted text is typed text: as much of it as fits, in whole characters.
    if (d->txt->isReadOnly() || !acceptsUntypedText())
        return;
    d->txt->insert(fittingPart(QGuiApplication::clipboard()->text(mode), true));
}

bool TextBox::acceptsUntypedText() const
{
    return d->m_AcceptType != CharacterType::Numbers_Integer && d->m_AcceptType != CharacterType::Numbers_Numeric &&
           d->m_AcceptType != CharacterType::DateOnly;
}

void TextBox::showRightClickMessage()
{
    showMessage(QStringLiteral("Right click is not allowed on this context !"));
}

void TextBox::fieldKeyPress(QKeyEvent *e)
{
    const bool dateOnly = d->m_AcceptType == CharacterType::DateOnly;
    const qint16 pressed = virtualKeyCode(*e);
    short keyCode = pressed;
    short shift = shiftMask(e->modifiers());
    if (dateOnly) {
        // A locked box never changes its text: the operator could not type the date again.
        if (emptiesDateOnKeyDown(pressed) && !d->txt->isReadOnly()) {
            d->txt->setText(QString());
            d->m_Text.clear();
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
        } else if (typed >= 32 && !d->txt->isReadOnly()) {
            insertTyped(e->text()); // the character as typed, both halves of a pair
            e->accept();
        } else {
            d->txt->defaultKeyPress(e); // a control key the field handles (copy, undo ...)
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
    d->txt->defaultKeyPress(e);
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
    // One character at a time, as if typed: a character outside the basic plane is judged by its
    // first half and goes in whole or not at all. The first one that does not fit ends the text,
    // as in a paste: nothing after it goes in.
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
        if (!(k == original ? insertTyped(character) : typeCode(k)))
            return;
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
    if (d->m_AcceptType == CharacterType::DateOnly && e->button() == Qt::RightButton)
        showRightClickMessage();
    d->txt->defaultMousePress(e);
    emitMouse(&TextBox::MouseDown, e, e->button());
}

void TextBox::fieldMouseRelease(QMouseEvent *e)
{
    // A middle click pastes the selection, as typed text: only where typing is free, and as much
    // as fits.
    if (e->button() != Qt::MiddleButton) {
        d->txt->defaultMouseRelease(e);
    } else if (QGuiApplication::clipboard()->supportsSelection() && acceptsUntypedText() && !d->txt->isReadOnly()) {
        d->txt->deselect();
        pasteTyped(QClipboard::Selection);
    }
    emitMouse(&TextBox::MouseUp, e, e->button());
    if (e->button() == Qt::LeftButton && d->txt->rect().contains(e->position().toPoint()))
        emit Click();
}

void TextBox::fieldMouseMove(QMouseEvent *e)
{
    emitMouse(&TextBox::MouseMove, e, e->buttons());
    d->txt->defaultMouseMove(e);
}

void TextBox::fieldDoubleClick(QMouseEvent *e)
{
    d->txt->defaultDoubleClick(e);
    emit DbClick();
}

void TextBox::fieldFocusOut(QFocusEvent *e)
{
    // Focus that goes to another program's window or to a popup has not left the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (d->m_AcceptType == CharacterType::DateOnly && d->txt->text().size() < DateLength)
        emit DateAccessError();
}

// ---- change handling ----

void TextBox::fieldTextChanged()
{
    if (d->m_convertingCase)
        return; // the rewrite below stores the text and raises Change once
    // The case conversion, and no half character (a character outside the basic plane goes whole
    // or not at all). Nothing is cut: typing was limited before it reached the field.
    const ConvertedText converted = convertFieldText(d->m_ConvertCase, d->txt->text(), d->txt->cursorPosition());
    if (converted.text != d->txt->text()) {
        d->m_convertingCase = true;
        d->txt->setText(converted.text);
        d->txt->setCursorPosition(converted.caret);
        d->m_convertingCase = false;
    }
    d->m_Text = d->txt->text();
    // Change only when the text did change: a character the conversion or the halves rule took
    // out again leaves it as it was.
    if (d->m_Text == d->m_fieldText)
        return;
    d->m_fieldText = d->m_Text;
    emit Change();
}

void TextBox::fieldCaretMoved()
{
    if (d->m_AcceptType != CharacterType::DateOnly)
        return;
    const int end = int(d->txt->text().size());
    if (d->txt->cursorPosition() != end || d->txt->hasSelectedText())
        d->txt->setCursorPosition(end);
}

} // namespace Veltrix
