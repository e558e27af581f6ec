/*
 * Reads a CSV table of setting values per device, keyed by IMEI or device ID, for one device
 * model. parse checks that the bytes are UTF-8, picks the separator from the header, reads the
 * header to find the one key column and to map every other column to a setting the model supports,
 * then reads each row, checking its key, that the key is new, and each non-empty cell as a planned
 * value. Each problem carries its line, column and column name, and parsing stops once
 * kMaxProblems are found. A header problem means no rows are read; a row enters the table only
 * when its key and all its values pass, and rowFor finds a device's row by the table's key.
 */
#include "perdevicetable.h"

#include "devicetypes.h"
#include "settingtext.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PerDeviceTable)
};

const QString kImeiColumn = QStringLiteral("imei");
const QString kDeviceIdColumn = QStringLiteral("deviceId");

struct CsvRecord
{
    int line = 0; // where the record starts
    QStringList cells;
};

// Splits text into records the way spreadsheets write CSV: a cell in double quotes may hold
// separators, line breaks and doubled quotes.
class CsvReader
{
public:
    // Holds a reference to the text, so the text must outlive the reader; m_pos and m_line advance
    // record by record.
    CsvReader(const QString& text, QChar separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next record, or a problem at the place where reading it failed.
    bool next(CsvRecord* record, PerDeviceTable::Problem* problem)
    {
        // The line is taken before a line break inside quotes can advance m_line.
        record->line = m_line;
        record->cells.clear();
        QString cell;
        bool quoted = false;    // inside quotes
        bool wasQuoted = false; // the cell began with a quote and it was closed
        int quoteLine = m_line;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    // Two quotes inside a quoted cell stand for one: "a""b" gives a"b.
                    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
                        cell += c;
                        ++m_pos;
                    } else {
                        quoted = false;
                        wasQuoted = true;
                    }
                } else {
                    // A line break inside quotes belongs to the cell but still counts toward line
                    // numbers.
                    if (c == QLatin1Char('\n'))
                        ++m_line;
                    cell += c;
                }
                continue;
            }
            if (c == m_separator) {
                record->cells.append(cell);
                cell.clear();
                wasQuoted = false;
            } else if (c == QLatin1Char('\n')) {
                ++m_line;
                record->cells.append(cell);
                return true;
            } else if (c == QLatin1Char('\r')) {
                continue; // the CR of CR LF line ends
            } else if (c == QLatin1Char('"') && cell.isEmpty() && !wasQuoted) {
                quoted = true;
                quoteLine = m_line;
            } else if (wasQuoted) {
                *problem = {m_line,
                            record->cells.size() + 1,
                            {},
                            Tr::tr("text after the closing quote of a cell")};
                return false;
            } else {
                cell += c;
            }
        }
        // Text ending inside quotes is reported at the line where the quote opened.
        if (quoted) {
            *problem = {
                quoteLine, record->cells.size() + 1, {}, Tr::tr("a quoted cell is not closed")};
            return false;
        }
        // The last cell is appended at the end of the text, so a last record with no final line
        // break is still read.
        record->cells.append(cell);
        return true;
    }

private:
    const QString& m_text;
    QChar m_separator;
    int m_pos = 0;
    int m_line = 1;
};

// The separator the header line (the first that is not blank) uses most: comma, semicolon or
// tab.
QChar separatorOf(const QString& text)
{
    // Leading whitespace, blank lines included, is skipped so the header is the first line with
    // text. A header "imei;a;b" has two semicolons and no comma, so ';' is used; with equal counts
    // the comma stays.
    const QString rest = text.mid(text.indexOf(QRegularExpression(QStringLiteral("\\S"))));
    const QString header = rest.left(rest.indexOf(QLatin1Char('\n')));
    QChar best = QLatin1Char(',');
    int most = header.count(best);
    for (QChar candidate : {QLatin1Char(';'), QLatin1Char('\t')}) {
        if (header.count(candidate) > most) {
            best = candidate;
            most = header.count(candidate);
        }
    }
    return best;
}

// The file's text; the line of the first byte that is not UTF-8 when it is not.
bool decodeUtf8(const QByteArray& bytes, QString* text, int* badLine)
{
    // A UTF-8 byte order mark at the start is dropped before decoding.
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Each line is decoded alone so a bad byte can be tied to its line; a sequence cut off at a
    // line's end counts as bad too, as remainingChars is then above zero.
    const QList<QByteArray> lines = body.split('\n');
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    for (int i = 0; i < lines.size(); ++i) {
        QTextCodec::ConverterState state;
        codec->toUnicode(lines.at(i).constData(), lines.at(i).size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            *badLine = i + 1;
            return false;
        }
    }
    *text = QString::fromUtf8(body);
    return true;
}

bool isImei(const QString& key)
{
    return key.size() >= 14 && key.size() <= 17 &&
           std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.isDigit(); });
}

bool isDeviceId(const QString& key)
{
    static const QString hex = QStringLiteral("0123456789ABCDEF");
    // Upper-case hex only; parse upper-cases a device ID key before this check, so lower-case hex
    // in the file passes.
    return key.size() == 16 &&
           std::all_of(key.cbegin(), key.cend(), [](QChar c) { return hex.contains(c); });
}

// A line with no text gives one empty cell and so counts as blank.
bool isBlank(const QStringList& cells)
{
    return std::all_of(cells.cbegin(), cells.cend(),
                       [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

} // namespace

QString PerDeviceTable::Problem::text() const
{
    if (column == 0)
        return Tr::tr("line %1: %2").arg(line).arg(message);
    if (columnName.isEmpty())
        return Tr::tr("line %1, column %2: %3").arg(line).arg(column).arg(message);
    return Tr::tr("line %1, column %2 (%3): %4").arg(line).arg(column).arg(columnName, message);
}

QString PerDeviceTable::keyColumn() const
{
    return m_key == Key::Imei ? kImeiColumn : kDeviceIdColumn;
}

QString PerDeviceTable::keyOf(const DeviceIdentity& identity) const
{
    return m_key == Key::Imei ? identity.imei : identity.deviceId;
}

const PerDeviceTable::Row* PerDeviceTable::rowFor(const DeviceIdentity& identity) const
{
    // Looks up by the identity's IMEI or device ID, as the key column chose; device ID keys are
    // stored upper case, so only an upper-case ID matches.
    const auto row = m_rows.constFind(keyOf(identity));
    return row == m_rows.constEnd() ? nullptr : &row.value();
}

PerDeviceTable PerDeviceTable::parse(const QByteArray& bytes, uint8_t model,
                                     QList<Problem>* problems)
{
    PerDeviceTable table;
    // Adds the problem and tells whether kMaxProblems is reached, which makes parse return at
    // once.
    auto problem = [problems](const Problem& found) {
        problems->append(found);
        return problems->size() >= kMaxProblems;
    };

    QString text;
    int badLine = 0;
    // A table that is not UTF-8 gets one problem at its bad line and no rows.
    if (!decodeUtf8(bytes, &text, &badLine)) {
        problem({badLine, 0, {}, Tr::tr("the table is not UTF-8 text")});
        return table;
    }
    CsvReader reader(text, separatorOf(text));

    // The header: one key column, the others device settings of the model, each once.
    CsvRecord header;
    Problem broken;
    // Blank lines before the header are skipped; a text blank to its end reaches the header checks
    // with one empty cell and is reported for it.
    do {
        if (!reader.next(&header, &broken)) {
            problem(broken);
            return table;
        }
    } while (isBlank(header.cells) && !reader.atEnd());
    const int headerLine = header.line;
    int keyIndex = -1;
    QList<const SettingInfo*> settings;
    QStringList names;
    for (int i = 0; i < header.cells.size(); ++i) {
        const QString name = header.cells.at(i).trimmed();
        // Every column gets an entry in names and settings so index i matches cell i of each row;
        // key and rejected columns keep a null setting and give no values.
        names.append(name);
        settings.append(nullptr);
        const int column = i + 1;
        if (name == kImeiColumn || name == kDeviceIdColumn) {
            if (keyIndex >= 0) {
                if (problem({headerLine, column, name,
                             Tr::tr("the table is keyed by one column, \"imei\" or \"deviceId\"; "
                                    "this is a second")}))
                    return table;
                continue;
            }
            keyIndex = i;
            table.m_key = name == kImeiColumn ? Key::Imei : Key::DeviceId;
            continue;
        }
        if (name.isEmpty()) {
            if (problem({headerLine, column, {}, Tr::tr("the column has no name")}))
                return table;
            continue;
        }
        // indexOf finds the first column of this trimmed name; an earlier one means this is a
        // repeat.
        if (names.indexOf(name) < i) {
            if (problem({headerLine, column, name, Tr::tr("the column is there twice")}))
                return table;
            continue;
        }
        QString error;
        const SettingInfo* setting = SettingText::deviceSetting(name, &error);
        // A name that is a device setting but not one of this model's is reported with the model's
        // name.
        if (setting && !setting->isSupportedBy(model))
            error = Tr::tr("%1 has no setting \"%2\"").arg(deviceNameOrCode(model), name);
        if (!error.isEmpty()) {
            if (problem({headerLine, column, name, error}))
                return table;
            continue;
        }
        settings[i] = setting;
    }
    if (keyIndex < 0) {
        problem(
            {headerLine, 0, {}, Tr::tr("the table needs an \"imei\" or a \"deviceId\" column")});
        return table;
    }
    // Any header problem stops before the rows, which are read against the header.
    if (!problems->isEmpty())
        return table;

    while (!reader.atEnd()) {
        CsvRecord record;
        if (!reader.next(&record, &broken)) {
            problem(broken);
            return table;
        }
        if (isBlank(record.cells))
            continue;
        // The cell count must match the header's exactly; a trailing separator adds a cell.
        if (record.cells.size() != header.cells.size()) {
            if (problem({record.line,
                         0,
                         {},
                         Tr::tr("%1 cells, the header has %2")
                             .arg(record.cells.size())
                             .arg(header.cells.size())}))
                return table;
            continue;
        }
        Row row;
        row.line = record.line;
        row.key = record.cells.at(keyIndex).trimmed();
        // Upper-casing makes the duplicate check below find the same device ID written in either
        // case.
        if (table.m_key == Key::DeviceId)
            row.key = row.key.toUpper();
        const bool keyValid = table.m_key == Key::Imei ? isImei(row.key) : isDeviceId(row.key);
        if (!keyValid) {
            const QString message = table.m_key == Key::Imei
                                        ? Tr::tr("\"%1\" is not an IMEI (14 to 17 digits)")
                                        : Tr::tr("\"%1\" is not a device ID (16 hexadecimal "
                                                 "digits)");
            if (problem({record.line, keyIndex + 1, names.at(keyIndex), message.arg(row.key)}))
                return table;
            continue;
        }
        // A repeated key is reported with the line of the row already in the table, and that first
        // row is kept.
        if (const auto earlier = table.m_rows.constFind(row.key);
            earlier != table.m_rows.constEnd()) {
            if (problem({record.line, keyIndex + 1, names.at(keyIndex),
                         Tr::tr("%1 is given on line %2 already").arg(row.key).arg(earlier->line)}))
                return table;
            continue;
        }
        bool rowValid = true;
        for (int i = 0; i < record.cells.size(); ++i) {
            // An empty cell leaves its setting out of the row, so a row may set only some of the
            // settings.
            if (!settings.at(i) || record.cells.at(i).isEmpty())
                continue;
            const PlannedValue value{settings.at(i), record.cells.at(i)};
            const QString error = value.check();
            if (!error.isEmpty()) {
                // Every bad cell of the row is reported before the row is dropped.
                rowValid = false;
                if (problem({record.line, i + 1, names.at(i), error}))
                    return table;
                continue;
            }
            row.values.append(value);
        }
        if (rowValid)
            table.m_rows.insert(row.key, row);
    }
    return table;
}
