#include "sftpdialog.h"

#include "downloadbuttonsdelegate.h"
#include "filebrowserproxymodel.h"
#include "fileservercredentials.h"
#include "fileserverlog.h"
#include "passwordkeyring.h"
#include "remotefilekind.h"
#include "sftpfilesmodel.h"
#include "sftploginform.h"
#include "sftpworker.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QErrorMessage>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString keyringService = QStringLiteral("tarn-configurator-fileserver");

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath)
{
    return QFileDialog::getSaveFileName(parent, caption, proposedPath);
}

} // namespace

SftpDialog::SftpDialog(QWidget* parent)
    : QWidget(parent), worker(new SftpWorker), errorBox(new QErrorMessage(this)),
      tableView(new QTableView(this)), filesModel(new SftpFilesModel(this)),
      workerThread(new QThread), progressBar(new QProgressBar(this)),
      statusBar(new QStatusBar(this)), downloadButton(new QPushButton(this)),
      uploadButton(new QPushButton(this)), proxyModel(new FileBrowserProxyModel(this)),
      delegate(new DownloadButtonsDelegate(this)), loginForm(new SftpLoginForm(this)),
      keyring(new PasswordKeyring(keyringService, this)), saveFileChooser(askSaveFileName)
{
    workerThread->setObjectName(QStringLiteral("SftpWorker"));
    worker->moveToThread(workerThread);
    workerThread->start();

    tableView->setObjectName(QStringLiteral("filesTable"));
    downloadButton->setObjectName(QStringLiteral("downloadButton"));
    uploadButton->setObjectName(QStringLiteral("uploadButton"));
    statusBar->setObjectName(QStringLiteral("statusBar"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    loginForm->setObjectName(QStringLiteral("loginForm"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(loginForm, 0, 0);
    layout->addWidget(tableView, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(downloadButton);
    buttons->addWidget(uploadButton);
    layout->addLayout(buttons, 2, 0);
    layout->addWidget(statusBar, 3, 0);

    progressBar->setTextVisible(false);
    progressBar->setValue(0);
    progressBar->setFixedSize(200, 10);
    statusBar->addPermanentWidget(progressBar);

    proxyModel->setSourceModel(filesModel);
    tableView->setModel(proxyModel);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setDefaultSectionSize(
        tableView->verticalHeader()->minimumSectionSize());
    // The style's minimum would widen the narrow icon column.
    tableView->horizontalHeader()->setMinimumSectionSize(30);
    tableView->setColumnWidth(SftpFilesModel::IconColumn, 30);
    tableView->horizontalHeader()->setSectionResizeMode(SftpFilesModel::NameColumn,
                                                        QHeaderView::Stretch);
    tableView->setSortingEnabled(true);
    tableView->sortByColumn(SftpFilesModel::NameColumn, Qt::AscendingOrder);
    tableView->setItemDelegateForColumn(SftpFilesModel::IconColumn, delegate);
    tableView->installEventFilter(this);

    downloadButton->setEnabled(false);
    uploadButton->setEnabled(false);
    resize(700, 500);

    connect(tableView, &QTableView::doubleClicked, this, &SftpDialog::clickOnRow);
    connect(worker, &SftpWorker::errorReceived, this, &SftpDialog::printError);
    connect(this, &SftpDialog::openDir, worker, &SftpWorker::changeDir);
    connect(worker, &SftpWorker::filesListReceived, this, &SftpDialog::updateTable);
    connect(delegate, &DownloadButtonsDelegate::download, this, &SftpDialog::downloadFileRequest);
    connect(worker, &SftpWorker::successConnection, this, &SftpDialog::onLoginSucceeded);
    connect(worker, &SftpWorker::sendStatus, statusBar,
            [this](const QString& text) { statusBar->showMessage(text); });
    connect(worker, &SftpWorker::sendProgress, progressBar, &QProgressBar::setValue);
    connect(worker, &SftpWorker::accessDenied, this, &SftpDialog::onAccessDenied);
    connect(worker, &SftpWorker::fileDownloaded, this, &SftpDialog::tempFileDownloaded);
    connect(this, &SftpDialog::startAuth, worker, &SftpWorker::slotAcceptUserLogin);
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SftpDialog::onTableSelectionChanged);
    connect(downloadButton, &QPushButton::clicked, this, &SftpDialog::downloadSelected);
    connect(uploadButton, &QPushButton::clicked, this, &SftpDialog::uploadSelected);
    connect(loginForm, &SftpLoginForm::connectRequested, this, &SftpDialog::connectWithForm);
    connect(keyring, &PasswordKeyring::lookupFinished, this, &SftpDialog::onKeyringLookup);

    translate();
}

SftpDialog::~SftpDialog()
{
    worker->closeSession();
    workerThread->quit();
    workerThread->wait();
    // The thread has ended, so the worker releases its sessions here.
    delete worker;
    delete workerThread;
    deleteTempFile();
}

void SftpDialog::setLogin(const QString& newLogin)
{
    login = newLogin;
    loginForm->setLogin(newLogin);
    lookUpStoredPassword();
}

void SftpDialog::setPassword(const QString& newPassword)
{
    password = newPassword;
    loginForm->setPassword(newPassword);
}

void SftpDialog::setCredentials(const FileServerCredentials& credentials)
{
    setPassword(credentials.password());
    setLogin(credentials.login());
}

void SftpDialog::setKnownHostsFile(const QString& path)
{
    QMetaObject::invokeMethod(worker, "setKnownHostsFile", Qt::QueuedConnection,
                              Q_ARG(QString, path));
}

void SftpDialog::setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser = std::move(chooser);
}

void SftpDialog::autorization()
{
    qCDebug(lcFileServer) << "autorization";
    emit startAuth(login, password);
}

void SftpDialog::printError(const QString& text)
{
    qCWarning(lcFileServer).noquote() << text;
    errorBox->showMessage(text);
}

void SftpDialog::updateTable(const QList<FtpFile>& files)
{
    filesModel->setFiles(files);
}

void SftpDialog::downloadFileRequest(const QString& file)
{
    const QString path = saveFileChooser(this, tr("Save file"), QLatin1Char('/') + file);
    if (path.isEmpty())
        return;
    savePath = path;
    QMetaObject::invokeMethod(worker, "downloadFile", Qt::QueuedConnection, Q_ARG(QString, file),
                              Q_ARG(QString, path), Q_ARG(bool, false));
}

void SftpDialog::onTableSelectionChanged()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid())
        return;
    const bool regular = row.data(SftpFilesModel::TypeRole).toInt() == FtpFile::Regular;
    const RemoteFileKind& kind = RemoteFileKind::of(row.data(SftpFilesModel::NameRole).toString());
    const bool uploadable = regular && kind.upload != RemoteFileKind::NoUpload;
    downloadButton->setEnabled(regular);
    uploadButton->setEnabled(uploadable);
    uploadButton->setText(uploadable ? uploadText + QLatin1Char(' ') + tr(kind.uploadSuffix)
                                     : uploadText);
}

void SftpDialog::clickOnRow(const QModelIndex& index)
{
    const QString name = index.data(SftpFilesModel::NameRole).toString();
    if (index.data(SftpFilesModel::TypeRole).toInt() == FtpFile::Regular)
        downloadFileRequest(name);
    else
        emit openDir(name);
}

void SftpDialog::tempFileDownloaded(bool temp, bool complete)
{
    if (!complete)
        statusBar->showMessage(tr("Download failed"));
    if (!temp) {
        qCDebug(lcFileServer) << savePath << (complete ? "downloaded" : "not downloaded");
        return;
    }
    tempDownloadPending = false;
    qCDebug(lcFileServer) << "temp file downloaded" << tempFile;
    if (tempFile.isEmpty()) {
        qCDebug(lcFileServer) << "temp file name is empty";
        return;
    }
    // A file that arrives after the window was closed is not sent anywhere.
    if (!complete || !isVisible()) {
        deleteTempFile();
        return;
    }
    switch (RemoteFileKind::of(tempFile).upload) {
    case RemoteFileKind::Firmware:
        // The firmware upload reads the file only once the device is back in its bootloader.
        tempFileHandedOver = true;
        emit needUploadFirmware(tempFile);
        break;
    case RemoteFileKind::Settings:
        emit needUploadSettings(tempFile);
        deleteTempFile();
        break;
    case RemoteFileKind::NoUpload:
        deleteTempFile();
        break;
    }
}

void SftpDialog::deleteTempFile()
{
    if (!tempFile.isEmpty())
        QFile::remove(tempFile);
    tempFile.clear();
    tempFileHandedOver = false;
}

void SftpDialog::translate()
{
    setWindowTitle(tr("Available files"));
    downloadButton->setText(tr("Download file"));
    uploadText = tr("Upload file to device");
    uploadButton->setText(uploadText);
    loginForm->translate();
    onTableSelectionChanged();
    fitColumns();
}

void SftpDialog::closeEvent(QCloseEvent* event)
{
    worker->closeSession();
    filesModel->clearFiles();
    loginWaitsForKeyring = false;
    // A download in flight removes its own file when it stops.
    if (!tempFileHandedOver && !tempDownloadPending)
        deleteTempFile();
    QWidget::closeEvent(event);
}

void SftpDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

void SftpDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system repeats show events (mapping, restoring from minimised); only a show by
    // the program starts a login.
    if (event->spontaneous())
        return;
    autoRetries = 0;
    requestLogin();
}

bool SftpDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex row = selectedRow();
            if (row.isValid()) {
                clickOnRow(row);
                return true;
            }
        } else if (key == Qt::Key_Backspace) {
            emit openDir(QStringLiteral(".."));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SftpDialog::downloadSelected()
{
    const QModelIndex row = selectedRow();
    if (row.isValid() && row.data(SftpFilesModel::TypeRole).toInt() == FtpFile::Regular)
        downloadFileRequest(row.data(SftpFilesModel::NameRole).toString());
}

void SftpDialog::uploadSelected()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || tempDownloadPending ||
        row.data(SftpFilesModel::TypeRole).toInt() != FtpFile::Regular)
        return;
    const QString name = row.data(SftpFilesModel::NameRole).toString();
    const RemoteFileKind& kind = RemoteFileKind::of(name);
    if (kind.upload == RemoteFileKind::NoUpload)
        return;

    deleteTempFile();
    if (!tempDir)
        tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tarn-fileserver-XXXXXX"));
    if (!tempDir->isValid()) {
        qCWarning(lcFileServer) << "Cannot create a temporary folder:" << tempDir->errorString();
        tempDir.reset();
        printError(tr("Cannot create a temporary folder for the download."));
        return;
    }
    // The remote name only picks the extension, from a fixed list; it never becomes a path.
    tempFile = tempDir->filePath(QStringLiteral("upload.") + QLatin1String(kind.extension));
    tempDownloadPending = true;
    QMetaObject::invokeMethod(worker, "downloadFile", Qt::QueuedConnection, Q_ARG(QString, name),
                              Q_ARG(QString, tempFile), Q_ARG(bool, true));
}

void SftpDialog::onAccessDenied()
{
    if (!isVisible())
        return;
    if (autoRetries < maxAutoRetries) {
        ++autoRetries;
        autorization();
        return;
    }
    statusBar->showMessage(
        tr("Login failed. Check the login and password, then press \"Connect\"."));
}

void SftpDialog::onLoginSucceeded(const QString& addr)
{
    autoRetries = 0;
    if (keepPasswordOnSuccess && addr == login) {
        keepPasswordOnSuccess = false;
        keyring->store(login, password);
    }
}

void SftpDialog::connectWithForm()
{
    const QString formLogin = loginForm->login();
    if (formLogin.count(QLatin1Char('@')) != 1) {
        statusBar->showMessage(tr("The login must look like user@host:port."));
        return;
    }
    const bool loginChanged = formLogin != login;
    login = formLogin;
    password = loginForm->password();
    // A typed password is kept once it has logged in, so that a mistyped one is not.
    keepPasswordOnSuccess = loginForm->passwordTyped();
    if (keepPasswordOnSuccess)
        loginForm->setPassword(password);
    else if (loginChanged)
        lookUpStoredPassword();
    autoRetries = 0;
    requestLogin();
}

void SftpDialog::onKeyringLookup(const QString& account, const QString& storedPassword, bool found)
{
    if (account != login)
        return;
    keyringLookupPending = false;
    if (found && !loginForm->passwordTyped()) {
        password = storedPassword;
        loginForm->setPassword(storedPassword);
    }
    if (loginWaitsForKeyring) {
        loginWaitsForKeyring = false;
        autorization();
    }
}

void SftpDialog::fitColumns()
{
    // 100 and 150 pixels elide sizes and times in larger fonts; widen to the longest texts.
    const QFontMetrics metrics = tableView->fontMetrics();
    const int padding = 2 * metrics.averageCharWidth();
    const QString longestSize = SftpFilesModel::formatSize(1023);
    const QString longestTime = QDateTime(QDate(2000, 12, 28), QTime(20, 28, 28))
                                    .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    tableView->setColumnWidth(SftpFilesModel::SizeColumn,
                              qMax(100, metrics.horizontalAdvance(longestSize) + padding));
    tableView->setColumnWidth(SftpFilesModel::ModifiedColumn,
                              qMax(150, metrics.horizontalAdvance(longestTime) + padding));
}

QModelIndex SftpDialog::selectedRow() const
{
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

void SftpDialog::lookUpStoredPassword()
{
    keyringLookupPending = true;
    keyring->lookup(login);
}

void SftpDialog::requestLogin()
{
    if (keyringLookupPending)
        loginWaitsForKeyring = true;
    else
        autorization();
}
