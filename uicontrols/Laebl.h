#pragma once

#include "LaeblTicker.h"
#include "UserControl.h"

#include <QFont>
#include <QVariant>
#include <memory>

class QLabel;
class QTimer;

namespace Veltrix {

class LaeblPrivate;

// A label that shows a short message for a few seconds and hides it: at once (Manifestation),
// blinking (Gloss) or sliding in from the right and out to the left (Scroll). The message is
// drawn by the inner label `lbl`, which fills the control; each effect has its timer in `t`.
class VELTRIX_EXPORT Laebl : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.Laebl")
    Q_CLASSINFO("ClassID", "{00234B87-E11C-4B20-93D9-053728A700D9}")
    Q_CLASSINFO("InterfaceID", "{13B1E8E4-E03E-441F-A246-DBA29D393791}")
    Q_CLASSINFO("EventsID", "{4E1094A7-E832-4F56-842A-456182E6F09F}")

    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor RESET resetBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont RESET resetFont)
    // Set at run time only: neither saved nor written into a form.
    Q_PROPERTY(QVariant Alignment READ Alignment WRITE setAlignment STORED false DESIGNABLE false)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft STORED false DESIGNABLE false)

public:
    static constexpr uint DefaultBackColor = 0x80000004u;

    explicit Laebl(QWidget *parent = nullptr);
    ~Laebl() override;

    // Starts an effect and returns at once. A ShowType outside the three stops a running
    // effect and changes only the text colour.
    Q_INVOKABLE void Show(const QString &Caption, uint FontColor = 255,
                          Veltrix::ShowType::Value ShowType = ShowType::Manifestation);

    uint BackColor() const;
    void setBackColor(uint ole);
    void resetBackColor() { setBackColor(DefaultBackColor); }

    // The label's font. QWidget::setFont sets it, through any pointer: the control hands the
    // font to the label.
    QFont Font() const;
    void resetFont();

    // The label's alignment as the forms runtime's 16-bit number: 0 left, 1 right, 2 centre.
    // Another value (or one that is not a number) is refused: the alignment stays and the
    // setter answers false (QObject::setProperty cannot fail for a property of this type, so
    // code that must know calls the setter).
    QVariant Alignment() const;
    bool setAlignment(const QVariant &v);

    bool RightToLeft() const;
    void setRightToLeft(bool on);

    // Where the effect stands (for the host's tests and the timers).
    const LaeblState &state() const;

    QSize sizeHint() const override;

    void InitProperties() override;
    void WriteProperties(PropertyBag &bag) const override;
    void ReadProperties(const PropertyBag &bag) override;

signals:
    // The label was clicked while it showed.
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    Q_DECL_HIDDEN void onTick();
    Q_DECL_HIDDEN void apply();

    std::unique_ptr<LaeblPrivate> d;
};

} // namespace Veltrix
