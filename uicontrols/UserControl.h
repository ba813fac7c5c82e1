#pragma once

#include "VeltrixExport.h"

#include <QWidget>

#include <memory>

namespace Veltrix {

class PropertyBag;
class UserControlPrivate;

// What every control of the library has from its host: the ambient properties (whether a form
// designer holds it, the name the host gives it, the host's font), the saved-properties protocol
// and the mark that tells the host a saved property changed.
class VELTRIX_EXPORT UserControl : public QWidget {
    Q_OBJECT

public:
    explicit UserControl(QWidget *parent = nullptr);
    ~UserControl() override;

    // False while a form designer holds the control; true in a running program. The plug-in
    // clears it for the controls it makes once Designer has initialised it with a form editor.
    bool UserMode() const;
    void setAmbientUserMode(bool userMode);

    // The host's name for the instance.
    QString DisplayName() const { return objectName(); }

    // The host's font: the font the control would inherit.
    QFont AmbientFont() const;

    // While set, a property that refuses a value keeps its own without a message and without
    // propertyRefused: a form designer taking back its record of a refused change puts the kept
    // value back through the setter, and the operator has been told once already.
    void setQuietRefusals(bool quiet);
    bool quietRefusals() const;

    // A new instance's values; the constructor runs it.
    virtual void InitProperties() = 0;
    // The saved properties, in the control's order, each against its default.
    virtual void WriteProperties(PropertyBag &bag) const = 0;
    // A saved instance's values; the next Show applies them.
    virtual void ReadProperties(const PropertyBag &bag) = 0;

signals:
    // A saved property was set, so the host's form has changes to save.
    void propertyChanged(const QString &name);
    // A property refused a new value and kept its own: a form designer shows the kept value again.
    void propertyRefused(const QString &name);

protected:
    void PropertyChanged(const QString &name) { emit propertyChanged(name); }
    void PropertyRefused(const QString &name) { emit propertyRefused(name); }
    // Called when the ambient user mode changes.
    virtual void ambientUserModeChanged() {}
    // For a control whose font belongs to one inner part: when e reports a font set on the
    // control itself (QWidget::setFont, through any pointer), puts that font in f and lets the
    // control inherit its host's font again, so that nothing else under it (controls placed on
    // a frame) takes the part's font. Returns false for any other event.
    bool takeOwnFont(QEvent *e, QFont &f);

private:
    std::unique_ptr<UserControlPrivate> d;
};

} // namespace Veltrix
