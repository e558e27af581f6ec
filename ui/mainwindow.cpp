/*
 * Builds the configurator's main window and ties its pages to the device link held by
 * DeviceExchanger. Link signals feed the state panel, the consoles and the connection flags.
 * Settings move between a shared settings image and the editors through the binding:
 * ChangeFrontendSettings shows the image, and user edits store into it. UnappliedChanges counts
 * what differs from the device, SettingsApply writes it, and WindowJournal records writes and
 * firmware uploads. Construction order matters because later pieces use earlier ones, and the
 * widgetsReady and layoutInProgress flags keep the window's own refills from counting as user
 * edits.
 */
#include "mainwindow.h"

#include "accessiblenames.h"
#include "activitylog.h"
#include "activitylogdock.h"
#include "appconfig.h"
#include "changesindicator.h"
#include "commandpanel.h"
#include "deviceconsoles.h"
#include "deviceexchanger.h"
#include "dialogwithtextedit.h"
#include "editorrules.h"
#include "extendedmodbuswidget.h"
#include "fileservercredentials.h"
#include "firmwarereconnect.h"
#include "firmwareupdwindow.h"
#include "firmwareuploadflow.h"
#include "flowlayout.h"
#include "helpmenu.h"
#include "horizontalscrollarea.h"
#include "inputssettingswidget.h"
#include "journaldialog.h"
#include "modellayout.h"
#include "onewiresensorsdialog.h"
#include "onewiresensorssettings.h"
#include "onewiresettingstable.h"
#include "pagebuttonrow.h"
#include "portdiscovery.h"
#include "productionpage.h"
#include "runlog.h"
#include "rxmmodbusdevicewidget.h"
#include "scheduleeditor.h"
#include "secretvalues.h"
#include "selectorlists.h"
#include "sessionactivity.h"
#include "settingconversions.h"
#include "settingsapply.h"
#include "settingsfile.h"
#include "settingsfileflow.h"
#include "settingsimage.h"
#include "settingsjson.h"
#include "settingssaver.h"
#include "settingstransfer.h"
#include "sftpdialog.h"
#include "sftpworker.h"
#include "statepanel.h"
#include "tarnresources.h"
#include "ui_mainwindow.h"
#include "uilog.h"
#include "unappliedchanges.h"
#include "userprompts.h"
#include "wheelguard.h"
#include "windowjournal.h"
#include "windowstatus.h"
#include "windowtimings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTextCodec>
#include <QTimer>
#include <QToolButton>

#include <iterator>
#include <optional>

namespace {

// Frequency bands offered by the band switches; bit i of the band mask is band kBandNumbers[i].
constexpr int kBandNumbers[] = {1, 3, 5, 8, 20, 28};
// The band switches fill a grid this many columns wide: switch i goes to row i / 2, column i % 2.
// For example, index 5 (band 28) lands in row 2, column 1.
constexpr int kBandColumns = 2;
// Number of Modbus rows built in composeDynamicUi; each row hands its read-data field to the state
// panel, in row order.
constexpr int kModbusRowCount = 10;
// Number of sensors the 1-Wire sensor order dialog is built for.
constexpr int kOneWireSensorCount = 10;
// Width in pixels the logo is scaled to, and the fixed width of its label.
constexpr int kLogoWidth = 150;
// The window opens at this size, or smaller on a smaller screen; it stays usable down to the
// minimum, which leaves room for a title bar and a panel on a 1024 x 768 screen.
constexpr QSize kPreferredSize(1280, 800);
constexpr QSize kMinimumSize(1000, 660);
// Starting height in pixels of the activity log dock, set through resizeDocks.
constexpr int kActivityLogHeight = 110;

} // namespace

// Each numbered step uses what the steps before it created. For example, composeChanges needs the
// transfer made by composeStatus, and composeJournal needs the apply flow made by composeChanges.
MainWindow::MainWindow(DeviceExchanger* exchanger, const QString& configPath, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), exchanger(exchanger), configPath(configPath)
{
    // An exchanger that arrives without a parent becomes the window's child and goes with the
    // window; one that already has an owner keeps it.
    if (!exchanger->parent())
        exchanger->setParent(this);

    initTarnResources();

    // 1. flags, band names, the model type for queued signals
    for (int i = 0; i < int(std::size(kBandNumbers)); ++i)
        bandNames.insert(i, QStringLiteral("Band %1").arg(kBandNumbers[i]));
    qRegisterMetaType<EDeviceType>("EDeviceType");

    // 2. settings image defaults
    clearSettingsImage();
    // clearSettingsImage runs first, so the defaults are written into an emptied image before any
    // editor shows it.
    applySettingDefaults();

    // 3. the form
    widgetsReady = true;
    ui->setupUi(this);
    // Pages are picked with the page buttons, so the tab bar stays hidden and the tab widget is
    // used only as a stack.
    ui->tabWidget->tabBar()->hide();
    // Must follow setupUi, because it replaces layouts that the form creates.
    composePages();

    // 4. language selector; nothing to disconnect yet
    ui->AppLanguage->addItem(QStringLiteral("Russian"), 1);
    ui->AppLanguage->addItem(QStringLiteral("English"), 2);
    // DeviceConnected enables the button and DeviceDisconnected disables it again.
    ui->DisconnectFromDeviceBtn->setEnabled(false);

    // 5. the application starts in Russian
    translation.load();
    translation.setRussian(true);
    // Runs after setRussian so the form's texts come out in the chosen language.
    ui->retranslateUi(this);

    // 6. timers, link, firmware window and the window's pieces
    stateTimer = new QTimer(this);
    stateTimer->setObjectName(QStringLiteral("stateTimer"));
    firmwareWindow = new FirmwareUpdWindow(this);
    // The state panel and the command panel must exist before the compose calls that follow.
    // composeStaleNotices hands labels to the state panel, and composeStatus gives the command
    // panel its activity log.
    statePanel = new StatePanel(this, exchanger, this);
    commands = new CommandPanel(this, exchanger, this);
    composeStaleNotices();
    composeStatus();
    composeChanges();
    composeJournal();

    // The three output editors act as device consoles; PrintfReceived sends device text to them.
    consoles = std::make_unique<DeviceConsoles>(
        QList<QPlainTextEdit*>{ui->DeviceOutput, ui->DeviceOutput2, ui->DeviceOutput2_2});

    // 7. DNS entry masks
    ui->mainDnsEdit->setInputMask(QStringLiteral("000.000.000.000"));
    ui->altDnsEdit->setInputMask(QStringLiteral("000.000.000.000"));

    // 8. editors built in code
    composeDynamicUi();

    // 9. wiring
    makeConnections();

    // Runs after all widgets, including those built in code, exist, so they also get their label
    // links and accessible names.
    AccessibleNames::linkLabels(this);
    AccessibleNames::apply(this);

    // 10. selector lists, port list and the layout of the selected model
    fillSelectors();
    // fillSelectors fills the model selector that ChangeDeviceType then reads to choose the
    // layout.
    updateComPorts();
    ChangeDeviceType();

    // 11. the port list follows plugged adapters while no device is connected
    portsTimer = new QTimer(this);
    portsTimer->setObjectName(QStringLiteral("portsTimer"));
    connect(portsTimer, &QTimer::timeout, this, &MainWindow::updateComPorts);
    // The port list is refreshed at this interval; DeviceConnected stops the timer and
    // DeviceDisconnected starts it again.
    portsTimer->setInterval(windowTimings().portsRefresh);
    portsTimer->start();

    // 12. codec for Windows-1251 texts; window size
    codec = QTextCodec::codecForName("Windows-1251");
    setMinimumSize(kMinimumSize);
    // The preferred size is clipped to the screen's free area. For example, a 1366 x 728 free area
    // gives 1280 x 728. showEvent then also subtracts the frame.
    resize(kPreferredSize.boundedTo(screen()->availableGeometry().size()));

    // 13. folders last used in the file dialogs; the production page when it is kept on
    loadDirectories();
    // loadDirectories creates appSettings, so this read can only come after it.
    if (ProductionSettings::read(*appSettings).pageShown)
        showProductionPage();

    // 14. open on the System page
    ui->DeviceInfoBtn->animateClick(windowTimings().firstPageClick);
    // Applies the settings-topic enabling rule once for the starting state; the argument is not
    // used.
    on_settingsTopicEnable_stateChanged(0);

    // Password entries stay out of logs and reports, also while their eye button shows them.
    markSecretInputs(this);
}

// Disconnecting first means that signals emitted while the children are destroyed reach no slot of
// this half-destroyed window.
MainWindow::~MainWindow()
{
    // The children outlive this body: nothing they emit while going may reach the window's slots.
    for (QObject* source : {static_cast<QObject*>(exchanger), static_cast<QObject*>(statePanel),
                            static_cast<QObject*>(commands)})
        source->disconnect(this);
    // The file server dialog exists only once on_ftpButton_clicked has opened it.
    if (fileServer)
        fileServer->disconnect(this);
    delete journal; // its last records are stored before the link goes
    // The folders last used in the file dialogs are written back and saved; loadDirectories reads
    // them at start.
    appSettings->setValue(QLatin1String(firmwareDirKey), firmwareDir);
    appSettings->setValue(QLatin1String(settingsDirKey), settingsDir);
    appSettings->save();
    // The form object is deleted last, after the code above that reads its widgets.
    delete ui;
}

void MainWindow::composePages()
{
    // Groups side by side on a wide window stack on a narrow one: pages scroll only vertically.
    FlowLayout::replace(ui->systemColumns, false);
    FlowLayout::replace(ui->settingsColumns, true);
    FlowLayout::replace(ui->statesLayout, false);
    FlowLayout::replace(ui->deviceBottomRow, true);
    // Together with the flow layouts, this means a page scrolls only vertically.
    for (QScrollArea* page : {ui->tabSystemScroll, ui->tabSettingsScroll, ui->tabModBusScroll,
                              ui->tabOneWireScroll, ui->tabDeviceScroll})
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageRow = new PageButtonRow(ui->pageButtons, this);
}

void MainWindow::composeStaleNotices()
{
    // Above the values of the pages that show the device's state.
    QList<QLabel*> notices;
    // One notice per state page, each inserted at the top of its page's contents (index 0).
    for (auto [page, name] : {std::pair{ui->tabSystemContentsLayout, "systemStaleNotice"},
                              std::pair{ui->tabDeviceContentsLayout, "deviceStaleNotice"}}) {
        auto* notice = new QLabel;
        notice->setObjectName(QLatin1String(name));
        notice->setWordWrap(true);
        notice->setStyleSheet(QStringLiteral(
            "QLabel { background-color: rgb(255, 243, 205); padding: 5px; border-radius: 5px; }"));
        page->insertWidget(0, notice);
        notices.append(notice);
    }
    // The state panel receives both labels and decides what they say and when they show.
    statePanel->setStaleNotices(notices);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The fitting below runs only for the first show, so later shows keep any size the user set.
    if (fittedToScreen)
        return;
    fittedToScreen = true;
    // The frame is known only once the window is on the screen: shrink it so the title bar and
    // the bottom edge are on the screen too.
    QTimer::singleShot(0, this, [this] {
        const QRect available = screen()->availableGeometry();
        // The frame is the decoration around the client area. For example, a 1296 x 839 frame
        // around a 1280 x 800 client gives 16 x 39.
        const QSize frame = frameGeometry().size() - size();
        // The window is shrunk so the client plus frame fits the free area, but never below the
        // minimum size. On a screen smaller than the minimum it can still overflow.
        resize(size().boundedTo(available.size() - frame).expandedTo(minimumSize()));
        // A window that still does not fit is moved to the free area's top-left corner, so its
        // title bar stays reachable.
        if (!available.contains(frameGeometry()))
            move(available.topLeft());
    });
}

void MainWindow::composeDynamicUi()
{
    // bandNames has keys 0 to 5, which index kBandNumbers. Each switch's object name comes from
    // its band number, not from its position.
    for (auto it = bandNames.cbegin(); it != bandNames.cend(); ++it) {
        auto* box = new QCheckBox(it.value(), ui->RXM_BandConfigWidget);
        box->setObjectName(ModelLayout::bandSwitchName(kBandNumbers[it.key()]));
        ui->RXM_BandLayout->addWidget(box, it.key() / kBandColumns, it.key() % kBandColumns);
        bandCheckBoxes.append(box);
    }

    // Collected in row order, so field i belongs to row i + 1.
    QList<QLineEdit*> readDataFields;
    for (int i = 0; i < kModbusRowCount; ++i) {
        auto* row = new RXMModbusDeviceWidget(ui->modbusFunctions);
        row->setObjectName(QStringLiteral("modbusRow%1").arg(i + 1));
        ui->modbusFunctionsLayout->addWidget(row);
        modbusRows.append(row);
        readDataFields.append(row->readDataEdit());
    }
    statePanel->setModbusReadDataFields(readDataFields);
    extendedModbus = new ExtendedModbusWidget;
    extendedModbus->setObjectName(QStringLiteral("extendedModbus"));
    // The extended Modbus editor sits in a horizontal scroll area, because the pages themselves do
    // not scroll sideways.
    ui->modbusLayout_2->addWidget(new HorizontalScrollArea(extendedModbus, ui->modBusGroupBox));

    ScheduleEditor::compose(transmitScheduleUi, ui->serverTxScheduleGroup, true);
    ScheduleEditor::compose(collectScheduleUi, ui->serverCollectScheduleGroup, false);

    inputsWidget = new InputsSettingsWidget;
    ui->inputsSettingsLayout->addWidget(
        new HorizontalScrollArea(inputsWidget, ui->inputsSettingsGroup));

    oneWireTable = new OneWireSettingsTable(ui->oneWireGB);
    oneWireTable->setObjectName(QStringLiteral("oneWireSettingsTable"));
    ui->oneWireGBLayout->addWidget(oneWireTable);
    // EditorRules needs the 1-Wire table, so it is created after it.
    rules = std::make_unique<EditorRules>(ui, oneWireTable);
    // Applies the 1-Wire enabling rule once for the starting state.
    on_ext1WireEnable_stateChanged(0);

    // Each custom editor is registered under a name, with the function that shows its values and,
    // for all but oneWirePolling, the controls it covers.
    binding.addEditor(
        QStringLiteral("inputs"), [this] { inputsWidget->loadSettings(); },
        inputsWidget->settingControls());
    binding.addEditor(
        QStringLiteral("oneWireThresholds"), [this] { oneWireTable->loadThresholds(); },
        oneWireTable->settingControls());
    binding.addEditor(QStringLiteral("oneWirePolling"),
                      [this] { rules->oneWirePollingFromThresholds(); });
    binding.addEditor(
        QStringLiteral("extendedModbus"), [this] { extendedModbus->loadSettings(); },
        extendedModbus->settingControls());
    binding.addEditor(
        QStringLiteral("schedules"),
        [this] { ScheduleEditor::loadFromImage(transmitScheduleUi, collectScheduleUi); },
        ScheduleEditor::settingControls(transmitScheduleUi, SettingId::transmitSchedule) +
            ScheduleEditor::settingControls(collectScheduleUi, SettingId::collectSchedule) +
            ScheduleEditor::retryControls(transmitScheduleUi));
    binding.attach(this);
    // The binding accepts edits only while widgetsReady is set and no relayout is running. This
    // keeps refills in fillSelectors, ChangeDeviceType and ChangeLanguage from being taken as user
    // edits.
    binding.setEditsAllowed([this] { return widgetsReady && !layoutInProgress; });
    // The polling period is usable only while a sensor has a threshold rule.
    connect(&binding, &SettingsBinding::edited, this,
            [this] { rules->oneWirePollingFromThresholds(); });
    (new WheelGuard(this))->guard(ui->tabWidget);
}

void MainWindow::makeConnections()
{
    // The handler receives the item text and matches it against "russian".
    connect(ui->AppLanguage, &QComboBox::currentTextChanged, this, &MainWindow::ChangeLanguage);
    connect(ui->DeviceModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::ChangeDeviceType);

    // A page button checked by the accessibility toggle action is not clicked: both select.
    const std::pair<QPushButton*, void (MainWindow::*)()> pageButtons[] = {
        {ui->DeviceInfoBtn, &MainWindow::SetDevinfo},
        {ui->SettingsButton, &MainWindow::SetSettings},
        {ui->ModBusSettingsButton, &MainWindow::SetModBus},
        {ui->OneWireSettingsButton, &MainWindow::SetOneWire},
        {ui->DeviceButton, &MainWindow::SetDevice}};
    // Each page button selects its page when it becomes checked; the init capture copies the
    // member pointer into the lambda.
    for (const auto& [button, select] : pageButtons)
        connect(button, &QPushButton::toggled, this, [this, select = select](bool checked) {
            if (checked)
                (this->*select)();
        });
    // clicked is connected as well: clicking a button that is already checked emits no toggled
    // signal but should still select its page.
    connect(ui->DeviceInfoBtn, &QPushButton::clicked, this, &MainWindow::SetDevinfo);
    connect(ui->SettingsButton, &QPushButton::clicked, this, &MainWindow::SetSettings);
    connect(ui->DeviceButton, &QPushButton::clicked, this, &MainWindow::SetDevice);
    connect(ui->ModBusSettingsButton, &QPushButton::clicked, this, &MainWindow::SetModBus);
    connect(ui->OneWireSettingsButton, &QPushButton::clicked, this, &MainWindow::SetOneWire);

    connect(ui->DownloadSettingsBtn, &QPushButton::clicked, this,
            &MainWindow::readSettingsFromDevice);
    connect(ui->ApplySettingsBtn, &QPushButton::clicked, this, &MainWindow::saveSettingsToDevice);
    // The apply flow's sendBlock emits this signal, so a write request reaches the link's
    // SaveSettings.
    connect(this, &MainWindow::saveSettings, exchanger, &DeviceExchanger::SaveSettings);
    connect(ui->ConnectToDeviceBtn, &QPushButton::clicked, this,
            &MainWindow::StartDeviceConnection);
    connect(ui->DisconnectFromDeviceBtn, &QPushButton::clicked, this,
            &MainWindow::StopDeviceConnection);

    // Everything the link reports arrives here: read settings, connect and disconnect, console
    // text, state, messages and errors.
    connect(exchanger, &DeviceExchanger::SettingsLoaded, this, &MainWindow::settingsReadFromDevice);
    connect(exchanger, &DeviceExchanger::DeviceConnected, this, &MainWindow::DeviceConnected);
    connect(exchanger, &DeviceExchanger::DeviceDisconnected, this, &MainWindow::DeviceDisconnected);
    connect(exchanger, &DeviceExchanger::PrintfReceived, this, &MainWindow::PrintfReceived);
    connect(exchanger, &DeviceExchanger::StateLoaded, this, &MainWindow::UpdateStateWidgets);
    connect(exchanger, &DeviceExchanger::InfoMessage, this, &MainWindow::InfoMessage);
    connect(exchanger, &DeviceExchanger::ErrorMessage, this, &MainWindow::ErrorMessage);
    connect(exchanger, &DeviceExchanger::ExchangeError, this, &MainWindow::DeviceExchangerError);
    // Firmware upload progress goes straight to the firmware window without passing through the
    // main window.
    connect(exchanger, &DeviceExchanger::FWUpdMessage, firmwareWindow, &FirmwareUpdWindow::SetText);
    connect(exchanger, &DeviceExchanger::FWUpdPercent, firmwareWindow,
            &FirmwareUpdWindow::SetPercentage);
    connect(exchanger, &DeviceExchanger::FWUpdSent, firmwareWindow, &FirmwareUpdWindow::SetSent);
    connect(exchanger, &DeviceExchanger::correctPin, this, &MainWindow::pinCorrect);
    // Every state timer tick asks the link for state; the StateLoaded answer then calls
    // UpdateStateWidgets.
    connect(stateTimer, &QTimer::timeout, exchanger, &DeviceExchanger::LoadState);

    connect(statePanel, &StatePanel::oneWireValuesChanged, oneWireTable,
            &OneWireSettingsTable::updateTemperatures);
    connect(statePanel, &StatePanel::extendedModbusValuesChanged, extendedModbus,
            &ExtendedModbusWidget::refreshValues);
    // State changed by a command refreshes the widgets the same way a poll does.
    connect(commands, &CommandPanel::stateChanged, this, &MainWindow::UpdateStateWidgets);
}

void MainWindow::composeStatus()
{
    activity = new ActivityLog(this);
    activityDock = new ActivityLogDock(activity, this);
    addDockWidget(Qt::BottomDockWidgetArea, activityDock);
    // A few lines: the pages keep most of a small screen.
    resizeDocks({activityDock}, {kActivityLogHeight}, Qt::Vertical);
    QAction* logToggle = activityDock->toggleViewAction();
    logToggle->setObjectName(QStringLiteral("activityLogAction"));
    // Ctrl+L shows and hides the log. The action is added to the window so its shortcut works from
    // anywhere in the window.
    logToggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addAction(logToggle);
    // The status bar helper is given the log's toggle action.
    status = new WindowStatus(statusBar(), logToggle, this);
    // The transfer wraps reads and writes over the link. The session activity watches the
    // exchanger and the transfer and reports through the log and the status bar.
    transfer = new SettingsTransfer(exchanger, this);
    session = new SessionActivity(exchanger, transfer, activity, status, this);
    commands->setActivityLog(activity);
    // Owned by the window and not kept in a member. It is given a way to start a new device
    // search.
    new FirmwareReconnect(
        exchanger, [this] { StartDeviceConnection(); }, this);
    // Both the start and the end of a transfer call transferBusyChanged, which reads isBusy
    // itself.
    connect(transfer, &SettingsTransfer::started, this, &MainWindow::transferBusyChanged);
    connect(transfer, &SettingsTransfer::finished, this, &MainWindow::transferBusyChanged);

    // The help menu is given a function, so the report inputs are gathered only when a report is
    // made.
    help = new HelpMenu(
        this, [this] { return diagnosticInputs(); }, this);
    statusBar()->addPermanentWidget(help->button());
    connect(help, &HelpMenu::reportSaved, this, [this](const QString& path) {
        const QString text =
            tr("Diagnostic report saved to %1").arg(QDir::toNativeSeparators(path));
        activity->info(text);
        status->showMessage(text);
    });
}

DiagnosticReport::Inputs MainWindow::diagnosticInputs() const
{
    DiagnosticReport::Inputs inputs;
    inputs.programName = QStringLiteral("tarn-configurator");
    // The screen the window is on supplies the size and scale facts below.
    const QScreen* shownOn = screen();
    inputs.windowFacts << QStringLiteral("Connection: %1").arg(status->connectionText())
                       << QStringLiteral("Model selected: %1 (%2)")
                              .arg(ui->DeviceModel->currentText())
                              .arg(ui->DeviceModel->currentData().toInt())
                       << QStringLiteral("Settings read: %1").arg(settingsLoaded ? "yes" : "no")
                       << QStringLiteral("Language: %1").arg(ui->AppLanguage->currentText())
                       << QStringLiteral("Platform: %1").arg(QGuiApplication::platformName())
                       << QStringLiteral("Screen: %1x%2, scale %3")
                              .arg(shownOn->size().width())
                              .arg(shownOn->size().height())
                              .arg(shownOn->devicePixelRatio())
                       << QStringLiteral("Window: %1x%2").arg(width()).arg(height());
    inputs.activityLog = activity->text();
    inputs.configPath = configPath;
    if (const RunLog* log = RunLog::active()) {
        inputs.currentLog = log->path();
        // At most two previous run logs are included, fewer if fewer exist.
        inputs.previousLogs = log->previousRuns().mid(0, 2);
    }
    // The current secret values are passed along with the inputs; how the report uses them is up
    // to DiagnosticReport.
    inputs.secrets = currentSecretValues();
    return inputs;
}

void MainWindow::composeChanges()
{
    changes = new UnappliedChanges(this);
    changesIndicator = new ChangesIndicator;
    // The indicator is placed right after the load-from-file button in the left column.
    ui->leftColumnLayout->insertWidget(ui->leftColumnLayout->indexOf(ui->loadFromFileButton) + 1,
                                       changesIndicator);
    // The apply flow gets the window's pieces: where to parent its dialogs, how to log, and how to
    // send the block.
    SettingsApply::Window parts;
    parts.dialogParent = this;
    parts.transfer = transfer;
    parts.changes = changes;
    parts.log = activity;
    parts.status = status;
    parts.sendBlock = [this] { emit saveSettings(); };
    // Lets the apply flow name the page where a changed setting is edited.
    parts.pageOf = [this](uint16_t id) { return pageOf(id); };
    applyFlow = new SettingsApply(*exchanger, parts, this);

    connect(changes, &UnappliedChanges::countChanged, changesIndicator,
            &ChangesIndicator::setCount);
    // Whenever the tracked device settings change, the binding gets the new set.
    connect(changes, &UnappliedChanges::deviceSettingsChanged, this,
            [this] { binding.setDeviceSettings(changes->deviceSettings()); });
    // Every edit makes the change tracking compare again, which updates the indicator's count.
    connect(&binding, &SettingsBinding::edited, changes, &UnappliedChanges::update);
    connect(changesIndicator, &ChangesIndicator::reviewClicked, applyFlow,
            &SettingsApply::showChanges);
    connect(changesIndicator, &ChangesIndicator::revertClicked, this, &MainWindow::revertChanges);
    connect(applyFlow, &SettingsApply::editorChanged, this, &MainWindow::ChangeFrontendSettings);
    // The review-before-write choice is saved as soon as it changes; loadDirectories restores it
    // at start.
    connect(applyFlow, &SettingsApply::reviewEnabledChanged, this, [this](bool on) {
        appSettings->setValue(QLatin1String(reviewBeforeWriteKey), on);
        appSettings->save();
    });
}

void MainWindow::composeJournal()
{
    // Deleted explicitly in the destructor, before the link is disconnected from anything else.
    journal = new WindowJournal(exchanger, this);
    // Only writing and verifying are journaled; other operations, such as reading, are not.
    connect(transfer, &SettingsTransfer::started, journal,
            [this](SettingsTransfer::Operation operation) {
                if (operation == SettingsTransfer::Operation::Writing)
                    journal->writeStarted();
                else if (operation == SettingsTransfer::Operation::Verifying)
                    journal->verifyStarted();
            });
    // The journal gets the outcome together with the apply flow's record of the last write.
    connect(applyFlow, &SettingsApply::writeFinished, journal,
            [this](SettingsWriter::Outcome outcome) {
                journal->writeFinished(applyFlow->lastWrite(), outcome);
            });
    // A stored record is logged as information; one that could not be stored is logged as a
    // failure.
    connect(journal, &WindowJournal::told, this, [this](const QString& text, bool stored) {
        if (stored)
            activity->info(text);
        else
            activity->failure(text);
    });
    // The button's text is set by showJournalSettings, which loadDirectories calls at start.
    journalButton = new QToolButton;
    journalButton->setObjectName(QStringLiteral("journalButton"));
    journalButton->setAutoRaise(true);
    journalButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(journalButton, &QToolButton::clicked, this, &MainWindow::editJournalSettings);
    statusBar()->addPermanentWidget(journalButton);
}

// The status bar names who the journal's records name: the station and the operator.
void MainWindow::showJournalSettings()
{
    const WindowJournalSettings& settings = journal->settings();
    // This unshortened text serves as the tooltip and the accessible description.
    const QString text = tr("Station %1 \u00b7 operator %2")
                             .arg(settings.stationName(), settings.operatorOrDefault());
    // Long names are shortened in the status bar, each on its own; the tooltip has them whole.
    const QFontMetrics metrics = journalButton->fontMetrics();
    const auto shortened = [&metrics](const QString& name) {
        // Each name is elided in the middle to about 18 average characters. For example, at 7
        // pixels per character, each name is held to 126 pixels.
        return metrics.elidedText(name, Qt::ElideMiddle, metrics.averageCharWidth() * 18);
    };
    journalButton->setText(
        tr("Station %1 \u00b7 operator %2")
            .arg(shortened(settings.stationName()), shortened(settings.operatorOrDefault())));
    journalButton->setToolTip(
        tr("%1. Settings writes and firmware updates are recorded in the journal with these "
           "names; click to change them.")
            .arg(text));
    journalButton->setAccessibleName(tr("Journal station and operator"));
    journalButton->setAccessibleDescription(text);
}

void MainWindow::editJournalSettings()
{
    JournalDialog dialog(this);
    dialog.setSettings(journal->settings());
    // A cancelled dialog changes nothing.
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    // The journal gets the new names first; then they are written to the configuration, which is
    // saved at once.
    const WindowJournalSettings settings = dialog.settings();
    journal->setSettings(settings);
    settings.write(*appSettings);
    appSettings->save();
    showJournalSettings();
    // A production page, when present, is updated with the same station and operator.
    if (production)
        production->setNames(settings.station, settings.operatorName);
}

// Returns the name of the page holding the setting's first control. The result is empty when the
// setting has no control or that control is on none of the five device pages.
QString MainWindow::pageOf(uint16_t id) const
{
    QPushButton* const buttons[] = {ui->DeviceInfoBtn, ui->SettingsButton, ui->ModBusSettingsButton,
                                    ui->OneWireSettingsButton, ui->DeviceButton};
    const QList<QWidget*> controls = binding.controlsOf(id);
    // The loop is skipped entirely when the setting has no controls. The page index matches the
    // button order, because tab i is the page of button i.
    for (int page = 0; page < int(std::size(buttons)) && !controls.isEmpty(); ++page) {
        if (ui->tabWidget->widget(page)->isAncestorOf(controls.first())) {
            // A narrow row shows short texts; the accessible name keeps the whole one.
            const QString name = buttons[page]->accessibleName();
            return name.isEmpty() ? buttons[page]->text() : name;
        }
    }
    return QString();
}

void MainWindow::transferBusyChanged()
{
    // One transfer at a time; a file loaded into the editor meanwhile would be overwritten.
    const bool idle = !transfer->isBusy();
    for (QWidget* button : {static_cast<QWidget*>(ui->DownloadSettingsBtn),
                            static_cast<QWidget*>(ui->ApplySettingsBtn),
                            static_cast<QWidget*>(ui->loadFromFileButton)})
        button->setEnabled(idle);
}

void MainWindow::loadDirectories()
{
    // Creates appSettings. Everything that reads the configuration runs after this, including the
    // production check in the constructor.
    appSettings = new SettingsSaver(configPath, this);
    appSettings->load();
    QVariant value;
    // getValue returns false when the key is missing; the current value is then kept.
    if (appSettings->getValue(QLatin1String(reviewBeforeWriteKey), value))
        applyFlow->setReviewEnabled(value.toBool());
    journal->setSettings(WindowJournalSettings::read(*appSettings));
    showJournalSettings();
    if (appSettings->getValue(QLatin1String(firmwareDirKey), value))
        firmwareDir = value.toString();
    if (appSettings->getValue(QLatin1String(settingsDirKey), value))
        settingsDir = value.toString();
}

// ------------------------------------------------------------------ connection flow

void MainWindow::StartDeviceConnection()
{
    // Only a WQ type passes the chosen port to the search; for any other type the search gets an
    // empty name.
    exchanger->SearchDevice(currentDeviceType == WQ ? ui->deviceCom->currentText() : QString());
}

void MainWindow::StopDeviceConnection()
{
    if (unappliedChangesMayGo(tr("Disconnect anyway? The changes stay in the editor.")))
        exchanger->Disconnect();
}

// Returns true without asking when nothing is unapplied. Otherwise the user answers, with No as
// the default button. For example, three changes give "3 settings changed in the editor..."
// followed by the question.
bool MainWindow::unappliedChangesMayGo(const QString& question)
{
    if (changes->count() == 0)
        return true;
    const int count = changes->count();
    const QString unapplied =
        count == 1 ? tr("1 setting changed in the editor has not been written to the device.")
                   : tr("%n settings changed in the editor have not been written to the device.",
                        nullptr, count);
    const QMessageBox::StandardButton answer =
        userPrompts().ask(this, QMessageBox::Warning, tr("Unapplied changes"),
                          unapplied + QLatin1Char(' ') + question,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is stopped unless the user accepts losing the unapplied changes.
    if (unappliedChangesMayGo(tr("Close the window anyway?")))
        event->accept();
    else
        event->ignore();
}

void MainWindow::revertChanges()
{
    const QMessageBox::StandardButton answer = userPrompts().ask(
        this, QMessageBox::Question, tr("Revert"),
        changes->count() == 1 ? tr("Discard the change and show the device's value again?")
                              : tr("Discard %n changes and show the device's values again?",
                                   nullptr, changes->count()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The editor is refilled only when the revert reports that it did something.
    if (answer == QMessageBox::Yes && changes->revert())
        ChangeFrontendSettings();
}

void MainWindow::DeviceConnected(EDeviceType device)
{
    // The link reports the model on every state poll too; the session is set up only once.
    if (connected) {
        selectModel(device);
        return;
    }
    connected = true;
    // The link has already written the model byte, so compare with the model the window was
    // set to: that is the model whose settings the editor holds.
    deviceChanged = uint8_t(ui->DeviceModel->currentData().toInt()) != device;
    currentDeviceType = device;

    // Changing the selector's index here also triggers ChangeDeviceType through the connection
    // made in makeConnections.
    selectModel(device);
    // The model is locked while connected; DeviceDisconnected unlocks it.
    ui->DeviceModel->setEnabled(false);

    ui->DisconnectFromDeviceBtn->setEnabled(true);
    ui->ConnectToDeviceBtn->setEnabled(false);

    // Polling starts, one state read is sent at once, and the port list stops refreshing while a
    // device is connected.
    stateTimer->start(windowTimings().statePoll);
    exchanger->LoadState();
    portsTimer->stop();
}

void MainWindow::selectModel(uint8_t model)
{
    // A model that is not in the list leaves the selection as it was and only logs a warning.
    const int index = ui->DeviceModel->findData(int(model));
    if (index >= 0)
        ui->DeviceModel->setCurrentIndex(index);
    else
        qCWarning(lcUi) << "connected device model not in the list:" << model;
}

void MainWindow::DeviceDisconnected()
{
    // Undoes what DeviceConnected set up, and starts the port list refreshing again.
    commands->deviceDisconnected();
    connected = false;
    stateTimer->stop();
    ui->DeviceModel->setEnabled(true);
    ui->DisconnectFromDeviceBtn->setEnabled(false);
    ui->ConnectToDeviceBtn->setEnabled(true);
    portsTimer->start();
}

void MainWindow::PrintfReceived(QString data)
{
    // Only the first carriage return is removed. For example, "a\r\nb\r\n" becomes "a\nb\r\n".
    const int carriageReturn = data.indexOf(QLatin1Char('\r'));
    if (carriageReturn >= 0)
        data.remove(carriageReturn, 1);
    consoles->append(data);
}

void MainWindow::InfoMessage(QString text)
{
    // Successes go to the log and the status bar: boxes for them would only pile up.
    activity->success(text);
    status->showMessage(text);
}

void MainWindow::ErrorMessage(QString text)
{
    activity->failure(text);
    // Device error messages open a non-modal box, so the window keeps running.
    userPrompts().showNonModalMessage(this, QMessageBox::Critical, tr("Error"), text);
}

void MainWindow::DeviceExchangerError(QString error)
{
    activity->failure(error);
    // Exchange errors use a blocking message box instead.
    userPrompts().showMessage(this, QMessageBox::Critical, tr("Error"), error);
}

bool MainWindow::requireDevice()
{
    if (connected)
        return true;
    userPrompts().showMessage(this, QMessageBox::Critical, tr("Error"), tr("Device not connected"));
    return false;
}

void MainWindow::readSettingsFromDevice()
{
    // Short-circuit: with no device there is only the not-connected box, and no question about
    // changes.
    if (requireDevice() &&
        unappliedChangesMayGo(tr("Reading the settings replaces them with the device's values. "
                                 "Read anyway?")))
        transfer->startReading();
}

void MainWindow::settingsReadFromDevice()
{
    settingsLoaded = true;
    // When the apply flow claims this read as its read-back after a write, the editor and the
    // change tracking are left to it.
    if (applyFlow->takeReadBack())
        return;
    changes->deviceRead();
    ChangeFrontendSettings();
}

void MainWindow::saveSettingsToDevice()
{
    // Readiness is checked before the connection, so a missing read is reported even with no
    // device.
    if (!checkSettingsReadyToSave()) {
        userPrompts().showMessage(this, QMessageBox::Critical, tr("Error"),
                                  tr("No settings specified. Read the settings before saving!"));
        return;
    }
    if (requireDevice())
        applyFlow->apply();
}

bool MainWindow::checkSettingsReadyToSave()
{
    // True only once settings have been read (from the device or from a file) and the connected
    // model matches the editor's model.
    return settingsLoaded && !deviceChanged;
}

void MainWindow::updateComPorts()
{
    QStringList names;
    for (const PortCandidate& port : listSerialPorts())
        names.append(port.portName);
    // An unchanged list returns here, which keeps the user's current port choice. The list is
    // rebuilt only when ports come or go.
    if (names == knownPorts)
        return;
    qCDebug(lcUi) << "updating ports";
    knownPorts = names;
    ui->deviceCom->clear();
    ui->deviceCom->addItems(names);
}

// ------------------------------------------------------------------ pages

void MainWindow::selectPage(int page)
{
    // Indexes 0 to 4 are the device pages, in button order; any later index can only be the
    // production page.
    ui->tabWidget->setCurrentIndex(page);
    QPushButton* const buttons[] = {ui->DeviceInfoBtn, ui->SettingsButton, ui->ModBusSettingsButton,
                                    ui->OneWireSettingsButton, ui->DeviceButton};
    if (page >= 0 && page < int(std::size(buttons)))
        buttons[page]->setChecked(true);
    else if (production && ui->tabWidget->widget(page) == production)
        productionButton->setChecked(true);
}

void MainWindow::showProductionPage()
{
    // The production page is built only once.
    if (production)
        return;
    production = new ProductionPage(ProductionSettings::read(*appSettings));
    // The tab needs no title, because the tab bar is hidden and a page button selects it.
    ui->tabWidget->addTab(production, QString());
    productionButton = new QPushButton(ui->pageButtons);
    productionButton->setObjectName(QStringLiteral("ProductionButton"));
    productionButton->setCheckable(true);
    // Auto-exclusive with its sibling page buttons, so checking it unchecks whichever device page
    // button was checked.
    productionButton->setAutoExclusive(true);
    productionButton->setMinimumHeight(ui->DeviceButton->minimumHeight());
    // After the device pages' buttons, before the space that keeps the language at the right.
    ui->pageButtonsLayout->insertWidget(ui->pageButtonsLayout->indexOf(ui->DeviceButton) + 1,
                                        productionButton);
    connect(productionButton, &QPushButton::toggled, this, [this](bool checked) {
        if (checked)
            ui->tabWidget->setCurrentWidget(production);
    });
    // The page records into the window's journal, under the names the window's journal gives.
    production->setJournalSource(
        [this](QObject* context, const ProductionPage::JournalReady& ready) {
            // The journal finds the store and calls ready; the context object limits how long that
            // call may come.
            return journal->locate(context, ready);
        });
    connect(production, &ProductionPage::settingsChanged, this, [this] {
        // The production settings are saved at once. Their station and operator also replace the
        // journal's names, so the status bar and the page show the same names.
        const ProductionSettings chosen = production->settings();
        chosen.write(*appSettings);
        appSettings->save();
        WindowJournalSettings names = journal->settings();
        names.station = chosen.station;
        names.operatorName = chosen.operatorName;
        journal->setSettings(names);
        showJournalSettings();
    });
    productionButton->setText(tr("Production"));
    // The button row is refreshed after the new button has been added.
    pageRow->refresh();
}

void MainWindow::SetDevinfo()
{
    // Indexes 0 to 4 follow the same page order as the button lists in pageOf and selectPage.
    ui->tabWidget->setCurrentIndex(0);
}
void MainWindow::SetSettings()
{
    ui->tabWidget->setCurrentIndex(1);
}
void MainWindow::SetModBus()
{
    ui->tabWidget->setCurrentIndex(2);
}
void MainWindow::SetOneWire()
{
    ui->tabWidget->setCurrentIndex(3);
}
void MainWindow::SetDevice()
{
    ui->tabWidget->setCurrentIndex(4);
}

// ------------------------------------------------------------------ layout and language

void MainWindow::ChangeLanguage(QString lang)
{
    // layoutInProgress stays set for the whole method and is restored on return, so the refills
    // below are not taken as edits.
    const QScopedValueRollback<bool> relayout(layoutInProgress, true);
    // Any item text containing "russian", in any case, selects Russian; every other text selects
    // English.
    translation.setRussian(lang.toLower().contains(QLatin1String("russian")));
    ui->retranslateUi(this);
    AccessibleNames::apply(this);
    ScheduleEditor::translate(transmitScheduleUi, true);
    ScheduleEditor::translate(collectScheduleUi, false);
    if (production) {
        productionButton->setText(tr("Production"));
        production->retranslate();
    }
    // Rebuilds the selectors and the model's layout, so their texts come out in the new language.
    ChangeDeviceType();
    session->retranslate();
    changesIndicator->retranslate();
    showJournalSettings();
    statePanel->retranslate();
    // State texts follow at once rather than at the next poll.
    if (connected)
        UpdateStateWidgets();
}

void MainWindow::ChangeDeviceType()
{
    const QScopedValueRollback<bool> relayout(layoutInProgress, true);
    // The model is taken from the selector's item data, not from its text.
    currentDeviceType = uint8_t(ui->DeviceModel->currentData().toInt());
    qCDebug(lcUi) << "Current device" << currentDeviceType << "changed:" << deviceChanged;
    fillSelectors();

    // An inputs value below zero leaves the input count as it is.
    const ModelLayout::Extras extras = ModelLayout::apply(this, currentDeviceType);
    if (extras.inputs >= 0)
        inputsWidget->setInputCount(extras.inputs);
    if (extras.refreshOperationMode)
        on_operationModeComboBox_currentIndexChanged(0);
    // The layout set the ranges of some editors (QoS, warm-up): they show the image again.
    ChangeFrontendSettings();
    pageRow->refresh();
}

void MainWindow::fillSelectors()
{
    const QScopedValueRollback<bool> relayout(layoutInProgress, true);
    // The page is remembered before the selectors are refilled, so restoredPage can return to it
    // or to a fitting one.
    const int page = ui->tabWidget->currentIndex();
    // Cleared while the selectors are refilled, so the binding ignores the changes they cause.
    widgetsReady = false;

    setWindowTitle(tr("Tarn NB-IoT configurator ") + QLatin1String(appVersion));
    showLogo();

    // Signals are blocked so that clearing and refilling the model list does not call
    // ChangeDeviceType in the middle of the refill.
    ui->DeviceModel->blockSignals(true);
    const int modelIndex = ui->DeviceModel->currentIndex();
    ui->DeviceModel->clear();
    for (EDeviceType type : allDeviceTypes())
        ui->DeviceModel->addItem(deviceSelectorName(type), int(type));
    // The earlier selection is restored by position in the list.
    if (modelIndex >= 0)
        ui->DeviceModel->setCurrentIndex(modelIndex);

    SelectorLists::fill(this, currentDeviceType);

    widgetsReady = true;
    // Shows the image in the refilled selectors; ChangeFrontendSettings clears and sets
    // widgetsReady around its own load.
    ChangeFrontendSettings();

    selectPage(ModelLayout::restoredPage(page, currentDeviceType));
    // Signals are unblocked only after the page has been restored.
    ui->DeviceModel->blockSignals(false);

    ScheduleEditor::fillTypes(transmitScheduleUi.typeCombo);
    ScheduleEditor::fillTypes(collectScheduleUi.typeCombo);
    ScheduleEditor::loadFromImage(transmitScheduleUi, collectScheduleUi);
}

void MainWindow::showLogo()
{
    // The image path passes through tr, so a translation can name a different logo.
    const QPixmap logo(tr(":/icons/Tarn_logo_en.png"));
    ui->TarnLogo->setPixmap(logo.scaledToWidth(kLogoWidth, Qt::SmoothTransformation));
    ui->TarnLogo->setFixedWidth(kLogoWidth);
    ui->TarnLogo->setScaledContents(true);
}

// ------------------------------------------------------------------ settings editor

void MainWindow::ChangeFrontendSettings()
{
    // widgetsReady is cleared during the load so the shown values are not stored back as edits.
    // The recount then compares the freshly shown editor with the device.
    widgetsReady = false;
    binding.load(currentDeviceType);
    widgetsReady = true;
    changes->update();
}

// Each editor stores its own setting when the user changes it; this stores every editor at once,
// except those that keep a device value they cannot show.
void MainWindow::ChangeBackendSettings()
{
    // Nothing is stored while the editors are being refilled or a layout is being applied.
    if (!widgetsReady || layoutInProgress)
        return;
    qCDebug(lcUi) << "change settings";
    binding.store(currentDeviceType);
}

// Enabling rules of the settings pages (connected by name).
void MainWindow::on_sesTimeoutCheckBox_stateChanged(int state)
{
    rules->sessionTimeoutToggled(state);
}

void MainWindow::on_operationModeComboBox_currentIndexChanged(int)
{
    rules->operationModeChanged(uint8_t(ui->DeviceModel->currentData().toInt()), currentDeviceType);
}

void MainWindow::on_extModbusEnable_stateChanged(int state)
{
    rules->extModbusToggled(state, currentDeviceType);
}

void MainWindow::on_modbusUse8V_stateChanged(int state)
{
    rules->modbusPowerToggled(state);
}
void MainWindow::on_Activate8vCheckBox_stateChanged(int state)
{
    rules->output8vToggled(state);
}
void MainWindow::on_bolidEnable_stateChanged(int)
{
    // The rule is told whether the editors are ready, which separates a user toggle from a refill.
    rules->bolidToggled(widgetsReady);
}
void MainWindow::on_settingsTopicEnable_stateChanged(int)
{
    rules->settingsTopicToggled();
}

void MainWindow::on_ext1WireEnable_stateChanged(int state)
{
    rules->oneWireToggled(state, currentDeviceType);
}

void MainWindow::on_enableResistanceControl_stateChanged(int state)
{
    rules->resistanceControlToggled(state);
}

void MainWindow::on_enableCLoop_stateChanged(int state)
{
    rules->currentLoopToggled(state);
}
void MainWindow::on_sendDataThreshold_stateChanged(int state)
{
    rules->sendThresholdToggled(state);
}
void MainWindow::on_IpProtocolBox_currentIndexChanged(int)
{
    rules->ipProtocolChanged();
}
void MainWindow::on_passVision_clicked()
{
    togglePasswordEcho(ui->mqttPassword);
}
void MainWindow::on_passVision_2_clicked()
{
    togglePasswordEcho(ui->settingsMqttPassword);
}

void MainWindow::togglePasswordEcho(QLineEdit* edit)
{
    // Switches between hidden and plain text on each click.
    edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                              : QLineEdit::Password);
}

// ------------------------------------------------------------------ state, commands, dialogs

void MainWindow::UpdateStateWidgets()
{
    statePanel->UpdateStateWidgets();
    // Settings read from one device say nothing of another one connected later.
    changes->deviceIdentified(SettingConversions::fieldToText(
        reinterpret_cast<const uint8_t*>(settingsImage.imei), sizeof(settingsImage.imei)));
}

void MainWindow::pinCorrect()
{
    commands->pinCorrect();
}

bool MainWindow::isPinAccepted() const
{
    return commands->isPinAccepted();
}

void MainWindow::runCommandButton(const char* objectName)
{
    // The command panel finds the button by its object name and runs it as if it had been clicked.
    commands->buttonClicked(QLatin1String(objectName));
}

void MainWindow::ForceGsmReg()
{
    // These entry points reuse the command panel's handling of the matching button.
    runCommandButton("RegisterButton");
}
void MainWindow::ForceGsmDeReg()
{
    runCommandButton("DisconnectNetworkButton");
}
void MainWindow::ForceMQTTConnection()
{
    runCommandButton("SendButton");
}
void MainWindow::ForceAddDataToBb()
{
    runCommandButton("AddbbDataButton");
}
void MainWindow::SwitchOneWireAutoAddMode()
{
    runCommandButton("addOneSesorsButton");
}
void MainWindow::OneWireDeleteAllSensors()
{
    runCommandButton("OneWireDeleteAllSensorsBtn");
}
void MainWindow::PollConnectedMeters()
{
    // Sends the command directly, without going through a button.
    commands->sendCommand(SI_CMD_POLL_METERS);
}
void MainWindow::on_clearBBButton_clicked()
{
    runCommandButton("clearBBButton");
}
void MainWindow::on_pulseReset1Button_clicked()
{
    runCommandButton("pulseReset1Button");
}
void MainWindow::on_pulseReset2Button_clicked()
{
    runCommandButton("pulseReset2Button");
}
void MainWindow::on_pulseReset3Button_clicked()
{
    runCommandButton("pulseReset3Button");
}
void MainWindow::on_pulseReset4Button_clicked()
{
    runCommandButton("pulseReset4Button");
}
void MainWindow::on_pulseReset5Button_clicked()
{
    runCommandButton("pulseReset5Button");
}
void MainWindow::on_pulseReset6Button_clicked()
{
    runCommandButton("pulseReset6Button");
}
void MainWindow::on_resetBlockButton_clicked()
{
    runCommandButton("resetBlockButton");
}
void MainWindow::on_modbusPollButton_clicked()
{
    runCommandButton("modbusPollButton");
}
void MainWindow::on_addAllSesorsButton_clicked()
{
    runCommandButton("addAllSesorsButton");
}
void MainWindow::on_sendPswdBtn_clicked()
{
    commands->sendPassword();
}
void MainWindow::on_keldaPassVision_clicked()
{
    commands->togglePasswordEcho();
}
void MainWindow::on_changeWmxSnBtn_clicked()
{
    commands->changeSerialNumber();
}
void MainWindow::on_changeWmxVerifBtn_clicked()
{
    commands->changeInspectionDate();
}

void MainWindow::on_UpdateFirmwareBtn_clicked()
{
    // A temporary flow asks for the file, starting in the last firmware folder. The upload is
    // logged and journaled only if it actually started.
    if (FirmwareUploadFlow(*exchanger, this).start(firmwareDir))
        logFirmwareStart(firmwareDir);
}

void MainWindow::uploadFirmwareFile(const QString& path)
{
    if (FirmwareUploadFlow(*exchanger, this).startWithFile(path))
        logFirmwareStart(path);
    else if (fileServer) // a file the upload did not take is of no further use to it
        fileServer->releaseTempFile(path);
}

void MainWindow::logFirmwareStart(const QString& path)
{
    activity->info(tr("Firmware upload of %1 requested").arg(QFileInfo(path).fileName()));
    journal->firmwareRequested(path);
}

// ------------------------------------------------------------------ settings file and JSON

void MainWindow::on_saveToFileButton_clicked()
{
    SettingsFileFlow(this).save(settingsDir);
}

void MainWindow::on_loadFromFileButton_clicked()
{
    // Unapplied changes are confirmed before the file dialog opens.
    if (!mayLoadAFile())
        return;
    SettingsFileFlow flow(this);
    // An empty result, such as a cancelled or unreadable file, leaves the editor unchanged.
    if (const std::optional<SettingsFile::Contents> contents = flow.chooseAndRead(settingsDir))
        loadSettingsContents(flow, *contents);
}

void MainWindow::loadSettingsFile(const QString& path)
{
    if (!mayLoadAFile())
        return;
    SettingsFileFlow flow(this);
    if (const std::optional<SettingsFile::Contents> contents = flow.read(path))
        loadSettingsContents(flow, *contents);
}

bool MainWindow::mayLoadAFile()
{
    return unappliedChangesMayGo(tr("A settings file may replace them. Load anyway?"));
}

void MainWindow::loadSettingsContents(SettingsFileFlow& flow,
                                      const SettingsFile::Contents& contents)
{
    // With review enabled, a review the user rejects stops the load before anything reaches the
    // image.
    if (applyFlow->isReviewEnabled() &&
        !flow.review(contents, [this](uint16_t id) { return pageOf(id); }))
        return;
    loadSettingsToArray(contents.block);
    // Records that were left out are reported after the image has been loaded.
    flow.reportDropped(contents);
}

void MainWindow::loadSettingsToArray(QByteArray settings_file)
{
    SettingsFile::applySettingsRecords(settings_file);
    // A loaded file counts as read settings, so saving to the device is allowed afterwards.
    settingsLoaded = true;
    ChangeFrontendSettings();
}

void MainWindow::on_settingsToJsonButton_clicked()
{
    DialogWithTextEdit dialog;
    // Shows the current settings as JSON in a text dialog.
    dialog.setText(getCurrentSettingsJson());
    userPrompts().execDialog(&dialog);
}

void MainWindow::on_ftpButton_clicked()
{
    // The dialog is created on first use and then kept; later clicks only show it again.
    if (!fileServer) {
        fileServer = new SftpDialog(this);
        // A window of its own rather than a child widget inside the main window.
        fileServer->setWindowFlag(Qt::Window);
        const auto configured = [this](const QString& key) {
            QVariant value;
            // A missing key gives an invalid QVariant.
            return appSettings->getValue(key, value) ? value : QVariant();
        };
        fileServer->setCredentials(FileServerCredentials(configured));
        fileServer->setLimits(SftpLimits::fromConfig(configured));
        // The program's own list of known servers, beside its configuration.
        fileServer->setKnownHostsFile(
            QFileInfo(configPath)
                .absoluteDir()
                .filePath(QLatin1String(SftpWorker::defaultKnownHostsFile)));
        connect(fileServer, &SftpDialog::needUploadFirmware, this, &MainWindow::uploadFirmwareFile);
        connect(fileServer, &SftpDialog::needUploadSettings, this, &MainWindow::loadSettingsFile);
        // The link hands back a firmware file it no longer needs, so the dialog can release it.
        connect(exchanger, &DeviceExchanger::FirmwareFileReleased, fileServer,
                &SftpDialog::releaseTempFile);
    }
    fileServer->show();
    fileServer->raise();
    fileServer->activateWindow();
}

void MainWindow::on_editOneWireSensors_clicked()
{
    if (!requireDevice())
        return;
    OneWireSensorsDialog dialog(this, kOneWireSensorCount);
    // The dialog follows live temperatures while it is open; the connection ends when the dialog
    // is destroyed.
    connect(exchanger, &DeviceExchanger::StateLoaded, &dialog,
            &OneWireSensorsDialog::updateTemperatures);
    if (userPrompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    qCDebug(lcUi) << "new indexes" << dialog.newIndexes();
    dialog.storeOrder();
    // The queue is cleared before the new sensor order is sent. The state and the table's indexes
    // are then refreshed.
    exchanger->clearQueue();
    exchanger->setParam(SettingId::oneWireOrder);
    UpdateStateWidgets();
    oneWireTable->updateIndexes();
    qCDebug(lcUi) << "1-wire indexes updated";
}

void MainWindow::on_OneWireThresholdSettings_clicked()
{
    OneWireSensorsSettings dialog(this);
    userPrompts().execDialog(&dialog);
    // The editor is refilled whether the dialog was accepted or not.
    ChangeFrontendSettings();
}
