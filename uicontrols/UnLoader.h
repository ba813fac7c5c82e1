#pragma once

#include "UserControl.h"

#include <memory>

class QAbstractButton;

namespace Veltrix {

class UnLoaderPrivate;

class InnerPart;

// A small red close button for a host window. A click raises RequestClose with Cancel false
// and closes the window unless a handler set Cancel.
class VELTRIX_EXPORT UnLoader : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.UnLoader")
    Q_CLASSINFO("ClassID", "{42423CC6-DE2A-4D98-B21A-C11E15C5BBC2}")
    Q_CLASSINFO("InterfaceID", "{2B0A30CD-CE47-4A60-94E3-8408754FEF22}")
    Q_CLASSINFO("EventsID", "{8F2DD21B-77CB-4675-8C71-C7EE0D208016}")

public:
    explicit UnLoader(QWidget *parent = nullptr);
    ~UnLoader() override;

    void InitProperties() override {}
    void WriteProperties(PropertyBag &) const override {}
    void ReadProperties(const PropertyBag &) override {}

signals:
    // Before the window closes; a handler connected directly sets Cancel to keep it open.
    void RequestClose(bool &Cancel);

private:
    Q_DECL_HIDDEN void onClose();

    std::unique_ptr<UnLoaderPrivate> d;
};

} // namespace Veltrix
