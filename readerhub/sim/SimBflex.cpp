// The simulated control of kind 6. It numbers its members its own way, lists users and attendance
// records by index after a read that answers their count, takes a template as text and a password
// as decimal text, connects itself (11 serial, 18 network; 12 and 20 end them) and has status codes
// of its own (1, 2, 3, 4, 6 for the counts 7, 8, 9, 10, 11 of the other kinds).
#include "SimFace.h"
#include "TerminalDriver.h"

#include <QByteArray>
#include <QtEndian>

namespace CorvaneSim {

using Terminals::Arguments;
using Terminals::DispatchError;
using Terminals::EnrollData;

namespace {

// A template as text: its 512 values, little-endian, in base64.
QString templateText(const EnrollData &data)
{
    QByteArray bytes(data.size() * 4, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        qToLittleEndian<qint32>(data.at(i), bytes.data() + 4 * i);
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<EnrollData> templateOf(const QString &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != Terminals::EnrollDataSize * 4)
        return std::nullopt;
    EnrollData data(Terminals::EnrollDataSize);
    for (int i = 0; i < data.size(); ++i)
        data[i] = qFromLittleEndian<qint32>(decoded.decoded.constData() + 4 * i);
    return data;
}

class BflexFace : public Face {
public:
    BflexFace(std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
        : Face(6, std::move(terminal), std::move(trace))
    {
    }

protected:
    quint32 hiddenArguments(qint32 dispid) const override
    {
        return dispid == 9 || dispid == 10 ? (1u << 4 | 1u << 5) : 0; // template text, password text
    }

    QVariant call(qint32 dispid, Arguments &args) override
    {
        Terminal &t = terminal();
        switch (dispid) {
        case 1: // ReadAllUserID (machine&): the number of entries
            expect(args, 1);
            number(args, 0);
            return t.readUserEntries();
        case 2: { // GetAllUserID (index&, enroll&, privilege&, backup&)
            expect(args, 4);
            UserEntry e;
            const bool ok = t.userEntryAt(number(args, 0), e);
            if (ok) {
                out(args, 1, e.enrollNumber);
                out(args, 2, e.privilege);
                out(args, 3, e.backupNumber);
            }
            return ok;
        }
        case 4: // SetDeviceTime (machine&, date)
            expect(args, 2);
            number(args, 0);
            return t.setDeviceTimeTo(Terminals::Variant::toDate(args.at(1).value));
        case 7: { // GetDeviceStatus (machine&, code&, value&)
            expect(args, 3);
            number(args, 0);
            static const QHash<qint32, qint32> codes{{1, 7}, {2, 8}, {3, 9}, {4, 10}, {6, 11}};
            const qint32 code = codes.value(number(args, 1), 0);
            qint32 value = 0;
            const bool ok = code != 0 && t.getDeviceStatus(code, value);
            if (ok)
                out(args, 2, value);
            return ok;
        }
        case 9: { // GetEnrollData (machine&, enroll&, backup&, privilege&, template text&, password text)
            expect(args, 6);
            number(args, 0);
            const qint32 backup = number(args, 2);
            qint32 privilege = 0;
            qint32 password = 0;
            EnrollData data;
            const bool ok = t.getEnrollData(number(args, 1), backup, privilege, data, password);
            if (ok) {
                out(args, 3, privilege);
                out(args, 4, backup == PasswordBackup ? QString::number(password) : templateText(data));
            }
            return ok;
        }
        case 10: { // SetEnrollData (machine&, enroll&, backup&, privilege&, template text, password text)
            expect(args, 6);
            number(args, 0);
            const qint32 backup = number(args, 2);
            const qint32 privilege = number(args, 3);
            if (backup == PasswordBackup)
                return t.setEnrollData(number(args, 1), backup, privilege, {}, number(args, 5));
            const auto data = templateOf(text(args, 4));
            if (!data)
                return false;
            return t.setEnrollData(number(args, 1), backup, privilege, *data, 0);
        }
        case 11: // serial connect ("ComN", baud rate&)
            expect(args, 2);
            return t.connectSerial(text(args, 0), number(args, 1));
        case 12: // end the serial connection
        case 20: // end the network connection
            expect(args, 0);
            return t.disconnect();
        case 13: // DeleteEnrollData (machine&, enroll&, backup&)
            expect(args, 3);
            number(args, 0);
            return t.deleteEnrollData(number(args, 1), number(args, 2));
        case 14: // ReadGeneralLogData (machine&, 16-bit 1 for the new records): their number
            expect(args, 2);
            number(args, 0);
            return t.readLogCount(Terminals::Variant::toInt16(args.at(1).value) == 1);
        case 15: { // GetGeneralLogData (machine&, index&, enroll&, date-time&)
            expect(args, 4);
            number(args, 0);
            GeneralLog log;
            const bool ok = t.generalLogAt(number(args, 1), log);
            if (ok) {
                out(args, 2, log.enrollNumber);
                out(args, 3, log.time);
            }
            return ok;
        }
        case 18: // network connect (address&), on the terminals' own port
            expect(args, 1);
            return t.connectNetwork(text(args, 0), Terminals::DefaultPort);
        case 19: // SetIPAddress, without arguments
            expect(args, 0);
            return t.setIPAddress({}, 0);
        case 21: // the machine number to answer as
            expect(args, 1);
            return t.setMachineNumber(number(args, 0));
        default:
            break;
        }
        throw DispatchError::memberNotFound();
    }
};

} // namespace

Terminals::ControlPtr makeBflexFace(std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
{
    return std::make_shared<BflexFace>(std::move(terminal), std::move(trace));
}

} // namespace CorvaneSim
