#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Attendance normalizer": finds the days of the period on which two consecutive signs of the
// analysis lie within a few minutes, lists the chosen day's records and deletes the superfluous
// ones one by one (right 21), marking the deleted sign in red and bold. One shared instance, kept
// by the attendance viewer, which refreshes its record list when the window closes.
class FrmNormalize : public QDialog {
    Q_OBJECT
public:
    explicit FrmNormalize(QWidget *parent = nullptr);

    // The attendance viewer's analysis of its employees and interval (GenerateRecords); its
    // answer is not used: the search reads whatever the analysis result holds.
    void setAnalysis(std::function<bool()> analysis) { m_analysis = std::move(analysis); }

    // Keeps the period and shows the window modally.
    void ShowDialog(const QDate &D1, const QDate &D2);
    // The period alone (tests).
    void setPeriod(const QDate &D1, const QDate &D2);

    // Roles of the Lst entries: the record's ID and its time as "HH:mm".
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int TimeRole = Qt::UserRole + 1;
    // The columns of LV: Pass, Nome, Ponto, Data, then Sign1 to Sign4.
    static constexpr int FirstSignColumn = 4;

    QLabel *LblNote = nullptr;
    QLineEdit *TXT = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;
    QTreeWidget *LV = nullptr;
    QListWidget *Lst = nullptr;

public slots:
    // Runs the analysis and lists the days with close signs.
    void CmdOK_Click();
    void CmdCancel_Click();
    // Lists the records of the row's employee and day.
    void LV_Click(QTreeWidgetItem *item);
    // Deletes the entry's record after the question and marks its sign.
    void Lst_DblClick(QListWidgetItem *item);

private:
    std::function<bool()> m_analysis;
    QDate m_first;
    QDate m_last;
    QTreeWidgetItem *m_listed = nullptr; // the row whose records Lst shows
};
