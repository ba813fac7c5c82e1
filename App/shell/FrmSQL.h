#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QSqlQueryModel;
class QTableView;

// Direct data access for the built-in administrator (user 1): F5 in the text runs the selected
// text, or the whole text without a selection, statement by statement; the grid shows the rows of
// the last statement that returned rows, fetched as the grid scrolls. Modeless, one instance.
class FrmSQL : public QWidget {
    Q_OBJECT
public:
    explicit FrmSQL(QWidget *parent = nullptr);
    ~FrmSQL() override;

    static FrmSQL &shared();

    // Refuses every operator but user 1 ("Permission denied"); else shows the window (brought
    // to the front when it is open already).
    void Show();
    // Runs the selection, or the whole text; a blank text does nothing. True when every
    // statement ran.
    bool Run();

    QGroupBox *F1 = nullptr;
    QGroupBox *F2 = nullptr;
    QPlainTextEdit *TXT = nullptr;
    QGroupBox *F3 = nullptr;
    QTableView *DG = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QSqlQueryModel *m_model = nullptr;
};
