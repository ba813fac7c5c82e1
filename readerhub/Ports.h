#pragma once

#include <QMap>
#include <QString>
#include <memory>

namespace ReaderHub {

class SerialPortCataloguePrivate;

// The serial ports the control may list: port n is the one hosts call "COM" followed by n.
class PortCatalogue {
public:
    virtual ~PortCatalogue() = default;
    // Whether port n can be opened now; a port that opens is closed again at once.
    virtual bool probe(int n) = 0;
};

// The workstation's serial ports: COMn is /dev/ttyS(n-1) unless CORVANE_COMM_PORTS maps it
// ("1=/dev/ttyUSB0;3=/dev/pts/4"). A port opens through QSerialPort, which refuses one that
// another program holds.
class SerialPortCatalogue : public PortCatalogue {
public:
    SerialPortCatalogue(); // reads the map from the settings
    explicit SerialPortCatalogue(const QString &map);
    ~SerialPortCatalogue() override;
    SerialPortCatalogue(const SerialPortCatalogue &other);
    SerialPortCatalogue &operator=(const SerialPortCatalogue &other);

    bool probe(int n) override;
    // The device file of port n.
    QString devicePath(int n) const;

    // "1=/dev/ttyUSB0;3=/dev/pts/4" as port -> device. Entries that are not a port number from 1
    // to 256 and a device file under /dev/ are left out (the map names devices, nothing else).
    static QMap<int, QString> parseMap(const QString &map);

private:
    std::unique_ptr<SerialPortCataloguePrivate> d;
};

// The catalogue a new control uses unless its host gives one: the workstation's serial ports,
// or the one set here (tests; nullptr restores the serial ports).
std::shared_ptr<PortCatalogue> defaultPortCatalogue();
void setDefaultPortCatalogue(std::shared_ptr<PortCatalogue> catalogue);

} // namespace ReaderHub
