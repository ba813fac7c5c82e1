#pragma once

#include "UserControl.h"
#include "Veltrix.h"

#include <QClipboard>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <memory>

class QKeyEvent;
class QMouseEvent;
class QFocusEvent;

namespace Veltrix {

class DateSupervisor;
class PropertyBag;
class TextField;

// A text field that filters what is typed (any text, no digits, whole numbers, decimal numbers
// or a day/month/year date checked digit by digit), converts its case, and passes the field's
// properties and events on to its host. The inner field is `txt`.
//
// A property reads its stored value; the setters store it and apply it to the field. The Show
// handling at the first show after creation or loading applies every stored value again and
// empties the field. Events are signals; their reference parameters reach the field, so a
// KeyPress handler that changes Keyascii changes what is typed (0 drops the key).
class VELTRIX_EXPORT TextBox : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.TextBox")
    Q_CLASSINFO("ClassID", "{422D20B4-AB95-45C9-8EA6-CE45E04E5B83}")
    Q_CLASSINFO("InterfaceID", "{D0A26A76-22A2-457F-8753-991EE78B17F2}")
    Q_CLASSINFO("EventsID", "{3220B484-717A-4B23-B21A-585E6051CFB0}")

    Q_PROPERTY(Veltrix::CharacterType::Value AcceptType READ AcceptType WRITE setAcceptType RESET resetAcceptType)
    Q_PROPERTY(Veltrix::CaseType::Value ConvertCase READ ConvertCase WRITE setConvertCase RESET resetConvertCase)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor RESET resetBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor RESET resetForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled RESET resetEnabled)
    Q_PROPERTY(Veltrix::BorderStyleConstants::Value BorderStyle READ BorderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(QString Text READ Text WRITE setText RESET resetText)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText RESET resetSelText)
    Q_PROPERTY(double SelStart READ SelStart WRITE setSelStart RESET resetSelStart)
    Q_PROPERTY(double SelLength READ SelLength WRITE setSelLength RESET resetSelLength)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft RESET resetRightToLeft)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar RESET resetPasswordChar)
    Q_PROPERTY(double MaxLength READ MaxLength WRITE setMaxLength RESET resetMaxLength)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked RESET resetLocked)
    Q_PROPERTY(Veltrix::AppearanceConstants::Value Appearance READ Appearance WRITE setAppearance RESET resetAppearance)
    Q_PROPERTY(Veltrix::AlignmentConstants::Value Alignment READ Alignment WRITE setAlignment RESET resetAlignment)
    Q_PROPERTY(QObject *DataSource READ DataSource WRITE setDataSource STORED false DESIGNABLE false)
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField RESET resetDataField)
    Q_PROPERTY(QFont Font READ Font WRITE setFont RESET resetFont)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon RESET resetMouseIcon)
    Q_PROPERTY(Veltrix::MousePointerConstants::Value MousePointer READ MousePointer WRITE setMousePointer RESET resetMousePointer)

public:
    explicit TextBox(QWidget *parent = nullptr);
    ~TextBox() override;

    CharacterType::Value AcceptType() const { return m_AcceptType; }
    // Empties the field and the stored Text (raising Change when there was text); the new mode
    // judges the next typed character.
    void setAcceptType(CharacterType::Value v);
    void resetAcceptType() { setAcceptType(CharacterType::All); }

    CaseType::Value ConvertCase() const { return m_ConvertCase; }
    void setConvertCase(CaseType::Value v);
    void resetConvertCase() { setConvertCase(CaseType::Both); }

    uint BackColor() const { return m_BackColor; }
    void setBackColor(uint v);
    void resetBackColor() { setBackColor(0xFFFFFF); }

    uint ForeColor() const { return m_ForeColor; }
    void setForeColor(uint v);
    void resetForeColor() { setForeColor(0); }

    // The control's own enabled state as set on it (QWidget::setEnabled, through any pointer);
    // the field follows it. A host that disables the form or a frame around the box disables
    // the field too but leaves this value, which is saved with the form, as it was.
    bool Enabled() const { return m_Enabled; }
    void resetEnabled() { setEnabled(true); }

    BorderStyleConstants::Value BorderStyle() const { return m_BorderStyle; }
    void setBorderStyle(BorderStyleConstants::Value v);
    void resetBorderStyle() { setBorderStyle(BorderStyleConstants::ThreeDimension); }

    // The field's text as the change handling last stored it.
    QString Text() const { return m_Text; }
    void setText(const QString &v);
    void resetText() { setText(QString()); }

    // The selection as last assigned (or loaded), not the field's current one.
    QString SelText() const { return m_SelText; }
    void setSelText(const QString &v);
    void resetSelText() { setSelText(QString()); }
    double SelStart() const { return m_SelStart; }
    void setSelStart(double v);
    void resetSelStart() { setSelStart(0); }
    double SelLength() const { return m_SelLength; }
    void setSelLength(double v);
    void resetSelLength() { setSelLength(0); }

    bool RightToLeft() const { return m_RightToLeft; }
    void setRightToLeft(bool v);
    void resetRightToLeft() { setRightToLeft(false); }

    QString PasswordChar() const { return m_PasswordChar; }
    void setPasswordChar(const QString &v);
    void resetPasswordChar() { setPasswordChar(QString()); }

    // How many 16-bit codes the operator may type, pasting included (0: the field's ceiling of
    // 32767). It limits typing only: text set in code, or already in the box, stays whole, and a
    // longer text may be edited but not lengthened. A typed character goes in whole, converted,
    // or not at all: one outside the basic plane, or one the case conversion lengthens ("ß" to
    // "SS"), that does not fit is left out.
    double MaxLength() const { return m_MaxLength; }
    void setMaxLength(double v);
    void resetMaxLength() { setMaxLength(0); }

    // A locked box never changes its text by a key: not even the date mode's emptying keys.
    bool Locked() const { return m_Locked; }
    void setLocked(bool v);
    void resetLocked() { setLocked(false); }

    AppearanceConstants::Value Appearance() const { return m_Appearance; }
    void setAppearance(AppearanceConstants::Value v);
    void resetAppearance() { setAppearance(AppearanceConstants::FixedSingle); }

    AlignmentConstants::Value Alignment() const { return m_Alignment; }
    void setAlignment(AlignmentConstants::Value v);
    void resetAlignment() { setAlignment(AlignmentConstants::vbLeftJustify); }

    // Kept for the host; the field is not bound to it and it is not saved.
    QObject *DataSource() const { return m_DataSource; }
    void setDataSource(QObject *v);
    QString DataField() const { return m_DataField; }
    void setDataField(const QString &v);
    void resetDataField() { setDataField(QString()); }

    // The field's font: the field inherits the control's, set with QWidget::setFont through any
    // pointer.
    QFont Font() const;
    void resetFont();

    QPixmap MouseIcon() const;
    void setMouseIcon(const QPixmap &v);
    void resetMouseIcon() { setMouseIcon(QPixmap()); }
    MousePointerConstants::Value MousePointer() const;
    void setMousePointer(MousePointerConstants::Value v);
    void resetMousePointer() { setMousePointer(MousePointerConstants::vbDefault); }

    // A layout gives the control a new instance's size unless told otherwise.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void InitProperties() override;
    void WriteProperties(PropertyBag &bag) const override;
    void ReadProperties(const PropertyBag &bag) override;

signals:
    void Change();
    void KeyPress(short &Keyascii);
    void Click();
    void DbClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void MouseUp(short &Button, short &Shift, float &X, float &Y);
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    void DateAccessError();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void ambientUserModeChanged() override;
    void changeEvent(QEvent *e) override;

private:
    friend class TextField;

    // The field's events, in the order the control handles them.
    void fieldKeyPress(QKeyEvent *e);
    void fieldKeyRelease(QKeyEvent *e);
    void fieldTyped(const QString &text);
    void fieldMousePress(QMouseEvent *e);
    void fieldMouseRelease(QMouseEvent *e);
    void fieldMouseMove(QMouseEvent *e);
    void fieldDoubleClick(QMouseEvent *e);
    void fieldFocusOut(QFocusEvent *e);
    void fieldTextChanged();
    void fieldCaretMoved();

    // A typed character through the filter, the case conversion and KeyPress; the code the
    // field receives (0: none).
    qint16 judgeTypedCharacter(qint16 k);
    // Types the character a KeyPress handler chose in place of the one pressed.
    void typeCode(qint16 k);
    // Whether text may arrive without a typed character (paste, drop).
    bool acceptsUntypedText() const;
    // The operator's limit (MaxLength, else the field's ceiling).
    int typingLimit() const;
    // The longest start of `inserted`, in whole characters, that keeps the converted text within
    // the limit (or no longer than it is), put at the caret (replacing the selection or not).
    QString fittingPart(const QString &inserted, bool replacesSelection) const;
    // Types one character when it fits whole; false when it was left out.
    bool insertTyped(const QString &character);
    // Pastes the clipboard as typed text.
    void pasteTyped(QClipboard::Mode mode);
    void showRightClickMessage();
    void emitMouse(void (TextBox::*signal)(short &, short &, float &, float &), QMouseEvent *e, Qt::MouseButtons buttons);
    const DateSupervisor &dateSupervisor();

    void applyColors();
    void applyBorder();
    void applySelStart();
    void applySelLength();
    void applyPointer();
    void updatePlaceholder();
    // The Show handling: every stored value to the field, then AcceptType and ConvertCase.
    void UserControl_Show();
    void runPendingShow();

    TextField *txt;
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

} // namespace Veltrix
