/*
 * Runs the provision and test commands. It reads the production options and checks the whole plan
 * before any device is opened. It then hands ports to a ProvisionEngine, which journals each
 * device while a ProvisionView shows the progress. A local event loop runs until the engine is
 * idle and takes no more ports. The first Ctrl+C stops taking devices; a second one or a terminate
 * signal interrupts those under way. The exit status tells whether every finished device succeeded
 * or was skipped.
 */
#include "provisioncommand.h"

#include "ctlsession.h"
#include "devicetypes.h"
#include "interruptsignals.h"
#include "journal.h"
#include "journalpassword.h"
#include "linktimings.h"
#include "portwatcher.h"
#include "productionarguments.h"
#include "provisionengine.h"
#include "provisionplan.h"
#include "provisionview.h"
#include "stationnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <atomic>

#include <unistd.h>

namespace {

// Sends the program's log messages to a view's notes while it lives.
class MessageRoute
{
public:
    // The view is stored before the handler is installed, so the first message already finds it.
    // The destructor restores the previous handler before clearing the pointer, so no message sees
    // a null view through this handler.
    explicit MessageRoute(ProvisionView* view)
    {
        s_view = view;
        m_previous = qInstallMessageHandler(&MessageRoute::handle);
    }
    ~MessageRoute()
    {
        qInstallMessageHandler(m_previous);
        s_view = nullptr;
    }
    MessageRoute(const MessageRoute&) = delete;
    MessageRoute& operator=(const MessageRoute&) = delete;

private:
    // May run on any thread. It only reads the atomic pointer and hands the text on, with the view
    // as context, so a call from another thread runs later on the view's thread. The message type
    // is dropped; warnings and debug lines become the same kind of note.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // Queued to the view's thread; the view outlives the route.
        if (ProvisionView* view = s_view)
            QMetaObject::invokeMethod(view, [view, text] { view->note(text); });
    }

    // Static because a Qt message handler is a plain function with no user data; atomic because
    // handle reads it from any thread.
    static std::atomic<ProvisionView*> s_view;
    QtMessageHandler m_previous;
};

std::atomic<ProvisionView*> MessageRoute::s_view{nullptr};

// Counts in a fixed order, leaving out outcomes with no device. For example, 3 succeeded and 1
// failed give "3 …, 1 …" with outcomeText's words, and nothing finished gives "no device".
QString summary(const ProvisionEngine& engine)
{
    QStringList parts;
    for (JournalOutcome outcome :
         {JournalOutcome::Succeeded, JournalOutcome::Failed, JournalOutcome::Refused,
          JournalOutcome::Interrupted, JournalOutcome::Skipped}) {
        if (const int count = engine.finishedCount(outcome))
            parts << QStringLiteral("%1 %2").arg(count).arg(outcomeText(outcome));
    }
    return parts.isEmpty() ? QStringLiteral("no device") : parts.join(QLatin1String(", "));
}

} // namespace

int runProvision(const CtlOptions& options, QList<QByteArray> rawArgs, QTextStream& out,
                 QTextStream& err, int outputFd, LineWork work)
{
    // Every lookup removes its words. Options not read for this kind of run, such as --firmware
    // for test, stay in the rest and are refused below as unknown.
    ProductionArguments args(std::move(rawArgs));
    QString problem;
    ProvisionOptions plan;
    const bool testOnly = work == LineWork::Test;
    // --verify is read only to catch a contradiction with --no-verify; verifying is on unless
    // --no-verify is given.
    bool verify = false;
    bool noVerify = false;
    if (testOnly) {
        // Each lookup may set problem, and a later one overwrites an earlier one, so only the last
        // is reported.
        plan.testProfile = FilePath::fromNative(args.value("--profile", &problem));
    } else {
        plan.profile = FilePath::fromNative(args.value("--profile", &problem));
        plan.testProfile = FilePath::fromNative(args.value("--test", &problem));
        plan.firmware = FilePath::fromNative(args.value("--firmware", &problem));
        plan.firmwareVersion = args.text("--firmware-version", &problem);
        for (const QByteArray& set : args.values("--set", &problem))
            plan.sets << QString::fromLocal8Bit(set);
        plan.perDevice = FilePath::fromNative(args.value("--per-device", &problem));
        plan.requireRow = args.flag("--require-row");
        verify = args.flag("--verify");
        noVerify = args.flag("--no-verify");
    }
    QStringList ports;
    for (const QByteArray& port : args.values("--port", &problem))
        ports << QString::fromLocal8Bit(port);
    // The global --port is put first among the ports to provision.
    if (!options.port.isEmpty())
        ports.prepend(options.port);
    const bool watch = args.flag("--watch");
    const QString portDir = args.text("--port-dir", &problem);
    const bool again = args.flag("--again");
    plan.verify = !noVerify;
    const QString journalText = args.text("--journal", &problem);
    plan.station = args.text("--station", &problem);
    plan.operatorName = args.text("--operator", &problem);
    const bool json = args.flag("--json");
    // Each check runs only while no problem is set, so the first one that fails is the one
    // reported.
    if (problem.isEmpty() && !args.rest().isEmpty())
        problem = QStringLiteral("Unknown arguments: %1").arg(args.restText());
    if (problem.isEmpty() && (testOnly ? plan.testProfile : plan.profile).isEmpty())
        problem = QStringLiteral("--profile FILE is needed");
    if (problem.isEmpty() && verify && noVerify)
        problem = QStringLiteral("--verify and --no-verify contradict each other");
    // Explicit ports name the devices outright and cannot be combined with searching for them.
    if (problem.isEmpty() && !ports.isEmpty() && (watch || !portDir.isEmpty()))
        problem = QStringLiteral("--port names the devices; --watch and --port-dir look for them");
    if (problem.isEmpty() && again && !watch)
        problem = QStringLiteral("--again belongs to --watch");
    if (problem.isEmpty() && !portDir.isEmpty() && !QFileInfo(portDir).isDir())
        problem = QStringLiteral("--port-dir %1 is no folder").arg(portDir);
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return CtlUsageError;
    }
    if (plan.station.isEmpty())
        plan.station = StationNames::defaultStation();
    if (plan.operatorName.isEmpty())
        plan.operatorName = StationNames::defaultOperator();

    // Everything is checked before the first device is touched.
    QStringList problems;
    // Profiles, firmware, CSV and --set values are all loaded and checked here. Any problem stops
    // the run with every problem listed, before a port is opened.
    const ProvisionPlan checked = ProvisionPlan::load(plan, &problems);
    if (!problems.isEmpty()) {
        err << (testOnly ? "Nothing tested:" : "Nothing provisioned:") << Qt::endl;
        for (const QString& line : qAsConst(problems))
            err << "  " << line << Qt::endl;
        return CtlUsageError;
    }
    JournalLocation location;
    if (!readJournalLocation(journalText, &location, err))
        return CtlUsageError;
    // The global link timings are changed only for time-outs given on the command line;
    // --fw-timeout sets both the bootloader greeting and the silence between reports.
    if (options.commandTimeout > 0)
        linkTimings().commandTimeout = options.commandTimeout;
    if (options.firmwareTimeout > 0) {
        linkTimings().bootloaderGreeting = options.firmwareTimeout;
        linkTimings().firmwareSilence = options.firmwareTimeout;
    }

    // Made even without --watch: its current port list, USB identity or --port-dir links, is used
    // when no --port was given.
    PortWatcher watcher(portDir);
    if (!watch && ports.isEmpty())
        ports = watcher.currentPorts();
    // Without --watch an empty list ends the run; in station mode the run starts empty and waits
    // for devices.
    if (!watch && ports.isEmpty()) {
        err << "No device found" << Qt::endl;
        return CtlNoDevice;
    }

    // A password is looked up only for a server journal.
    Journal journal(location, journalPassword(location));
    ProvisionEngine engine(checked, &journal);
    engine.setAgain(again);
    // --json wins. Otherwise a terminal on the real standard output gets the live table. outputFd
    // is tested, not fd 1, which by now points to standard error or /dev/null.
    const ProvisionView::Kind kind = json                 ? ProvisionView::Kind::Json
                                     : ::isatty(outputFd) ? ProvisionView::Kind::LiveTable
                                                          : ProvisionView::Kind::Lines;
    std::unique_ptr<ProvisionView> view = ProvisionView::create(kind, engine, out, err, outputFd);
    QObject::connect(&journal, &Journal::serverUnavailable, view.get(),
                     [&view, &location](const QString& error) {
                         view->note(QStringLiteral("Journal %1 not reachable (%2); records wait "
                                                   "in the local spool")
                                        .arg(location.displayName(), error));
                     });

    // Whatever else wants to say something (Qt itself, a library) is told as a note, from any
    // thread, so that it does not break into the live table.
    const MessageRoute route(view.get());

    // The engine goes idle between devices too. The loop ends only when it is idle and no longer
    // taking ports, so station mode keeps waiting until Ctrl+C.
    QEventLoop loop;
    QObject::connect(&engine, &ProvisionEngine::idle, &loop, [&] {
        if (!engine.isTaking())
            loop.quit();
    });
    InterruptSignals stopSignals;
    bool finishing = false;
    // The first signal stops the watcher and the taking of ports, so the loop quits once the
    // devices under way are done; a later one interrupts them.
    QObject::connect(&stopSignals, &InterruptSignals::interrupted, &loop, [&] {
        if (finishing) {
            engine.interrupt();
            return;
        }
        finishing = true;
        watcher.stop();
        view->note(QStringLiteral("Finishing the devices under way; Ctrl+C again stops them at "
                                  "once."));
        engine.stopTaking();
    });
    // A terminate signal does not wait: discovery stops and the devices under way are interrupted
    // at once.
    QObject::connect(&stopSignals, &InterruptSignals::terminated, &loop, [&] {
        watcher.stop();
        engine.interrupt();
    });

    // The footer shows the USB identity as four lowercase hexadecimal digits each; 0x1a would show
    // as "001a".
    if (watch) {
        QObject::connect(&watcher, &PortWatcher::portAppeared, &engine, &ProvisionEngine::addPort);
        QObject::connect(&watcher, &PortWatcher::portVanished, &engine,
                         &ProvisionEngine::removePort);
        view->setFooter(QStringLiteral("Station %1: waiting for devices %2. Ctrl+C ends.")
                            .arg(plan.station, portDir.isEmpty()
                                                   ? QStringLiteral("(USB %1:%2)")
                                                         .arg(kDeviceVendorId, 4, 16, QChar('0'))
                                                         .arg(kDeviceProductId, 4, 16, QChar('0'))
                                                   : QStringLiteral("in ") + portDir));
        watcher.start();
    } else {
        // Every port is added at once and taking stops right away, so the loop quits when the last
        // device finishes.
        for (const QString& port : qAsConst(ports))
            engine.addPort(port);
        engine.stopTaking();
    }
    // Entered only when there is something to wait for; otherwise, with nothing running and
    // nothing taken, the idle signal would never come.
    if (engine.runningCount() > 0 || engine.isTaking())
        loop.exec();
    watcher.stop();

    // The journal is finished first, and the queued notes are then delivered, so the view closes
    // with every message shown.
    const SpoolResult spool = journal.finish();
    QCoreApplication::sendPostedEvents(); // the last notes
    view->close();
    if (!json) {
        out << "Devices: " << summary(engine) << Qt::endl;
    }
    if (spool.pending > 0)
        err << spool.pending << " record(s) wait in the local spool for " << location.displayName()
            << "; they are sent by the next run or by `tarnctl journal sync"
            << (journalText.isEmpty() ? QString() : QStringLiteral(" --journal ") + journalText)
            << "`" << Qt::endl;
    // Success only when every finished device succeeded or was skipped. For example, 4 succeeded,
    // 1 skipped and 1 failed give 5 of 6: status 4. With no finished device, 0 equals 0 and the
    // run succeeds.
    const int done = engine.finishedCount(JournalOutcome::Succeeded) +
                     engine.finishedCount(JournalOutcome::Skipped);
    int all = 0;
    for (JournalOutcome outcome :
         {JournalOutcome::Succeeded, JournalOutcome::Failed, JournalOutcome::Refused,
          JournalOutcome::Interrupted, JournalOutcome::Skipped})
        all += engine.finishedCount(outcome);
    return done == all ? CtlOk : CtlDeviceFailure;
}
