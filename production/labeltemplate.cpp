/*
 * Reads label templates from JSON, checking all of it and collecting every problem as text, and
 * fills item contents with device data. parse checks the top level (only width, height and items;
 * each side 5 to 500 mm) and stops there when anything is wrong, then hands each item to
 * ItemReader, which checks its keys, the field names in its content and that its place and size
 * fit inside the label. The template gets its items only while the problem list stays empty, so a
 * template with problems has no items and isNull is true. expand and checkContent share one brace
 * pattern and one table of field names.
 */
#include "labeltemplate.h"

#include "devicetypes.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(LabelTemplate)
};

// A label template is a page of JSON.
constexpr qint64 kMaximumTemplateSize = 1024 * 1024;
// Labels larger than this are no labels.
constexpr double kMaximumSide = 500;

// Ties a field name, written in braces in an item's content, to a function that takes its text
// from the label data.
struct Field
{
    const char* name;
    QString (*value)(const LabelData& data);
};

// The order here is the order fieldNames gives and that the checkContent message lists.
const Field kFields[] = {
    {"model", [](const LabelData& d) { return deviceInfoName(d.identity.model); }},
    {"imei", [](const LabelData& d) { return d.identity.imei; }},
    {"iccid", [](const LabelData& d) { return d.identity.iccid; }},
    {"deviceId", [](const LabelData& d) { return d.identity.deviceId; }},
    {"firmware", [](const LabelData& d) { return d.identity.firmwareVersion; }},
    {"date", [](const LabelData& d) { return d.date.toString(Qt::ISODate); }},
    {"station", [](const LabelData& d) { return d.station; }},
    {"operator", [](const LabelData& d) { return d.operatorName; }},
};

const QRegularExpression& fieldPattern()
{
    // Matches a brace pair with no braces inside, capturing the name: "{imei}" gives imei, and in
    // "{{imei}}" only the inner pair matches, so the outer braces stay as text.
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]*)\\}"));
    return pattern;
}

const Field* findField(const QString& name)
{
    for (const Field& field : kFields) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

int lineAt(const QByteArray& json, int offset)
{
    return json.left(offset).count('\n') + 1;
}

// Reads the items, telling each problem with the item's place ("items[2].x: ...").
class ItemReader
{
public:
    // Keeps the label's size to bound each item's place and size, and the caller's problem list,
    // which it appends to.
    ItemReader(double width, double height, QStringList* problems)
        : m_width(width), m_height(height), m_problems(problems)
    {
    }

    bool read(const QJsonObject& object, const QString& where, LabelItem* item)
    {
        // Each read resets the place name and the success flag, so one reader serves every item in
        // turn.
        m_where = where;
        m_ok = true;
        const bool text = object.contains(QLatin1String("text"));
        const bool qr = object.contains(QLatin1String("qr"));
        // Exactly one of text and qr must be there; with both or neither the item is given up at
        // once.
        if (text == qr) {
            problem(Tr::tr("an item is either \"text\" or \"qr\""));
            return false;
        }
        item->kind = text ? LabelItem::Kind::Text : LabelItem::Kind::Qr;
        // The first key names the content, the rest are the keys this kind allows; a QR item's
        // size is stored in width.
        const QStringList keys = text ? QStringList{"text", "x", "y", "width", "textHeight", "bold"}
                                      : QStringList{"qr", "x", "y", "size"};
        // Unknown keys are reported but reading goes on, so one pass tells every problem of the
        // item.
        for (const QString& key : object.keys()) {
            if (!keys.contains(key))
                problem(Tr::tr("unknown key \"%1\"; %2 items take %3")
                            .arg(key, keys.first(), keys.join(QLatin1String(", "))));
        }
        const QJsonValue content = object.value(keys.first());
        if (!content.isString() || content.toString().isEmpty()) {
            problem(Tr::tr("\"%1\" must be a text").arg(keys.first()));
        } else {
            item->content = content.toString();
            const QString why = LabelTemplate::checkContent(item->content);
            if (!why.isEmpty())
                problem(why);
        }
        // x and y default to 0 and must lie within the label; the width may then reach only the
        // right edge: at x = 36 on a 58 mm label, up to 22 mm.
        item->x = number(object, QStringLiteral("x"), 0, m_width, 0);
        item->y = number(object, QStringLiteral("y"), 0, m_height, 0);
        if (text) {
            item->width = number(object, QStringLiteral("width"), 0, m_width - item->x, 0);
            item->textHeight =
                number(object, QStringLiteral("textHeight"), 0.5, m_height - item->y, 3);
            const QJsonValue bold = object.value(QLatin1String("bold"));
            if (!bold.isUndefined() && !bold.isBool())
                problem(Tr::tr("\"bold\" must be true or false"));
            // A missing bold reads as false, and so does one of the wrong type after it is
            // reported.
            item->bold = bold.toBool();
        } else {
            // A QR side has no fallback (-1), so a missing size is a problem; it is at least 5 mm
            // and fits both to the right and below: at x = 36, y = 18 on 58 x 40 it may be up to
            // min(22, 22) = 22 mm.
            item->width = number(object, QStringLiteral("size"), 5,
                                 qMin(m_width - item->x, m_height - item->y), -1);
        }
        return m_ok;
    }

private:
    void problem(const QString& text)
    {
        m_problems->append(QStringLiteral("%1: %2").arg(m_where, text));
        m_ok = false;
    }

    // A size in mm from `low` to `high`; `fallback` when the key is missing (-1: it must be
    // there).
    double number(const QJsonObject& object, const QString& key, double low, double high,
                  double fallback)
    {
        const QJsonValue value = object.value(key);
        // Only a missing key takes the fallback; null or a text goes on to the check and is
        // reported.
        if (value.isUndefined() && fallback >= 0)
            return fallback;
        const double number = value.toDouble(-1);
        if (!value.isDouble() || !std::isfinite(number) || number < low || number > high) {
            problem(Tr::tr("\"%1\" must be a size from %2 to %3 mm (the item must fit the label)")
                        .arg(key, QString::number(low), QString::number(qMax(low, high), 'g', 4)));
            // Returning low keeps later bounds in range: a bad x gives 0, so the width is still
            // checked against the whole label.
            return low;
        }
        return number;
    }

    double m_width;
    double m_height;
    QStringList* m_problems;
    QString m_where;
    bool m_ok = true;
};

} // namespace

LabelData LabelData::sample()
{
    LabelData data;
    data.identity = ValueTemplate::longest();
    data.identity.model = RXC_R2;
    data.identity.imei = QStringLiteral("861234051234568");
    data.identity.iccid = QStringLiteral("89701012345678901234");
    data.identity.deviceId = QStringLiteral("0011223344556677");
    data.identity.firmwareVersion = QStringLiteral("1.8.9");
    data.date = QDate::currentDate();
    return data;
}

LabelTemplate LabelTemplate::parse(const QByteArray& json, QStringList* problems)
{
    LabelTemplate label;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A JSON syntax error is the only problem reported; its byte offset becomes a line number.
    if (error.error != QJsonParseError::NoError) {
        problems->append(
            Tr::tr("line %1: %2").arg(lineAt(json, error.offset)).arg(error.errorString()));
        return label;
    }
    const QJsonObject object = document.object();
    if (!document.isObject()) {
        problems->append(Tr::tr("a label template is a JSON object"));
        return label;
    }
    for (const QString& key : object.keys()) {
        if (key != QLatin1String("width") && key != QLatin1String("height") &&
            key != QLatin1String("items"))
            problems->append(
                Tr::tr("unknown key \"%1\"; a template has width, height and items").arg(key));
    }
    // A missing side, or one that is not a number, reads as -1 and is reported.
    for (const char* side : {"width", "height"}) {
        const double value = object.value(QLatin1String(side)).toDouble(-1);
        if (!std::isfinite(value) || value < 5 || value > kMaximumSide)
            problems->append(Tr::tr("\"%1\" must be a size from 5 to %2 mm")
                                 .arg(QLatin1String(side))
                                 .arg(kMaximumSide));
    }
    // Any top-level problem, an unknown key included, stops before the items, whose bounds depend
    // on a checked width and height; a problem already in the caller's list stops it too.
    if (!problems->isEmpty())
        return label;
    label.m_width = object.value(QLatin1String("width")).toDouble();
    label.m_height = object.value(QLatin1String("height")).toDouble();
    // A missing items key, or one that is not an array, gives an empty array and is reported as no
    // items.
    const QJsonArray items = object.value(QLatin1String("items")).toArray();
    if (items.isEmpty()) {
        problems->append(Tr::tr("the template has no items"));
        return label;
    }
    ItemReader reader(label.m_width, label.m_height, problems);
    QList<LabelItem> read;
    // Every item is read even after a bad one, so all problems come out together; the items read
    // are kept only if the whole template passed.
    for (int i = 0; i < items.size(); ++i) {
        LabelItem item;
        const QString where = QStringLiteral("items[%1]").arg(i);
        if (!items.at(i).isObject())
            problems->append(Tr::tr("%1: an item is a JSON object").arg(where));
        else if (reader.read(items.at(i).toObject(), where, &item))
            read.append(item);
    }
    if (problems->isEmpty())
        label.m_items = read;
    return label;
}

LabelTemplate LabelTemplate::load(const QString& path, QStringList* problems)
{
    // The built-in template's problems carry no file name.
    if (path.isEmpty())
        return parse(defaultJson(), problems);
    // At most kMaximumTemplateSize bytes are read; when RegularFile cannot read the file, its
    // description is the problem and the template is empty.
    const RegularFile::ReadResult file = RegularFile::read(FilePath(path), kMaximumTemplateSize);
    if (!file.ok()) {
        problems->append(RegularFile::describe(file, FilePath(path)));
        return {};
    }
    QStringList found;
    const LabelTemplate label = parse(file.bytes, &found);
    // Problems are gathered apart and then prefixed with the file's name: "label.json: items[2].x:
    // ...".
    for (const QString& problem : qAsConst(found))
        problems->append(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), problem));
    return label;
}

QStringList LabelTemplate::fieldNames()
{
    QStringList names;
    for (const Field& field : kFields)
        names << QLatin1String(field.name);
    return names;
}

QString LabelTemplate::expand(const QString& content, const LabelData& data)
{
    QString result;
    int from = 0;
    // Copies the text between matches and puts each field's value in place of its braces; a match
    // with an unknown name is dropped. "IMEI {imei}" with IMEI 861234051234568 gives "IMEI
    // 861234051234568".
    QRegularExpressionMatchIterator matches = fieldPattern().globalMatch(content);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += content.midRef(from, match.capturedStart() - from);
        if (const Field* field = findField(match.captured(1)))
            result += field->value(data);
        from = match.capturedEnd();
    }
    return result + content.midRef(from);
}

QString LabelTemplate::checkContent(const QString& content)
{
    // Reports only the first unknown name, listing every known field in braces.
    QRegularExpressionMatchIterator matches = fieldPattern().globalMatch(content);
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1);
        if (!findField(name))
            return Tr::tr("{%1} is no field; fields are %2")
                .arg(name, QLatin1Char('{') + fieldNames().join(QLatin1String("}, {")) +
                               QLatin1Char('}'));
    }
    return {};
}

QByteArray LabelTemplate::defaultJson()
{
    // Every item fits the 58 x 40 label: the QR code at 36, 18 with side 20 reaches 56 mm across
    // and 38 mm down.
    return R"({
  "width": 58,
  "height": 40,
  "items": [
    {"text": "{model}", "x": 3, "y": 2.5, "textHeight": 4, "bold": true},
    {"text": "IMEI {imei}", "x": 3, "y": 10, "textHeight": 2.6},
    {"text": "ICCID {iccid}", "x": 3, "y": 14.5, "textHeight": 2.2},
    {"text": "ID {deviceId}", "x": 3, "y": 19, "textHeight": 2.2},
    {"text": "FW {firmware}", "x": 3, "y": 23.5, "textHeight": 2.2},
    {"text": "{date}", "x": 3, "y": 34, "textHeight": 2.2},
    {"qr": "{imei};{deviceId}", "x": 36, "y": 18, "size": 20}
  ]
}
)";
}
