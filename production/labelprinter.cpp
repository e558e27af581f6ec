/*
 * Finds the system printer the settings name, or the default one when the name is empty, and
 * prints the label on it through LabelRenderer: the page is fitted to the label, each copy goes on
 * its own page, and the drawing is moved by the margins in millimetres. Each failure comes back as
 * translated text; an empty string means the label went to the printer.
 */
#include "labelprinter.h"

#include "labelrenderer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(LabelPrinter)
};
} // namespace

namespace LabelPrinter {

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString print(const LabelTemplate& label, const LabelData& data,
              const LabelPrinterSettings& settings)
{
    const QPrinterInfo info = settings.printer.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(settings.printer);
    if (info.isNull())
        return settings.printer.isEmpty()
                   ? Tr::tr("the system has no default printer")
                   : Tr::tr("the system has no printer \"%1\"").arg(settings.printer);
    QPrinter printer(info, QPrinter::HighResolution);
    return print(printer, label, data, settings);
}

QString print(QPrinter& printer, const LabelTemplate& label, const LabelData& data,
              const LabelPrinterSettings& settings)
{
    // The resolution is set before the page is fitted and before the painter begins, so
    // printer.resolution() below gives the scale the painter draws at: at 300 dpi that is 300 /
    // 25.4 ≈ 11.81 dots per millimetre.
    printer.setResolution(settings.dpi);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Tarn label %1").arg(data.identity.imei));
    LabelRenderer::fitPage(printer, label);
    QPainter painter;
    if (!painter.begin(&printer))
        return Tr::tr("the printer \"%1\" does not take the label").arg(printer.printerName());
    const double dotsPerMm = printer.resolution() / 25.4;
    const QPointF origin(settings.marginLeft * dotsPerMm, settings.marginTop * dotsPerMm);
    // A copies value of zero or less still prints one copy; every page after the first is started
    // with newPage.
    for (int copy = 0; copy < qMax(1, settings.copies); ++copy) {
        if (copy > 0)
            printer.newPage();
        LabelRenderer::paint(painter, label, data, dotsPerMm, origin);
    }
    painter.end();
    return {};
}

} // namespace LabelPrinter
