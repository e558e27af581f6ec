/*
 * Edits a LabelPrinterSettings value in a dialog and redraws a preview of the label whenever the
 * template path, the resolution or a margin changes. The constructor fills each input from the
 * given settings, lays the form out beside a preview column, and connects those inputs to refresh.
 * It also calls refresh once, so the dialog opens with a preview or a problem already shown.
 * refresh reads the inputs back through settings() and loads the template. It then either lists
 * the load problems in red, or draws the sample label shifted by the margins and hands it to
 * showLabelImage. Changing the printer, the copies or the pass checkbox does not redraw anything.
 */
#include "labelprinterdialog.h"

#include "labelrenderer.h"
#include "userprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The on-screen preview is never scaled larger than this, and the preview label's minimum size is
// set to the same size.
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;
} // namespace

// A null image clears the pixmap. Otherwise the image is scaled by the smaller of the two ratios:
// a 1200x600 label in a 320x240 room becomes 320x160.
void showLabelImage(QLabel* label, const QImage& image)
{
    if (image.isNull()) {
        label->setPixmap({});
        return;
    }
    // The room is the label's contents area, capped at 320x240, so a label the layout has
    // stretched still gets a preview no larger than that.
    const QSize room = label->contentsRect().size().boundedTo(QSize(kPreviewWidth, kPreviewHeight));
    label->setPixmap(
        QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

LabelPrinterDialog::LabelPrinterDialog(const LabelPrinterSettings& settings,
                                       const QStringList& printers, QWidget* parent)
    : QDialog(parent), m_printer(new QComboBox(this)), m_template(new QLineEdit(this)),
      m_dpi(new QSpinBox(this)), m_marginLeft(new QDoubleSpinBox(this)),
      m_marginTop(new QDoubleSpinBox(this)), m_copies(new QSpinBox(this)),
      m_printWhenPassed(new QCheckBox(tr("Print the label when a device passes"), this)),
      m_previewLabel(new QLabel(this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("LabelPrinterDialog"));
    setWindowTitle(tr("Label printer"));

    m_printer->setObjectName(QStringLiteral("labelPrinterName"));
    // This entry's data is an empty string, which settings() hands back as the printer name; an
    // empty saved printer selects it.
    m_printer->addItem(tr("Default printer"), QString());
    for (const QString& name : printers)
        m_printer->addItem(name, name);
    if (!settings.printer.isEmpty() && m_printer->findData(settings.printer) < 0)
        m_printer->addItem(settings.printer, settings.printer); // kept, though not there now
    // By now the saved name matches an entry in each case: an empty name matches the default
    // entry, a listed name is found, and an unlisted one was just appended.
    m_printer->setCurrentIndex(m_printer->findData(settings.printer));

    m_template->setObjectName(QStringLiteral("labelTemplatePath"));
    m_template->setText(settings.templatePath);
    m_template->setPlaceholderText(tr("built-in template"));
    auto* browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName(QStringLiteral("labelTemplateBrowse"));
    browse->setAccessibleName(tr("Choose the label template"));
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(browse);

    m_dpi->setObjectName(QStringLiteral("labelDpi"));
    // The range is set before the value, so a saved resolution outside 72–2400 is clamped by the
    // spin box.
    m_dpi->setRange(72, 2400);
    m_dpi->setSuffix(tr(" dpi"));
    m_dpi->setValue(settings.dpi);
    // Both margins share a range of 0–50 mm in half-millimetre steps. The range is set here,
    // before setValue, so saved margins are clamped to it rather than to the spin box's default
    // range.
    for (QDoubleSpinBox* margin : {m_marginLeft, m_marginTop}) {
        margin->setRange(0, 50);
        margin->setDecimals(1);
        margin->setSingleStep(0.5);
        margin->setSuffix(tr(" mm"));
    }
    m_marginLeft->setObjectName(QStringLiteral("labelMarginLeft"));
    m_marginTop->setObjectName(QStringLiteral("labelMarginTop"));
    m_marginLeft->setValue(settings.marginLeft);
    m_marginTop->setValue(settings.marginTop);
    m_copies->setObjectName(QStringLiteral("labelCopies"));
    // Copies are limited to 1–100; a saved count outside that range is clamped.
    m_copies->setRange(1, 100);
    m_copies->setValue(settings.copies);
    m_printWhenPassed->setObjectName(QStringLiteral("labelPrintWhenPassed"));
    m_printWhenPassed->setChecked(settings.printWhenPassed);

    auto* form = new QFormLayout;
    form->addRow(tr("Printer:"), m_printer);
    form->addRow(tr("Template:"), templateRow);
    form->addRow(tr("Resolution:"), m_dpi);
    form->addRow(tr("Left margin:"), m_marginLeft);
    form->addRow(tr("Top margin:"), m_marginTop);
    form->addRow(tr("Copies:"), m_copies);
    form->addRow(m_printWhenPassed);
    // The template's caption names the line edit; the row's layout has no buddy of its own.
    if (auto* caption = qobject_cast<QLabel*>(form->labelForField(templateRow)))
        caption->setBuddy(m_template);

    m_previewLabel->setObjectName(QStringLiteral("labelPrinterPreview"));
    m_previewLabel->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setStyleSheet(QStringLiteral("background: #e9ecef;"));
    m_problem->setObjectName(QStringLiteral("labelPrinterProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b01c1c;"));
    m_problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_previewLabel);
    previewColumn->addWidget(m_problem);
    previewColumn->addStretch();
    columns->addLayout(previewColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &LabelPrinterDialog::chooseTemplate);
    // The template reloads only when editing finishes, so a half-typed path is not loaded on each
    // keystroke.
    connect(m_template, &QLineEdit::editingFinished, this, &LabelPrinterDialog::refresh);
    connect(m_dpi, QOverload<int>::of(&QSpinBox::valueChanged), this, &LabelPrinterDialog::refresh);
    for (QDoubleSpinBox* margin : {m_marginLeft, m_marginTop})
        connect(margin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &LabelPrinterDialog::refresh);
    // Gives the dialog a preview, or the template's problems, for the saved settings before the
    // user changes anything.
    refresh();
}

// Reads the widgets, not the constructor's argument, so it reflects the user's edits; "Default
// printer" yields an empty printer name.
LabelPrinterSettings LabelPrinterDialog::settings() const
{
    LabelPrinterSettings settings;
    settings.printer = m_printer->currentData().toString();
    settings.templatePath = m_template->text().trimmed();
    settings.dpi = m_dpi->value();
    settings.marginLeft = m_marginLeft->value();
    settings.marginTop = m_marginTop->value();
    settings.copies = m_copies->value();
    settings.printWhenPassed = m_printWhenPassed->isChecked();
    return settings;
}

void LabelPrinterDialog::chooseTemplate()
{
    // The file dialog opens in the folder of the current template path. Cancelling returns an
    // empty path and leaves the template unchanged.
    const QString path =
        userPrompts().openFileName(this, tr("Label template"), QFileInfo(m_template->text()).path(),
                                   tr("Label templates (*.json);;All files (*)"));
    if (path.isEmpty())
        return;
    m_template->setText(path);
    // setText does not emit editingFinished, so the preview is refreshed here explicitly.
    refresh();
}

void LabelPrinterDialog::refresh()
{
    const LabelPrinterSettings chosen = settings();
    QStringList problems;
    const LabelTemplate label = LabelTemplate::load(chosen.templatePath, &problems);
    m_problem->setText(problems.join(QLatin1Char('\n')));
    m_problem->setVisible(!problems.isEmpty());
    // On a load problem, both the stored preview and the shown pixmap are cleared, so
    // previewImage() returns a null image.
    if (!problems.isEmpty()) {
        m_preview = QImage();
        showLabelImage(m_previewLabel, m_preview);
        return;
    }
    // The margins move the label on the printer's page; the preview shows them as white.
    const double dotsPerMm = chosen.dpi / 25.4;
    // Drawn with sample data, not a real device, at the chosen resolution.
    const QImage drawn = LabelRenderer::image(label, LabelData::sample(), chosen.dpi);
    QImage page(drawn.width() + int(chosen.marginLeft * dotsPerMm),
                drawn.height() + int(chosen.marginTop * dotsPerMm), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(int(chosen.marginLeft * dotsPerMm), int(chosen.marginTop * dotsPerMm), drawn);
    painter.end();
    // The full-resolution page is kept; only the copy shown on screen is scaled down.
    m_preview = page;
    showLabelImage(m_previewLabel, m_preview);
}
