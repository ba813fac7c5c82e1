#pragma once

#include "ChildListWindow.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

class DespedirDialog;
class FrmSelectEmp;

// "Demitidos": the dismissed employees of the operator's branches, one row per dismissal. From
// it the operator edits and prints a dismissal note, opens an employee's history, sends an
// employee back to work and prints the dismissals of a period.
class FrmDespedidosViewer : public ChildListWindow {
    Q_OBJECT
public:
    explicit FrmDespedidosViewer(QWidget *parent = nullptr);
    ~FrmDespedidosViewer() override;

    bool hasPrintData() const override { return true; }
    // Administrators only: a period and branches, then "Lista de Despedidos.Fr3".
    void PrintData() override;

    // The list's one dismissal dialog on the selected row; the list is not reloaded. It and the
    // send-back need the right to dismiss.
    void EditDespensa();
    void ImprimirDespensa();
    void ShowHistory();
    // The questions, who ordered the return, then one transaction; the row leaves the list.
    void SendBack();

    // The shared dismissal dialog (made on first use).
    DespedirDialog *despedir();

    // Who ordered a return: the employee picker, or a test's answer (nothing: cancelled).
    using OwnerPicker = std::function<std::optional<std::pair<int, QString>>()>;
    static void setOwnerPicker(OwnerPicker picker);

protected:
    void rowMenuRequested(const QPoint &globalPos) override;
    void rowDoubleClicked(int row) override;

private:
    std::optional<std::pair<int, QString>> pickOwner();
    // Whether the operator may change or undo a dismissal; says why not.
    bool mayChangeDismissals();

    QPointer<DespedirDialog> m_despedir;
    QPointer<FrmSelectEmp> OBjOwner;
};
