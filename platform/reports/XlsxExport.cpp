// Report::exportXlsx: a report as an Excel workbook, through libxlsxwriter.
#include "Format.h"
#include "ReportPrivate.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

QString quoted(const QString &literal)
{
    QString s = literal;
    s.remove(QLatin1Char('"'));
    return s.isEmpty() ? QString() : QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

QString excelNumberFormat(const QString &pattern)
{
    static const QString plain = QStringLiteral("0#,.%; -+()$/:");
    QString out, literal;
    for (const QChar c : pattern) {
        if (plain.contains(c)) {
            out += quoted(literal);
            literal.clear();
            out += c;
        } else {
            literal += c;
        }
    }
    return out + quoted(literal);
}

QString excelDateFormat(const QString &pattern)
{
    QString out, literal;
    auto flush = [&] {
        out += quoted(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            literal += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        const char ch = c.toLatin1();
        QString token;
        switch (ch) {
        case 'd':
            token = QString(std::min<qsizetype>(n, 4), QLatin1Char('d'));
            break;
        case 'M':
            token = QString(std::min<qsizetype>(n, 4), QLatin1Char('m'));
            break;
        case 'y':
            token = n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'H':
        case 'h':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('h'));
            break;
        case 'm':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('m'));
            break;
        case 's':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('s'));
            break;
        case 'A':
        case 'a':
            if (i + 1 < pattern.size() && pattern[i + 1].toLower() == QLatin1Char('p')) {
                token = ch == 'A' ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
                n = 2;
            }
            break;
        default:
            break;
        }
        if (token.isEmpty() && c.isLetter()) {
            literal += pattern.mid(i, n);
        } else if (token.isEmpty()) {
            flush();
            out += pattern.mid(i, n);
        } else {
            flush();
            out += token;
        }
        i += n;
    }
    flush();
    return out;
}

bool Report::exportXlsx(const QString &path, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_template.detail)
        return fail(QStringLiteral("The template has no detail band."));

    // The texts of a band, left to right (top to bottom where they start at the same place).
    auto textsOf = [](const std::optional<Band> &band) {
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
    };
    const QList<const Element *> headings = textsOf(m_template.pageHeader);
    const QList<const Element *> cells = textsOf(m_template.detail);

    // The workbook is written under a temporary name beside the file and renamed when complete.
    // The library creates that file itself, so that it gets the permissions of any new file.
    const QFileInfo target(path);
    QString tempPath;
    do
        tempPath = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
    while (QFileInfo::exists(tempPath));
    auto discard = [&](const QString &why) {
        QFile::remove(tempPath);
        return fail(why);
    };

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tempName = QFile::encodeName(tempPath);
    lxw_workbook *book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return discard(QStringLiteral("%1: the workbook cannot be created").arg(path));
    QString sheetName = m_template.title;
    sheetName.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    sheetName = sheetName.trimmed().left(31);
    const QByteArray sheetUtf8 = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetUtf8.constData());
    if (!sheet)
        sheet = workbook_add_worksheet(book, nullptr);

    QHash<QString, lxw_format *> formats;
    auto formatFor = [&](const QString &numFormat) -> lxw_format * {
        if (numFormat.isEmpty())
            return nullptr;
        auto it = formats.find(numFormat);
        if (it != formats.end())
            return it.value();
        lxw_format *f = workbook_add_format(book);
        format_set_num_format(f, numFormat.toUtf8().constData());
        formats.insert(numFormat, f);
        return f;
    };
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_bottom(bold, LXW_BORDER_THIN);

    QImage probe(1, 1, QImage::Format_RGB32); // the measures of a screen; nothing is painted
    const Private d(*this, &probe);
    const int n = int(d.ds.rows.size());
    lxw_error status = LXW_NO_ERROR;
    auto check = [&](lxw_error e) {
        if (status == LXW_NO_ERROR && e != LXW_NO_ERROR)
            status = e;
    };

    // Column widths from the texts' widths on paper (about 1.9 mm a character) or their heading.
    QStringList headingTexts;
    if (m_template.pageHeader) {
        const PlacedBand header{&*m_template.pageHeader, 0, 0, n > 0 ? 0 : -1, 0, n - 1, 0, 0};
        for (const Element *e : headings)
            headingTexts << d.text(*e, header);
    }
    for (int c = 0; c < std::max(cells.size(), headings.size()); ++c) {
        double width = 8;
        if (c < cells.size())
            width = std::max(width, cells[c]->rect.width() / 1.9);
        if (c < headingTexts.size())
            width = std::max(width, headingTexts[c].size() + 2.0);
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
    }

    lxw_row_t line = 0;
    if (!headingTexts.isEmpty()) {
        for (int c = 0; c < headingTexts.size(); ++c)
            if (!headingTexts[c].isEmpty())
                check(worksheet_write_string(sheet, line, lxw_col_t(c), headingTexts[c].toUtf8().constData(), bold));
        worksheet_freeze_panes(sheet, 1, 0);
        ++line;
    }

    // What each column writes, worked out once: a text that is one field (blanks around it
    // allowed) keeps the field's value, with the cell formats of its pattern.
    struct Source {
        const Element *element;
        int field = -1;               // the single field's column in the rows, else -1
        QString format;               // its pattern
        lxw_format *number = nullptr; // a number pattern as the cell's format
        lxw_format *date = nullptr;   // a date pattern (dd/MM/yyyy without one)
    };
    QList<Source> sources;
    for (const Element *e : cells) {
        Source src{e, -1, QString(), nullptr, nullptr};
        const TextPart *single = nullptr;
        bool onlyField = true;
        for (const TextPart &p : e->parts) {
            if (p.kind == TextPart::Kind::Literal) {
                if (!p.text.trimmed().isEmpty())
                    onlyField = false;
            } else if (p.kind == TextPart::Kind::Field && !single) {
                single = &p;
            } else {
                onlyField = false;
            }
        }
        if (single && onlyField) {
            src.field = d.ds.indexOf(single->text);
            src.format = single->format;
            if (isNumberPattern(src.format))
                src.number = formatFor(excelNumberFormat(src.format));
            else
                src.date = formatFor(excelDateFormat(src.format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : src.format));
        }
        sources << src;
    }

    m_cancelled = false;
    for (int r = 0; r < n && status == LXW_NO_ERROR; ++r, ++line) {
        if (m_progress && r % 256 == 0 && !m_progress(r, n)) {
            m_cancelled = true;
            break;
        }
        const QVariantList &row = d.ds.rows[r];
        for (int c = 0; c < sources.size(); ++c) {
            const Source &src = sources[c];
            if (src.field < 0) {
                const QString text = d.text(*src.element, PlacedBand{&*m_template.detail, 0, 0, r, 0, n - 1, 0, r});
                if (!text.isEmpty())
                    check(worksheet_write_string(sheet, line, lxw_col_t(c), text.toUtf8().constData(), nullptr));
                continue;
            }
            const QVariant &v = row.at(src.field);
            if (!v.isValid() || v.isNull())
                continue;
            if (isNumberType(v)) {
                const double x = v.toDouble();
                if (!(src.element->hideZero && x == 0))
                    check(worksheet_write_number(sheet, line, lxw_col_t(c), x, src.number));
                continue;
            }
            if (src.date) {
                if (const std::optional<QDateTime> at = dateOf(v)) {
                    const QDate day = at->date();
                    const QTime time = at->time();
                    lxw_datetime when{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
                    check(worksheet_write_datetime(sheet, line, lxw_col_t(c), &when, src.date));
                    continue;
                }
            }
            const QString text = formatValue(v, src.format);
            if (!text.isEmpty())
                check(worksheet_write_string(sheet, line, lxw_col_t(c), text.toUtf8().constData(), nullptr));
        }
    }

    const lxw_error closed = workbook_close(book);
    if (m_cancelled)
        return discard(QStringLiteral("%1: the export was cancelled").arg(path));
    if (status != LXW_NO_ERROR)
        return discard(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(status))));
    if (closed != LXW_NO_ERROR)
        return discard(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(closed))));
    // A file replaced keeps its permissions; rename() replaces it in one step.
    if (target.exists())
        QFile::setPermissions(tempPath, QFile::permissions(target.absoluteFilePath()));
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return discard(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

} // namespace Reports
