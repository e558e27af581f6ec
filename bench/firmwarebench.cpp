#include "firmwarebench.h"

#include "benchclock.h"
#include "emulatorthread.h"
#include "exchangersession.h"
#include "figures.h"
#include "linktimings.h"
#include "settingsimage.h"
#include "stopandwaitclient.h"

#include <QTemporaryFile>
#include <QThread>

#include <random>

namespace {

// The real reconnect delay is 4 s; the upload is timed from the bootloader's greeting on, so a
// shorter one only saves time.
constexpr int kReconnectDelayMs = 100;
constexpr int kUploadTimeoutMs = 300000;
constexpr int kStepTimeoutMs = 10000;
constexpr int kFirmwareStateBytes = 15;
constexpr int kFirstChunk = 80;
constexpr int kChunk = 256;
const QByteArray kJumpText = QByteArrayLiteral("go to bootloader");
const QByteArray kGreeting = QByteArrayLiteral("bootloader ready to receive firmware\n");

QByteArray firmwareImage(int size)
{
    std::mt19937 generator(20261212);
    QByteArray image(size, Qt::Uninitialized);
    for (char& byte : image)
        byte = char(generator() & 0x7F); // never a sync byte: the image is not mistaken for packets
    return image;
}

} // namespace

FirmwareBench::FirmwareBench(uint8_t model, int baud, int size)
    : m_model(model), m_baud(baud), m_image(firmwareImage(size))
{
}

bool FirmwareBench::run()
{
    EmulatorSetup setup;
    setup.model = m_model;
    setup.baud = m_baud;
    setup.expectedFirmwareSize = m_image.size();
    EmulatorThread emulator(setup);
    if (!emulator.startEmulator())
        return false;
    QTemporaryFile file;
    if (!file.open() || file.write(m_image) != m_image.size() || !file.flush())
        return false;

    Times link;
    Times floor;
    if (!timeExchanger(emulator, file.fileName(), link) || !timeStopAndWait(emulator, floor))
        return false;
    const double exchangerNs = double(link.doneNs);
    const double floorNs = double(floor.doneNs);

    const QString prefix = QStringLiteral("firmware.%1.").arg(m_model);
    Figures::print(prefix + QStringLiteral("bytes"), m_image.size(), "bytes");
    Figures::print(prefix + QStringLiteral("exchanger_ms"), exchangerNs / 1e6, "ms");
    Figures::print(prefix + QStringLiteral("stopwait_ms"), floorNs / 1e6, "ms");
    Figures::print(prefix + QStringLiteral("exchanger_vs_stopwait"), exchangerNs / floorNs, "x");
    if (m_model != WQ) {
        Figures::print(prefix + QStringLiteral("exchanger_written_ms"), link.writtenNs / 1e6, "ms");
        Figures::print(prefix + QStringLiteral("stopwait_written_ms"), floor.writtenNs / 1e6, "ms");
        Figures::print(prefix + QStringLiteral("written_exchanger_vs_stopwait"),
                       double(link.writtenNs) / double(floor.writtenNs), "x");
    }
    if (m_baud > 0) {
        Figures::print(prefix + QStringLiteral("floor_ms"), wireFloorMs(), "ms");
        Figures::print(prefix + QStringLiteral("exchanger_vs_floor"),
                       exchangerNs / 1e6 / wireFloorMs(), "x");
    }
    return true;
}

bool FirmwareBench::timeExchanger(EmulatorThread& emulator, const QString& file, Times& times)
{
    linkTimings().reconnectDelay = kReconnectDelayMs;
    ExchangerSession session;
    if (!session.connectTo(emulator.slavePath(), m_model))
        return false;
    DeviceExchanger& link = session.link();
    int64_t reopened = -1;
    int64_t greeted = -1;
    int64_t written = -1;
    int64_t done = -1;
    QEventLoop loop;
    // The first bytes after the port is open again are the bootloader's greeting; this runs right
    // after the link has handled them (read the file and handed it to the port).
    auto* port = link.findChild<QSerialPort*>();
    if (!port)
        return false;
    QObject::connect(port, &QSerialPort::readyRead, &loop, [&] {
        if (reopened >= 0 && greeted < 0)
            greeted = BenchClock::monotonicNs();
    });
    // Nothing else is written during the upload: the last write after the greeting is the end of
    // the image.
    QObject::connect(port, &QSerialPort::bytesWritten, &loop, [&] {
        if (greeted >= 0)
            written = BenchClock::monotonicNs();
    });
    QObject::connect(&link, &DeviceExchanger::FWUpdPercent, &loop, [&](int percent) {
        if (percent == -1 && reopened < 0) {
            reopened = BenchClock::monotonicNs();
        } else if (percent == 100 || percent < -1) {
            done = percent == 100 ? BenchClock::monotonicNs() : -1;
            loop.quit();
        }
    });
    QObject::connect(&link, &DeviceExchanger::ExchangeError, &loop, &QEventLoop::quit);
    QTimer::singleShot(kUploadTimeoutMs, &loop, &QEventLoop::quit);
    link.SetFirmwareFilename(file);
    link.SendCommand(SI_CMD_FW_UPDATE);
    // The water-meter model's commands go out with the next state poll.
    if (m_model == WQ)
        link.LoadState();
    loop.exec();
    if (greeted < 0 || written < 0 || done < 0) {
        Figures::note(QStringLiteral("link: upload did not complete"));
        return false;
    }
    times.doneNs = done - greeted;
    times.writtenNs = written - greeted;
    return true;
}

bool FirmwareBench::timeStopAndWait(EmulatorThread& emulator, Times& times)
{
    StopAndWaitClient client;
    if (!client.open(emulator.slavePath()) || !client.command(SI_CMD_FW_UPDATE) ||
        !client.waitForText(kJumpText, kStepTimeoutMs)) {
        Figures::note(QStringLiteral("stop-and-wait: no jump to the bootloader"));
        return false;
    }
    client.close();
    QThread::msleep(kReconnectDelayMs);
    if (!client.open(emulator.slavePath()) || !client.waitForText(kGreeting, kStepTimeoutMs)) {
        Figures::note(QStringLiteral("stop-and-wait: no bootloader greeting"));
        return false;
    }
    const int64_t start = BenchClock::monotonicNs();
    int64_t written = start;
    const bool uploaded = m_model == WQ ? client.uploadChunked(m_image, kStepTimeoutMs)
                                        : client.uploadWhole(m_image, kStepTimeoutMs, written);
    times.doneNs = BenchClock::monotonicNs() - start;
    times.writtenNs = written - start;
    return uploaded;
}

double FirmwareBench::wireFloorMs() const
{
    // The image, and after each chunk the echo's last byte and one FirmwareState report; the echo
    // itself runs beside the image on the full-duplex line.
    int chunks = 1;
    if (m_model == WQ)
        chunks = 1 + (qMax(0, m_image.size() - kFirstChunk) + kChunk - 1) / kChunk;
    const int64_t echoTail = m_model == WQ ? chunks : 0;
    const int64_t bytes = m_image.size() + echoTail + int64_t(chunks) * kFirmwareStateBytes;
    return double(bytes) * 10.0 * 1000.0 / double(m_baud);
}
