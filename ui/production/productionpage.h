#pragma once

#include "labelprinter.h"
#include "productionsettings.h"

#include <QWidget>

#include <functional>
#include <memory>

class Journal;
class PortWatcher;
class ProvisionEngine;
class ProvisionPlan;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StationDevicesModel;
struct DeviceStatus;
struct JournalLocation;
struct JournalRecord;

// The production page: a station's devices tested (and provisioned, with a settings profile) as
// they are plugged in, each in a row of a live table, and labelled when they pass; the label
// printer's settings, a label preview, the register of tested devices.
class ProductionPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductionPage(const ProductionSettings& settings, QWidget* parent = nullptr);
    ~ProductionPage() override;

    // What the page's fields hold now, for settings.cfg.
    ProductionSettings settings() const;

    // Where ports are looked for: the device's USB identity (empty), or the entries of a folder.
    void setPortDir(const QString& dir) { m_portDir = dir; }
    // How labels reach paper; tests print into Qt's PDF output.
    using PrintFunction =
        std::function<QString(const LabelTemplate&, const LabelData&, const LabelPrinterSettings&)>;
    void setPrintFunction(PrintFunction print) { m_print = std::move(print); }
    // Where runs and prints are recorded: the journal's place and its server's password, handed
    // to `ready` in `context`'s thread; the source returns why not when there is no journal.
    // The default SQLite file unless set (the window sets its own journal).
    using JournalReady =
        std::function<void(const JournalLocation& location, const QString& password)>;
    using JournalSource = std::function<QString(QObject* context, JournalReady ready)>;
    void setJournalSource(JournalSource source) { m_journalSource = std::move(source); }
    // The names records and labels carry, when they were changed elsewhere.
    void setNames(const QString& station, const QString& operatorName);

    bool isRunning() const { return m_engine != nullptr; }
    // The label shown in the preview, at the printer's resolution, and whose it is.
    const QImage& previewImage() const { return m_previewImage; }
    const LabelData& previewData() const { return m_previewData; }

    void retranslate();

signals:
    void settingsChanged();
    // A label was printed (or failed to print: `error` says why).
    void labelPrinted(const QString& imei, const QString& error);

private:
    void buildForm();
    void start();
    void begin(const JournalLocation& location, const QString& password);
    void stop();
    void engineIdle();
    void deviceChanged(const DeviceStatus& status);
    void deviceFinished(const DeviceStatus& status, const JournalRecord& record);
    void chooseFile(QLineEdit* edit, const QString& caption, const QString& filter);
    void editPrinter();
    void printSelected();
    void reprint();
    void exportRegister();
    void selectionChanged();
    void showPreview(const LabelData& data);
    void print(const LabelData& data);
    void record(const JournalRecord& record);
    void tell(const QString& text, bool problem = false);
    void updateButtons();
    LabelData labelData(const DeviceIdentity& identity) const;

    ProductionSettings m_settings;
    QString m_portDir;
    PrintFunction m_print;
    JournalSource m_journalSource;
    bool m_opening = false; // Start waits for the journal's password

    QLineEdit* m_station;
    QLineEdit* m_operator;
    QLineEdit* m_testProfile;
    QLineEdit* m_settingsProfile;
    QLabel* m_templateName;
    QCheckBox* m_printWhenPassed;
    QCheckBox* m_showAtStart;
    QPushButton* m_start;
    QPushButton* m_printLabel;
    QPushButton* m_reprint;
    QPushButton* m_export;
    QPushButton* m_printerButton;
    QPushButton* m_testBrowse;
    QPushButton* m_settingsBrowse;
    QLabel* m_message;
    QTableView* m_table;
    QLabel* m_preview;
    QLabel* m_previewCaption;
    QList<QLabel*> m_captions;
    StationDevicesModel* m_model;

    std::unique_ptr<ProvisionPlan> m_plan;
    std::unique_ptr<Journal> m_journal;
    std::unique_ptr<PortWatcher> m_watcher;
    std::unique_ptr<ProvisionEngine> m_engine;

    QImage m_previewImage;
    LabelData m_previewData;
    LabelData m_lastPrinted;
    bool m_hasPrinted = false;
};
