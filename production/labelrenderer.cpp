/*
 * Draws a label template's items onto a painter after expanding each item's fields from the device
 * data: text in DejaVu Sans, shrunk when it would not fit its width, and QR codes as black squares
 * of whole device pixels. image and writePdf each set up a device at the given dpi and call paint
 * with dpi / 25.4 dots per millimetre. fitPage sizes a paged device's page to the label in
 * millimetres with no margins; writePdf calls it before painting, and the label printer calls it
 * too.
 */
#include "labelrenderer.h"

#include "qrcode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(LabelRenderer)
};

constexpr double kMmPerInch = 25.4;

void paintText(QPainter& painter, const LabelTemplate& label, const LabelItem& item,
               const QString& text, double dotsPerMm, QPointF origin)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(item.bold);
    // The letter height in mm becomes a pixel size, at least 1: 3 mm at 300 dpi is 3 * 11.81 ≈ 35
    // pixels.
    font.setPixelSize(qMax(1, int(std::lround(item.textHeight * dotsPerMm))));
    // A width of 0 means up to the label's right edge: on a 58 mm label an item at x = 3 gets 55
    // mm.
    const double room = (item.width > 0 ? item.width : label.width() - item.x) * dotsPerMm;
    // A text wider than its room is made smaller, never cut: an IMEI must stay whole.
    const double wide = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    if (wide > room && wide > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * room / wide)));
    painter.setFont(font);
    const QRectF box(origin.x() + item.x * dotsPerMm, origin.y() + item.y * dotsPerMm, room,
                     item.textHeight * dotsPerMm * 1.5);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void paintQr(QPainter& painter, const LabelItem& item, const QString& text, double dotsPerMm,
             QPointF origin)
{
    const QrCode code = QrCode::encode(text.toUtf8());
    if (code.isNull())
        return;
    // Whole device pixels per module, so every module is as wide as the next; the quiet zone is
    // inside the item's square.
    const int side = int(item.width * dotsPerMm);
    const int modules = code.width() + 2 * QrCode::kQuietZone;
    const int module = qMax(1, side / modules);
    // The integer division keeps the offset from the item's corner whole; the quiet zone is then
    // skipped so the loop below draws only the code's own modules.
    const double left = origin.x() + item.x * dotsPerMm + (side - module * modules) / 2 +
                        QrCode::kQuietZone * module;
    const double top = origin.y() + item.y * dotsPerMm + (side - module * modules) / 2 +
                       QrCode::kQuietZone * module;
    painter.save();
    // Antialiasing is off so that modules next to each other meet edge to edge.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code.width(); ++y) {
        for (int x = 0; x < code.width(); ++x) {
            if (code.dark(x, y))
                painter.drawRect(QRectF(left + x * module, top + y * module, module, module));
        }
    }
    painter.restore();
}

} // namespace

namespace LabelRenderer {

void paint(QPainter& painter, const LabelTemplate& label, const LabelData& data, double dotsPerMm,
           QPointF origin)
{
    painter.save();
    painter.setPen(Qt::black);
    for (const LabelItem& item : label.items()) {
        const QString text = LabelTemplate::expand(item.content, data);
        if (item.kind == LabelItem::Kind::Qr)
            paintQr(painter, item, text, dotsPerMm, origin);
        else
            paintText(painter, label, item, text, dotsPerMm, origin);
    }
    painter.restore();
}

QImage image(const LabelTemplate& label, const LabelData& data, int dpi)
{
    const double dotsPerMm = dpi / kMmPerInch;
    // The image size in pixels: a 58 x 40 mm label at 300 dpi is 685 x 472.
    QImage result(qMax(1, int(std::lround(label.width() * dotsPerMm))),
                  qMax(1, int(std::lround(label.height() * dotsPerMm))), QImage::Format_RGB32);
    // Stores the resolution in the image, 11.81 dots per mm giving about 11811 dots per metre, so
    // the image keeps its size in millimetres.
    result.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    result.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, label, data, dotsPerMm);
    return result;
}

void fitPage(QPagedPaintDevice& device, const LabelTemplate& label)
{
    // ExactMatch keeps the label's own size instead of a nearby standard paper size.
    device.setPageSize(QPageSize(QSizeF(label.width(), label.height()), QPageSize::Millimeter,
                                 QString(), QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString writePdf(const LabelTemplate& label, const LabelData& data, int dpi, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Tarn configurator"));
    writer.setTitle(data.identity.imei);
    fitPage(writer, label);
    QPainter painter;
    if (!painter.begin(&writer))
        return Tr::tr("cannot write %1").arg(QFileInfo(path).filePath());
    paint(painter, label, data, dpi / kMmPerInch);
    painter.end();
    return {};
}

} // namespace LabelRenderer
