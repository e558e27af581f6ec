#pragma once

#include "labeltemplate.h"

#include <QString>

class QPrinter;

// What a label printer is set to, as settings.cfg keeps it and the printer dialog edits it.
struct LabelPrinterSettings
{
    QString printer;      // the system's (CUPS) printer name; empty: the default printer
    QString templatePath; // the label template; empty: the built-in one
    int dpi = 300;
    double marginLeft = 0; // mm, moving the label on the printer's page
    double marginTop = 0;
    int copies = 1;
    bool printWhenPassed = false; // station: a device that passes gets its label at once
};

// Prints labels through Qt Print Support, one page of the label's size per copy.
namespace LabelPrinter {

// The printers the system offers.
QStringList printerNames();

// Prints on the named printer (empty: the default one); an error text when it cannot.
QString print(const LabelTemplate& label, const LabelData& data,
              const LabelPrinterSettings& settings);

// Prints on a printer set up by the caller (Qt's PDF output in tests and "print to file").
QString print(QPrinter& printer, const LabelTemplate& label, const LabelData& data,
              const LabelPrinterSettings& settings);

} // namespace LabelPrinter
