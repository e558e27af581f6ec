#pragma once

#include "deviceidentity.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a label tells of one device: its identity and where and when it was made.
struct LabelData
{
    DeviceIdentity identity;
    QDate date;
    QString station;
    QString operatorName;

    // A made-up device for previews before a device is there.
    static LabelData sample();
};

// One thing printed on a label, placed in millimetres from the label's top left corner.
struct LabelItem
{
    enum class Kind
    {
        Text,
        Qr,
    };
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double width = 0;      // text: the width it may take (0: up to the label's edge); QR: the side
    double textHeight = 3; // text: the height of its letters, mm
    bool bold = false;
    QString content; // with fields: "IMEI {imei}", "{imei};{deviceId}"
};

// A label template: a JSON file with the label's size and its items.
//
//   {"width": 58, "height": 40,
//    "items": [{"text": "{model}", "x": 3, "y": 3, "textHeight": 4, "bold": true},
//              {"qr": "{imei};{deviceId}", "x": 36, "y": 16, "size": 20}]}
//
// Everything is checked when the template is read: unknown keys and fields, items outside the
// label, sizes that are no sizes.
class LabelTemplate
{
public:
    static LabelTemplate parse(const QByteArray& json, QStringList* problems);
    // The template in the file; the built-in one for an empty path. Problems name the file.
    static LabelTemplate load(const QString& path, QStringList* problems);

    double width() const { return m_width; } // mm
    double height() const { return m_height; }
    const QList<LabelItem>& items() const { return m_items; }
    bool isNull() const { return m_items.isEmpty(); }

    // The fields a content may use: model, imei, iccid, deviceId, firmware, date, station,
    // operator.
    static QStringList fieldNames();
    static QString expand(const QString& content, const LabelData& data);
    // Why a content cannot be expanded; empty when it can.
    static QString checkContent(const QString& content);

    // A template to start from: the model, IMEI, ICCID, device ID, firmware, date and a QR code
    // of "{imei};{deviceId}" on a 58 x 40 mm label.
    static QByteArray defaultJson();

private:
    double m_width = 0;
    double m_height = 0;
    QList<LabelItem> m_items;
};
