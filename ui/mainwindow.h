#pragma once

#include "apptranslation.h"
#include "devicetypes.h"
#include "diagnosticreport.h"
#include "serverscheduleui.h"
#include "settingsbinding.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class ActivityLog;
class ChangesIndicator;
class ActivityLogDock;
class CommandPanel;
class DeviceConsoles;
class DeviceExchanger;
class ExtendedModbusWidget;
class FirmwareUpdWindow;
class HelpMenu;
class EditorRules;
class InputsSettingsWidget;
class OneWireSettingsTable;
class PageButtonRow;
class ProductionPage;
class QPushButton;
class QLineEdit;
class QTextCodec;
class QTimer;
class QToolButton;
class RXMModbusDeviceWidget;
class SessionActivity;
class SettingsApply;
class SettingsFileFlow;
class SettingsSaver;
class SettingsTransfer;
class SftpDialog;
class StatePanel;
class UnappliedChanges;
class WindowJournal;
class WindowStatus;

namespace Ui {
class MainWindow;
}

// The configurator's one window. It wires the form, the device link and the window's pieces
// (layout tables, state panel, command panel, editors) together; the work itself lives in those
// pieces, and the slots here are their entry points.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The window works the device through `exchanger` (and takes it into its object tree when it
    // has no parent) and keeps the last-used folders in the configuration file at `configPath`.
    MainWindow(DeviceExchanger* exchanger, const QString& configPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Read-only views for the start-up code and tests.
    DeviceExchanger* deviceExchanger() const { return exchanger; }
    bool isDeviceConnected() const { return connected; }
    bool areSettingsLoaded() const { return settingsLoaded; }
    bool isDeviceChanged() const { return deviceChanged; }
    bool isPinAccepted() const;
    bool areWidgetsReady() const { return widgetsReady; }
    // What was done to the device in this run, for the log panel and service reports.
    ActivityLog* activityLog() const { return activity; }
    // The settings read or write under way, if any.
    SettingsTransfer* settingsTransfer() const { return transfer; }
    // The editor's settings that differ from what the device holds.
    UnappliedChanges* unappliedChanges() const { return changes; }
    // Where the window's settings writes go through: SettingsApply::writeFinished ends each one.
    SettingsApply* settingsApply() const { return applyFlow; }
    // The Help button's menu with the diagnostic report.
    HelpMenu* helpMenu() const { return help; }
    // Records the window's settings writes and firmware updates in the journal.
    WindowJournal* windowJournal() const { return journal; }
    // The journal's station, operator and address, in their dialog.
    void editJournalSettings();
    // The production page, off by default: shown when settings.cfg says so or with
    // --production; nullptr until then.
    void showProductionPage();
    ProductionPage* productionPage() const { return production; }

signals:
    void saveSettings();

public slots:
    void StartDeviceConnection();
    void StopDeviceConnection();
    void DeviceConnected(EDeviceType device);
    void DeviceDisconnected();
    void PrintfReceived(QString data);
    void InfoMessage(QString text);
    void ErrorMessage(QString text);
    void DeviceExchangerError(QString error);
    void saveSettingsToDevice();
    bool checkSettingsReadyToSave();
    // " Get settings": reads the device's settings, once at a time.
    void readSettingsFromDevice();

    void SetDevinfo();
    void SetSettings();
    void SetModBus();
    void SetOneWire();
    void SetDevice();

    void updateComPorts();
    void ChangeLanguage(QString lang);
    void ChangeDeviceType();
    void ChangeFrontendSettings();
    void ChangeBackendSettings();

    void UpdateStateWidgets();
    void pinCorrect();

    // Settings file and file server.
    void loadSettingsToArray(QByteArray settings_file);
    void loadSettingsFile(const QString& path);
    void uploadFirmwareFile(const QString& path);

    // Device commands. The command panel holds the codes and wires the buttons from its table;
    // these are entry points for code that runs a command without a click.
    void ForceGsmReg();
    void ForceGsmDeReg();
    void ForceMQTTConnection();
    void ForceAddDataToBb();
    void SwitchOneWireAutoAddMode();
    void OneWireDeleteAllSensors();
    void PollConnectedMeters();

    // Connected by object name when the form is built.
    void on_UpdateFirmwareBtn_clicked();
    void on_ftpButton_clicked();
    void on_sendPswdBtn_clicked();
    void on_keldaPassVision_clicked();
    void on_changeWmxSnBtn_clicked();
    void on_changeWmxVerifBtn_clicked();
    void on_editOneWireSensors_clicked();
    void on_OneWireThresholdSettings_clicked();
    void on_saveToFileButton_clicked();
    void on_loadFromFileButton_clicked();
    void on_settingsToJsonButton_clicked();
    void on_sesTimeoutCheckBox_stateChanged(int state);
    void on_operationModeComboBox_currentIndexChanged(int index);
    void on_extModbusEnable_stateChanged(int state);
    void on_modbusUse8V_stateChanged(int state);
    void on_Activate8vCheckBox_stateChanged(int state);
    void on_bolidEnable_stateChanged(int state);
    void on_settingsTopicEnable_stateChanged(int state);
    void on_ext1WireEnable_stateChanged(int state);
    void on_enableResistanceControl_stateChanged(int state);
    void on_enableCLoop_stateChanged(int state);
    void on_sendDataThreshold_stateChanged(int state);
    void on_IpProtocolBox_currentIndexChanged(int index);
    void on_passVision_clicked();
    void on_passVision_2_clicked();

public:
    // Command buttons, as entry points like the ones above. Not slots: the buttons are wired by
    // the command panel, and slots of these names would be connected a second time by name.
    void on_clearBBButton_clicked();
    void on_pulseReset1Button_clicked();
    void on_pulseReset2Button_clicked();
    void on_pulseReset3Button_clicked();
    void on_pulseReset4Button_clicked();
    void on_pulseReset5Button_clicked();
    void on_pulseReset6Button_clicked();
    void on_resetBlockButton_clicked();
    void on_modbusPollButton_clicked();
    void on_addAllSesorsButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    // With unapplied changes in the editor, asks before the window goes.
    void closeEvent(QCloseEvent* event) override;

private:
    void composePages();
    void composeStaleNotices();
    void composeDynamicUi();
    void makeConnections();
    void fillSelectors();
    void showLogo();
    void selectPage(int page);
    void selectModel(uint8_t model);
    void loadDirectories();
    void runCommandButton(const char* objectName);
    // Tells the user that the button pressed needs a device; true when one is connected.
    bool requireDevice();
    void composeStatus();
    void logFirmwareStart(const QString& path);
    void composeChanges();
    void composeJournal();
    void showJournalSettings();
    // The link read the settings: the device's values now, or the read-back of a write.
    void settingsReadFromDevice();
    // True when there is nothing unapplied, or the user agrees to `question` about it.
    bool unappliedChangesMayGo(const QString& question);
    void revertChanges();
    // Where setting `id` is edited: the name of its page.
    QString pageOf(uint16_t id) const;
    // After the file was read and its questions answered: the review, then the block.
    void loadSettingsContents(SettingsFileFlow& flow, const SettingsFile::Contents& contents);
    bool mayLoadAFile();
    void transferBusyChanged();
    // What the diagnostic report takes from the window.
    DiagnosticReport::Inputs diagnosticInputs() const;
    static void togglePasswordEcho(QLineEdit* edit);

    Ui::MainWindow* ui;
    DeviceExchanger* exchanger = nullptr;
    FirmwareUpdWindow* firmwareWindow = nullptr;
    QTimer* stateTimer = nullptr;
    QTimer* portsTimer = nullptr;
    AppTranslation translation;
    bool connected = false;
    bool widgetsReady = false;
    bool layoutInProgress = false; // model or language relayout: editors are refilled, not edited
    bool settingsLoaded = false;
    bool deviceChanged = false;

    InputsSettingsWidget* inputsWidget = nullptr;
    OneWireSettingsTable* oneWireTable = nullptr;
    ExtendedModbusWidget* extendedModbus = nullptr;
    QList<RXMModbusDeviceWidget*> modbusRows;
    QList<QCheckBox*> bandCheckBoxes;
    QMap<int, QString> bandNames;
    ServerScheduleUi transmitScheduleUi;
    ServerScheduleUi collectScheduleUi;

    QString configPath;
    SettingsSaver* appSettings = nullptr;
    WindowJournal* journal = nullptr;
    QToolButton* journalButton = nullptr;
    QString firmwareDir;
    QString settingsDir;
    QTextCodec* codec = nullptr;
    QStringList knownPorts;

    SettingsBinding binding;
    std::unique_ptr<EditorRules> rules;
    StatePanel* statePanel = nullptr;
    CommandPanel* commands = nullptr;
    SftpDialog* fileServer = nullptr;
    std::unique_ptr<DeviceConsoles> consoles;
    ActivityLog* activity = nullptr;
    ActivityLogDock* activityDock = nullptr;
    WindowStatus* status = nullptr;
    SettingsTransfer* transfer = nullptr;
    SessionActivity* session = nullptr;
    UnappliedChanges* changes = nullptr;
    SettingsApply* applyFlow = nullptr;
    ChangesIndicator* changesIndicator = nullptr;
    PageButtonRow* pageRow = nullptr;
    ProductionPage* production = nullptr;
    QPushButton* productionButton = nullptr;
    bool fittedToScreen = false;
    HelpMenu* help = nullptr;
};
