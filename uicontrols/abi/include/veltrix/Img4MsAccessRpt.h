#pragma once

#include "UserControl.h"

#include <memory>

class QLabel;

namespace Veltrix {

class Img4MsAccessRptPrivate;

// Shows a picture loaded from a file, stretched to the control less a 10-twip margin.
class VELTRIX_EXPORT Img4MsAccessRpt : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.Img4MsAccessRpt")
    Q_CLASSINFO("ClassID", "{DDEF569A-6CDC-42D9-A7A6-ADF97B41F351}")
    Q_CLASSINFO("InterfaceID", "{FB65493C-9F58-4CDA-AE72-D9B60545C0EF}")
    Q_CLASSINFO("EventsID", "{7D8F23AF-0035-46E1-8425-06230DFB6E17}")

public:
    explicit Img4MsAccessRpt(QWidget *parent = nullptr);
    ~Img4MsAccessRpt() override;

    // Loads a bitmap, icon, cursor, GIF, JPEG or PNG file. Any failure (no name, no file,
    // unreadable or unknown contents) leaves the control empty, without a message.
    Q_INVOKABLE void GetImage(const QString &FileName);
    Q_INVOKABLE void ClearPic();

    // The picture on show; null when empty.
    QPixmap picture() const;

    QSize sizeHint() const override;

    void InitProperties() override {}
    void WriteProperties(PropertyBag &) const override {}
    void ReadProperties(const PropertyBag &) override {}

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    std::unique_ptr<Img4MsAccessRptPrivate> d;
};

} // namespace Veltrix
