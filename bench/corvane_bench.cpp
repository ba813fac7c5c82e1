// corvane_bench [--users N]: kind 5's ReadAllUserID and the walk of its cache over N users (10,000)
// with two templates and a password each (3 N entries), through the control's dispatch surface,
// against the same simulator calls made directly on the kind-5 control. Medians of five runs after
// a warm-up; the last line gives both times and their ratio.
#include "CorvaneDispatch.h"
#include "NumericLocale.h"
#include "SimControls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

using namespace ReaderHub;
using Terminals::Argument;
using Terminals::Arguments;

namespace {

class NoPorts : public PortCatalogue {
public:
    bool probe(int) override { return false; }
};

std::shared_ptr<CorvaneSim::Terminal> makeTerminal(int users)
{
    auto t = std::make_shared<CorvaneSim::Terminal>();
    for (int i = 0; i < users; ++i) {
        const qint32 n = 1000 + i;
        t->addUser(n);
        t->setTemplate(n, 0, Terminals::EnrollData(Terminals::EnrollDataSize, n));
        t->setTemplate(n, 5, Terminals::EnrollData(Terminals::EnrollDataSize, -n));
        t->setPassword(n, 100000 + i);
    }
    return t;
}

// The control: ReadAllUserID by dispatch, then GetAllUserID until False. Answers the entries walked;
// readMs is the part the read took.
int throughControl(CorvaneDispatch &d, double &readMs)
{
    QElapsedTimer t;
    t.start();
    Arguments read{Argument::byReference(qint32(1))};
    const qint32 readId = CorvaneDispatch::dispidOf(QStringLiteral("ReadAllUserID"));
    const qint32 walkId = CorvaneDispatch::dispidOf(QStringLiteral("GetAllUserID"));
    if (!d.invoke(readId, SlotKind::Method, read).value.toBool())
        return -1;
    readMs = t.nsecsElapsed() / 1e6;
    int entries = 0;
    for (;;) {
        Arguments walk;
        for (int i = 0; i < 7; ++i)
            walk << Argument::byReference(qint32(i == 1 ? 1 : 0));
        const DispatchResult r = d.invoke(walkId, SlotKind::Method, walk);
        if (!r.ok() || !r.value.toBool())
            return entries;
        ++entries;
    }
}

// The same calls on the kind-5 control directly: 27, then 28 per user and 19 for backup numbers 0
// to 10 of each, keeping the entries found.
int direct(const Terminals::ControlPtr &k5)
{
    using Terminals::Variant::toBool;
    Arguments read{Argument::byValue(qint32(1))};
    if (!toBool(k5->invoke(27, read)))
        return -1;
    int entries = 0;
    for (;;) {
        Arguments user{Argument::byValue(qint32(1)),     Argument::byReference(qint32(0)), Argument::byReference(qint32(0)),
                       Argument::byReference(qint32(0)), Argument::byReference(qint32(0)), Argument::byReference(qint32(0))};
        if (!toBool(k5->invoke(28, user)))
            return entries;
        for (qint32 b = 0; b <= 10; ++b) {
            Arguments enrol{Argument::byValue(qint32(1)),
                            Argument::byValue(user[1].value),
                            Argument::byValue(user[2].value),
                            Argument::byValue(b),
                            Argument::byReference(qint32(0)),
                            Argument::byReference(QVariant::fromValue(Terminals::EnrollData(Terminals::EnrollDataSize, 0))),
                            Argument::byReference(qint32(0))};
            if (toBool(k5->invoke(19, enrol)) && (b < 10 || enrol[6].value.toInt() != -1))
                ++entries;
        }
    }
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    int users = 10000;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--users")); i >= 0 && i + 1 < args.size())
        users = std::max(1, args.at(i + 1).toInt());
    QTextStream out(stdout);

    auto terminal = makeTerminal(users);
    const Terminals::ControlRegistry registry = CorvaneSim::simulatorRegistry(terminal, nullptr);
    CorvaneHooks hooks;
    hooks.ports = std::make_shared<NoPorts>();
    Corvane control(registry, hooks);
    control.setUseingVer(5);
    CorvaneDispatch dispatch(control);
    const Terminals::ControlPtr k5 = registry.create(CorvaneSim::progIdOfKind(5));

    QList<double> viaControl, viaDirect, reads;
    int entriesControl = 0, entriesDirect = 0;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer t;
        t.start();
        entriesDirect = direct(k5);
        const double directMs = t.nsecsElapsed() / 1e6;
        t.restart();
        double readMs = 0;
        entriesControl = throughControl(dispatch, readMs);
        const double controlMs = t.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms up
            viaDirect << directMs;
            viaControl << controlMs;
            reads << readMs;
        }
    }
    const double c = median(viaControl), d = median(viaDirect);
    out << "users " << users << ", entries " << entriesControl << " (direct " << entriesDirect << ")" << Qt::endl;
    out << QStringLiteral("of which ReadAllUserID %1 ms, the walk %2 ms")
               .arg(median(reads), 0, 'f', 1)
               .arg(c - median(reads), 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("corvane %1 ms, direct %2 ms, ratio %3").arg(c, 0, 'f', 1).arg(d, 0, 'f', 1).arg(c / d, 0, 'f', 2)
        << Qt::endl;
    return entriesControl == 3 * users && entriesDirect == 3 * users ? 0 : 1;
}
