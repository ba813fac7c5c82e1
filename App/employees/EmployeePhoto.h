#pragma once

#include "EmployeeEditorLogic.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The employee's photo in Employee.Img: any picture the operator chooses, drawn stretched into
// a 240 x 240 pixel bitmap (BMP) file kept in memory.
namespace EmployeePhoto {

inline constexpr int Side = 240;
// A photo file longer than this is refused.
inline constexpr qint64 MaxBytes = 400000;

// The picture stretched over 240 x 240 pixels (proportions not kept), as the bytes of a BMP file.
QByteArray toBitmap(const QImage &picture);

// The stored photo of an employee; a null image when there is none (or it cannot be read).
QImage load(int employeeId, QString *error = nullptr);
// Writes the bytes into the employee's row (NULL for empty bytes) under the editor's rights
// (EmpEdit::storePhoto): refusal set when the operator may not change him, error on a failure.
bool store(int employeeId, bool createdHere, const QByteArray &bitmap, EmpEdit::Refusal *refusal, QString *error);
bool clear(int employeeId, bool createdHere, EmpEdit::Refusal *refusal, QString *error);

} // namespace EmployeePhoto
