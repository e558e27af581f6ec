/*
 * Checks the byte layout of outgoing link packets against the CRC routine, the request builder and
 * the settings tables. Each test starts from a cleared settings image with defaults applied. It
 * then calls buildRequestPacket with an ExchangeRequest and a counter held in a local variable,
 * and inspects the returned bytes. The assertions fix the framing: a sync byte, a little-endian
 * length at offset 1, a type byte at 3, a four-byte counter from offset 4, the body from 8, and a
 * trailing CRC over everything before it. Settings blocks nest a second length and CRC around
 * records collected from the tables, and isRequestPacketType is checked on its own for which type
 * numbers count as requests.
 */
#include "crc16.h"
#include "packet.h"
#include "settingsimage.h"

#include <QtTest>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

uint16_t crcOf(const QByteArray& bytes)
{
    // The cast hands QByteArray's char data to crc16 as unsigned bytes, with the array's size as
    // the length.
    return crc16(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

uint16_t le16(const QByteArray& bytes, int offset)
{
    // Low byte first: bytes 0x4B, 0x04 read as 0x044B = 1099. Each byte goes through uint8_t so a
    // char with its high bit set is not sign-extended before the shift.
    return uint16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

// The records a settings block must carry, built from the tables row by row.
QByteArray expectedRecords(uint8_t model)
{
    QByteArray records;
    // The loop stops at the first row whose size is zero as well as at kSettingRowCount, so rows
    // after a zero-size row never contribute.
    for (int row = 0; row < kSettingRowCount && settingSizeAt(row) != 0; ++row) {
        // Keeps only device-group rows the model supports, in table order, which is the order
        // settingsBlockInTableOrder expects the packet to use.
        if (settingGroupAt(row) == DeviceSettingGroup &&
            isSettingSupported(model, settingIdAt(row)))
            records.append(settingRecord(row));
    }
    return records;
}

} // namespace

class TestLinkPackets : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Clearing before applying defaults gives each test the same image, whatever earlier tests
        // wrote into the shared settingsImage.
        clearSettingsImage();
        applySettingDefaults();
    }

    void crc_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("expected");
        QTest::newRow("check value") << QByteArray("123456789") << 0x29B1;
        QTest::newRow("empty") << QByteArray() << 0xFFFF;
        QTest::newRow("one byte") << QByteArray("A") << 0xB915;
    }
    void crc()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, expected);
        QCOMPARE(int(crcOf(input)), expected);
    }

    void requestPackets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("param");
        QTest::addColumn<uint>("counterBefore");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<uint>("counterAfter");
        // Each built packet advances the counter by one: 0 becomes 1 and 5 becomes 6. The unknown
        // kind 9 yields an empty array and leaves the counter at 7.
        QTest::newRow("GetParam 1007, counter 0")
            << int(KindGetParam) << 1007 << 0u << hex("AA06000600000000EF038363") << 1u;
        QTest::newRow("Command 12, counter 5")
            << int(KindCommand) << 12 << 5u << hex("AA050002050000000C81CE") << 6u;
        QTest::newRow("unknown kind") << 9 << 1 << 7u << QByteArray() << 7u;
    }
    void requestPackets()
    {
        QFETCH(int, kind);
        QFETCH(int, param);
        QFETCH(uint, counterBefore);
        QFETCH(QByteArray, expected);
        QFETCH(uint, counterAfter);
        uint32_t counter = counterBefore;
        const QByteArray packet =
            buildRequestPacket(ExchangeRequest{uint16_t(param), ERequestKind(kind)}, counter);
        // Comparing spaced hex strings makes a mismatch print readable bytes.
        QCOMPARE(packet.toHex(' '), expected.toHex(' '));
        QCOMPARE(counter, counterAfter);
    }

    void framedPacketsCarryCounterAndCrc_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("body"); // payload after the counter
        // The body is the setting id 1099 as 4B 04, its width 4, then meterSerialNumber 0x01020304
        // little-endian, which the test sets below.
        QTest::newRow("SetParam 1099") << int(KindSetParam) << 1099 << int(SetParam)
                                       << hex("4B04"
                                              "04"
                                              "04030201");
        // 0xBEEF goes out as EF BE, low byte first.
        QTest::newRow("Password") << int(KindPassword) << 0xBEEF << int(Password) << hex("EFBE");
        // Only the low byte 0x16 of 0x0116 is sent for a command.
        QTest::newRow("Command code is the low byte")
            << int(KindCommand) << 0x0116 << int(Command) << hex("16");
    }
    void framedPacketsCarryCounterAndCrc()
    {
        QFETCH(int, kind);
        QFETCH(int, param);
        QFETCH(int, type);
        QFETCH(QByteArray, body);
        settingsImage.meterSerialNumber = 0x01020304;
        // This start value makes its little-endian bytes 44 33 22 11 easy to spot at offset 4.
        uint32_t counter = 0x11223344;
        const QByteArray packet =
            buildRequestPacket(ExchangeRequest{uint16_t(param), ERequestKind(kind)}, counter);
        QCOMPARE(counter, 0x11223345u);
        QCOMPARE(uint8_t(packet[0]), kSyncByte);
        // The length counts the counter and body only: the Password row gives 4 + 2 = 6.
        QCOMPARE(int(le16(packet, 1)), 4 + body.size());
        QCOMPARE(int(uint8_t(packet[3])), type);
        QCOMPARE(packet.mid(4, 4), hex("44332211"));
        QCOMPARE(packet.mid(8, body.size()).toHex(), body.toHex());
        // The total is 4 header bytes, 4 counter bytes, the body and 2 CRC bytes: 12 for the
        // Password row.
        QCOMPARE(packet.size(), 4 + 4 + body.size() + 2);
        QCOMPARE(le16(packet, packet.size() - 2), crcOf(packet.left(packet.size() - 2)));
    }

    void setParamFallsBackToFirstRow()
    {
        // Param 4321 names no setting. The body at offset 8 is its id E1 10, a width of 1 and the
        // 0x5A put into guardMode1, so the width and value come from the fallback row.
        settingsImage.guardMode1 = 0x5A;
        uint32_t counter = 0;
        const QByteArray packet = buildRequestPacket(ExchangeRequest{4321, KindSetParam}, counter);
        QCOMPARE(packet.mid(8, 4), hex("E110"
                                       "01"
                                       "5A"));
    }

    void settingsBlockWithoutDeviceSettings()
    {
        currentDeviceType = 0; // no model: no supported group-1 setting
        uint32_t counter = 3;
        const QByteArray packet = buildRequestPacket(ExchangeRequest{203, KindSettings}, counter);
        // With no supported device setting, the block holds no records but still carries its inner
        // fields and checksums. The caller's counter stays at 3.
        QCOMPARE(counter, 3u);
        QCOMPARE(packet.toHex(' '), hex("AA08000A010000000200FFFF18A7").toHex(' '));
    }

    void settingsBlockInTableOrder_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("WQ") << 36;
        QTest::newRow("RX-A") << 32;
    }
    void settingsBlockInTableOrder()
    {
        QFETCH(int, model);
        currentDeviceType = uint8_t(model);
        // Non-default values make the records differ from a cleared image, and the size check
        // confirms the tables produced a substantial block.
        settingsImage.guardMode1 = 3;
        qstrcpy(settingsImage.apn, "internet.example");
        const QByteArray records = expectedRecords(uint8_t(model));
        QVERIFY(records.size() > 100);

        uint32_t counter = 9;
        const QByteArray packet = buildRequestPacket(ExchangeRequest{203, KindSettings}, counter);
        QCOMPARE(counter, 9u);
        // For KindSettings, buildRequestPacket must give the same bytes as
        // buildSettingsBlockPacket.
        QCOMPARE(packet, buildSettingsBlockPacket());

        const int innerLength = records.size() + 2;
        // Outer length = counter 4 + inner length field 2 + records + inner CRC 2, which is
        // innerLength + 6.
        QCOMPARE(int(le16(packet, 1)), innerLength + 6);
        QCOMPARE(int(uint8_t(packet[3])), int(SettingsBlock));
        // The counter field holds 1 even though the caller's counter is 9, and the caller's
        // counter is left unchanged.
        QCOMPARE(packet.mid(4, 4), hex("01000000"));
        QCOMPARE(int(le16(packet, 8)), innerLength);
        QCOMPARE(packet.mid(10, records.size()), records);
        // The inner CRC covers the records alone. The outer one below covers the whole packet
        // before it.
        QCOMPARE(le16(packet, 10 + records.size()), crcOf(records));
        QCOMPARE(le16(packet, packet.size() - 2), crcOf(packet.left(packet.size() - 2)));

        // The walk keeps table order: record IDs appear as the rows list them.
        QList<uint16_t> ids;
        // Each record is a two-byte id, a one-byte width and that many value bytes, so the walk
        // advances by 3 + width.
        for (int pos = 10; pos < 10 + records.size(); pos += 3 + uint8_t(packet[pos + 2]))
            ids.append(le16(packet, pos));
        QList<uint16_t> tableOrder;
        for (int row = 0; row < kDeviceSettingRowCount; ++row) {
            if (isSettingSupported(uint16_t(model), settingIdAt(row)))
                tableOrder.append(settingIdAt(row));
        }
        QCOMPARE(ids, tableOrder);
    }

    void requestTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isRequest");
        // Types 8 and 14 are even yet not requests, so parity alone does not decide.
        for (int type : {0, 2, 4, 6, 10, 12})
            QTest::addRow("%d", type) << type << true;
        for (int type : {1, 3, 5, 7, 8, 9, 11, 13, 14, 255})
            QTest::addRow("%d", type) << type << false;
    }
    void requestTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, isRequest);
        QCOMPARE(isRequestPacketType(uint8_t(type)), isRequest);
    }
};

QTEST_GUILESS_MAIN(TestLinkPackets)
#include "tst_linkpackets.moc"
