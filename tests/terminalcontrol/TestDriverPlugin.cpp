// A driver plug-in built only for the tests: it serves a ProgID of its own and one of a vendor's
// with a control that echoes one call, so that the plug-in path can be seen end to end, also from
// the reader hub (whose other calls then reach a control that does not know them).
#include "TerminalDriverPlugin.h"

#include <QObject>

namespace {

class EchoControl : public Terminals::TerminalControl {
public:
    explicit EchoControl(QString progId) : m_progId(std::move(progId)) {}
    QString progId() const override { return m_progId; }

    // Method 1 doubles its first argument into its second (by reference); any other number is
    // unknown.
    QVariant invoke(qint32 dispid, Terminals::Arguments &args) override
    {
        if (dispid != 1)
            throw Terminals::DispatchError::memberNotFound();
        if (args.size() != 2)
            throw Terminals::DispatchError::badArgumentCount();
        if (args[1].byRef)
            args[1].value = 2 * Terminals::Variant::toInt32(args[0].value);
        return true;
    }

private:
    QString m_progId;
};

} // namespace

class TestDriverPlugin : public QObject, public Terminals::TerminalDriverPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TerminalDriverPlugin_iid FILE "testdriver.json")
    Q_INTERFACES(Terminals::TerminalDriverPlugin)

public:
    Terminals::ControlPtr create(const QString &progId) override
    {
        for (const char *served : {"HrTest.EchoTerminal", "zkemkeeperCtl.CZKEM"})
            if (progId.compare(QLatin1String(served), Qt::CaseInsensitive) == 0)
                return std::make_shared<EchoControl>(QLatin1String(served));
        return nullptr;
    }
};

#include "TestDriverPlugin.moc"
