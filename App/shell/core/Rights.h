#pragma once

#include <array>
#include <functional>

// The operations an operator may be given the right to, under the numbers of the Operations
// table (User_Operation holds them per operator). Numbers 10, 15 and 27 to 29 are reserved.
enum class Right : int {
    None = 0, // no right needed
    CreateEmployee = 1,
    EditEmployee = 2,
    MoneyAndSalaryEffect = 3, // money columns and fields of employees; Corlanth's salary effect
    EmployeeLeave = 4,
    MoveToBranchAndTerminals = 5, // moving employees to another branch; the terminal manager
    DismissEmployee = 6,
    EmployeeHistory = 7,
    Archive = 8,
    MoveToGroup = 9,
    Premium = 11,
    Bonus = 12,
    PrintPassCards = 13,
    ChangeCategory = 14,
    PoliciesManager = 16,
    DebtsAndSalaryEffect = 17, // loans and discounts; Pelmora's salary effect
    BranchManager = 18,
    ExchangeRate = 19,
    ResetAttendance = 20,
    NormaliseAttendance = 21,
    GenerateDiscounts = 22,
    AttendanceData = 23, // import, back-up and restore
    AddAttendanceRecord = 24,
    EditAttendanceRecord = 25,
    DeleteAttendanceRecords = 26,
    DismissedBrowser = 30,
    HistoryBrowser = 31,
    TransfersBrowser = 32,
    EmployeeFilter = 33,
    LeaveBrowser = 34,
    CompanyInformation = 35,
    EditDismissedEmployee = 36,
    DeleteDebt = 37,
    FinanceReports = 38,
    EditLookupTables = 39,
    Overtime = 40, // the overtime field and clearing overtime
};

// Every named right, in number order.
// clang-format off
inline constexpr std::array allRights{
    Right::CreateEmployee,        Right::EditEmployee,         Right::MoneyAndSalaryEffect,    Right::EmployeeLeave,
    Right::MoveToBranchAndTerminals, Right::DismissEmployee,   Right::EmployeeHistory,         Right::Archive,
    Right::MoveToGroup,           Right::Premium,              Right::Bonus,                   Right::PrintPassCards,
    Right::ChangeCategory,        Right::PoliciesManager,      Right::DebtsAndSalaryEffect,    Right::BranchManager,
    Right::ExchangeRate,          Right::ResetAttendance,      Right::NormaliseAttendance,     Right::GenerateDiscounts,
    Right::AttendanceData,        Right::AddAttendanceRecord,  Right::EditAttendanceRecord,    Right::DeleteAttendanceRecords,
    Right::DismissedBrowser,      Right::HistoryBrowser,       Right::TransfersBrowser,        Right::EmployeeFilter,
    Right::LeaveBrowser,          Right::CompanyInformation,   Right::EditDismissedEmployee,   Right::DeleteDebt,
    Right::FinanceReports,        Right::EditLookupTables,     Right::Overtime,
};
// clang-format on

// The operator whose rights decide what the frame shows.
struct OperatorRights {
    int userId = 0;
    bool isAdmin = false;
    std::function<bool(Right)> hasRight;

    bool has(Right r) const { return r == Right::None || (hasRight && hasRight(r)); }
};

// Who sees and uses a menu item or a toolbar key in one edition, as the rights step after the
// login decides it. Whatever hides an item also refuses it when it is reached another way.
struct Access {
    enum class Rule : unsigned char {
        Everyone,       // the rights step leaves it as designed
        WithRight,      // shown to, and used by, operators who hold the right
        Administrators, // user 1 and operators marked as administrators
        UserOne,        // the built-in administrator only
        Hidden,         // hidden after the login, though it still does its work when reached
        Never,          // hidden after the login and shut
    };
    Rule rule = Rule::Everyone;
    Right right = Right::None;

    // Shown after the login to this operator.
    bool visibleTo(const OperatorRights &op) const;
    // May be used by this operator.
    bool allows(const OperatorRights &op) const;
    // The rights step sets it (every rule but Everyone).
    bool isDecided() const { return rule != Rule::Everyone; }
};

inline constexpr Access everyone{};
inline constexpr Access withRight(Right r)
{
    return Access{Access::Rule::WithRight, r};
}
inline constexpr Access administrators{Access::Rule::Administrators};
inline constexpr Access userOne{Access::Rule::UserOne};
inline constexpr Access hiddenAfterLogin{Access::Rule::Hidden};
inline constexpr Access never{Access::Rule::Never};
