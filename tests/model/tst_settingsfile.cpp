/*
 * Tests the save-file format and the code that applies a loaded block of setting records to the
 * global settings image. A file is a four-byte magic, a one-byte model code, a big-endian
 * four-byte length, then the block. The block is a run of records, each a two-byte little-endian
 * ID, a one-byte value length and the value. Each test starts from a cleared image with defaults
 * applied. Tests that encode or save set the global currentDeviceType first, because
 * encodeCurrentSettings packs whatever that model supports.
 */
#include "devicetypes.h"
#include "filesizelimit.h"
#include "logcapture.h"
#include "settingregistry.h"
#include "settingsfile.h"
#include "settingsimage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <unistd.h>

namespace {

// Builds one record: the ID low byte first, then the high byte, then the value length in a single
// byte, then the value bytes.
QByteArray record(uint16_t id, const QByteArray& value)
{
    QByteArray bytes;
    bytes.append(char(id & 0xFF));
    bytes.append(char(id >> 8));
    bytes.append(char(value.size()));
    return bytes + value;
}

// Snapshot of the whole settings image as raw bytes, used to prove that an apply changed exactly
// what it should.
QByteArray imageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(&settingsImage), sizeof(settingsImage));
}

// IDs of the records in a block, in order.
QList<uint16_t> recordIds(const QByteArray& block)
{
    QList<uint16_t> ids;
    // Steps over each record's three header bytes plus its announced value length, and stops once
    // fewer than three bytes remain for a header.
    for (int pos = 0; pos + 3 <= block.size(); pos += 3 + uint8_t(block.at(pos + 2)))
        ids.append(uint16_t(uint8_t(block.at(pos)) | (uint8_t(block.at(pos + 1)) << 8)));
    return ids;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so comparing it with expected contents
    // fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

const QString kNotSuitable =
    QStringLiteral("The selected save file is not suitable for this version of the configurator.");

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function so that values from an earlier test never leak into the next
    // one.
    void init()
    {
        clearSettingsImage();
        applySettingDefaults();
    }

    void saveForModel36HoldsSixteenRecords()
    {
        currentDeviceType = WQ;
        std::strcpy(settingsImage.apn, "internet");
        settingsImage.timeZone = -570;

        // encodeCurrentSettings packs the records of currentDeviceType, which is WQ (model 36)
        // here, so the block must equal packDeviceSettings(WQ).
        const QByteArray bytes = SettingsFile::encodeCurrentSettings();
        const QByteArray block = packDeviceSettings(WQ);
        // Four magic bytes followed by the model byte 0x24, which is 36.
        QCOMPARE(bytes.left(5), QByteArray::fromHex("009FF17924"));
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 5);
        QCOMPARE(length, quint32(block.size()));
        QCOMPARE(bytes.mid(9), block);
        QCOMPARE(bytes.size(), 9 + block.size());
        // Order follows the setting table rather than numeric ID; 66 to 69 come after 107.
        const QList<uint16_t> expected = {16, 49,  55,  94, 107, 66, 67, 68,
                                          69, 126, 127, 74, 75,  76, 77, 137};
        QCOMPARE(recordIds(block), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wq.tlsf"));
        QCOMPARE(SettingsFile::saveCurrentSettings(path).status, SettingsFile::Status::Ok);
        // Saving writes exactly the encoded bytes, with nothing added before or after them.
        QCOMPARE(readAll(path), bytes);

        // Loading it with a model 32 device connected: the caller sees the other model and,
        // after the user agrees, all sixteen fields are set.
        const QByteArray saved = imageBytes();
        // Resetting to defaults before reading proves that the sixteen records alone bring back
        // every changed byte, including apn and timeZone.
        clearSettingsImage();
        applySettingDefaults();
        currentDeviceType = RXA;
        const SettingsFile::Contents contents = SettingsFile::readFile(path);
        QCOMPARE(contents.status, SettingsFile::Status::Ok);
        // readFile reports the file's model and does not check it; comparing it with the connected
        // model is left to the caller.
        QCOMPARE(int(contents.model), int(WQ));
        QVERIFY(contents.model != currentDeviceType);
        const SettingsFile::ApplySummary summary =
            SettingsFile::applySettingsRecords(contents.block);
        QCOMPARE(summary.applied, 16);
        QCOMPARE(summary.skipped, 0);
        QVERIFY(!summary.truncated);
        QCOMPARE(imageBytes(), saved);
        QCOMPARE(QByteArray(settingsImage.apn), QByteArray("internet"));
    }

    void wrongMagicIsRejected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foreign.tlsf"));
        // Byte 3 of the magic is overwritten so that only the magic is wrong and the rest of the
        // file is well formed.
        QByteArray bytes = SettingsFile::encode(RXA, record(55, QByteArray::fromHex("4c01")));
        bytes[3] = char(0x78);
        QCOMPARE(bytes.left(4), QByteArray::fromHex("009FF178"));
        writeAll(path, bytes);

        const SettingsFile::Contents contents = SettingsFile::readFile(path);
        QCOMPARE(contents.status, SettingsFile::Status::WrongMagic);
        QVERIFY(contents.block.isEmpty());
        QCOMPARE(SettingsFile::statusMessage(contents.status), kNotSuitable);
    }

    void damagedHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const int wrong = int(SettingsFile::Status::WrongMagic);
        const int truncated = int(SettingsFile::Status::Truncated);
        const QString cutShort = QStringLiteral("The settings file is cut short.");
        // Fewer than four bytes cannot hold the magic, so these are reported as a foreign file
        // rather than a cut one.
        QTest::newRow("empty file") << QByteArray() << wrong << kNotSuitable;
        QTest::newRow("three bytes") << QByteArray::fromHex("009FF1") << wrong << kNotSuitable;
        QTest::newRow("magic only") << QByteArray::fromHex("009FF179") << truncated << cutShort;
        QTest::newRow("no length") << QByteArray::fromHex("009FF17920") << truncated << cutShort;
        // Header announces a 16-byte block (length 0x00000010), but only three bytes follow it.
        QTest::newRow("block cut short")
            << QByteArray::fromHex("009FF1792000000010370002") << truncated << cutShort;
    }

    void damagedHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, message);
        // decode works on bytes directly, so header checks run without touching the file system.
        const SettingsFile::Contents contents = SettingsFile::decode(bytes);
        QCOMPARE(int(contents.status), status);
        // Any failure yields an empty block, so a caller can never apply a partial block by
        // mistake.
        QVERIFY(contents.block.isEmpty());
        QCOMPARE(SettingsFile::statusMessage(contents.status), message);
    }

    void unknownIdIsSkipped()
    {
        LogCapture log("tarn.model");
        // The unknown ID comes first, to show that skipping it does not stop the records after it
        // from being read.
        const QByteArray block = record(9999, QByteArray::fromHex("0102030405")) +
                                 record(55, QByteArray::fromHex("4c01")) +
                                 record(94, QByteArray::fromHex("3f"));
        const SettingsFile::ApplySummary summary = SettingsFile::applySettingsRecords(block);
        QCOMPARE(summary.applied, 2);
        QCOMPARE(summary.skipped, 1);
        QVERIFY(!summary.truncated);
        // Value 4c01 is little-endian 0x014c, which is 332.
        QCOMPARE(int16_t(settingsImage.timeZone), int16_t(332));
        QCOMPARE(settingsImage.bandMask, uint8_t(0x3f));
        QVERIFY(log.contains(QStringLiteral("Setting with id = 9999 not found in table!")));
        QVERIFY(log.contains(QStringLiteral("Settings readed: 55")));
        QVERIFY(log.contains(QStringLiteral("Settings readed: 94")));
    }

    void shortLastRecordKeepsEarlierRecords()
    {
        LogCapture log("tarn.model");
        // The third header announces ID 66 (0x42) with 10 value bytes, but only 4 follow.
        const QByteArray block = record(55, QByteArray::fromHex("c4ff")) +
                                 record(107, QByteArray::fromHex("2c01")) +
                                 QByteArray::fromHex("42000a") + QByteArray("abcd");
        const SettingsFile::ApplySummary summary = SettingsFile::applySettingsRecords(block);
        QCOMPARE(summary.applied, 2);
        QVERIFY(summary.truncated);
        // c4ff read as a signed little-endian value is 0xffc4, which is -60; 2c01 gives 300.
        QCOMPARE(int16_t(settingsImage.timeZone), int16_t(-60));
        QCOMPARE(uint16_t(settingsImage.netRegTimeout), uint16_t(300));
        // The cut record writes nothing, not even its 4 present bytes, so the server text stays
        // empty.
        QCOMPARE(settingsImage.mqttServer[0], '\0');
        QVERIFY(log.contains(QStringLiteral("error when reading settings from file!")));
    }

    void strayBytesAfterLastRecord()
    {
        LogCapture log("tarn.model");
        // The one stray byte after the record is too short for a header, yet it still counts as
        // truncation.
        const QByteArray block = record(94, QByteArray::fromHex("01")) + QByteArray::fromHex("37");
        const SettingsFile::ApplySummary summary = SettingsFile::applySettingsRecords(block);
        QCOMPARE(summary.applied, 1);
        QVERIFY(summary.truncated);
        QCOMPARE(settingsImage.bandMask, uint8_t(1));
        QVERIFY(log.contains(QStringLiteral("error when reading settings from file!")));
    }

    void emptyBlockRoundTrip()
    {
        // Model 30 has no entry in the support table, so packDeviceSettings gives an empty block.
        currentDeviceType = 30; // not a model the support table knows
        const QByteArray bytes = SettingsFile::encodeCurrentSettings();
        // Encoding writes an empty block with an all-ones length, and the second check shows this
        // does not depend on the model.
        QCOMPARE(bytes, QByteArray::fromHex("009FF1791EFFFFFFFF"));
        QCOMPARE(SettingsFile::encode(WQ, QByteArray("")),
                 QByteArray::fromHex("009FF17924FFFFFFFF"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.tlsf"));
        QCOMPARE(SettingsFile::saveCurrentSettings(path).status, SettingsFile::Status::Ok);
        const QByteArray before = imageBytes();
        const SettingsFile::Contents contents = SettingsFile::readFile(path);
        QCOMPARE(contents.status, SettingsFile::Status::Ok);
        QCOMPARE(int(contents.model), 30);
        // The all-ones length read back gives an empty block with status Ok, not Truncated.
        QVERIFY(contents.block.isEmpty());
        const SettingsFile::ApplySummary summary =
            SettingsFile::applySettingsRecords(contents.block);
        QCOMPARE(summary.applied, 0);
        QCOMPARE(summary.skipped, 0);
        QVERIFY(!summary.truncated);
        QCOMPARE(imageBytes(), before);

        // A zero length is read as an empty block too.
        QCOMPARE(SettingsFile::decode(QByteArray::fromHex("009FF1792000000000")).status,
                 SettingsFile::Status::Ok);
    }

    void widthMismatchIsSkipped_data()
    {
        // Each row holds one bad record; the test appends a good record after it.
        QTest::addColumn<QByteArray>("bad");
        // ID 94 is one byte wide; ID 66 is the 51-byte server text.
        QTest::newRow("wider than the field") << record(94, QByteArray::fromHex("ffffff"));
        QTest::newRow("narrower than the field") << record(55, QByteArray::fromHex("ff"));
        // ID 66 is 51 bytes wide, so 60 bytes is too wide even though a text value could be
        // shorter.
        QTest::newRow("text wider than its field") << record(66, QByteArray(60, 'x'));
    }

    void widthMismatchIsSkipped()
    {
        QFETCH(QByteArray, bad);
        LogCapture log("tarn.model");
        const QByteArray before = imageBytes();
        // 7800 is little-endian 120, written to ID 107.
        const QByteArray block = bad + record(107, QByteArray::fromHex("7800"));
        const SettingsFile::ApplySummary summary = SettingsFile::applySettingsRecords(block);
        QCOMPARE(summary.applied, 1);
        QCOMPARE(summary.skipped, 1);
        QVERIFY(!summary.truncated);
        QCOMPARE(uint16_t(settingsImage.netRegTimeout), uint16_t(120));
        // Puts back the default value of 60 so that the whole-image compare checks that the bad
        // record wrote to no field.
        settingsImage.netRegTimeout = 60;
        QCOMPARE(imageBytes(), before); // nothing else moved, neighbours included
        QVERIFY(log.contains(QStringLiteral("Wrong setting size, can't load it!")));
    }

    void idZeroIsSkippedSilently()
    {
        LogCapture log("tarn.model");
        const QByteArray block =
            record(0, QByteArray::fromHex("0102")) + record(94, QByteArray::fromHex("02"));
        const SettingsFile::ApplySummary summary = SettingsFile::applySettingsRecords(block);
        QCOMPARE(summary.applied, 1);
        QCOMPARE(summary.skipped, 1);
        QCOMPARE(settingsImage.bandMask, uint8_t(2));
        // Row 0 is also where settingIndexOf sends unknown IDs; its default of 1 shows that the ID
        // 0 record did not land there.
        QCOMPARE(settingsImage.guardMode1, uint8_t(1)); // row 0 untouched
        // ID 0 is skipped without any log line, unlike an unknown ID such as 9999.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Settings readed: 94")});
    }

    // Every way a block can fail to apply is named with its record, for the file's model.
    void inspectNamesWhatDoesNotApply()
    {
        // A setting of RX-C, one RX-C does not have, and a state value.
        const SettingInfo* supported = nullptr;
        const SettingInfo* notOnRxc = nullptr;
        // Picks the first device setting RX-C supports and the first one it lacks, so the test
        // does not rely on particular IDs.
        for (const SettingInfo& setting : settingTable()) {
            if (setting.group != DeviceSettingGroup)
                continue;
            const bool onRxc = setting.isSupportedBy(RXC);
            if (onRxc && !supported)
                supported = &setting;
            if (!onRxc && !notOnRxc)
                notOnRxc = &setting;
        }
        QVERIFY(supported && notOnRxc);
        const int supportedRow = supported->row();
        const int otherRow = notOnRxc->row();
        const uint16_t good = supported->id;
        const uint16_t other = notOnRxc->id;
        const QByteArray block =
            settingRecord(supportedRow) +             // 1 applies
            record(9999, QByteArray::fromHex("01")) + // 2
            record(good, QByteArray(supported->width + 1, 'w')) + settingRecord(otherRow) + // 4
            record(SettingId::batteryLevel, QByteArray::fromHex("5a")) +     // 5 state
            record(SettingId::mqttServer, QByteArray(51, 's')).left(3 + 10); // 6 cut
        // The two bytes after the encoded file are outside the announced block, so decode still
        // succeeds and counts them as trailingBytes.
        SettingsFile::Contents contents =
            SettingsFile::decode(SettingsFile::encode(RXC, block) + QByteArray::fromHex("beef"));
        QCOMPARE(contents.status, SettingsFile::Status::Ok);
        QCOMPARE(contents.trailingBytes, 2);

        QStringList described;
        // Record numbers in the messages count from 1; the trailing-bytes line comes last.
        for (const SettingsFile::RecordProblem& problem : SettingsFile::inspect(contents, RXC))
            described << SettingsFile::describe(problem, RXC);
        QCOMPARE(
            described,
            (QStringList{"record 2 (ID 9999): no setting has this ID",
                         QStringLiteral("record 3 (ID %1): %2 value bytes, the setting has %3")
                             .arg(good)
                             .arg(supported->width + 1)
                             .arg(supported->width),
                         QStringLiteral("record 4 (ID %1): not a setting of Tarn RX-C").arg(other),
                         "record 5 (ID 1019): not a setting of Tarn RX-C",
                         "record 6 (ID 66): cut short, 51 value bytes announced, 10 present",
                         "2 bytes after the last record"}));

        // A file saved by the program applies cleanly; one of an unknown model names the code.
        currentDeviceType = RXC;
        // A block packed for RX-C raises no problem when inspected against RX-C.
        QVERIFY(
            SettingsFile::inspect(SettingsFile::decode(SettingsFile::encodeCurrentSettings()), RXC)
                .isEmpty());
        const QList<SettingsFile::RecordProblem> foreign =
            SettingsFile::inspectBlock(settingRecord(supportedRow), 255);
        QCOMPARE(foreign.size(), 1);
        QCOMPARE(SettingsFile::describe(foreign.first(), 255),
                 QStringLiteral("record 1 (ID %1): not a setting of unknown model code \"255\"")
                     .arg(good));
        // Two bytes are fewer than the three-byte header, so the problem has no ID to name.
        QCOMPARE(SettingsFile::describe(
                     SettingsFile::inspectBlock(QByteArray::fromHex("3700"), RXC).first(), RXC),
                 QStringLiteral("record 1: cut short after 2 bytes"));
    }

    // The largest file the format allows is one record per device setting; anything larger is
    // not read at all.
    void oversizedFileIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.tlsf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The sparse file is one byte over the limit, so its contents never matter; the size check
        // alone rejects it.
        QVERIFY(file.resize(SettingsFile::maximumFileSize() + 1));
        file.close();
        const SettingsFile::Contents contents = SettingsFile::readFile(path);
        QCOMPARE(contents.status, SettingsFile::Status::OpenFailed);
        QCOMPARE(SettingsFile::message(contents, path),
                 QStringLiteral("Cannot read \"%1\": too large: %2 bytes, at most %3 expected")
                     .arg(path)
                     .arg(SettingsFile::maximumFileSize() + 1)
                     .arg(SettingsFile::maximumFileSize()));
        // Every model's own file fits.
        for (EDeviceType model : allDeviceTypes())
            QVERIFY(SettingsFile::encode(model, packDeviceSettings(model)).size() <=
                    SettingsFile::maximumFileSize());
    }

    void aliasedStateIdsShareBytes()
    {
        // ID 1071 shares its byte with param1024, so a write through one ID is seen through the
        // other.
        const QByteArray block = record(1071, QByteArray::fromHex("5a"));
        QCOMPARE(SettingsFile::applySettingsRecords(block).applied, 1);
        QCOMPARE(settingsImage.param1024, uint8_t(0x5a));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing directory")
            << QStringLiteral("missing/dir/s.tlsf") << QStringLiteral("the folder does not exist");
        QTest::newRow("path is a directory")
            << QStringLiteral("sub")
            << QStringLiteral("not a regular file (a device, pipe, socket or folder)");
    }

    void openFailures()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        // The sub folder exists in every run; the second row saves onto it as if it were a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = dir.filePath(relativePath);
        currentDeviceType = RXA;
        const SettingsFile::WriteResult result = SettingsFile::saveCurrentSettings(path);
        QCOMPARE(result.status, SettingsFile::Status::WriteFailed);
        QCOMPARE(SettingsFile::message(result, path),
                 QStringLiteral("Cannot write \"%1\": %2").arg(path, cause));
        // Reading a file that does not exist is checked in the same run, for both rows.
        const QString missing = dir.filePath(QStringLiteral("none.tlsf"));
        const SettingsFile::Contents contents = SettingsFile::readFile(missing);
        QCOMPARE(contents.status, SettingsFile::Status::OpenFailed);
        QCOMPARE(SettingsFile::message(contents, missing),
                 QStringLiteral("Cannot read \"%1\": no such file").arg(missing));
        // The failed save must not have replaced or removed the folder it tried to write over.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
    }

    void failedWriteKeepsPreviousFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.tlsf"));
        currentDeviceType = WQ;
        // The WQ file is small and is written before the size limit applies.
        QCOMPARE(SettingsFile::saveCurrentSettings(path).status, SettingsFile::Status::Ok);
        const QByteArray previous = readAll(path);

        currentDeviceType = RXA; // a much longer block than the limit allows
        SettingsFile::WriteResult result;
        {
            // The limit is lifted when this scope ends, so the checks below and the test run are
            // not cut off by it.
            FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            result = SettingsFile::saveCurrentSettings(path);
        }
        QCOMPARE(result.status, SettingsFile::Status::WriteFailed);
        // The process's file size limit is the cause here, and the message says so.
        QCOMPARE(SettingsFile::message(result, path),
                 QStringLiteral("Cannot write \"%1\": File too large").arg(path));
        QCOMPARE(readAll(path), previous);
        // The failed write leaves no other file behind in the folder, and the old file is
        // unchanged.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.tlsf")});
    }

    void unwritableDirectoryKeepsPreviousFile()
    {
        // Root ignores permission bits, so the save would succeed and nothing would be tested.
        if (geteuid() == 0)
            QSKIP("permission bits do not stop root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.tlsf"));
        currentDeviceType = WQ;
        QCOMPARE(SettingsFile::saveCurrentSettings(path).status, SettingsFile::Status::Ok);
        const QByteArray previous = readAll(path);
        // Removing the owner write bit on the folder blocks creating or renaming files in it, but
        // the old file can still be read.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        currentDeviceType = RXA;
        const SettingsFile::Status status = SettingsFile::saveCurrentSettings(path).status;
        // Restored before the checks, so a failed check still leaves a folder that QTemporaryDir
        // can delete.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(status != SettingsFile::Status::Ok);
        QCOMPARE(readAll(path), previous);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
