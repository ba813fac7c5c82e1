#pragma once

#include "UserControl.h"

#include <memory>

#include <QFont>

namespace Veltrix {

class CadrePrivate;

class InnerPart;

// A coloured frame with a caption bar, for grouping fields on a host form. It keeps no values
// of its own: each property reads and writes one of its four inner parts, the border button
// `cmd` under everything, the caption strip `pic1` with the caption bar `cmdCaption` in it and
// the body `Pic2`. Controls placed on it become its children.
class VELTRIX_EXPORT Cadre : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.Cadre")
    Q_CLASSINFO("ClassID", "{007B681F-FE6B-40C2-A98B-4DF9236119AF}")
    Q_CLASSINFO("InterfaceID", "{008F513E-22CB-4DE0-BD0B-B983F9347F54}")
    Q_CLASSINFO("EventsID", "{FBB2151F-C2B8-4B35-ACF5-48AB5E4BD674}")

    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor RESET resetBackColor)
    Q_PROPERTY(uint CaptionColor READ CaptionColor WRITE setCaptionColor RESET resetCaptionColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor RESET resetBorderColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption RESET resetCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled STORED false)
    Q_PROPERTY(QFont Font READ Font WRITE setFont RESET resetFont)

public:
    // The defaults a saved form leaves out.
    static constexpr uint DefaultBackColor = 0x8000000Fu;
    static constexpr uint DefaultBorderColor = 0x8000000Fu;
    static constexpr uint DefaultCaptionColor = 8000u;

    explicit Cadre(QWidget *parent = nullptr);
    ~Cadre() override;

    // Reads the caption strip; colours the strip and the body.
    uint BackColor() const;
    void setBackColor(uint ole);
    void resetBackColor() { setBackColor(DefaultBackColor); }

    uint CaptionColor() const;
    void setCaptionColor(uint ole);
    void resetCaptionColor() { setCaptionColor(DefaultCaptionColor); }

    uint BorderColor() const;
    void setBorderColor(uint ole);
    void resetBorderColor() { setBorderColor(DefaultBorderColor); }

    QString Caption() const;
    void setCaption(const QString &text);
    void resetCaption() { setCaption(QString()); }

    // The control's own enabled state (QWidget's); not saved with the form.
    bool Enabled() const { return isEnabled(); }

    // The caption bar's font. QWidget::setFont sets it, through any pointer: the frame hands the
    // font to the caption bar and keeps its host's, so controls placed on it keep theirs.
    QFont Font() const;
    void resetFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void InitProperties() override;
    void WriteProperties(PropertyBag &bag) const override;
    void ReadProperties(const PropertyBag &bag) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    std::unique_ptr<CadrePrivate> d;
};

} // namespace Veltrix
