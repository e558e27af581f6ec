/*
 * Runs the file-server window on the GUI thread while an SftpWorker, moved to a thread of its own,
 * does the network work. The window drives the worker through queued calls and signals, and it
 * reacts to the signals the worker sends back. Each login gets a number, and host-key questions
 * and login results are matched against the attempt in flight, so a late answer to an earlier
 * attempt is dropped. Stored passwords are looked up in the background, and an answer resumes a
 * login that is waiting for one. Long listings reach the table in batches on a zero-interval
 * timer. Files fetched for a device upload live in a private temporary folder until they are
 * released or deleted.
 */
#include "sftpdialog.h"

#include "downloadbuttonsdelegate.h"
#include "filebrowserproxymodel.h"
#include "fileservercredentials.h"
#include "fileserverlog.h"
#include "loginaddress.h"
#include "remotefilekind.h"
#include "servertext.h"
#include "sftpfilesmodel.h"
#include "sftploginform.h"
#include "sftpworker.h"
#include "storedpasswords.h"
#include "userprompts.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

namespace {

// How long closing the window or quitting may wait for the worker's thread.
constexpr int threadEndMs = 2000;

} // namespace

// Handed to StoredPasswords in the constructor as the name under which its lookups and stores take
// place.
const char* const SftpDialog::keyringService = "tarn-configurator-fileserver";

SftpDialog::SftpDialog(QWidget* parent)
    : QWidget(parent), worker(new SftpWorker), tableView(new QTableView(this)),
      filesModel(new SftpFilesModel(this)), workerThread(new QThread),
      progressBar(new QProgressBar(this)), statusBar(new QStatusBar(this)),
      downloadButton(new QPushButton(this)), uploadButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)), proxyModel(new FileBrowserProxyModel(this)),
      delegate(new DownloadButtonsDelegate(this)), loginForm(new SftpLoginForm(this)),
      passwords(new StoredPasswords(QLatin1String(keyringService), this)),
      rowTimer(new QTimer(this))
{
    workerThread->setObjectName(QStringLiteral("SftpWorker"));
    // moveToThread needs an object without a parent, which is why the worker is created without
    // one and freed by the destructor. From here on, its queued slots and the signals connected
    // below cross to and from that thread.
    worker->moveToThread(workerThread);
    workerThread->start();

    // These names let the widgets be found by name with findChild.
    tableView->setObjectName(QStringLiteral("filesTable"));
    downloadButton->setObjectName(QStringLiteral("downloadButton"));
    uploadButton->setObjectName(QStringLiteral("uploadButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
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
    // Beside the progress it stops.
    statusBar->addPermanentWidget(cancelButton);

    // The view shows the proxy, which does the sorting, so the indexes the view hands out are
    // proxy indexes. The handlers below therefore read names and types through roles, not through
    // source rows.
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
    // Lets eventFilter take Enter, Return and Backspace before the view does.
    tableView->installEventFilter(this);

    // Download and upload wait for a selected row; Cancel waits for the worker to report that it
    // is busy.
    downloadButton->setEnabled(false);
    uploadButton->setEnabled(false);
    cancelButton->setEnabled(false);
    // A zero interval fires once per pass of the event loop, so addRowBatch adds one batch between
    // the window's other events.
    rowTimer->setInterval(0);
    resize(700, 500);

    // Signals between this object and the worker cross threads, so Qt queues them: each handler
    // runs on its receiver's thread with copied arguments.
    connect(tableView, &QTableView::doubleClicked, this, &SftpDialog::clickOnRow);
    connect(worker, &SftpWorker::errorReceived, this, &SftpDialog::printError);
    // Entering a directory goes to the worker's changeDir with the row's name, or with ".." from
    // Backspace.
    connect(this, &SftpDialog::openDir, worker, &SftpWorker::changeDir);
    connect(worker, &SftpWorker::filesListReceived, this, &SftpDialog::updateTable);
    connect(delegate, &DownloadButtonsDelegate::download, this, &SftpDialog::downloadFileRequest);
    // The lambda's context object is the status bar, so the connection lasts only as long as the
    // status bar does.
    connect(worker, &SftpWorker::sendStatus, statusBar,
            [this](const QString& text) { statusBar->showMessage(text); });
    connect(worker, &SftpWorker::sendProgress, progressBar, &QProgressBar::setValue);
    connect(worker, &SftpWorker::fileDownloaded, this, &SftpDialog::tempFileDownloaded);
    connect(worker, &SftpWorker::hostKeyUnknown, this, &SftpDialog::onHostKeyUnknown);
    connect(worker, &SftpWorker::loginFinished, this, &SftpDialog::onLoginFinished);
    connect(worker, &SftpWorker::sessionLost, this, &SftpDialog::onSessionLost);
    connect(worker, &SftpWorker::busyChanged, this, &SftpDialog::onBusyChanged);
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SftpDialog::onTableSelectionChanged);
    connect(downloadButton, &QPushButton::clicked, this, &SftpDialog::downloadSelected);
    connect(uploadButton, &QPushButton::clicked, this, &SftpDialog::uploadSelected);
    connect(cancelButton, &QPushButton::clicked, this, &SftpDialog::cancelOperation);
    connect(loginForm, &SftpLoginForm::connectRequested, this, &SftpDialog::connectWithForm);
    connect(loginForm, &SftpLoginForm::loginEdited, this, &SftpDialog::onLoginEdited);
    connect(loginForm, &SftpLoginForm::loginEditingFinished, this,
            &SftpDialog::onLoginEditingFinished);
    connect(passwords, &StoredPasswords::lookupFinished, this, &SftpDialog::onPasswordFound);
    connect(rowTimer, &QTimer::timeout, this, &SftpDialog::addRowBatch);

    translate();
}

SftpDialog::~SftpDialog()
{
    // The children outlive this body: nothing they emit while going (the login field losing focus
    // as the window closes, the selection emptied with the model) may reach this object's slots.
    loginForm->disconnect(this);
    tableView->selectionModel()->disconnect(this);
    // The worker cuts its connection at once, whatever the server does, so its thread ends at
    // once; should it not, it is left to end alone rather than hold the program up.
    worker->closeSession();
    // Stops the thread's event loop; wait then gives it up to threadEndMs, 2000 ms, to end.
    workerThread->quit();
    if (workerThread->wait(threadEndMs)) {
        // Both are freed here, and only once the thread has ended, because neither one has a
        // parent.
        delete worker;
        delete workerThread;
    } else {
        qCWarning(lcFileServer) << "file-server thread did not end in time; left to end alone";
        // From now on nothing the worker still emits reaches this object, which is going away.
        worker->disconnect(this);
        // The receivers are the worker and the thread, not this window, so these connections
        // outlive it and free both once the thread finishes.
        connect(workerThread, &QThread::finished, worker, &QObject::deleteLater);
        connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);
    }
}

// Clears the password in both the member and the field before the lookup. onPasswordFound fills
// only an empty field, and only for the login it asked about, so the stored password can still go
// in.
void SftpDialog::setLogin(const QString& newLogin)
{
    login = newLogin;
    password.clear();
    loginForm->setLogin(newLogin);
    loginForm->setPassword(QString());
    lookUpPassword();
}

void SftpDialog::setPassword(const QString& newPassword)
{
    password = newPassword;
    loginForm->setPassword(newPassword);
}

void SftpDialog::setCredentials(const FileServerCredentials& credentials)
{
    // The configured pair reaches the store before setLogin starts its lookup. setPassword then
    // fills the field, and a lookup answer that arrives later leaves the non-empty field alone.
    passwords->setConfigured(credentials.login(), credentials.password());
    setLogin(credentials.login());
    setPassword(credentials.password());
}

void SftpDialog::setKnownHostsFile(const QString& path)
{
    // Queued by name, so the call runs on the worker's thread. The name must match an invokable
    // member of SftpWorker; a mismatch shows only at run time, as a failed call.
    QMetaObject::invokeMethod(worker, "setKnownHostsFile", Qt::QueuedConnection,
                              Q_ARG(QString, path));
}

void SftpDialog::setLimits(const SftpLimits& limits)
{
    // A queued argument is copied through Qt's meta-type system, so SftpLimits must be registered
    // there.
    QMetaObject::invokeMethod(worker, "setLimits", Qt::QueuedConnection, Q_ARG(SftpLimits, limits));
}

QString SftpDialog::hostKeyQuestion(const HostKeyInfo& key)
{
    // Each text that comes from the server passes through ServerText::plain; the port is a number.
    // The two-argument arg fills %3 and %4 in one pass, so a key type that contains "%4" is not
    // filled a second time.
    return tr("The server %1, port %2, is not known yet.\n\n"
              "Its %3 key has the fingerprint\n%4\n\n"
              "Compare it with the fingerprint the server's administrator gave you and connect "
              "only if they are the same. Nothing is sent to the server before you decide.")
        .arg(ServerText::plain(key.host))
        .arg(key.port)
        .arg(ServerText::plain(key.keyType), ServerText::plain(key.fingerprint));
}

void SftpDialog::autorization()
{
    qCDebug(lcFileServer) << "autorization";
    // startAuth tells other listeners which login is being tried; the worker itself is reached
    // through startAttempt.
    emit startAuth(login, password);
    startAttempt();
}

void SftpDialog::startAttempt()
{
    // Ids count up from 1, and 0 means none. A first attempt gets 1 and an automatic retry gets 2,
    // after which a late result for 1 is dropped by onLoginFinished. The attempt keeps its own
    // copy of the login, password and remember flag, so later edits to the form do not change what
    // is stored on success.
    attempt = Attempt{nextAttemptId++, login, password, rememberPassword};
    QMetaObject::invokeMethod(worker, "login", Qt::QueuedConnection, Q_ARG(int, attempt.id),
                              Q_ARG(QString, attempt.login), Q_ARG(QString, attempt.password));
}

void SftpDialog::printError(const QString& text)
{
    qCWarning(lcFileServer).noquote() << text;
    // Non-modal, so the window keeps running while the message is shown, and later errors can
    // still arrive.
    userPrompts().showNonModalMessage(this, QMessageBox::Critical, tr("Error"), text);
}

void SftpDialog::updateTable(const QList<FtpFile>& files)
{
    // A new listing replaces any batches still pending from the previous one.
    rowTimer->stop();
    rowsToAdd.clear();
    // Up to rowsPerBatch rows, 2000, go in at once with sorting live.
    if (files.size() <= rowsPerBatch) {
        proxyModel->setDynamicSortFilter(true);
        filesModel->setFiles(files);
        return;
    }
    // A long listing goes in a batch per turn of the event loop, each added at the end of the
    // view; one sort follows the last. Sorting each batch into place would cost more than the
    // whole listing.
    proxyModel->setDynamicSortFilter(false);
    filesModel->clearFiles();
    rowsToAdd = files;
    // The first batch goes in now and the timer adds the rest. With 5000 files, 2000 go in here,
    // then 2000 and 1000 on the next two turns, after which sorting is switched back on.
    addRowBatch();
    rowTimer->start();
}

void SftpDialog::addRowBatch()
{
    // The last batch may be short. With nothing left, count is 0 and an empty list is appended.
    const int count = std::min<int>(rowsPerBatch, rowsToAdd.size());
    filesModel->appendFiles(rowsToAdd.mid(0, count));
    // Rows are taken from the front, so the listing keeps its order until the final sort.
    rowsToAdd.erase(rowsToAdd.begin(), rowsToAdd.begin() + count);
    if (rowsToAdd.isEmpty()) {
        rowTimer->stop();
        // Turning dynamic sorting back on sorts the whole table once.
        proxyModel->setDynamicSortFilter(true);
    }
}

void SftpDialog::downloadFileRequest(const QString& file)
{
    // Proposes the remote name under "/"; an empty path means the user cancelled the dialog.
    const QString path =
        userPrompts().saveFileName(this, tr("Save file"), QLatin1Char('/') + file, QString());
    if (path.isEmpty())
        return;
    // Kept only for the log line in tempFileDownloaded; the false below marks a plain save rather
    // than a fetch for upload.
    savePath = path;
    QMetaObject::invokeMethod(worker, "downloadFile", Qt::QueuedConnection, Q_ARG(QString, file),
                              Q_ARG(QString, path), Q_ARG(bool, false));
}

void SftpDialog::onTableSelectionChanged()
{
    // With nothing selected, the buttons keep their state; onSessionLost is what disables them.
    const QModelIndex row = selectedRow();
    if (!row.isValid())
        return;
    const bool regular = row.data(SftpFilesModel::TypeRole).toInt() == FtpFile::Regular;
    const RemoteFileKind& kind = RemoteFileKind::of(row.data(SftpFilesModel::NameRole).toString());
    // Upload needs a regular file whose name maps to a kind that has an upload. The kind's
    // translated suffix is appended to uploadText, so translate sets uploadText before it calls
    // here.
    const bool uploadable = regular && kind.upload != RemoteFileKind::NoUpload;
    downloadButton->setEnabled(regular);
    uploadButton->setEnabled(uploadable);
    uploadButton->setText(uploadable ? uploadText + QLatin1Char(' ') + tr(kind.uploadSuffix)
                                     : uploadText);
}

void SftpDialog::clickOnRow(const QModelIndex& index)
{
    const QString name = index.data(SftpFilesModel::NameRole).toString();
    // Anything that is not a regular file, a directory included, is asked to be entered.
    if (index.data(SftpFilesModel::TypeRole).toInt() == FtpFile::Regular)
        downloadFileRequest(name);
    else
        emit openDir(name);
}

void SftpDialog::tempFileDownloaded(bool temp, bool complete)
{
    // stopping tells a cancel by the user apart from a failure.
    if (!complete)
        statusBar->showMessage(stopping ? tr("Download cancelled") : tr("Download failed"));
    // A plain save is only logged; the file is already where the user chose.
    if (!temp) {
        qCDebug(lcFileServer) << savePath << (complete ? "downloaded" : "not downloaded");
        return;
    }
    // Cleared before any early return, so that uploadSelected accepts a new upload.
    tempDownloadPending = false;
    qCDebug(lcFileServer) << "temp file downloaded" << tempFile;
    if (tempFile.isEmpty()) {
        qCDebug(lcFileServer) << "temp file name is empty";
        return;
    }
    // A file that arrives after the window was closed is not sent anywhere.
    if (!complete || !isVisible()) {
        // A partial file, or one that arrives for a closed window, is removed at once.
        deleteTempFile();
        return;
    }
    // The kind comes from the temporary name, whose extension uploadSelected took from the same
    // kind.
    switch (RemoteFileKind::of(tempFile).upload) {
    case RemoteFileKind::Firmware:
        // The firmware upload reads the file only once the device is back in its bootloader.
        handedOver.append(tempFile);
        // Listed in handedOver before the signal, so a releaseTempFile called from the receiving
        // slot already finds it.
        emit needUploadFirmware(tempFile);
        break;
    case RemoteFileKind::Settings:
        emit needUploadSettings(tempFile);
        // Removed right after the emit, so receivers must read the file within the call.
        deleteTempFile();
        break;
    case RemoteFileKind::NoUpload:
        deleteTempFile();
        break;
    }
}

void SftpDialog::deleteTempFile()
{
    // With no current file, only the name is cleared.
    if (!tempFile.isEmpty()) {
        QFile::remove(tempFile);
        handedOver.removeAll(tempFile);
    }
    tempFile.clear();
}

void SftpDialog::releaseTempFile(const QString& path)
{
    // Only paths this window handed over are removed, whatever a caller passes.
    if (!handedOver.contains(path))
        return;
    qCDebug(lcFileServer) << "temp file released" << path;
    handedOver.removeAll(path);
    QFile::remove(path);
    // When the released file is still the current one, its name goes too, so a later
    // deleteTempFile does not touch the path again.
    if (path == tempFile)
        tempFile.clear();
}

void SftpDialog::translate()
{
    setWindowTitle(tr("Available files"));
    downloadButton->setText(tr("Download file"));
    cancelButton->setText(tr("Cancel"));
    // Kept apart from the button's text because onTableSelectionChanged builds that text from it
    // plus a suffix.
    uploadText = tr("Upload file to device");
    uploadButton->setText(uploadText);
    loginForm->translate();
    onTableSelectionChanged();
    fitColumns();
}

void SftpDialog::closeEvent(QCloseEvent* event)
{
    // Called directly rather than queued, as in the destructor.
    worker->closeSession();
    // forgetSession sets the attempt to 0, so a login result still on its way is dropped and a
    // host-key question is answered with Cancel.
    forgetSession();
    // A download in flight removes its own file when it stops; a handed-over one stays until
    // the device flow lets it go.
    if (!tempDownloadPending && !handedOver.contains(tempFile))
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
    // A fresh show starts with a full set of automatic retries; requestLogin(false) leaves a
    // malformed login unreported.
    autoRetries = 0;
    requestLogin(false);
}

bool SftpDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on a row acts like a double-click: a file downloads and anything else is entered.
        // With no row selected, the view gets the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex row = selectedRow();
            if (row.isValid()) {
                clickOnRow(row);
                return true;
            }
        } else if (key == Qt::Key_Backspace) {
            // Backspace goes to the parent directory; returning true keeps the view from handling
            // the key as well.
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
    // One upload fetch at a time: tempFile holds a single name, and tempFileDownloaded clears the
    // pending flag.
    if (!row.isValid() || tempDownloadPending ||
        row.data(SftpFilesModel::TypeRole).toInt() != FtpFile::Regular)
        return;
    const QString name = row.data(SftpFilesModel::NameRole).toString();
    const RemoteFileKind& kind = RemoteFileKind::of(name);
    if (kind.upload == RemoteFileKind::NoUpload)
        return;

    // The new file is made before the old one goes, so if creating it fails, the current file and
    // its name are untouched.
    const QString file = newTempFile(QLatin1String(kind.extension));
    if (file.isEmpty()) {
        printError(tr("Cannot create a temporary folder for the download."));
        return;
    }
    // An earlier file the device flow still reads stays; only an unused one goes.
    if (!handedOver.contains(tempFile))
        deleteTempFile();
    tempFile = file;
    // Blocks another upload and keeps closeEvent from deleting the file the worker is writing;
    // true marks the download as a fetch for upload.
    tempDownloadPending = true;
    QMetaObject::invokeMethod(worker, "downloadFile", Qt::QueuedConnection, Q_ARG(QString, name),
                              Q_ARG(QString, tempFile), Q_ARG(bool, true));
}

QString SftpDialog::newTempFile(const QString& extension)
{
    // The folder is made once and reused; by default, QTemporaryDir removes it and its contents
    // when the window drops it.
    if (!tempDir)
        tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tarn-fileserver-XXXXXX"));
    if (!tempDir->isValid()) {
        qCWarning(lcFileServer) << "Cannot create a temporary folder:" << tempDir->errorString();
        // A folder that could not be made is dropped, so the next upload tries again.
        tempDir.reset();
        return QString();
    }
    // Each upload has a file of its own. The remote name only picks the extension, from a fixed
    // list; it never becomes a path.
    QTemporaryFile file(tempDir->filePath(QStringLiteral("upload-XXXXXX.") + extension));
    // The file must outlive this object, which goes at the return, because the worker writes to it
    // by name.
    file.setAutoRemove(false);
    if (!file.open()) {
        qCWarning(lcFileServer) << "Cannot create a temporary file:" << file.errorString();
        return QString();
    }
    return file.fileName();
}

void SftpDialog::cancelOperation()
{
    // stopping stays set until the worker reports it is no longer busy, and it shapes the messages
    // that follow.
    stopping = true;
    statusBar->showMessage(tr("Stopping..."));
    worker->cancelOperation();
}

void SftpDialog::connectWithForm()
{
    // A request still running ends first; the new login follows it.
    if (cancelButton->isEnabled())
        worker->cancelOperation();
    // A login started by the user gets a full set of automatic retries.
    autoRetries = 0;
    requestLogin(true);
}

void SftpDialog::requestLogin(bool askedByUser)
{
    const QString formLogin = loginForm->login();
    // A login that does not parse as an address never reaches the worker.
    if (!LoginAddress::parse(formLogin).valid) {
        qCDebug(lcFileServer) << "wrong address input!" << formLogin;
        if (askedByUser)
            statusBar->showMessage(tr("The login must look like user@host:port."));
        return;
    }
    login = formLogin;
    password = loginForm->password();
    // Only a typed password is marked to be stored after a successful login.
    rememberPassword = loginForm->passwordTyped();
    // Without a password, one stored for this login is looked for first.
    if (password.isEmpty()) {
        // onPasswordFound resumes the login when its answer comes. No second lookup starts while
        // one for this login is running, which leaving the login field may already have started.
        loginWaitsForLookup = true;
        if (lookupLogin != login)
            lookUpPassword();
        return;
    }
    autorization();
}

void SftpDialog::onLoginEdited()
{
    // The form cleared the password; answers for the previous login no longer apply.
    lookupLogin.clear();
    loginWaitsForLookup = false;
}

void SftpDialog::onLoginEditingFinished()
{
    const QString formLogin = loginForm->login();
    // Looks up only for a valid login with an empty password, and not again for the login whose
    // lookup is already running.
    if (loginForm->password().isEmpty() && formLogin != lookupLogin &&
        LoginAddress::parse(formLogin).valid) {
        login = formLogin;
        lookUpPassword();
    }
}

void SftpDialog::lookUpPassword()
{
    // onPasswordFound ignores answers for any other account.
    lookupLogin = login;
    passwords->lookup(login);
}

void SftpDialog::onPasswordFound(const QString& account, const QString& storedPassword, bool found)
{
    if (account != lookupLogin)
        return;
    // A matching answer ends the lookup, so the same login may be looked up again later.
    lookupLogin.clear();
    // Only into an empty field, and only for the login it belongs to.
    if (found && account == loginForm->login() && loginForm->password().isEmpty())
        loginForm->setPassword(storedPassword);
    // With no login waiting, only the field is filled.
    if (!loginWaitsForLookup)
        return;
    loginWaitsForLookup = false;
    if (loginForm->password().isEmpty()) {
        statusBar->showMessage(tr("Enter the password for %1.").arg(account));
        loginForm->focusPassword();
        return;
    }
    // The field now holds a password, so requestLogin goes straight to autorization instead of
    // looking up again.
    requestLogin(true);
}

HostKeyDecision SftpDialog::askAboutHostKey(const HostKeyInfo& key)
{
    // The buttons are passed in the order of HostKeyButton, and the returned index is compared
    // against that enum.
    const int choice =
        userPrompts().choose(this, QMessageBox::Warning, tr("Unknown server"), hostKeyQuestion(key),
                             {tr("Connect and remember"), tr("Connect once"), tr("Cancel")},
                             CancelHostButton, CancelHostButton);
    switch (choice) {
    case RememberButton:
        return HostKeyDecision::Remember;
    case OnceButton:
        return HostKeyDecision::Once;
    default:
        return HostKeyDecision::Cancel;
    }
}

void SftpDialog::onHostKeyUnknown(int attemptId, const HostKeyInfo& key)
{
    // The worker is answered in every case, so its wait ends. An id of 0, an older attempt or a
    // hidden window gets Cancel without asking.
    HostKeyDecision decision = HostKeyDecision::Cancel;
    if (attemptId != 0 && attemptId == attempt.id && isVisible()) {
        decision = askAboutHostKey(key);
        // The window may have been closed while the question was open.
        if (attemptId != attempt.id)
            decision = HostKeyDecision::Cancel;
    }
    QMetaObject::invokeMethod(worker, "answerHostKey", Qt::QueuedConnection, Q_ARG(int, attemptId),
                              Q_ARG(HostKeyDecision, decision));
}

void SftpDialog::onLoginFinished(int attemptId, SftpFailure failure, const QString& message)
{
    // Results of earlier attempts, or ones arriving after forgetSession, are dropped.
    if (attemptId == 0 || attemptId != attempt.id)
        return;
    const Attempt finished = attempt;
    // Cleared first, so a retry started below gets a new id and this result cannot be matched
    // twice.
    attempt = Attempt();
    switch (failure) {
    case SftpFailure::None:
        autoRetries = 0;
        // The password of this attempt, not whatever the field holds by now.
        if (finished.remember)
            passwords->store(finished.login, finished.password);
        return;
    case SftpFailure::Stopped:
        if (stopping)
            statusBar->showMessage(tr("Stopped."));
        return;
    // A wrong password is never retried automatically; the user retypes it.
    case SftpFailure::AccessDenied:
        loginForm->focusPassword();
        return;
    default:
        break;
    }
    // A dropped connection or a time-out may pass; nothing else is tried again by itself.
    if (isTransient(failure) && autoRetries < maxAutoRetries && isVisible()) {
        // With maxAutoRetries at 3, a fourth transient failure in a row ends the retries. After
        // the first failure, the status shows the message followed by "Trying again (1 of 3)...".
        ++autoRetries;
        statusBar->showMessage(
            message + QLatin1Char(' ') +
            tr("Trying again (%1 of %2)...").arg(autoRetries).arg(maxAutoRetries));
        // The retry reuses the failed attempt's own login and password, not whatever the form
        // holds now.
        login = finished.login;
        password = finished.password;
        rememberPassword = finished.remember;
        autorization();
    }
}

void SftpDialog::onSessionLost(SftpFailure failure, const QString& message)
{
    clearTable();
    downloadButton->setEnabled(false);
    uploadButton->setEnabled(false);
    // A stop asked for by the user or by closing shows no error, and neither does a session lost
    // behind a hidden window.
    if (failure != SftpFailure::Stopped && isVisible())
        printError(message);
}

void SftpDialog::onBusyChanged(bool busy)
{
    // connectWithForm reads the Cancel button's state as meaning the worker is busy.
    cancelButton->setEnabled(busy);
    if (!busy)
        stopping = false;
}

void SftpDialog::forgetSession()
{
    attempt = Attempt();
    autoRetries = 0;
    loginWaitsForLookup = false;
    stopping = false;
    clearTable();
}

void SftpDialog::clearTable()
{
    rowTimer->stop();
    rowsToAdd.clear();
    // A batched fill may have switched dynamic sorting off; it is turned back on for the next
    // listing.
    proxyModel->setDynamicSortFilter(true);
    filesModel->clearFiles();
}

void SftpDialog::fitColumns()
{
    // 100 and 150 pixels elide sizes and times in larger fonts; widen to the longest texts.
    const QFontMetrics metrics = tableView->fontMetrics();
    // Two average characters of padding; the widths never go below 100 and 150 pixels.
    const int padding = 2 * metrics.averageCharWidth();
    // The sample texts are measured in the view's current font, so the columns widen for larger
    // fonts.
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
    // Single selection leaves at most one row; the index belongs to the proxy and is read through
    // roles.
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}
