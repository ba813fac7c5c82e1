/*
 * Maps terminal port numbers 1 to 256 to serial device paths, checks whether a device can be
 * opened, and holds a process-wide default catalogue. Paths come from a map text of number=path
 * entries separated by semicolons; a number with no entry falls back to /dev/ttyS with the number
 * minus one. probe reports only whether the device exists and opens for reading and writing, and
 * closes it at once.
 */
#include "Ports.h"

#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSerialPort>

namespace ReaderHub {

SerialPortCatalogue::SerialPortCatalogue() : SerialPortCatalogue(Settings::corvaneCommPorts()) {}

// The ports the map names.
class Q_DECL_HIDDEN SerialPortCataloguePrivate {
public:
    QMap<int, QString> map;
};

SerialPortCatalogue::SerialPortCatalogue(const QString &map) : d(std::make_unique<SerialPortCataloguePrivate>())
{
    d->map = parseMap(map);
}

SerialPortCatalogue::SerialPortCatalogue(const SerialPortCatalogue &other)
    : PortCatalogue(other), d(std::make_unique<SerialPortCataloguePrivate>(*other.d))
{
}

SerialPortCatalogue &SerialPortCatalogue::operator=(const SerialPortCatalogue &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

SerialPortCatalogue::~SerialPortCatalogue() = default;

QMap<int, QString> SerialPortCatalogue::parseMap(const QString &map)
{
    QMap<int, QString> out;
    for (const QString &entry : map.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        bool ok = false;
        const int n = entry.left(eq).trimmed().toInt(&ok);
        const QString path = QDir::cleanPath(entry.mid(eq + 1).trimmed());
        // An entry such as "2=/dev/ttyUSB0" is kept. "0=/dev/x", "2=dev/x", or a path that cleans
        // to something outside /dev/ is dropped. A later entry for the same number replaces an
        // earlier one.
        if (!ok || n < 1 || n > 256 || !entry.mid(eq + 1).trimmed().startsWith(QLatin1Char('/')) ||
            !path.startsWith(QLatin1String("/dev/")))
            continue;
        out.insert(n, path);
    }
    return out;
}

QString SerialPortCatalogue::devicePath(int n) const
{
    // Port 1 with no map entry opens /dev/ttyS0.
    return d->map.value(n, QStringLiteral("/dev/ttyS%1").arg(n - 1));
}

bool SerialPortCatalogue::probe(int n)
{
    const QString path = devicePath(n);
    if (!QFileInfo::exists(path))
        return false; // no such device: nothing to try
    QSerialPort port;
    port.setPortName(path);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.close();
    return true;
}

namespace {

QMutex defaultMutex;
std::shared_ptr<PortCatalogue> &defaultSlot()
{
    static std::shared_ptr<PortCatalogue> catalogue;
    return catalogue;
}

} // namespace

std::shared_ptr<PortCatalogue> defaultPortCatalogue()
{
    QMutexLocker lock(&defaultMutex);
    // With no default set, each call builds a new catalogue from the settings and does not store
    // it, so the settings are read again on the next call.
    if (!defaultSlot())
        return std::make_shared<SerialPortCatalogue>();
    return defaultSlot();
}

void setDefaultPortCatalogue(std::shared_ptr<PortCatalogue> catalogue)
{
    QMutexLocker lock(&defaultMutex);
    defaultSlot() = std::move(catalogue);
}

} // namespace ReaderHub
