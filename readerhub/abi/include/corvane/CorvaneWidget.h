#pragma once

#include "Corvane.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace ReaderHub {

class CorvaneWidgetPrivate;

// The control as a host form places it: a fixed 32 x 32 pixel square (480 twips) that shows the
// control's icon in `Picture1` and holds one Corvane. The three saved properties are Qt
// properties whose setters set the stored values as loading saved properties does, so that
// Designer and .ui loads never reach a terminal; the control itself is `control()`.
class CorvaneWidget : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Corvane.Corvane")
    Q_CLASSINFO("ClassID", "{A9A5F897-95C5-4CCA-991E-85498C257049}")
    Q_PROPERTY(int UseingVer READ UseingVer WRITE setUseingVer RESET resetUseingVer STORED true)
    Q_PROPERTY(bool ReadMark READ ReadMark WRITE setReadMark RESET resetReadMark STORED true)
    Q_PROPERTY(int CommPort READ CommPort WRITE setCommPort RESET resetCommPort STORED true)

public:
    // The control's terminal controls come from Corvane's default registry.
    explicit CorvaneWidget(QWidget *parent = nullptr);
    // ... or from the registry given (tests, hosts with their own drivers).
    CorvaneWidget(const Terminals::ControlRegistry &registry, CorvaneHooks hooks, QWidget *parent = nullptr);
    ~CorvaneWidget() override;

    Corvane &control();

    // The stored values (no terminal is asked).
    int UseingVer() const;
    bool ReadMark() const;
    int CommPort() const;
    void setUseingVer(int value);
    void setReadMark(bool value);
    void setCommPort(int value);
    void resetUseingVer() { setUseingVer(0); }
    void resetReadMark() { setReadMark(false); }
    void resetCommPort() { setCommPort(0); }

    // The icon `Picture1` shows.
    static QPixmap icon();

signals:
    // A saved property changed through the control (the host's form has changes to save).
    void propertyChanged(const QString &name);

private:
    Q_DECL_HIDDEN void setUp();
    Q_DECL_HIDDEN void restore(const QString &name, const QVariant &value, const QVariant &defaultValue);

    std::unique_ptr<CorvaneWidgetPrivate> d;
};

} // namespace ReaderHub
