#include "DataReader.h"
#include "Edition.h"
#include "FailureLog.h"
#include "OpenTerminal.h"
#include "PunchStage.h"
#include "TextChoice.h"

using namespace Terminals;

namespace {

// The tries of each step, as the terminal's makers advise.
constexpr int DisableTriesNew = 6;
constexpr int DisableTriesAll = 5;
constexpr int StartTries = 5;

} // namespace

LogRow DataReader::row(qint32 machineId, qint32 enrollNumber, int year, int month, int day, int hour, int minute)
{
    LogRow r = LogTable::record(enrollNumber, machineId, year, month, day, hour, minute);
    if (!LogTable::fits(r)) {
        // Kept aside with what the terminal sent, as text, since no column holds it.
        r.Reason = chooseText({.pelmora = "unreadable date or time: the terminal sent %1 %2",
                               .corlanth = "data ou hora ilegível: o terminal enviou %1 %2"})
                       .arg(r.Date, r.Time);
        r.Date.clear();
        r.Time.clear();
    }
    return r;
}

bool DataReader::ReadSuperData(LogTable &Rs, bool &Connected)
{
    return read(false, Rs, Connected);
}

bool DataReader::GetData(LogTable &Rs, bool &Connected)
{
    return read(true, Rs, Connected);
}

bool DataReader::read(bool all, LogTable &Rs, bool &Connected)
{
    m_failure.clear();
    m_connectError.clear();
    m_brokeOff = false;
    m_stopped = false;
    m_stopRequested = false;
    m_kept = {};
    if (isCorlanth())
        return false; // Corlanth reads no terminal
    Rs = LogTable();
    const qint32 m = MachineID;
    const std::shared_ptr<TerminalDriver> terminal = openTerminal(IPAddress);
    terminal->SetIPAddress(IPAddress, CommPorte); // a bad address shows in the calls below

    // Out of use while it is read.
    Answer answer = Answer::no();
    const int disableTries = all ? DisableTriesAll : DisableTriesNew;
    for (int i = 0; i < disableTries && !answer.isTrue(); ++i) {
        if (i > 0 && m_stopRequested) {
            m_stopped = true;
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress),
                         QStringLiteral("the read was stopped after %1 tries").arg(QString::number(i)));
            return false;
        }
        answer = terminal->EnableDevice(m, false);
    }
    if (!answer.isTrue()) {
        m_connectError = answer.isFailed() ? answer.error() : QStringLiteral("the terminal refused to be taken out of use");
        Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress), m_connectError);
        return false;
    }
    Connected = true;

    auto giveBack = [&] {
        const Answer back = terminal->EnableDevice(m, true);
        if (!back.isTrue()) {
            const QString why = QStringLiteral("The terminal %1 could not be given back: %2")
                                    .arg(m)
                                    .arg(back.isFailed() ? back.error() : QStringLiteral("it refused"));
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress), why);
            m_failure = m_failure.isEmpty() ? why : m_failure + QLatin1Char('\n') + why;
        }
    };

    answer = Answer::no();
    for (int i = 0; i < StartTries && !answer.isTrue(); ++i) {
        if (i > 0 && m_stopRequested) {
            m_stopped = true;
            giveBack();
            return false;
        }
        answer = all ? terminal->ReadAllGLogData(m) : terminal->ReadGeneralLogData(m);
    }
    if (!answer.isTrue()) {
        if (answer.isFailed())
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress),
                         QStringLiteral("the read did not start: %1").arg(answer.error()));
        giveBack();
        return false;
    }

    while (true) {
        if (m_stopRequested) {
            // Stopped between two records: nothing of the read is kept, and a read that did not
            // reach its end leaves the terminal's records new.
            m_stopped = true;
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress),
                         QStringLiteral("the read was stopped after %1 records").arg(Rs.size()));
            Rs = LogTable();
            giveBack();
            return false;
        }
        LogRecord r;
        answer = all ? terminal->GetAllGLogData(m, r) : terminal->GetGeneralLogData(m, r);
        if (answer.isFalse())
            break; // no record left
        if (answer.isFailed()) {
            // A broken read hands back nothing: the terminal still counts these records as new.
            m_failure = QStringLiteral("The terminal %1 stopped answering after %2 records: %3")
                            .arg(m)
                            .arg(Rs.size())
                            .arg(answer.error());
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress), m_failure);
            Rs = LogTable();
            m_brokeOff = true;
            giveBack();
            return false;
        }
        Rs.append(row(m, r.enrollNumber, r.year, r.month, r.day, r.hour, r.minute));
        if (Rs.size() == 1)
            PunchStage::reach(PunchStage::Point::Fetching);
    }
    if (!Rs.isEmpty()) {
        QString why;
        m_kept = PunchIntake::keep(Rs, IPAddress, Branch, Owner, &why);
        if (m_kept.path.isEmpty()) {
            // Not kept, not handed back: a fresh start of the read makes the terminal count the
            // records as new again, so giving it back does not move its mark.
            m_failure = QStringLiteral("The %1 records read from the terminal %2 could not be kept safe: %3\n"
                                       "The terminal keeps them for the next read.")
                            .arg(Rs.size())
                            .arg(m)
                            .arg(why);
            Log::failure(QStringLiteral("terminal %1 at %2").arg(QString::number(m), IPAddress), m_failure);
            Rs = LogTable();
            m_brokeOff = true;
            if (!all)
                terminal->ReadGeneralLogData(m);
            giveBack();
            return false;
        }
    }
    giveBack();
    PunchStage::reach(PunchStage::Point::GivenBack);
    return true;
}
