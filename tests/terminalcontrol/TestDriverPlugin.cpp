// A driver plug-in built only for the tests: it serves one ProgID with a control that echoes its
// calls, so that the registry's plug-in path can be seen end to end.
#include "TerminalDriverPlugin.h"

#include <QObject>

namespace {

class EchoControl : public Terminals::TerminalControl {
public:
    QString progId() const override { return QStringLiteral("HrTest.EchoTerminal"); }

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
};

} // namespace

class TestDriverPlugin : public QObject, public Terminals::TerminalDriverPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TerminalDriverPlugin_iid FILE "testdriver.json")
    Q_INTERFACES(Terminals::TerminalDriverPlugin)

public:
    Terminals::ControlPtr create(const QString &progId) override
    {
        if (progId.compare(QLatin1String("HrTest.EchoTerminal"), Qt::CaseInsensitive) == 0)
            return std::make_shared<EchoControl>();
        return nullptr;
    }
};

#include "TestDriverPlugin.moc"
