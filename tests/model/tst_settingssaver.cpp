/*
 * Checks SettingsSaver, which keeps a key-to-QVariant table and stores it as a file. A file is a
 * QDataStream body of two magic numbers and the table, followed by a 64-byte trailer holding the
 * body's MD5 digest. The tests build expected bytes by hand, encode tables with
 * SettingsSaver::encode, and write damaged files to check that load refuses them. The tests check
 * that a failed load clears the table unless the file is missing, and that a failed save leaves
 * the earlier file in place.
 */
#include "appconfig.h"
#include "filesizelimit.h"
#include "settingssaver.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fails the calling test if the file cannot be opened or the write is short.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The trailer for a body: each MD5 byte as a sign-extended big-endian 32-bit value.
QByteArray trailer(const QByteArray& body)
{
    // Each of the 16 digest bytes becomes four bytes, so the trailer is always 64 bytes.
    QByteArray bytes;
    for (char byte : QCryptographicHash::hash(body, QCryptographicHash::Md5)) {
        // Sign extension fills with 0xFF for bytes from 0x80 up: 0x9C becomes FF FF FF 9C and 0x1E
        // becomes 00 00 00 1E.
        const uint8_t fill = uint8_t(byte) >= 0x80 ? 0xFF : 0x00;
        bytes.append(char(fill)).append(char(fill)).append(char(fill)).append(byte);
    }
    return bytes;
}

// Writes a body by hand with chosen magic numbers, so a file can carry a correct checksum and
// still be wrong in what it says.
QByteArray bodyWith(qint32 magic1, qint32 magic2, const QHash<QString, QVariant>& table)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream version fixes how QHash and QVariant are laid out, so the bytes match what encode
    // writes.
    stream.setVersion(QDataStream::Qt_5_15);
    stream << magic1 << magic2 << table;
    return bytes;
}

const qint32 kMagic1 = qint32(0xFA91E183);
const qint32 kMagic2 = qint32(0xAB45AF01);

// getValue's result tells whether the key exists; the value it fills is not needed here.
bool hasValue(const SettingsSaver& saver, const QString& key)
{
    QVariant value;
    return saver.getValue(key, value);
}

} // namespace

class TestSettingsSaver : public QObject
{
    Q_OBJECT

private slots:
    // The file name and the list of directory keys are fixed values that other code relies on.
    void constants()
    {
        QCOMPARE(QString::fromLatin1(configFileName), QStringLiteral("settings.cfg"));
        QCOMPARE(QString::fromLatin1(appVersion), QStringLiteral("1.8.9"));
        QCOMPARE(directoryKeys, (QStringList{"firmwareDir", "settingsDir"}));
    }

    // A failed getValue leaves the caller's value as it was, and a second setValue replaces the
    // first.
    void getAndSetValue()
    {
        SettingsSaver saver(nullptr);
        QVariant value(42);
        QVERIFY(!saver.getValue(QStringLiteral("firmwareDir"), value));
        QCOMPARE(value, QVariant(42)); // untouched
        saver.setValue(QStringLiteral("firmwareDir"), QStringLiteral("/a"));
        saver.setValue(QStringLiteral("firmwareDir"), QStringLiteral("/b"));
        QVERIFY(saver.getValue(QStringLiteral("firmwareDir"), value));
        QCOMPARE(value.toString(), QStringLiteral("/b"));
    }

    // 12 body bytes (two magics and a zero count) plus the 64-byte trailer make 76.
    void emptyTableIsSeventySixBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.cfg"));
        SettingsSaver saver(path);
        QVERIFY(saver.save());
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), 76);
        const QByteArray body = QByteArray::fromHex("FA91E183AB45AF0100000000");
        QCOMPARE(bytes.left(12), body);
        QCOMPARE(bytes.mid(12), trailer(body));
    }

    void oneEntryBytes()
    {
        QHash<QString, QVariant> table;
        table.insert(QStringLiteral("a"), QStringLiteral("b"));
        // count 1, key "a" (UTF-16), variant: type QString (10), not null, "b"
        const QByteArray body =
            QByteArray::fromHex("FA91E183AB45AF01000000010000000200610000000A00000000020062");
        QCOMPARE(SettingsSaver::encode(table), body + trailer(body));
    }

    // Checks both branches of the sign extension in one file and shows that load accepts such a
    // trailer.
    void digestBytesAreSignExtended()
    {
        // Find a table whose digest has bytes on both sides of 0x80.
        QHash<QString, QVariant> table;
        QByteArray digest;
        // The loop has no upper bound and stops at the first value whose digest has bytes both
        // below and at or above 0x80.
        for (int i = 0;; ++i) {
            table.insert(QStringLiteral("settingsDir"), QString::number(i));
            const QByteArray bytes = SettingsSaver::encode(table);
            // Everything but the last 64 bytes is the body that the digest covers.
            digest =
                QCryptographicHash::hash(bytes.left(bytes.size() - 64), QCryptographicHash::Md5);
            bool high = false;
            bool low = false;
            for (char byte : digest)
                (uint8_t(byte) >= 0x80 ? high : low) = true;
            if (high && low)
                break;
        }
        // The table is encoded again after the loop; the same table must give the same bytes, so
        // the stored trailer is compared against the digest found above.
        const QByteArray bytes = SettingsSaver::encode(table);
        const QByteArray stored = bytes.right(64);
        for (int i = 0; i < 16; ++i) {
            const uint8_t byte = uint8_t(digest.at(i));
            const QByteArray expected =
                byte >= 0x80 ? QByteArray::fromHex("FFFFFF") : QByteArray::fromHex("000000");
            QCOMPARE(stored.mid(i * 4, 3), expected);
            QCOMPARE(uint8_t(stored.at(i * 4 + 3)), byte);
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("signed.cfg"));
        writeAll(path, bytes);
        SettingsSaver saver(path);
        QVERIFY(saver.load());
        QVERIFY(hasValue(saver, QStringLiteral("settingsDir")));
    }

    // Non-ASCII text and Windows-style paths must survive a save by one saver and a load by
    // another.
    void roundTripOfDirectoryKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.cfg"));
        {
            SettingsSaver saver(path);
            saver.setValue(directoryKeys.at(0), QStringLiteral("/home/user/firmware ü"));
            saver.setValue(directoryKeys.at(1), QStringLiteral("C:/Settings/rx-a.tlsf"));
            QVERIFY(saver.save());
        }
        SettingsSaver loaded(path);
        QVERIFY(loaded.load());
        QVariant value;
        QVERIFY(loaded.getValue(QStringLiteral("firmwareDir"), value));
        QCOMPARE(value.toString(), QStringLiteral("/home/user/firmware ü"));
        QVERIFY(loaded.getValue(QStringLiteral("settingsDir"), value));
        QCOMPARE(value.toString(), QStringLiteral("C:/Settings/rx-a.tlsf"));
    }

    // Changing the current folder makes the relative default name land in the temporary folder;
    // the folder is restored before the results are checked.
    void defaultFileNameAndExplicitName()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        SettingsSaver saver(QString::fromLatin1(configFileName));
        saver.setValue(QStringLiteral("settingsDir"), QStringLiteral("/x"));
        QVERIFY(saver.save());
        // save with a name writes to that file, and its bytes must equal those of the default
        // save.
        QVERIFY(saver.save(QStringLiteral("other.cfg")));
        QDir::setCurrent(previous);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("settings.cfg"))),
                 readAll(dir.filePath(QStringLiteral("other.cfg"))));

        // load with an explicit name reads that file instead of the name the saver was built with.
        SettingsSaver other(nullptr);
        QVERIFY(other.load(dir.filePath(QStringLiteral("other.cfg"))));
        QVERIFY(hasValue(other, QStringLiteral("settingsDir")));
    }

    // A missing file makes load fail but keeps the entries set before it.
    void missingFileKeepsTable()
    {
        QTemporaryDir dir;
        SettingsSaver saver(dir.filePath(QStringLiteral("none.cfg")));
        saver.setValue(QStringLiteral("firmwareDir"), QStringLiteral("/fw"));
        QVERIFY(!saver.load());
        QVERIFY(hasValue(saver, QStringLiteral("firmwareDir")));
    }

    // Every case here must make load fail and empty the table, unlike the missing-file case.
    void damagedFilesClearTheTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QHash<QString, QVariant> table;
        table.insert(QStringLiteral("firmwareDir"), QStringLiteral("/fw"));
        const QByteArray good = SettingsSaver::encode(table);

        QTest::newRow("7 bytes") << QByteArray::fromHex("FA91E183AB45AF");
        QTest::newRow("magics only") << QByteArray::fromHex("FA91E183AB45AF01");
        QTest::newRow("trailer missing") << good.left(good.size() - 64);
        // Offsets 0 and 5 fall in the magics, 8 and 11 in the entry count, 20 inside the key text,
        // and size-65 is the last body byte; flipping bit 0 breaks the checksum each time.
        for (int offset : {0, 5, 8, 11, 20, good.size() - 65}) {
            QByteArray changed = good;
            changed[offset] = char(changed.at(offset) ^ 0x01);
            QTest::addRow("byte %d changed", offset) << changed;
        }
        QByteArray digestChanged = good;
        // Bit 6 of the last byte is the digest byte itself, not the sign fill, so the trailer
        // keeps a valid form but no longer matches the body.
        digestChanged[good.size() - 1] = char(digestChanged.at(good.size() - 1) ^ 0x40);
        QTest::newRow("digest changed") << digestChanged;

        // A valid checksum over a wrong magic must still be refused, so load checks the magics
        // separately from the digest.
        const QByteArray wrong1 = bodyWith(kMagic1 ^ 1, kMagic2, table);
        QTest::newRow("wrong magic 1, valid checksum") << wrong1 + trailer(wrong1);
        const QByteArray wrong2 = bodyWith(kMagic1, 0x12345678, table);
        QTest::newRow("wrong magic 2, valid checksum") << wrong2 + trailer(wrong2);

        // The count says five entries but no entry follows, so decoding the table itself has to
        // fail.
        const QByteArray cut = QByteArray::fromHex("FA91E183AB45AF0100000005");
        QTest::newRow("table cut short, valid checksum") << cut + trailer(cut);
    }

    void damagedFilesClearTheTable()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.cfg"));
        writeAll(path, bytes);
        SettingsSaver saver(path);
        saver.setValue(QStringLiteral("settingsDir"), QStringLiteral("/old"));
        // The "/old" entry set before load must be gone afterwards, and nothing from the file may
        // be kept either.
        QVERIFY(!saver.load());
        QVERIFY(!hasValue(saver, QStringLiteral("settingsDir")));
        QVERIFY(!hasValue(saver, QStringLiteral("firmwareDir")));
    }

    void failedSaveKeepsPreviousFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.cfg"));
        SettingsSaver saver(path);
        saver.setValue(QStringLiteral("settingsDir"), QStringLiteral("/old"));
        QVERIFY(saver.save());
        const QByteArray previous = readAll(path);

        // A 500-character value makes the file larger than the 100-byte limit set below.
        saver.setValue(QStringLiteral("firmwareDir"), QString(500, QLatin1Char('f')));
        bool saved = true;
        {
            // The limit lives only in this block, so it ends before the file is read back and
            // compared.
            FileSizeLimit limit(100);
            QVERIFY(limit.isActive());
            saved = saver.save();
        }
        QVERIFY(!saved);
        QCOMPARE(readAll(path), previous);
        // Only the original file may remain, so a failed save must leave no other file behind in
        // the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("settings.cfg")});
        // Saving into a folder that does not exist fails.
        QVERIFY(!SettingsSaver(dir.filePath(QStringLiteral("no/such/dir.cfg"))).save());
    }
};

QTEST_GUILESS_MAIN(TestSettingsSaver)
#include "tst_settingssaver.moc"
