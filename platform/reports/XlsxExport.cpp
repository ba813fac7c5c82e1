// Report::exportXlsx: a report as an Excel workbook, through libxlsxwriter. The page header's texts
// head the columns, the detail band's texts fill one row per data row; the workbook is made in
// memory and written whole through the whole-file writer.
#include "Format.h"
#include "NumericLocale.h"
#include "ReportPrivate.h"
#include "WallClock.h"
#include "WholeFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <xlsxwriter.h>

namespace Reports {

namespace {

bool isNumberType(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A date or date-time value: a QDate, a QDateTime or ISO text as SQLite keeps it.
std::optional<QDateTime> dateOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional(QDateTime(v.toDate(), QTime(0, 0))) : std::nullopt;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? std::optional(v.toDateTime()) : std::nullopt;
    case QMetaType::QString: {
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
        const QString s = v.toString();
        if (!iso.match(s).hasMatch())
            return std::nullopt;
        const QDateTime at = s.size() == 10 ? QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0))
                                            : QDateTime::fromString(s, s.size() == 16 ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return at.isValid() ? std::optional(at) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool isNumberPattern(const QString &format)
{
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The library's failure in the operator's words: a failed file operation says what the system
// said (the library's own text names only the zip step: "Zip generic error ZIP_ERRNO ...").
QString libraryError(lxw_error e, int systemError)
{
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (systemError != 0)
            return qt_error_string(systemError);
        break;
    default:
        break;
    }
    return QString::fromUtf8(lxw_strerror(e));
}

// The texts of a band, left to right (top to bottom where they start at the same place).
QList<const Element *> textsOf(const std::optional<Band> &band)
{
    QList<const Element *> out;
    if (!band)
        return out;
    for (const Element &e : band->elements)
        if (e.kind == ElementKind::Text)
            out << &e;
    std::stable_sort(out.begin(), out.end(), [](const Element *a, const Element *b) {
        return a->rect.x() != b->rect.x() ? a->rect.x() < b->rect.x() : a->rect.y() < b->rect.y();
    });
    return out;
}

// The sheet's name: the report's title without the characters Excel refuses, at most 31 long.
QString sheetNameOf(const QString &title)
{
    QString name = title;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    return name.trimmed().left(31);
}

// What a column writes, worked out once: a text that is one field (blanks around it allowed)
// keeps the field's value, with the cell formats of its pattern.
struct Source {
    const Element *element;
    int field = -1;               // the single field's column in the rows, else -1
    QString format;               // its pattern
    lxw_format *number = nullptr; // a number pattern as the cell's format
    lxw_format *date = nullptr;   // a date pattern (the shown date without one)
};

// The single field a text consists of, or nullptr when it holds anything else.
const TextPart *singleField(const Element &e)
{
    const TextPart *single = nullptr;
    bool onlyField = true;
    for (const TextPart &p : e.parts) {
        if (p.kind == TextPart::Kind::Literal) {
            if (!p.text.trimmed().isEmpty())
                onlyField = false;
        } else if (p.kind == TextPart::Kind::Field && !single) {
            single = &p;
        } else {
            onlyField = false;
        }
    }
    return onlyField ? single : nullptr;
}

// One workbook being written: libxlsxwriter's workbook with its one sheet, the cell formats made
// so far (one per Excel format) and the first failure of a write.
class Workbook {
public:
    Workbook(const QByteArray &fileName, const QString &sheetName)
    {
        // The library creates the file itself, so that it gets the permissions of any new file.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(fileName.constData(), &options);
        if (!m_book)
            return;
        const QByteArray sheetUtf8 = sheetName.toUtf8();
        m_sheet = workbook_add_worksheet(m_book, sheetName.isEmpty() ? nullptr : sheetUtf8.constData());
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
    }

    bool isOpen() const { return m_book != nullptr; }

    // The cell format of an Excel number format; none for an empty one.
    lxw_format *format(const QString &numFormat)
    {
        if (numFormat.isEmpty())
            return nullptr;
        auto it = m_formats.find(numFormat);
        if (it != m_formats.end())
            return it.value();
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, numFormat.toUtf8().constData());
        m_formats.insert(numFormat, f);
        return f;
    }

    // The headings' format: bold, over a thin line.
    lxw_format *addHeadingFormat()
    {
        lxw_format *bold = workbook_add_format(m_book);
        format_set_bold(bold);
        format_set_bottom(bold, LXW_BORDER_THIN);
        return bold;
    }

    void setColumnWidth(int column, double width)
    {
        check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
    }
    void freezeFirstRow() { worksheet_freeze_panes(m_sheet, 1, 0); }

    void writeText(lxw_row_t line, int column, const QString &text, lxw_format *format)
    {
        check(worksheet_write_string(m_sheet, line, lxw_col_t(column), text.toUtf8().constData(), format));
    }
    void writeNumber(lxw_row_t line, int column, double x, lxw_format *format)
    {
        check(worksheet_write_number(m_sheet, line, lxw_col_t(column), x, format));
    }
    void writeDateTime(lxw_row_t line, int column, const QDateTime &at, lxw_format *format)
    {
        const QDate day = at.date();
        const QTime time = at.time();
        lxw_datetime when{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
        check(worksheet_write_datetime(m_sheet, line, lxw_col_t(column), &when, format));
    }

    // The first write that failed; the rows stop there.
    lxw_error status() const { return m_status; }

    // Whether the rows written so far reached the library's temporary file of the sheet (in the
    // temporary folder): the library does not check those writes, and a full folder would cut
    // the sheet without a word. 0, or the system's error number.
    int rowsFileError() const
    {
        FILE *rows = m_sheet ? m_sheet->optimize_tmpfile : nullptr;
        if (!rows)
            return 0;
        errno = 0;
        if (std::fflush(rows) == 0 && !std::ferror(rows))
            return 0;
        return errno ? errno : EIO;
    }

    // Writes the file out; the workbook is gone afterwards.
    lxw_error close()
    {
        const lxw_error closed = workbook_close(m_book);
        m_book = nullptr;
        return closed;
    }

private:
    void check(lxw_error e)
    {
        if (m_status == LXW_NO_ERROR && e != LXW_NO_ERROR)
            m_status = e;
    }

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    lxw_error m_status = LXW_NO_ERROR;
};

} // namespace

// The steps of one export, over the rows and measures of one evaluation.
struct Report::XlsxWriter {
    const Template &t;
    const Private &d;
    Workbook &book;
    int rowCount = int(d.ds.rows.size());

    // The page header's texts as they print over all rows, left to right.
    QStringList headingTexts() const
    {
        QStringList texts;
        if (!t.pageHeader)
            return texts;
        const PlacedBand header{&*t.pageHeader, 0, 0, rowCount > 0 ? 0 : -1, 0, rowCount - 1, 0, 0};
        for (const Element *e : textsOf(t.pageHeader))
            texts << d.text(*e, header);
        return texts;
    }

    // Column widths from the texts' widths on paper (about 1.9 mm a character) or their heading.
    void setColumnWidths(const QList<const Element *> &cells, const QStringList &headings)
    {
        for (int c = 0; c < std::max(cells.size(), headings.size()); ++c) {
            double width = 8;
            if (c < cells.size())
                width = std::max(width, cells[c]->rect.width() / 1.9);
            if (c < headings.size())
                width = std::max(width, headings[c].size() + 2.0);
            book.setColumnWidth(c, width);
        }
    }

    // The headings in bold on the first line, which stays in view; returns the rows' first line.
    lxw_row_t writeHeadings(const QStringList &headings, lxw_format *bold)
    {
        if (headings.isEmpty())
            return 0;
        for (int c = 0; c < headings.size(); ++c)
            if (!headings[c].isEmpty())
                book.writeText(0, c, headings[c], bold);
        book.freezeFirstRow();
        return 1;
    }

    QList<Source> sourcesOf(const QList<const Element *> &cells)
    {
        QList<Source> sources;
        for (const Element *e : cells) {
            Source src{e, -1, QString(), nullptr, nullptr};
            if (const TextPart *single = singleField(*e)) {
                src.field = d.ds.indexOf(single->text);
                src.format = single->format;
                if (isNumberPattern(src.format))
                    src.number = book.format(excelNumberFormat(src.format));
                else
                    src.date = book.format(excelDateFormat(src.format.isEmpty() ? WallClock::dateFormat() : src.format));
            }
            sources << src;
        }
        return sources;
    }

    // One cell of data row r: a field keeps its value (a number as a number, a date under a date
    // pattern as a date), anything else is the text as it would print. Null and empty text write
    // nothing, nor does a zero that its text hides.
    void writeCell(lxw_row_t line, int c, const Source &src, int r)
    {
        if (src.field < 0) {
            const QString text = d.text(*src.element, PlacedBand{&*t.detail, 0, 0, r, 0, rowCount - 1, 0, r});
            if (!text.isEmpty())
                book.writeText(line, c, text, nullptr);
            return;
        }
        const QVariant &v = d.ds.rows[r].at(src.field);
        if (!v.isValid() || v.isNull())
            return;
        if (isNumberType(v)) {
            const double x = v.toDouble();
            if (!(src.element->hideZero && x == 0))
                book.writeNumber(line, c, x, src.number);
            return;
        }
        if (src.date) {
            if (const std::optional<QDateTime> at = dateOf(v)) {
                book.writeDateTime(line, c, *at, src.date);
                return;
            }
        }
        const QString text = formatValue(v, src.format);
        if (!text.isEmpty())
            book.writeText(line, c, text, nullptr);
    }

    // The data rows from the given line on, until a write fails; false when the progress cancels.
    bool writeRows(lxw_row_t line, const QList<Source> &sources, const ProgressStep &progress)
    {
        for (int r = 0; r < rowCount && book.status() == LXW_NO_ERROR; ++r, ++line) {
            if (progress && r % 256 == 0 && !progress(r, rowCount))
                return false;
            for (int c = 0; c < sources.size(); ++c)
                writeCell(line, c, sources[c], r);
        }
        return true;
    }
};

bool Report::exportXlsx(const QString &path, QString *error) const
{
    if (!m_template.detail)
        return failWith(error, QStringLiteral("The template has no detail band."));

    // libxlsxwriter prints numbers and column widths with the C library's printf: under a
    // decimal-comma locale a cell would read <v>6065,34</v>, which no spreadsheet reads as written.
    const NumericLocale::CScope cNumbers;
    // The library writes the workbook into the whole-file writer's temporary beside the file, which
    // is put in place only once the library says it wrote it all, so that a failure (a full disk)
    // leaves an older file as it was and says why.
    WholeFile::Stream file;
    if (!file.begin(path))
        return failWith(error, file.error());
    Workbook book(QFile::encodeName(file.temporaryPath()), sheetNameOf(m_template.title));
    if (!book.isOpen())
        return failWith(error, QStringLiteral("%1: the workbook cannot be created").arg(path));
    lxw_format *bold = book.addHeadingFormat();

    QImage probe(1, 1, QImage::Format_RGB32); // the measures of a screen; nothing is painted
    const Private d(*this, &probe);
    XlsxWriter writer{m_template, d, book};
    const QList<const Element *> cells = textsOf(m_template.detail);
    const QStringList headings = writer.headingTexts();
    writer.setColumnWidths(cells, headings);
    const lxw_row_t first = writer.writeHeadings(headings, bold);
    const QList<Source> sources = writer.sourcesOf(cells);
    m_cancelled = !writer.writeRows(first, sources, m_progress);
    const int rowsError = m_cancelled ? 0 : book.rowsFileError();

    errno = 0;
    const lxw_error closed = book.close();
    const int closeErrno = errno;
    if (m_cancelled)
        return failWith(error, QStringLiteral("%1: the export was cancelled").arg(path));
    if (rowsError)
        return failWith(
            error,
            QStringLiteral("%1: the rows cannot be kept in the temporary folder: %2").arg(path, qt_error_string(rowsError)));
    if (book.status() != LXW_NO_ERROR)
        return failWith(error, QStringLiteral("%1: %2").arg(path, libraryError(book.status(), 0)));
    if (closed != LXW_NO_ERROR)
        return failWith(error, QStringLiteral("%1: %2").arg(path, libraryError(closed, closeErrno)));
    return file.commit(error);
}

} // namespace Reports
