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
class TextBoxPrivate;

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

    CharacterType::Value AcceptType() const;
    // Empties the field and the stored Text (raising Change when there was text); the new mode
    // judges the next typed character.
    void setAcceptType(CharacterType::Value v);
    void resetAcceptType() { setAcceptType(CharacterType::All); }

    CaseType::Value ConvertCase() const;
    void setConvertCase(CaseType::Value v);
    void resetConvertCase() { setConvertCase(CaseType::Both); }

    uint BackColor() const;
    void setBackColor(uint v);
    void resetBackColor() { setBackColor(0xFFFFFF); }

    uint ForeColor() const;
    void setForeColor(uint v);
    void resetForeColor() { setForeColor(0); }

    // The control's own enabled state as set on it (QWidget::setEnabled, through any pointer);
    // the field follows it. A host that disables the form or a frame around the box disables
    // the field too but leaves this value, which is saved with the form, as it was.
    bool Enabled() const;
    void resetEnabled() { setEnabled(true); }

    BorderStyleConstants::Value BorderStyle() const;
    void setBorderStyle(BorderStyleConstants::Value v);
    void resetBorderStyle() { setBorderStyle(BorderStyleConstants::ThreeDimension); }

    // The field's text as the change handling last stored it.
    QString Text() const;
    void setText(const QString &v);
    void resetText() { setText(QString()); }

    // The selection as last assigned (or loaded), not the field's current one.
    QString SelText() const;
    void setSelText(const QString &v);
    void resetSelText() { setSelText(QString()); }
    double SelStart() const;
    void setSelStart(double v);
    void resetSelStart() { setSelStart(0); }
    double SelLength() const;
    void setSelLength(double v);
    void resetSelLength() { setSelLength(0); }

    bool RightToLeft() const;
    void setRightToLeft(bool v);
    void resetRightToLeft() { setRightToLeft(false); }

    QString PasswordChar() const;
    void setPasswordChar(const QString &v);
    void resetPasswordChar() { setPasswordChar(QString()); }

    // How many characters the operator may type, counted as a reader sees them (a letter with its
    // accents, a flag, an emoji sequence: one each), by every way in: typing, an input method's
    // text, pasting and dropping (0: the field's ceiling of 32767). It limits typing only: text set
    // in code, or already in the box, stays whole, and a longer text may be edited but not
    // lengthened. One rule for all: a character goes in whole, converted, or not at all, and the
    // first that does not fit (one the case conversion lengthens, "ß" to "SS", counts as long as
    // it will be) ends what goes in, so "straße" into five upper-case characters gives "STRA".
    double MaxLength() const;
    void setMaxLength(double v);
    void resetMaxLength() { setMaxLength(0); }

    // A locked box never changes its text by a key: not even the date mode's emptying keys.
    bool Locked() const;
    void setLocked(bool v);
    void resetLocked() { setLocked(false); }

    AppearanceConstants::Value Appearance() const;
    void setAppearance(AppearanceConstants::Value v);
    void resetAppearance() { setAppearance(AppearanceConstants::FixedSingle); }

    AlignmentConstants::Value Alignment() const;
    void setAlignment(AlignmentConstants::Value v);
    void resetAlignment() { setAlignment(AlignmentConstants::vbLeftJustify); }

    // Kept for the host; the field is not bound to it and it is not saved.
    QObject *DataSource() const;
    void setDataSource(QObject *v);
    QString DataField() const;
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
    Q_DECL_HIDDEN void fieldKeyPress(QKeyEvent *e);
    Q_DECL_HIDDEN void fieldKeyRelease(QKeyEvent *e);
    Q_DECL_HIDDEN void fieldTyped(const QString &text);
    Q_DECL_HIDDEN void fieldMousePress(QMouseEvent *e);
    Q_DECL_HIDDEN void fieldMouseRelease(QMouseEvent *e);
    Q_DECL_HIDDEN void fieldMouseMove(QMouseEvent *e);
    Q_DECL_HIDDEN void fieldDoubleClick(QMouseEvent *e);
    Q_DECL_HIDDEN void fieldFocusOut(QFocusEvent *e);
    Q_DECL_HIDDEN void fieldTextChanged();
    Q_DECL_HIDDEN void fieldCaretMoved();

    // A typed character through the filter, the case conversion and KeyPress; the code the
    // field receives (0: none).
    Q_DECL_HIDDEN qint16 judgeTypedCharacter(qint16 k);
    // Types the character a KeyPress handler chose in place of the one pressed; false when it
    // was a character that did not fit.
    Q_DECL_HIDDEN bool typeCode(qint16 k);
    // Whether text may arrive without a typed character (paste, drop).
    Q_DECL_HIDDEN bool acceptsUntypedText() const;
    // The operator's limit (MaxLength, else the field's ceiling).
    Q_DECL_HIDDEN int typingLimit() const;
    // The longest start of `inserted`, in whole characters, that keeps the converted text within
    // the limit (or no longer than it is), put at the caret (replacing the selection or not).
    Q_DECL_HIDDEN QString fittingPart(const QString &inserted, bool replacesSelection) const;
    // Types one character when it fits whole; false when it was left out.
    Q_DECL_HIDDEN bool insertTyped(const QString &character);
    // Pastes the clipboard as typed text.
    Q_DECL_HIDDEN void pasteTyped(QClipboard::Mode mode);
    Q_DECL_HIDDEN void showRightClickMessage();
    Q_DECL_HIDDEN void emitMouse(void (TextBox::*signal)(short &, short &, float &, float &), QMouseEvent *e,
                                 Qt::MouseButtons buttons);
    Q_DECL_HIDDEN const DateSupervisor &dateSupervisor();

    Q_DECL_HIDDEN void applyColors();
    Q_DECL_HIDDEN void applyBorder();
    Q_DECL_HIDDEN void applySelStart();
    Q_DECL_HIDDEN void applySelLength();
    Q_DECL_HIDDEN void applyPointer();
    Q_DECL_HIDDEN void updatePlaceholder();
    // The Show handling: every stored value to the field, then AcceptType and ConvertCase.
    Q_DECL_HIDDEN void UserControl_Show();
    Q_DECL_HIDDEN void runPendingShow();

    std::unique_ptr<TextBoxPrivate> d;
};

} // namespace Veltrix
