#pragma once

#include "ftpfile.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>

class DownloadButtonsDelegate;
class FileBrowserProxyModel;
class FileServerCredentials;
class PasswordKeyring;
class QErrorMessage;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTemporaryDir;
class QThread;
class SftpFilesModel;
class SftpLoginForm;
class SftpWorker;

// The file-server window: logs in, shows one remote directory at a time, saves a remote file
// locally or fetches a firmware or settings file for the connected device.
class SftpDialog : public QWidget
{
    Q_OBJECT

public:
    // Automatic new login attempts after a refused one before the window waits for the user.
    static constexpr int maxAutoRetries = 3;

    // Asks for a local file name; returns an empty text when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                                  const QString& proposedPath)>;

    explicit SftpDialog(QWidget* parent = nullptr);
    ~SftpDialog() override;

    void setLogin(const QString& login);
    void setPassword(const QString& password);
    void setCredentials(const FileServerCredentials& credentials);
    // Empty means libssh's own known-hosts file.
    void setKnownHostsFile(const QString& path);
    void setSaveFileChooser(SaveFileChooser chooser);

signals:
    void openDir(const QString& dir);
    void update_set_views();
    // The file is removed when the signal returns: read it in the connected slot.
    void needUploadSettings(const QString& path);
    // The file stays until deleteTempFile, the next upload or the window's destruction.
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
    void deleteTempFile();
    void translate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void downloadSelected();
    void uploadSelected();
    void onAccessDenied();
    void onLoginSucceeded(const QString& addr);
    void connectWithForm();
    void onKeyringLookup(const QString& account, const QString& storedPassword, bool found);

private:
    QModelIndex selectedRow() const;
    void fitColumns();
    void lookUpStoredPassword();
    void requestLogin();

    SftpWorker* worker;
    QErrorMessage* errorBox;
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

    FileBrowserProxyModel* proxyModel;
    DownloadButtonsDelegate* delegate;
    SftpLoginForm* loginForm;
    PasswordKeyring* keyring;
    std::unique_ptr<QTemporaryDir> tempDir; // private home of the upload downloads
    SaveFileChooser saveFileChooser;
    int autoRetries = 0;
    bool tempDownloadPending = false;
    bool tempFileHandedOver = false;
    bool keyringLookupPending = false;
    bool loginWaitsForKeyring = false;
    bool keepPasswordOnSuccess = false;
};
