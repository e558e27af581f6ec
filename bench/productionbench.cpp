// tarn-bench-production: the production line and its journal. Prints "figure NAME VALUE UNIT"
// lines (scripts/bench runs it several times and prints medians).
//
//   tarn-bench-production line --devices 1,4,8,16 [--baud 115200]
//     provisions a line of emulated devices (write and verify, SQLite journal); the emulators
//     run on a thread of their own so that the configurator's CPU time can be read apart
//   tarn-bench-production testrun --devices 1,4,8,16 [--baud 115200]
//     the same line running a test profile's checks alone (registration, signal, battery,
//     firmware, IMEI, ICCID, 1-Wire, Modbus)
//   tarn-bench-production label [--labels 200] [--dpi 300]
//     draws the built-in label (text and a QR code) into an image and into a PDF, per label
//   tarn-bench-production journal --writers 1,2,4,8 [--seconds 5]
//     writes journal records from several connections at once into a PostgreSQL server that
//     flushes every commit to the disk, as a shared journal runs

#include "benchclock.h"
#include "deviceemulator.h"
#include "devicetypes.h"
#include "figures.h"
#include "journal.h"
#include "journalstore.h"
#include "labelrenderer.h"
#include "postgresserver.h"
#include "provisionengine.h"
#include "provisionplan.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the given clock in ns; with a thread's CPU clock id it reads that thread's use from any
// thread.
int64_t threadClockNs(clockid_t clock)
{
    timespec used = {};
    ::clock_gettime(clock, &used);
    return int64_t(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// The emulated devices of a line, all on one thread of their own.
class LineThread : public QThread
{
public:
    LineThread(int count, int baud) : m_count(count), m_baud(baud) {}
    // Quits the thread's loop and waits, so run() returns and the emulators it owns are destroyed
    // on their own thread.
    ~LineThread() override
    {
        quit();
        wait();
    }

    // Blocks until run() has started every emulator and read its clock id; a device that fails to
    // start adds no path.
    QStringList start()
    {
        QThread::start();
        m_ready.acquire();
        return m_paths;
    }
    // Meaningful only after start(): before that m_clock is CLOCK_THREAD_CPUTIME_ID, which reads
    // the calling thread.
    int64_t cpuNs() const { return threadClockNs(m_clock); }

protected:
    void run() override
    {
        // Created here so the emulators live on this thread and are served by its event loop; they
        // are destroyed when exec() returns.
        std::vector<std::unique_ptr<DeviceEmulator>> devices;
        for (int i = 0; i < m_count; ++i) {
            auto device = std::make_unique<DeviceEmulator>(RXC);
            device->setLineIndex(i);
            device->setPaceBaud(m_baud);
            if (device->start())
                m_paths << device->slavePath();
            devices.push_back(std::move(device));
        }
        ::pthread_getcpuclockid(::pthread_self(), &m_clock);
        m_ready.release();
        exec();
    }

private:
    int m_count;
    int m_baud;
    QStringList m_paths;
    QSemaphore m_ready;
    clockid_t m_clock = CLOCK_THREAD_CPUTIME_ID;
};

// A test profile with every kind of check the RX-C reports.
const char kTestProfile[] = "model = 33\n"
                            "[network]\ncheck = registered\nwithin = 10\n"
                            "[signal]\ncheck = range\nfield = rsrp\nmin = -110\n"
                            "[battery]\ncheck = range\nfield = batteryVoltage\nmin = 3300\n"
                            "[firmware]\ncheck = equal\nfield = firmwareVersion\nvalue = 1.8.9\n"
                            "[imei]\ncheck = imei\n[iccid]\ncheck = iccid\n"
                            "[sensors]\ncheck = onewire\ncount = 3\n"
                            "[modbus]\ncheck = modbus\n";

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `tests`: a test run alone; otherwise provisioning, write and verify.
bool lineBench(const QList<int>& counts, int baud, bool tests)
{
    QTemporaryDir dir;
    ProvisionOptions options;
    // A test run needs only the check profile; provisioning writes the model's default settings
    // with two server fields set, encoded as a settings file, plus one per-device set.
    if (tests) {
        options.testProfile = dir.filePath("line.ini");
        if (!writeFile(options.testProfile.displayName(), kTestProfile))
            return false;
    } else {
        SettingsImage image{};
        applySettingDefaults(image);
        qstrcpy(image.mqttServer, "mqtt.line.example");
        qstrcpy(image.apn, "iot.line.example");
        options.profile = dir.filePath("profile.tlsf");
        if (!writeFile(options.profile.displayName(),
                       SettingsFile::encode(RXC, packDeviceSettings(image, RXC))))
            return false;
        options.sets = QStringList{QStringLiteral("mqttClientName=tarn-{imei}")};
    }
    QStringList problems;
    // Any problem found while loading the plan ends the benchmark before a line is built, with the
    // problems printed as one note.
    const ProvisionPlan plan = ProvisionPlan::load(options, &problems);
    if (!problems.isEmpty()) {
        Figures::note(problems.join(QLatin1Char('\n')));
        return false;
    }

    for (int count : counts) {
        // Each line size gets new emulators and its own journal file, so the runs share no devices
        // or records.
        LineThread line(count, baud);
        const QStringList ports = line.start();
        JournalLocation location;
        location.path = dir.filePath(QStringLiteral("journal-%1.sqlite").arg(count));
        Journal journal(location, QString());
        ProvisionEngine engine(plan, &journal);
        QEventLoop loop;
        QObject::connect(&engine, &ProvisionEngine::idle, &loop, &QEventLoop::quit);

        const int64_t lineCpu = line.cpuNs();
        const int64_t processCpu = BenchClock::processCpuNs();
        const int64_t start = BenchClock::monotonicNs();
        for (const QString& port : ports)
            engine.addPort(port);
        engine.stopTaking();
        // The loop waits for idle only while some device is still in progress.
        if (engine.runningCount() > 0)
            loop.exec();
        const double seconds = double(BenchClock::monotonicNs() - start) / 1e9;
        journal.finish();
        // The emulators run in this process, so their thread's CPU comes off the process total:
        // 900 ms for the process and 300 ms for the line thread leave 600 ms.
        const int64_t configuratorCpu =
            BenchClock::processCpuNs() - processCpu - (line.cpuNs() - lineCpu);
        // Every device must succeed; otherwise each port's status is printed and the benchmark
        // fails without trying the larger lines.
        if (engine.finishedCount(JournalOutcome::Succeeded) != count) {
            for (const DeviceStatus& status : engine.statuses())
                Figures::note(status.port + QStringLiteral(": ") + status.message);
            return false;
        }
        const QString name =
            QStringLiteral("%1.%2.")
                .arg(tests ? QStringLiteral("testrun") : QStringLiteral("provision"))
                .arg(count);
        Figures::print(name + "seconds", seconds, "s");
        Figures::print(name + "cpu_ms_per_device", double(configuratorCpu) / 1e6 / count, "ms");
        Figures::print(name + "emulator_cpu_ms_per_device",
                       double(line.cpuNs() - lineCpu) / 1e6 / count, "ms");
    }
    return true;
}

// One label drawn again and again: into an image at the printer's resolution, and into a PDF.
bool labelBench(int labels, int dpi)
{
    QStringList problems;
    const LabelTemplate label = LabelTemplate::parse(LabelTemplate::defaultJson(), &problems);
    if (!problems.isEmpty())
        return false;
    LabelData data = LabelData::sample();
    QTemporaryDir dir;
    // An untimed first draw, so loading fonts and the painter's first use fall outside the timing.
    LabelRenderer::image(label, data, dpi); // fonts and the painter's first use
    int64_t start = BenchClock::monotonicNs();
    for (int i = 0; i < labels; ++i) {
        // A different IMEI for each label, so no two draws carry the same text.
        data.identity.imei = QString::number(861234051234568LL + i);
        if (LabelRenderer::image(label, data, dpi).isNull())
            return false;
    }
    Figures::print(QStringLiteral("label.image_ms_%1dpi").arg(dpi),
                   double(BenchClock::monotonicNs() - start) / 1e6 / labels, "ms");
    start = BenchClock::monotonicNs();
    for (int i = 0; i < labels; ++i) {
        // Each PDF overwrites the same file; a non-empty result from writePdf ends the benchmark.
        if (!LabelRenderer::writePdf(label, data, dpi, dir.filePath("label.pdf")).isEmpty())
            return false;
    }
    Figures::print(QStringLiteral("label.pdf_ms_%1dpi").arg(dpi),
                   double(BenchClock::monotonicNs() - start) / 1e6 / labels, "ms");
    return true;
}

// CPU time of the server and its backends so far (all processes whose parent is the server).
double serverCpuSeconds(qint64 serverPid)
{
    // Clock ticks per second, the unit of utime and stime in /proc/PID/stat.
    const long ticks = ::sysconf(_SC_CLK_TCK);
    double total = 0;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name in parentheses may hold spaces, so the fields are split after the last ')':
        // at(1) is the parent pid, at(11) and at(12) are utime and stime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const qint64 pid = entry.toLongLong();
        const qint64 parent = fields.at(1).toLongLong();
        // Only the server and its direct children count; a backend that exited before a reading is
        // left out of that reading's sum.
        if (pid != serverPid && parent != serverPid)
            continue;
        total += double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / ticks;
    }
    return total;
}

// The IMEI is "86" and writer * 1 000 000 + number in 13 zero-padded digits: writer 2's record 5
// gets 860000002000005.
JournalRecord benchRecord(int writer, int number)
{
    JournalRecord record = JournalRecord::begin(QLatin1String(JournalKind::kProvision));
    record.endedAt = record.startedAt.addSecs(2);
    record.model = RXC;
    record.imei = QStringLiteral("86%1").arg(writer * 1000000 + number, 13, 10, QChar('0'));
    record.iccid = QStringLiteral("89701012345678901234");
    record.deviceId = QStringLiteral("3A7F12C4005E219B");
    record.station = QStringLiteral("station %1").arg(writer);
    record.operatorName = QStringLiteral("operator");
    record.profileName = QStringLiteral("profile.tlsf");
    record.profileSha256 = QString(64, QLatin1Char('a'));
    record.firmwareBefore = record.firmwareAfter = QStringLiteral("1.8.9");
    record.result = JournalOutcome::Succeeded;
    record.settings = QByteArray(900, 'x'); // about the size of a model's settings file
    for (const char* step : {"connect", "identity", "read", "apply", "write", "verify"})
        record.steps.append({QLatin1String(step), JournalOutcome::Succeeded, QStringLiteral("ok"),
                             record.startedAt, record.endedAt});
    record.details.insert(QStringLiteral("port"), QStringLiteral("/dev/ttyACM0"));
    return record;
}

bool journalBench(const QList<int>& writerCounts, int seconds)
{
    PostgresServer server(true);
    if (!server.setUp()) {
        Figures::note(server.why());
        return false;
    }
    int database = 0;
    for (int writers : writerCounts) {
        // A new database for each writer count, so no records carry over between runs.
        const QString name = QStringLiteral("bench%1").arg(++database);
        if (!server.createDatabase(name))
            return false;
        QString error;
        const JournalLocation location = JournalLocation::parse(server.url(name), &error);
        if (!JournalStore::open(location, server.password(), &error))
            return false; // the schema, before the clock starts

        std::atomic<bool> stop{false};
        std::atomic<int> finished{0};
        QSemaphore release;
        std::atomic<int> stored{0};
        std::atomic<int> failed{0};
        std::vector<std::unique_ptr<QThread>> threads;
        const double serverBefore = serverCpuSeconds(server.processId());
        const int64_t clientBefore = BenchClock::processCpuNs();
        const int64_t start = BenchClock::monotonicNs();
        for (int w = 0; w < writers; ++w) {
            // Each writer opens its own connection and inserts until stop is set; a writer whose
            // connection does not open stores nothing and goes straight to waiting.
            threads.emplace_back(QThread::create([&, w] {
                QString threadError;
                auto store = JournalStore::open(location, server.password(), &threadError);
                for (int i = 0; store && !stop; ++i) {
                    if (store->insert(benchRecord(w, i), &threadError) ==
                        JournalStore::Stored::Added)
                        ++stored;
                    else
                        ++failed;
                }
                // The connection (and so its server process) stays until the CPU is read.
                ++finished;
                release.acquire();
            }));
            threads.back()->start();
        }
        QThread::sleep(ulong(seconds));
        stop = true;
        // Every writer has left its loop, but the connections and so their backends still exist,
        // which serverCpuSeconds needs to count them.
        while (finished < writers)
            QThread::msleep(1);
        const double wall = double(BenchClock::monotonicNs() - start) / 1e9;
        const double serverCpu = serverCpuSeconds(server.processId()) - serverBefore;
        const double clientCpu = double(BenchClock::processCpuNs() - clientBefore) / 1e9;
        // Lets all writers go at once to close their connections, and only then are the threads
        // joined.
        release.release(writers);
        for (auto& thread : threads)
            thread->wait();
        const QString prefix = QStringLiteral("journal.pg.w%1.").arg(writers);
        Figures::print(prefix + "records_per_s", stored / wall, "records/s");
        // Time per record as one writer sees it: 4 writers, 10 s and 2 000 records give 4 × 10 000
        // ms / 2 000 = 20 ms.
        Figures::print(prefix + "ms_per_record", writers * wall * 1000 / qMax(1, int(stored)),
                       "ms");
        Figures::print(prefix + "server_cpu_percent", 100 * serverCpu / wall, "%");
        Figures::print(prefix + "client_cpu_percent", 100 * clientCpu / wall, "%");
        if (failed > 0)
            Figures::note(QStringLiteral("%1 writers: %2 records failed").arg(writers).arg(failed));
    }
    return true;
}

// "1,4,8,16" gives 1, 4, 8 and 16; empty parts are dropped and a part that is no number becomes 0.
QList<int> numbers(const QString& text)
{
    QList<int> list;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << part.toInt();
    return list;
}

} // namespace

int main(int argc, char* argv[])
{
    // Labels are drawn with fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Figures::takeStandardOutput();
    // Turns off debug and info output for every tarn category, so logging costs no time during the
    // runs.
    QLoggingCategory::setFilterRules(QStringLiteral("tarn.*.debug=false\ntarn.*.info=false"));

    QCommandLineParser parser;
    const QCommandLineOption devices("devices", "Line sizes.", "N,...", "1,4,8,16");
    const QCommandLineOption baud("baud", "Pace of the emulated lines.", "BAUD", "115200");
    const QCommandLineOption writers("writers", "Concurrent journal writers.", "N,...",
                                     "1,2,4,8,16");
    const QCommandLineOption seconds("seconds", "Length of each journal run.", "S", "5");
    const QCommandLineOption labels("labels", "Labels drawn.", "N", "200");
    const QCommandLineOption dpi("dpi", "Resolution of the labels.", "DPI", "300");
    parser.addOptions({devices, baud, writers, seconds, labels, dpi});
    parser.addPositionalArgument("benchmark", "line, testrun, label or journal");
    parser.process(app);
    // value(0) is an empty string when no benchmark is named, which falls through to the usage
    // line and exit code 1.
    const QString benchmark = parser.positionalArguments().value(0);
    bool ok = false;
    if (benchmark == QLatin1String("line") || benchmark == QLatin1String("testrun"))
        ok = lineBench(numbers(parser.value(devices)), parser.value(baud).toInt(),
                       benchmark == QLatin1String("testrun"));
    else if (benchmark == QLatin1String("label"))
        ok = labelBench(parser.value(labels).toInt(), parser.value(dpi).toInt());
    else if (benchmark == QLatin1String("journal"))
        ok = journalBench(numbers(parser.value(writers)), parser.value(seconds).toInt());
    else
        std::fprintf(stderr, "usage: tarn-bench-production line|testrun|label|journal [options]\n");
    return ok ? 0 : 1;
}
