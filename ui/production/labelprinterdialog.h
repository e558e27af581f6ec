#pragma once

#include "labelprinter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The label printer's settings — printer, template, resolution, margins, copies, printing when a
// device passes — with a live preview of the label as they change.
class LabelPrinterDialog : public QDialog
{
    Q_OBJECT

public:
    LabelPrinterDialog(const LabelPrinterSettings& settings, const QStringList& printers,
                       QWidget* parent = nullptr);

    LabelPrinterSettings settings() const;
    // The preview drawn last, at the chosen resolution (tests read its QR code back).
    const QImage& previewImage() const { return m_preview; }

private:
    void chooseTemplate();
    void refresh();

    QComboBox* m_printer;
    QLineEdit* m_template;
    QSpinBox* m_dpi;
    QDoubleSpinBox* m_marginLeft;
    QDoubleSpinBox* m_marginTop;
    QSpinBox* m_copies;
    QCheckBox* m_printWhenPassed;
    QLabel* m_previewLabel;
    QLabel* m_problem;
    QImage m_preview;
};

// Shows `image` in `label` scaled to the label's room, keeping its shape.
void showLabelImage(QLabel* label, const QImage& image);
