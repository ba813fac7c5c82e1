// The workstation's serial ports: the port map and probing a real device (a pseudo-terminal).
#include "CorvaneFixture.h"
#include "EnvGuard.h"

#include <QProcess>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace ReaderHub;

TEST(CorvanePorts, MapNamesDevicesOnly)
{
    struct Row {
        const char *map;
        QMap<int, QString> expected;
    };
    const Row rows[] = {
        {"1=/dev/ttyUSB0;3=/dev/pts/4", {{1, "/dev/ttyUSB0"}, {3, "/dev/pts/4"}}},
        {" 2 = /dev/ttyACM0 ;", {{2, "/dev/ttyACM0"}}},
        {"0=/dev/ttyS9;257=/dev/ttyS9;x=/dev/ttyS9;4", {}},
        {"5=relative/dev;6=/etc/passwd;7=/dev/../etc/passwd", {}},
        {"", {}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SerialPortCatalogue::parseMap(QString::fromLatin1(r.map)), r.expected) << r.map;

    const SerialPortCatalogue catalogue(QStringLiteral("3=/dev/ttyUSB1"));
    EXPECT_EQ(catalogue.devicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(catalogue.devicePath(3), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(catalogue.devicePath(256), QStringLiteral("/dev/ttyS255"));

    EnvGuard env("CORVANE_COMM_PORTS", "12=/dev/ttyUSB3");
    EXPECT_EQ(SerialPortCatalogue().devicePath(12), QStringLiteral("/dev/ttyUSB3"));
}

namespace {

// A pseudo-terminal: its master end stays open for the life of the object.
struct PseudoTerminal {
    int master = -1;
    QString slave;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
};

} // namespace

// A pseudo-terminal mapped as COM1 is listed while it is free, not while another program holds
// it, and again once that program has let it go.
TEST(CorvanePorts, HeldPortIsNotListed)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slave.isEmpty());
    auto catalogue = std::make_shared<SerialPortCatalogue>(QStringLiteral("1=") + pty.slave);
    EXPECT_TRUE(catalogue->probe(1));

    Corvane::resetSharedState();
    CorvaneHooks hooks;
    hooks.ports = std::make_shared<FakePorts>();
    Terminals::ControlRegistry none;
    Corvane c(none, hooks);
    c.hooks().ports = catalogue;
    auto listed = [&] {
        QList<TypeCBOValue> comm;
        c.EnumComm(comm);
        return comm.contains(TypeCBOValue{"1", "COM1"});
    };
    EXPECT_TRUE(listed());

    QProcess holder;
    holder.start(QStringLiteral(CORVANE_PORT_HOLDER), {pty.slave});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));
    EXPECT_FALSE(catalogue->probe(1));
    EXPECT_FALSE(listed());

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(listed());
    Corvane::resetSharedState();
}
