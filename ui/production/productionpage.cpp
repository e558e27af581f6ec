/*
 * Runs a production station: the operator chooses profiles and starts a run, and devices plugged
 * in during the run are provisioned, listed, journalled and optionally labelled. start checks the
 * settings and loads a ProvisionPlan, then asks m_journalSource for a journal location. begin,
 * called back by that source, creates the Journal, the ProvisionEngine and the PortWatcher. It
 * feeds the watcher's ports into the engine and the engine's results into the table model. stop
 * halts the watcher and tells the engine to take no more ports; engineIdle then tears the run down
 * and finishes the journal. Label prints go through m_print and are journalled in the run's
 * journal or in one opened for that record alone.
 */
#include "productionpage.h"

#include "journal.h"
#include "journalstore.h"
#include "labelprinterdialog.h"
#include "labelrenderer.h"
#include "portwatcher.h"
#include "provisionengine.h"
#include "provisionplan.h"
#include "registerexport.h"
#include "stationdevicesmodel.h"
#include "userprompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The preview is drawn at the printer's resolution and shown scaled.
constexpr int kPreviewWidth = 320;
// The preview label is fixed at this size, so showLabelImage scales into at most 320x230 here.
constexpr int kPreviewHeight = 230;

// Creates a button with only an object name; retranslate sets its text later.
QPushButton* button(const char* name, QWidget* parent)
{
    auto* created = new QPushButton(parent);
    created->setObjectName(QLatin1String(name));
    return created;
}

QLineEdit* lineEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// m_print forwards to LabelPrinter::print and returns an error text, which is empty on success.
ProductionPage::ProductionPage(const ProductionSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings),
      m_print([](const LabelTemplate& label, const LabelData& data,
                 const LabelPrinterSettings& printer) {
          return LabelPrinter::print(label, data, printer);
      }),
      m_journalSource([](QObject*, const JournalReady& ready) {
          ready(JournalLocation::defaultLocation(), QString());
          return QString();
      }),
      m_station(lineEdit("productionStation", settings.station, this)),
      m_operator(lineEdit("productionOperator", settings.operatorName, this)),
      m_testProfile(lineEdit("productionTestProfile", settings.testProfile, this)),
      m_settingsProfile(lineEdit("productionSettingsProfile", settings.settingsProfile, this)),
      m_templateName(new QLabel(this)), m_printWhenPassed(new QCheckBox(this)),
      m_showAtStart(new QCheckBox(this)), m_start(button("productionStart", this)),
      m_printLabel(button("productionPrintLabel", this)),
      m_reprint(button("productionReprint", this)), m_export(button("productionExport", this)),
      m_printerButton(button("productionLabelPrinter", this)),
      m_testBrowse(button("productionTestProfileBrowse", this)),
      m_settingsBrowse(button("productionSettingsProfileBrowse", this)),
      m_message(new QLabel(this)), m_table(new QTableView(this)), m_preview(new QLabel(this)),
      m_previewCaption(new QLabel(this)), m_model(new StationDevicesModel(this))
{
    setObjectName(QStringLiteral("productionPage"));
    m_printWhenPassed->setObjectName(QStringLiteral("productionPrintWhenPassed"));
    m_printWhenPassed->setChecked(settings.printer.printWhenPassed);
    m_showAtStart->setObjectName(QStringLiteral("productionShowAtStart"));
    m_showAtStart->setChecked(settings.pageShown);
    m_message->setObjectName(QStringLiteral("productionMessage"));
    m_message->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("productionDevices"));
    // setModel comes before the selection connection below, because the table only has the
    // selection model it watches after this call.
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Every column fits its contents except Result, which takes the spare width.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(StationDevicesModel::Result,
                                                      QHeaderView::Stretch);
    m_preview->setObjectName(QStringLiteral("productionLabelPreview"));
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("background: #e9ecef;"));
    buildForm();

    // One button both starts and stops, depending on whether a run is under way.
    connect(m_start, &QPushButton::clicked, this, [this] { isRunning() ? stop() : start(); });
    connect(m_printLabel, &QPushButton::clicked, this, &ProductionPage::printSelected);
    connect(m_reprint, &QPushButton::clicked, this, &ProductionPage::reprint);
    connect(m_export, &QPushButton::clicked, this, &ProductionPage::exportRegister);
    connect(m_printerButton, &QPushButton::clicked, this, &ProductionPage::editPrinter);
    connect(m_testBrowse, &QPushButton::clicked, this, [this] {
        chooseFile(m_testProfile, tr("Test profile"), tr("Test profiles (*.ini);;All files (*)"));
    });
    connect(m_settingsBrowse, &QPushButton::clicked, this, [this] {
        chooseFile(m_settingsProfile, tr("Settings profile"),
                   tr("Settings files (*.tlsf);;All files (*)"));
    });
    // The line edits only announce a change; their texts are read on demand through settings().
    for (QLineEdit* edit : {m_station, m_operator, m_testProfile, m_settingsProfile})
        connect(edit, &QLineEdit::editingFinished, this, &ProductionPage::settingsChanged);
    // Unlike the line edits, the two check boxes write straight into m_settings.
    connect(m_printWhenPassed, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.printer.printWhenPassed = on;
        emit settingsChanged();
    });
    connect(m_showAtStart, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.pageShown = on;
        emit settingsChanged();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProductionPage::selectionChanged);
    // Must follow buildForm, which creates the captions that retranslate fills by position. The
    // sample preview gives the page a label before any device finishes.
    retranslate();
    showPreview(LabelData::sample());
    updateButtons();
}

ProductionPage::~ProductionPage()
{
    // The engine is interrupted first. The watcher goes before the engine it feeds, and the
    // journal the engine writes into is finished last.
    if (m_engine)
        m_engine->interrupt();
    m_watcher.reset();
    m_engine.reset();
    if (m_journal)
        m_journal->finish();
}

void ProductionPage::buildForm()
{
    // Captions are appended to m_captions in the order they are created. retranslate names them by
    // that index: Station, Operator, Test profile, Settings profile, Label.
    const auto caption = [this](QWidget* buddy) {
        auto* label = new QLabel(this);
        label->setBuddy(buddy);
        m_captions.append(label);
        return label;
    };
    // The widget at position stretchAt gets stretch 1 and the others 0; with 0, the first field
    // takes the row's spare width.
    const auto row = [](std::initializer_list<QWidget*> widgets, int stretchAt) {
        auto* layout = new QHBoxLayout;
        int i = 0;
        for (QWidget* widget : widgets)
            layout->addWidget(widget, i++ == stretchAt ? 1 : 0);
        return layout;
    };
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(6);
    // These captions are made in separate statements because, inside one addRow call, the order in
    // which the two would be created is unspecified, and Station must come before Operator in
    // m_captions.
    QLabel* stationCaption = caption(m_station);
    QLabel* operatorCaption = caption(m_operator);
    // The operator's caption and field share the station row instead of having a form row of their
    // own.
    form->addRow(stationCaption, row({m_station, operatorCaption, m_operator}, 0));
    form->addRow(caption(m_testProfile), row({m_testProfile, m_testBrowse}, 0));
    form->addRow(caption(m_settingsProfile), row({m_settingsProfile, m_settingsBrowse}, 0));
    // The Label row's caption is bound to the printer button, and the row shows the template's
    // name beside it.
    form->addRow(caption(m_printerButton), row({m_templateName, m_printerButton}, 0));
    m_templateName->setMinimumWidth(0);

    auto* choices = new QHBoxLayout;
    choices->addWidget(m_printWhenPassed);
    choices->addWidget(m_showAtStart);
    choices->addStretch();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_start, m_printLabel, m_reprint, m_export})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_previewCaption);
    previewColumn->addWidget(m_preview);
    previewColumn->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_table, 1);
    body->addLayout(previewColumn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    layout->addLayout(body, 1);
}

void ProductionPage::retranslate()
{
    // The order of this array must match the order in which buildForm created the captions; the
    // loop runs over the five captions it holds.
    const char* const captions[] = {
        QT_TR_NOOP("Station:"),          QT_TR_NOOP("Operator:"), QT_TR_NOOP("Test profile:"),
        QT_TR_NOOP("Settings profile:"), QT_TR_NOOP("Label:"),
    };
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions.at(i)->setText(tr(captions[i]));
    m_testProfile->setPlaceholderText(tr("checks every device must pass"));
    m_settingsProfile->setPlaceholderText(tr("none: test only"));
    m_testBrowse->setText(tr("Browse..."));
    m_testBrowse->setAccessibleName(tr("Choose the test profile"));
    m_settingsBrowse->setText(tr("Browse..."));
    m_settingsBrowse->setAccessibleName(tr("Choose the settings profile"));
    m_printerButton->setText(tr("Label printer..."));
    m_printWhenPassed->setText(tr("Print the label when a device passes"));
    m_showAtStart->setText(tr("Show this page at every start"));
    m_printLabel->setText(tr("Print label"));
    m_reprint->setText(tr("Reprint"));
    m_export->setText(tr("Export register"));
    m_previewCaption->setText(tr("Label preview"));
    m_preview->setAccessibleName(tr("Label preview"));
    m_table->setAccessibleName(tr("Station devices"));
    m_table->horizontalHeader()->setAccessibleName(tr("Station devices: columns"));
    // The table's corner button (it chooses every row) is an input too.
    if (auto* corner = m_table->findChild<QAbstractButton*>())
        corner->setAccessibleName(tr("Station devices: choose all"));
    // Shows only the template's file name, or "built-in template" when no path is set.
    m_templateName->setText(m_settings.printer.templatePath.isEmpty()
                                ? tr("built-in template")
                                : QFileInfo(m_settings.printer.templatePath).fileName());
    m_model->retranslate();
    // The Start button's text depends on the run state, so it is re-translated through
    // updateButtons.
    updateButtons();
}

void ProductionPage::setNames(const QString& station, const QString& operatorName)
{
    m_station->setText(station);
    m_operator->setText(operatorName);
}

ProductionSettings ProductionPage::settings() const
{
    // The printer settings and pageShown come from m_settings, which the check boxes and
    // editPrinter keep current; only the four texts are read from the edits, trimmed.
    ProductionSettings settings = m_settings;
    settings.station = m_station->text().trimmed();
    settings.operatorName = m_operator->text().trimmed();
    settings.testProfile = m_testProfile->text().trimmed();
    settings.settingsProfile = m_settingsProfile->text().trimmed();
    return settings;
}

void ProductionPage::tell(const QString& text, bool problem)
{
    // A problem is shown in red; any other message clears the style.
    m_message->setStyleSheet(problem ? QStringLiteral("color: #b01c1c;") : QString());
    m_message->setText(text);
}

void ProductionPage::updateButtons()
{
    m_start->setText(isRunning() ? tr("Stop") : tr("Start"));
    // Start stays disabled while the journal is being opened, so a second run cannot begin in the
    // meantime.
    m_start->setEnabled(!m_opening);
    // The profile choices are locked during a run, which uses the plan loaded at start.
    for (QWidget* w :
         {static_cast<QWidget*>(m_testProfile), static_cast<QWidget*>(m_settingsProfile),
          static_cast<QWidget*>(m_testBrowse), static_cast<QWidget*>(m_settingsBrowse)})
        w->setEnabled(!isRunning());
    DeviceIdentity identity;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // Print label needs a selected row whose device has an identity; Reprint needs one earlier
    // print, even a failed one.
    m_printLabel->setEnabled(!rows.isEmpty() && m_model->identity(rows.first().row(), &identity));
    m_reprint->setEnabled(m_hasPrinted);
}

void ProductionPage::chooseFile(QLineEdit* edit, const QString& caption, const QString& filter)
{
    const QString path =
        userPrompts().openFileName(this, caption, QFileInfo(edit->text()).path(), filter);
    if (path.isEmpty())
        return;
    edit->setText(path);
    emit settingsChanged();
}

void ProductionPage::start()
{
    const ProductionSettings chosen = settings();
    ProvisionOptions options;
    options.profile = FilePath(chosen.settingsProfile);
    options.testProfile = FilePath(chosen.testProfile);
    options.station = chosen.station;
    options.operatorName = chosen.operatorName;
    // Either profile may be left empty, but not both.
    if (options.profile.isEmpty() && options.testProfile.isEmpty()) {
        tell(tr("Choose a test profile, a settings profile or both."), true);
        return;
    }
    QStringList problems;
    // The plan stays local until it loads without problems, so a failed load leaves m_plan as it
    // was.
    auto plan = std::make_unique<ProvisionPlan>(ProvisionPlan::load(options, &problems));
    if (!problems.isEmpty()) {
        tell(problems.join(QLatin1Char('\n')), true);
        return;
    }
    m_plan = std::move(plan);
    // Set before asking for the journal, so Start is disabled while the source has not yet called
    // back.
    m_opening = true;
    updateButtons();
    const QString problem =
        m_journalSource(this, [this](const JournalLocation& location, const QString& password) {
            m_opening = false;
            begin(location, password);
        });
    // If the journal cannot be opened, the plan loaded for this run is dropped and Start is
    // enabled again.
    if (!problem.isEmpty()) {
        m_opening = false;
        m_plan.reset();
        tell(tr("The journal cannot be opened: %1").arg(problem), true);
        updateButtons();
    }
}

void ProductionPage::begin(const JournalLocation& location, const QString& password)
{
    // The engine keeps the plan and the journal it is given, so m_plan and m_journal must outlive
    // it; teardown drops the engine first.
    m_journal = std::make_unique<Journal>(location, password);
    m_engine = std::make_unique<ProvisionEngine>(*m_plan, m_journal.get());
    m_watcher = std::make_unique<PortWatcher>(m_portDir);
    connect(m_engine.get(), &ProvisionEngine::changed, this, &ProductionPage::deviceChanged);
    connect(m_engine.get(), &ProvisionEngine::deviceFinished, this,
            &ProductionPage::deviceFinished);
    connect(m_engine.get(), &ProvisionEngine::portRemoved, m_model, &StationDevicesModel::remove);
    connect(m_engine.get(), &ProvisionEngine::idle, this, &ProductionPage::engineIdle);
    connect(m_watcher.get(), &PortWatcher::portAppeared, m_engine.get(), &ProvisionEngine::addPort);
    connect(m_watcher.get(), &PortWatcher::portVanished, m_engine.get(),
            &ProvisionEngine::removePort);
    m_model->clear();
    tell(tr("Waiting for devices: plug them in."));
    // The watcher starts only after every connection is made, so the engine hears each port the
    // watcher announces.
    m_watcher->start();
    emit settingsChanged();
    updateButtons();
}

void ProductionPage::stop()
{
    // Told first: with nothing under way the engine is idle, and the page stopped, at once.
    tell(tr("Finishing the devices under way..."));
    m_watcher->stop();
    // Devices already under way are finished; engineIdle completes the stop once the engine
    // reports idle.
    m_engine->stopTaking();
}

void ProductionPage::engineIdle()
{
    // While the engine still takes ports, an idle signal does not end the run.
    if (!m_engine || m_engine->isTaking())
        return;
    // Deleted later: the engine is still inside its own signal.
    m_engine.release()->deleteLater();
    m_watcher.reset();
    // Whatever the journal could not store is reported. For example, 3 pending records give
    // "Stopped; 3 record(s) wait for the journal."
    const SpoolResult spool = m_journal->finish();
    m_journal.reset();
    tell(spool.pending > 0
             ? tr("Stopped; %n record(s) wait for the journal.", nullptr, spool.pending)
             : tr("Stopped."));
    updateButtons();
}

void ProductionPage::deviceChanged(const DeviceStatus& status)
{
    m_model->update(status);
}

void ProductionPage::deviceFinished(const DeviceStatus& status, const JournalRecord& record)
{
    m_model->finish(status, record);
    // A device without an IMEI, or a skipped one, only updates the table.
    if (record.imei.isEmpty() || status.outcome == JournalOutcome::Skipped)
        return;
    const LabelData data =
        labelData({record.model, record.imei, record.iccid, record.deviceId, record.firmwareAfter});
    showPreview(data);
    // A failed device gets a preview but is printed only by hand; a passed one is printed when
    // printing on pass is on.
    if (status.outcome == JournalOutcome::Succeeded && m_settings.printer.printWhenPassed)
        print(data);
    updateButtons();
}

// The date is today's, and the station and operator come from the current edits, so a label
// printed later carries the names in use at that time.
LabelData ProductionPage::labelData(const DeviceIdentity& identity) const
{
    LabelData data;
    data.identity = identity;
    data.date = QDate::currentDate();
    data.station = m_station->text().trimmed();
    data.operatorName = m_operator->text().trimmed();
    return data;
}

void ProductionPage::showPreview(const LabelData& data)
{
    QStringList problems;
    const LabelTemplate label = LabelTemplate::load(m_settings.printer.templatePath, &problems);
    // The data is kept even when the template fails to load, so editPrinter can redraw it with a
    // new template.
    m_previewData = data;
    m_previewImage =
        problems.isEmpty() ? LabelRenderer::image(label, data, m_settings.printer.dpi) : QImage();
    if (!problems.isEmpty())
        tell(problems.join(QLatin1Char('\n')), true);
    showLabelImage(m_preview, m_previewImage);
    // The preview's accessible description carries the IMEI of the data shown.
    m_preview->setAccessibleDescription(data.identity.imei);
}

void ProductionPage::selectionChanged()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    DeviceIdentity identity;
    if (!rows.isEmpty() && m_model->identity(rows.first().row(), &identity))
        showPreview(labelData(identity));
    updateButtons();
}

void ProductionPage::print(const LabelData& data)
{
    QStringList problems;
    const LabelTemplate label = LabelTemplate::load(m_settings.printer.templatePath, &problems);
    // If the template has problems, nothing is sent to the printer, and those problems become the
    // error of a failed record.
    const QString error = problems.isEmpty() ? m_print(label, data, m_settings.printer)
                                             : problems.join(QLatin1Char('\n'));
    // Every print is journalled, with where it went.
    JournalRecord record = JournalRecord::begin(QLatin1String(JournalKind::kLabelPrint));
    record.model = data.identity.model;
    record.imei = data.identity.imei;
    record.iccid = data.identity.iccid;
    record.deviceId = data.identity.deviceId;
    // A print changes no firmware, so both firmware fields hold the label's version.
    record.firmwareBefore = record.firmwareAfter = data.identity.firmwareVersion;
    record.station = data.station;
    record.operatorName = data.operatorName;
    record.details.insert(QStringLiteral("template"),
                          m_settings.printer.templatePath.isEmpty()
                              ? QStringLiteral("(built-in)")
                              : QFileInfo(m_settings.printer.templatePath).fileName());
    record.details.insert(QStringLiteral("printer"), m_settings.printer.printer.isEmpty()
                                                         ? QStringLiteral("(default)")
                                                         : m_settings.printer.printer);
    record.details.insert(QStringLiteral("copies"), m_settings.printer.copies);
    record.endedAt = QDateTime::currentDateTimeUtc();
    record.result = error.isEmpty() ? JournalOutcome::Succeeded : JournalOutcome::Failed;
    record.error = error;
    // Kept even when printing failed, so Reprint can try the same label again.
    m_lastPrinted = data;
    m_hasPrinted = true;
    tell(error.isEmpty()
             ? tr("Label printed for %1.").arg(data.identity.imei)
             : tr("The label for %1 was not printed: %2").arg(data.identity.imei, error),
         !error.isEmpty());
    this->record(record); // after the outcome: a journal that cannot be opened says so
    emit labelPrinted(data.identity.imei, error);
    updateButtons();
}

// Into the run's journal, or the journal opened for this record alone when no run is under way.
void ProductionPage::record(const JournalRecord& record)
{
    if (m_journal) {
        m_journal->add(record);
        return;
    }
    // The record is captured by value, so the callback does not depend on the caller's record
    // still existing when it runs. The journal opened here holds just this record and is finished
    // at once.
    const QString problem =
        m_journalSource(this, [record](const JournalLocation& location, const QString& password) {
            Journal journal(location, password);
            journal.add(record);
            journal.finish();
        });
    if (!problem.isEmpty())
        tell(tr("The label print was not recorded in the journal: %1").arg(problem), true);
}

void ProductionPage::printSelected()
{
    // Only the first selected row counts; the table allows one selection anyway.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    DeviceIdentity identity;
    if (!rows.isEmpty() && m_model->identity(rows.first().row(), &identity))
        print(labelData(identity));
}

void ProductionPage::reprint()
{
    if (m_hasPrinted)
        print(m_lastPrinted);
}

void ProductionPage::editPrinter()
{
    LabelPrinterDialog dialog(m_settings.printer, LabelPrinter::printerNames(), this);
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    m_settings.printer = dialog.settings();
    {
        // Blocked so the toggled handler does not emit settingsChanged a second time; the change
        // is announced once below.
        const QSignalBlocker quiet(m_printWhenPassed);
        m_printWhenPassed->setChecked(m_settings.printer.printWhenPassed);
    }
    // retranslate refreshes the template's name, and showPreview redraws the last data with the
    // new template and resolution.
    retranslate();
    showPreview(m_previewData);
    emit settingsChanged();
}

void ProductionPage::exportRegister()
{
    // The suggested file is register-<today's date in ISO form>.csv in the home folder.
    const QString path = userPrompts().saveFileName(
        this, tr("Export register"),
        QDir::home().filePath(
            QStringLiteral("register-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate))),
        tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    const QString problem = m_journalSource(
        this, [this, path](const JournalLocation& location, const QString& password) {
            QString error;
            // An error from opening the store or reading its records skips writing; the outcome,
            // or the record count, is shown through tell from inside the callback.
            const auto store = JournalStore::open(location, password, &error);
            QList<JournalRecord> records;
            if (store)
                records = store->records({}, &error);
            if (error.isEmpty()) {
                const RegularFile::Outcome written =
                    RegularFile::write(FilePath(path), RegisterExport::csv(records));
                if (!written.ok())
                    error = RegularFile::describe(written, FilePath(path));
            }
            tell(error.isEmpty() ? tr("%n record(s) exported to %1", nullptr, records.size())
                                       .arg(QDir::toNativeSeparators(path))
                                 : error,
                 !error.isEmpty());
        });
    if (!problem.isEmpty())
        tell(tr("The journal cannot be opened: %1").arg(problem), true);
}
