/*
 * Three ways of showing a provisioning run, all fed by the ProvisionEngine's signals. A terminal
 * gets a table redrawn in place, a file or pipe one line per step change and result, and --json
 * one compact object per finished device. Each view reads DeviceStatus values and, when a device
 * finishes, its JournalRecord, whose "tests" details become indented check lines. The caller picks
 * the view through ProvisionView::create, passes messages through note() and ends with close().
 */
#include "provisionview.h"

#include "devicetestrun.h"
#include "devicetypes.h"
#include "provisionengine.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Redraws of the live table, at most this often.
constexpr int kRedrawInterval = 100;
// A bar is "[" plus ten cells, "] ", a three-digit percentage and "%": 17 characters, which is why
// blank bars and the header use kBarWidth + 7.
constexpr int kBarWidth = 10;

QString stepShown(const DeviceStatus& status)
{
    if (status.step == ProvisionStep::Done)
        return stepText(ProvisionStep::Done);
    return stepText(status.step);
}

// A terminal: the rows of every port, redrawn in place.
class LiveTable : public ProvisionView
{
public:
    // Change signals only start the single-shot timer, so a burst of progress updates gives one
    // redraw after at most 100 ms. A finished device is drawn at once, after its check lines are
    // kept for close().
    LiveTable(ProvisionEngine& engine, QTextStream& out, int fd)
        : ProvisionView(engine), m_out(out), m_fd(fd)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(kRedrawInterval);
        connect(&m_timer, &QTimer::timeout, this, &LiveTable::draw);
        connect(&engine, &ProvisionEngine::changed, this, &LiveTable::schedule);
        connect(&engine, &ProvisionEngine::portRemoved, this, &LiveTable::schedule);
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [this](const DeviceStatus& status, const JournalRecord& record) {
                    m_tests.insert(status.port, testLines(record));
                    draw();
                });
    }

    // The table is wiped, the note is printed where it began, and the table is drawn again below
    // it, so notes pile up above the table.
    void note(const QString& text) override
    {
        erase();
        m_out << text << '\n';
        draw();
    }

    void setFooter(const QString& text) override
    {
        m_footer = text;
        schedule();
    }

    // m_closed makes any later draw a no-op, so signals still arriving after this cannot bring the
    // table back. Each finished device is then told whole if it has check lines or a message that
    // is no success.
    void close() override
    {
        draw();
        m_closed = true;
        // A row is cut at the terminal's width; the reasons and the checks are told whole below
        // the table.
        for (const DeviceStatus& status : m_engine.statuses()) {
            const QStringList tests = m_tests.value(status.port);
            if (status.finished &&
                (!tests.isEmpty() ||
                 (status.outcome != JournalOutcome::Succeeded && !status.message.isEmpty())))
                m_out << status.port << ": " << resultText(status) << '\n';
            for (const QString& line : tests)
                m_out << line << '\n';
        }
        m_out.flush();
    }

private:
    void schedule()
    {
        if (!m_timer.isActive())
            m_timer.start();
    }

    // Asks the terminal for its size; when the query fails or reports 20 columns or fewer, 80 is
    // used.
    int width() const
    {
        winsize size = {};
        if (::ioctl(m_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
            return size.ws_col;
        return 80;
    }

    // Moves back to where the table starts and clears everything below.
    void erase()
    {
        // ESC[nA moves the cursor up the n lines last drawn, "\r" goes to the first column, and
        // ESC[J clears to the end of the screen. m_drawn is reset so a second erase does not move
        // up again.
        if (m_drawn > 0)
            m_out << QStringLiteral("\x1b[%1A").arg(m_drawn);
        m_out << "\r\x1b[J";
        m_drawn = 0;
    }

    // A negative percentage gives blanks of the bar's full width. Otherwise the cells are rounded
    // down: 45% fills 45 * 10 / 100 = 4 cells, "[####      ]  45%".
    static QString bar(int percent)
    {
        if (percent < 0)
            return QString(kBarWidth + 7, QLatin1Char(' '));
        const int filled = percent * kBarWidth / 100;
        return QStringLiteral("[%1%2] %3%")
            .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char(' ')))
            .arg(percent, 3);
    }

    // The pending timer is stopped because this draw makes it redundant. A line wider than the
    // terminal is cut to one column less and ends in an ellipsis, so each line takes exactly one
    // row and m_drawn stays the number of rows erase must move up.
    void draw()
    {
        if (m_closed)
            return;
        m_timer.stop();
        const int columns = width() - 1; // the last column would wrap on some terminals
        QStringList lines;
        lines << QStringLiteral("%1  %2  %3  %4  %5")
                     .arg(QStringLiteral("PORT"), -m_portWidth)
                     .arg(QStringLiteral("IMEI"), -15)
                     .arg(QStringLiteral("STEP"), -18)
                     .arg(QStringLiteral("PROGRESS"), -kBarWidth - 7)
                     .arg(QStringLiteral("RESULT"));
        for (const DeviceStatus& status : m_engine.statuses()) {
            // The port column only grows, to the longest port seen so far.
            m_portWidth = qMax(m_portWidth, int(status.port.size()));
            lines << QStringLiteral("%1  %2  %3  %4  %5")
                         .arg(status.port, -m_portWidth)
                         .arg(status.imei, -15)
                         .arg(stepShown(status), -18)
                         .arg(bar(status.finished ? -1 : status.percent))
                         .arg(status.step == ProvisionStep::Done ? resultText(status) : QString());
        }
        if (!m_footer.isEmpty())
            lines << m_footer;
        erase();
        for (const QString& line : qAsConst(lines))
            m_out << (line.size() > columns ? line.left(columns - 1) + QChar(0x2026) : line)
                  << '\n';
        m_drawn = lines.size();
        m_out.flush();
    }

    QTextStream& m_out;
    int m_fd;
    QTimer m_timer;
    QString m_footer;
    // Check lines of finished devices, printed under the table by close().
    QHash<QString, QStringList> m_tests; // by port
    int m_drawn = 0;
    int m_portWidth = 4;
    bool m_closed = false;
};

// A file or pipe: a line when a device starts a step, and one when it is done.
class EventLines : public ProvisionView
{
public:
    EventLines(ProvisionEngine& engine, QTextStream& out) : ProvisionView(engine), m_out(out)
    {
        // Prints only when a device enters a new step. Further changes within the same step, such
        // as percentage updates, and changes after the device finished print nothing.
        connect(&engine, &ProvisionEngine::changed, this, [this](const DeviceStatus& status) {
            const auto last = m_lastStep.constFind(status.port);
            if (status.finished || (last != m_lastStep.constEnd() && *last == int(status.step)))
                return;
            m_lastStep.insert(status.port, int(status.step));
            line(status, stepShown(status));
        });
        connect(&engine, &ProvisionEngine::deviceFinished, this,
                [this](const DeviceStatus& status, const JournalRecord& record) {
                    // Forgetting the port makes the next device on it print its first step again.
                    m_lastStep.remove(status.port);
                    line(status, resultText(status));
                    for (const QString& text : testLines(record))
                        m_out << text << Qt::endl;
                });
    }

    void note(const QString& text) override { m_out << text << Qt::endl; }

private:
    void line(const DeviceStatus& status, const QString& text)
    {
        m_out << status.port << ' ' << (status.imei.isEmpty() ? QStringLiteral("-") : status.imei)
              << ' ' << text << Qt::endl;
    }

    QTextStream& m_out;
    QHash<QString, int> m_lastStep;
};

// One JSON object per finished device and line; notes go to standard error.
class JsonLines : public ProvisionView
{
public:
    JsonLines(ProvisionEngine& engine, QTextStream& out, QTextStream& err)
        : ProvisionView(engine), m_out(out), m_err(err)
    {
        connect(
            &engine, &ProvisionEngine::deviceFinished, this,
            [this](const DeviceStatus& status, const JournalRecord& record) {
                // "error" is empty on success, and "record" is empty for a skipped device, which
                // is not journalled under an id.
                QJsonObject object{
                    {"port", status.port},
                    {"imei", record.imei},
                    {"iccid", record.iccid},
                    {"deviceId", record.deviceId},
                    {"model", int(record.model)},
                    {"modelName", deviceSelectorName(record.model)},
                    {"result", outcomeName(status.outcome)},
                    {"error",
                     status.outcome == JournalOutcome::Succeeded ? QString() : status.message},
                    {"firmwareBefore", record.firmwareBefore},
                    {"firmwareAfter", record.firmwareAfter},
                    {"record", status.outcome == JournalOutcome::Skipped ? QString() : record.id},
                };
                // The checks are copied only when the record has them, so a run without a test
                // profile has no "tests" key.
                if (record.details.contains(QLatin1String("tests")))
                    object.insert(QStringLiteral("tests"), record.details.value("tests"));
                m_out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
            });
    }

    // Notes go to standard error so that standard output holds nothing but one JSON object per
    // line.
    void note(const QString& text) override { m_err << text << Qt::endl; }

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace

// One line per check from the record's "tests" array, for example "  name: ok, 5 (expected 3..7)".
// A record without tests gives no lines, because a missing value converts to an empty array.
QStringList testLines(const JournalRecord& record)
{
    QStringList lines;
    for (const TestResult& result :
         DeviceTestRun::fromJson(record.details.value(QLatin1String("tests")).toArray()))
        lines << QStringLiteral("  %1: %2, %3 (expected %4)")
                     .arg(result.name,
                          result.passed ? QStringLiteral("ok") : QStringLiteral("FAILED"),
                          result.value, result.expected);
    return lines;
}

// A success is shown bare; another outcome gets ": " and the engine's message when there is one.
QString resultText(const DeviceStatus& status)
{
    const QString outcome = outcomeText(status.outcome);
    if (status.outcome == JournalOutcome::Succeeded || status.message.isEmpty())
        return outcome;
    return QStringLiteral("%1: %2").arg(outcome, status.message);
}

// Json, and any value the switch does not list, falls through to the JSON view.
std::unique_ptr<ProvisionView> ProvisionView::create(Kind kind, ProvisionEngine& engine,
                                                     QTextStream& out, QTextStream& err,
                                                     int terminalFd)
{
    switch (kind) {
    case Kind::LiveTable:
        return std::make_unique<LiveTable>(engine, out, terminalFd);
    case Kind::Lines:
        return std::make_unique<EventLines>(engine, out);
    case Kind::Json:
        break;
    }
    return std::make_unique<JsonLines>(engine, out, err);
}
