#pragma once

#include "labeltemplate.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// Draws labels with Qt's painter: onto any paint device whose resolution is known (an image, a
// PDF, a printer), at that resolution, QR codes module by module without smoothing.
namespace LabelRenderer {

// Draws the label with its top left corner at `origin` (device pixels), `dotsPerMm` device pixels
// to the millimetre.
void paint(QPainter& painter, const LabelTemplate& label, const LabelData& data, double dotsPerMm,
           QPointF origin = {});

// The label as an image at `dpi` dots per inch, white, the resolution stored in the image.
QImage image(const LabelTemplate& label, const LabelData& data, int dpi);

// The label as a one-page PDF of the label's size at `dpi`; an error text when the file cannot
// be written.
QString writePdf(const LabelTemplate& label, const LabelData& data, int dpi, const QString& path);

// Fits a page of `device` to the label (size in mm, no margins).
void fitPage(QPagedPaintDevice& device, const LabelTemplate& label);

} // namespace LabelRenderer
