#pragma once

#include "TerminalRead.h"

#include <QDialog>
#include <QList>

class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Attendace system - Data reader": reads the attendance log of one terminal of the operator's
// branches, straight into Attendance ("Para systema") or into a record file the operator names
// ("Para ficheiro"). The read itself, with what keeps its punches safe (the read kept in a file
// of records/pending/ before the terminal is given back, the reads that did not finish stored
// first, the rows kept aside, the fallback file when the database cannot be reached), is
// TerminalRead's; the window asks the operator its questions, shows the progress and says what
// became of the read: after a read into Attendance the counts of rows stored, already stored and
// kept aside. Ctrl+Alt+Insert on the list asks for the unlock password and then reads all of the
// terminal's records once.
//
// The terminal is read on a worker thread: the window keeps painting, "Ler" stays disabled until
// the read is over, and "Parar" stops it after the current try or the record being fetched. Made
// by the attendance viewer on first use and kept (ReadDevice).
class FrmReader : public QDialog {
    Q_OBJECT
public:
    explicit FrmReader(QWidget *parent = nullptr);

    // Fills the list and shows the window modally (operators holding the attendance-data right).
    void ShowDialog();
    // ShowDialog's filling step; false when the terminals could not be listed.
    bool Load();

    // Reads the selected terminal as the options say (the "Ler" button, a double-click).
    void Reading();
    // The read-all unlock: asks for the password (hidden), and with the right one reads all.
    void Unlock();
    // "Parar": the running read stops after its current try or the record being fetched.
    void Stop();

    // Stores the reads that did not finish (the files of records/pending/) and tells the operator
    // what became of their rows; says nothing when there were none.
    static void StoreUnfinishedReads();

    bool readAllArmed() const { return m_readAll; }
    bool isReading() const { return m_busy; }

    QTreeWidget *LV = nullptr;
    QList<QRadioButton *> OPT; // 0 "Para systema", 1 "Para ficheiro"
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdStop = nullptr; // "Parar", enabled while a read runs
    QProgressBar *PB = nullptr;

    // Closes the window unless a terminal is being read or tested.
    void reject() override;

signals:
    // The rows of a read were written to Attendance.
    void ReadComplete();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TerminalRead m_read;
    bool m_readAll = false;
    bool m_busy = false;
};
