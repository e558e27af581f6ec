/*
 * Holds the one table of device command codes with their command-line names, SI_CMD_ enumerator
 * names and descriptions; commandNames() exposes it for listing, and parseCommand() turns user
 * text back into a code.
 */
#include "commandnames.h"

#include "packet.h"

namespace {
struct CommandEntry
{
    uint8_t code;
    const char* name;
    const char* enumName;
    const char* description;
};

// Table order is the order commandNames() lists, and parseCommand scans it from the top, so a name
// given twice resolves to its first entry.
const CommandEntry kCommands[] = {
    {SI_CMD_FW_UPDATE, "fw-update", "SI_CMD_FW_UPDATE", "jump to the bootloader"},
    {SI_CMD_START_TESTS, "start-tests", "SI_CMD_START_TESTS", "start the device self tests"},
    {SI_CMD_RESET_PULSE_1, "reset-pulse-1", "SI_CMD_RESET_PULSE_1", "reset pulse counter 1"},
    {SI_CMD_RESET_PULSE_2, "reset-pulse-2", "SI_CMD_RESET_PULSE_2", "reset pulse counter 2"},
    {SI_CMD_RESET_PULSE_3, "reset-pulse-3", "SI_CMD_RESET_PULSE_3", "reset pulse counter 3"},
    {SI_CMD_RESET_PULSE_4, "reset-pulse-4", "SI_CMD_RESET_PULSE_4", "reset pulse counter 4"},
    {SI_CMD_ONEWIRE_AUTO_ADD, "onewire-add-one", "SI_CMD_ONEWIRE_AUTO_ADD",
     "add one 1-Wire sensor"},
    {SI_CMD_ONEWIRE_DELETE_ALL, "onewire-delete-all", "SI_CMD_ONEWIRE_DELETE_ALL",
     "delete all 1-Wire sensors"},
    {SI_CMD_FORCE_MQTT, "force-mqtt", "SI_CMD_FORCE_MQTT", "send data now (MQTT session)"},
    {SI_CMD_WMX_BEFORE_COMMAND, "wmx-before-command", "SI_CMD_WMX_BEFORE_COMMAND",
     "water-meter modem: command prefix"},
    {SI_CMD_WMX_AFTER_STATE, "wmx-after-state", "SI_CMD_WMX_AFTER_STATE",
     "water-meter modem: end of state read"},
    {SI_CMD_POLL_METERS, "poll-meters", "SI_CMD_POLL_METERS", "poll the connected meters"},
    {SI_CMD_ADD_BB_RECORD, "add-bb-record", "SI_CMD_ADD_BB_RECORD", "compose a black-box record"},
    {SI_CMD_NET_REGISTER, "net-register", "SI_CMD_NET_REGISTER", "register in the network"},
    {SI_CMD_NET_DEREGISTER, "net-deregister", "SI_CMD_NET_DEREGISTER", "leave the network"},
    {SI_CMD_MODBUS_POLL, "modbus-poll", "SI_CMD_MODBUS_POLL", "poll the Modbus devices"},
    {SI_CMD_CLEAR_BB, "clear-bb", "SI_CMD_CLEAR_BB", "clear the black box"},
    {SI_CMD_LOCK_RESET, "lock-reset", "SI_CMD_LOCK_RESET", "reset the lock"},
    {SI_CMD_ONEWIRE_ADD_ALL, "onewire-add-all", "SI_CMD_ONEWIRE_ADD_ALL", "add all 1-Wire sensors"},
    {SI_CMD_RESET_PULSE_5, "reset-pulse-5", "SI_CMD_RESET_PULSE_5", "reset pulse counter 5"},
    {SI_CMD_RESET_PULSE_6, "reset-pulse-6", "SI_CMD_RESET_PULSE_6", "reset pulse counter 6"},
};
} // namespace

const QList<CommandName>& commandNames()
{
    // Built once, on the first call, in table order and without the enumerator names; later calls
    // return the same list.
    static const QList<CommandName> names = [] {
        QList<CommandName> list;
        for (const CommandEntry& entry : kCommands)
            list.append({entry.code, entry.name, entry.description});
        return list;
    }();
    return names;
}

int parseCommand(const QString& text)
{
    bool isNumber = false;
    // Numbers are tried before names, and any decimal from 0 to 255 is accepted even without a
    // table entry: "7" gives 7, while "300" and "-1" give -1.
    const int code = text.toInt(&isNumber);
    if (isNumber)
        return code >= 0 && code <= 255 ? code : -1;
    // Either name form matches regardless of case, so "Clear-BB" and "si_cmd_clear_bb" both give
    // SI_CMD_CLEAR_BB.
    for (const CommandEntry& entry : kCommands) {
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String(entry.enumName), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return -1;
}
