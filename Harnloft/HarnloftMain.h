#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Harnloft {

class FrmEdit;

// The title of Harnloft's message boxes.
inline const QString Title = QStringLiteral("Harnloft");

// Harnloft's main window: the entries of the workstation's server-list file, the default one
// first and drawn bold in blue; "Insert", double-click to edit, "Set as default" and "Delete".
// A file it cannot open or write is reported with its name and the fault.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    // An empty path means the workstation's file (HR_SERVER_LIST, else the user's local.dat).
    explicit FrmMain(const QString &serverListPath = QString(), QWidget *parent = nullptr);
    ~FrmMain() override;

    const QString &serverListPath() const { return m_path; }

    // Reads the file into the list; creates the file when it does not exist yet. False after a
    // message when the file cannot be created or read.
    bool LoadList();

    // The editor in ObjEdit (created when there is none), loaded for a new entry or for the
    // entry with the ID; the caller shows it.
    FrmEdit *prepareEditor(bool isNew, int serverId = 0);

    QTreeWidget *LV;
    QPushButton *CmdNew;
    QMenu *MnuOption;
    QAction *MnuDef;
    QAction *MnuDelete;
    QPointer<FrmEdit> ObjEdit;

    static constexpr int IdRole = Qt::UserRole;

public slots:
    void CmdNew_Click();
    void LV_DblClick();
    void MnuDef_Click();
    void MnuDelete_Click();
    void ObjEdit_SaveCoplete(int RecordID, const QString &SvrIP, const QString &SvrName, bool IsNewRecord);

private:
    void paint(QTreeWidgetItem *item, bool isDefault);
    void fitColumns();
    void report(const QString &error);

    QString m_path;
};

} // namespace Harnloft
