#pragma once

#include "ftpfile.h"
#include "hostkeyinfo.h"
#include "sftpfailure.h"
#include "sftplimits.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

#include <memory>

class DownloadButtonsDelegate;
class FileBrowserProxyModel;
class FileServerCredentials;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTemporaryDir;
class QThread;
class QTimer;
class SftpFilesModel;
class SftpLoginForm;
class SftpWorker;
class StoredPasswords;

// The file-server window: logs in, shows one remote directory at a time, saves a remote file
// locally or fetches a firmware or settings file for the connected device. Every question and
// message goes through the user-prompts seam.
class SftpDialog : public QWidget
{
    Q_OBJECT

public:
    // Automatic new attempts after a login that failed on its own (dropped, timed out).
    static constexpr int maxAutoRetries = 3;
    // Rows added to the table per turn of the event loop, so that a long listing never holds
    // the window up.
    static constexpr int rowsPerBatch = 2000;
    // The service name under which the system keyring keeps file-server passwords, one entry per
    // login (user@host:port).
    static const char* const keyringService;
    // Buttons of the unknown-server question, in order.
    enum HostKeyButton
    {
        RememberButton,
        OnceButton,
        CancelHostButton,
    };

    explicit SftpDialog(QWidget* parent = nullptr);
    ~SftpDialog() override;

    // The login the next connection uses; the password field keeps only a password stored for it.
    void setLogin(const QString& login);
    // The password for the current login.
    void setPassword(const QString& password);
    // The configured login and its password.
    void setCredentials(const FileServerCredentials& credentials);
    void setKnownHostsFile(const QString& path);
    void setLimits(const SftpLimits& limits);

    // The question put to the user about an unknown server's key, and asking it.
    static QString hostKeyQuestion(const HostKeyInfo& key);
    HostKeyDecision askAboutHostKey(const HostKeyInfo& key);

signals:
    void openDir(const QString& dir);
    void update_set_views();
    // The file is removed when the signal returns: read it in the connected slot.
    void needUploadSettings(const QString& path);
    // The file stays until releaseTempFile(path) says the device flow is done with it, or the
    // window is destroyed.
    void needUploadFirmware(const QString& path);
    void startAuth(const QString& addr, const QString& pass);

public slots:
    void autorization();
    void printError(const QString& text);
    void updateTable(const QList<FtpFile>& files);
    void downloadFileRequest(const QString& file);
    void onTableSelectionChanged();
    void clickOnRow(const QModelIndex& index);
    void tempFileDownloaded(bool temp, bool complete);
    // Removes the temporary file of the last upload.
    void deleteTempFile();
    // The device flow is done with a file this window handed over; it is removed.
    void releaseTempFile(const QString& path);
    void translate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void downloadSelected();
    void uploadSelected();
    void cancelOperation();
    void connectWithForm();
    void onLoginEdited();
    void onLoginEditingFinished();
    void onPasswordFound(const QString& account, const QString& storedPassword, bool found);
    void onHostKeyUnknown(int attempt, const HostKeyInfo& key);
    void onLoginFinished(int attempt, SftpFailure failure, const QString& message);
    void onSessionLost(SftpFailure failure, const QString& message);
    void onBusyChanged(bool busy);
    void addRowBatch();

private:
    // One login as it was sent: its outcome is matched by number, and only its own password is
    // kept when it succeeds.
    struct Attempt
    {
        int id = 0;
        QString login;
        QString password;
        bool remember = false; // typed by the user: kept in the keyring once it logged in
    };

    QModelIndex selectedRow() const;
    void fitColumns();
    void lookUpPassword();
    // Logs in with the form's login and password (the stored one when none is typed); a
    // malformed login is reported when the user asked.
    void requestLogin(bool askedByUser);
    void startAttempt();
    void forgetSession();
    // Empties the table, and stops rows still to be added.
    void clearTable();
    QString newTempFile(const QString& extension);

    SftpWorker* worker;
    QTableView* tableView;
    SftpFilesModel* filesModel;
    QThread* workerThread;
    QProgressBar* progressBar;
    QStatusBar* statusBar;
    QPushButton* downloadButton;
    QPushButton* uploadButton;
    QString tempFile;
    QString savePath;
    QString uploadText;
    QString login;
    QString password;

    QPushButton* cancelButton;
    FileBrowserProxyModel* proxyModel;
    DownloadButtonsDelegate* delegate;
    SftpLoginForm* loginForm;
    StoredPasswords* passwords;
    QTimer* rowTimer;
    QList<FtpFile> rowsToAdd;
    std::unique_ptr<QTemporaryDir> tempDir; // private home of the upload downloads
    QStringList handedOver;                 // temporary files the device flow still reads
    Attempt attempt;                        // the login in flight; id 0 when none
    bool rememberPassword = false;          // the password was typed, not filled in
    int nextAttemptId = 1;
    int autoRetries = 0;
    QString lookupLogin; // the login whose stored password is being looked up
    bool loginWaitsForLookup = false;
    bool tempDownloadPending = false;
    bool stopping = false; // the user pressed Cancel
};
