<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ActivityLog</name>
    <message>
        <location filename="../../ui/activity/activitylog.cpp" line="+36"/>
        <source>Error: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
</context>
<context>
    <name>ActivityLogDock</name>
    <message>
        <location filename="../../ui/activity/activitylogdock.cpp" line="+89"/>
        <source>Save activity log</source>
        <translation>Сохранить журнал действий</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The activity log cannot be saved to %1: %2</source>
        <translation>Не удалось сохранить журнал действий в %1: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+1"/>
        <source>Activity log</source>
        <translation>Журнал действий</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy the selected lines, or the whole log</source>
        <translation>Копировать выделенные строки или весь журнал</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save the log as a text file</source>
        <translation>Сохранить журнал в текстовый файл</translation>
    </message>
</context>
<context>
    <name>ChangesIndicator</name>
    <message>
        <location filename="../../ui/changesindicator.cpp" line="+38"/>
        <source>1 unapplied change</source>
        <translation>1 незаписанное изменение</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n unapplied changes</source>
        <translation><numerusform>%n незаписанное изменение</numerusform><numerusform>%n незаписанных изменения</numerusform><numerusform>%n незаписанных изменений</numerusform></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Review</source>
        <translation>Просмотреть</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Review the unapplied changes</source>
        <translation>Просмотреть незаписанные изменения</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Revert</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Revert to the device&apos;s values</source>
        <translation>Вернуть значения из устройства</translation>
    </message>
</context>
<context>
    <name>DeviceExchanger</name>
    <message>
        <location filename="../../link/firmwareupload.cpp" line="+79"/>
        <source>The device did not answer from its bootloader; it may be waiting for firmware. Upload the firmware again.</source>
        <translation>Устройство не ответило из загрузчика; возможно, оно ждёт прошивку. Загрузите прошивку ещё раз.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bootloader did not report any progress; the device may be waiting in its bootloader. Upload the firmware again.</source>
        <translation>Загрузчик не сообщил о ходе загрузки; устройство, возможно, ждёт прошивку в загрузчике. Загрузите прошивку ещё раз.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bootloader stopped reporting progress at %1%; the device may be waiting in its bootloader. Upload the firmware again.</source>
        <translation>Загрузчик перестал сообщать о ходе загрузки на %1%; устройство, возможно, ждёт прошивку в загрузчике. Загрузите прошивку ещё раз.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bootloader did not confirm the end of the upload; the device may be waiting in its bootloader. Upload the firmware again.</source>
        <translation>Загрузчик не подтвердил окончание загрузки; устройство, возможно, ждёт прошивку в загрузчике. Загрузите прошивку ещё раз.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The device is waiting in its bootloader, probably after an interrupted firmware upload. Upload the firmware again to start it.</source>
        <translation>Устройство ждёт в загрузчике, вероятно, после прерванной загрузки прошивки. Загрузите прошивку ещё раз, чтобы запустить его.</translation>
    </message>
    <message>
        <location filename="../../link/deviceexchanger.cpp" line="+325"/>
        <source>No such port: %1</source>
        <translation>Порт не найден: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device is found, but this user may not open its port %1.
Install the tarn-configurator package (its udev rule gives the logged-in user access to the device) and plug the device in again, or add the user to the &quot;dialout&quot; group and log in again.</source>
        <translation>Устройство найдено, но у этого пользователя нет прав на открытие его порта %1.
Установите пакет tarn-configurator (его правило udev даёт доступ к устройству вошедшему в систему пользователю) и подключите устройство заново или добавьте пользователя в группу «dialout» и войдите в систему снова.</translation>
    </message>
    <message>
        <location line="-139"/>
        <location line="+457"/>
        <location filename="../../link/firmwareupload.cpp" line="+142"/>
        <source>Connection with device is lost</source>
        <translation>Связь с устройством потеряна</translation>
    </message>
    <message>
        <location line="-391"/>
        <source>Can&apos;t save settings, device isn&apos;t connected</source>
        <translation>Невозможно записать настройки: устройство не подключено</translation>
    </message>
    <message>
        <location line="+74"/>
        <location line="+7"/>
        <source>Device is found, but it&apos;s busy</source>
        <translation>Устройство найдено, но порт занят</translation>
    </message>
    <message>
        <location line="+236"/>
        <source>Device settings received</source>
        <translation>Настройки устройства считаны</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>Connection error</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Device reconnected</source>
        <translation>Устройство переподключено</translation>
    </message>
    <message>
        <location filename="../../link/firmwareupload.cpp" line="-152"/>
        <source>Wait for device reconnection...</source>
        <translation>Ожидание переподключения устройства...</translation>
    </message>
    <message>
        <location line="+104"/>
        <source>Uploading firmware...</source>
        <translation>Загрузка прошивки...</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Frimware uploading done, device disconnected</source>
        <translation>Прошивка загружена, устройство отключено</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Frimware uploading failed, device disconnected</source>
        <translation>Ошибка загрузки прошивки, устройство отключено</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Can&apos;t update firmware, flash memory corruption. Device disconnected</source>
        <translation>Невозможно обновить прошивку: flash-память повреждена. Устройство отключено</translation>
    </message>
    <message>
        <location filename="../../link/replystatus.cpp" line="+9"/>
        <source>Device settings applied</source>
        <translation>Настройки записаны в устройство</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Error save settings</source>
        <translation>Ошибка записи настроек</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Access granted</source>
        <translation>Доступ разрешён</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wrong password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Exceed number of attempts</source>
        <translation>Превышено число попыток</translation>
    </message>
</context>
<context>
    <name>DialogWithTextEdit</name>
    <message>
        <location filename="../../ui/dialogwithtextedit.ui" line="+14"/>
        <source>JSON with current settings</source>
        <translation>Текущие настройки в формате JSON</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>ExtendedModbusWidget</name>
    <message>
        <location filename="../../ui/editors/extendedmodbuswidget.cpp" line="+184"/>
        <source>DEC</source>
        <translation>DEC</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <location line="-100"/>
        <location line="+82"/>
        <location line="+38"/>
        <source>Function</source>
        <translation>Функция</translation>
    </message>
    <message>
        <location line="-119"/>
        <location line="+81"/>
        <location line="+39"/>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <location line="-119"/>
        <location line="+120"/>
        <source>Read count</source>
        <translation>Кол-во</translation>
    </message>
    <message>
        <location line="-119"/>
        <source>Read data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Formatted</source>
        <translation>Преобразованные</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+121"/>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <location line="-120"/>
        <location line="+121"/>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Coils status</source>
        <translation>Состояние выходов (coils)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discrete inputs</source>
        <translation>Дискретные входы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input registers</source>
        <translation>Входные регистры (input)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Holding registers</source>
        <translation>Регистры хранения (holding)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Register number DEC</source>
        <translation>Номер регистра DEC</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>E.g. if your protocol description uses a notation like 400015 DEC, then use function 0x03 and address 14 DEC</source>
        <translation>Например, если в описании протокола указан регистр 400015 DEC, используйте функцию 0x03 и адрес 14 DEC</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Number of ModBus registers to read (register size - 2 bytes)</source>
        <translation>Количество считываемых регистров ModBus (размер регистра - 2 байта)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Number of readable registers</source>
        <translation>Количество считываемых регистров</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ModBus address:
0-65535 DEC
0-0xFFFF HEX</source>
        <translation>Адрес ModBus:
0-65535 DEC
0-0xFFFF HEX</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Address format</source>
        <translation>Формат адреса</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Request %1</source>
        <translation>Запрос %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>read data byte %1</source>
        <translation>байт считанных данных %1</translation>
    </message>
    <message>
        <location filename="../../model/modbusformat.cpp" line="+15"/>
        <source>Long ABCD</source>
        <translation>Long ABCD</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Long CDAB</source>
        <translation>Long CDAB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Long BADC</source>
        <translation>Long BADC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Long DCBA</source>
        <translation>Long DCBA</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Float ABCD</source>
        <translation>Float ABCD</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Float CDAB</source>
        <translation>Float CDAB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Float BADC</source>
        <translation>Float BADC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Float DCBA</source>
        <translation>Float DCBA</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Double ABCDEFGH</source>
        <translation>Double ABCDEFGH</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Double GHEFCDAB</source>
        <translation>Double GHEFCDAB</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Double BADCFEHG</source>
        <translation>Double BADCFEHG</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Double HGFEDCBA</source>
        <translation>Double HGFEDCBA</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdWindow</name>
    <message>
        <location filename="../../link/window/firmwareupdwindow.ui" line="+17"/>
        <source>Firmware update</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../link/window/firmwareupdwindow.cpp" line="+29"/>
        <location line="+73"/>
        <source>Firmware upload progress</source>
        <translation>Ход загрузки прошивки</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>%1 of %2 KiB sent</source>
        <translation>Отправлено %1 из %2 КиБ</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>All %1 KiB sent; waiting for the device</source>
        <translation>Все %1 КиБ отправлены; ожидание устройства</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>about %n s left</source>
        <translation>
            <numerusform>осталось около %n с</numerusform>
            <numerusform>осталось около %n с</numerusform>
            <numerusform>осталось около %n с</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HelpMenu</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Diagnostic report and program version (F1)</source>
        <translation>Диагностический отчёт и версия программы (F1)</translation>
    </message>
    <message>
        <source>Save diagnostic report...</source>
        <translation>Сохранить диагностический отчёт...</translation>
    </message>
    <message>
        <source>Save versions, logs and the configuration (without passwords) for a support request</source>
        <translation>Сохранить версии, журналы и конфигурацию (без паролей) для обращения в поддержку</translation>
    </message>
    <message>
        <source>About Tarn configurator</source>
        <translation>О конфигураторе Tarn</translation>
    </message>
    <message>
        <source>Save diagnostic report</source>
        <translation>Сохранение диагностического отчёта</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The diagnostic report cannot be saved to %1: %2</source>
        <translation>Не удалось сохранить диагностический отчёт в %1: %2</translation>
    </message>
    <message>
        <source>Tarn configurator %1
Qt %2

Sets up Tarn telemetry devices over their USB or serial link.</source>
        <translation>Конфигуратор Tarn %1
Qt %2

Настройка телеметрических устройств Tarn через USB или последовательный порт.</translation>
    </message>
</context>
<context>
    <name>InputsSettingsWidget</name>
    <message>
        <location filename="../../model/settingchoices.cpp" line="+43"/>
        <source>Pulse</source>
        <translation>Импульсный</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Guard</source>
        <translation>Охрана</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>short</source>
        <translation>замыкание</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>open</source>
        <translation>размыкание</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>short and open</source>
        <translation>замыкание и размыкание</translation>
    </message>
    <message>
        <location filename="../../ui/editors/inputssettingswidget.cpp" line="+137"/>
        <source>Input mode:</source>
        <translation>Режим входа:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Alarm on 
(guard mode):</source>
        <translation>Тревога при 
(режим охраны):</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pulse filtering
(minimum duration, ms):</source>
        <translation>Фильтрация импульсов
(мин. длительность, мс):</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>pulse</source>
        <translation>импульс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>pause</source>
        <translation>пауза</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alarm tresholds:</source>
        <translation>Пороги тревоги:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>More
than:</source>
        <translation>Более
чем:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <source>pulse count</source>
        <translation>импульсов</translation>
    </message>
    <message>
        <location line="-2"/>
        <location line="+3"/>
        <source>over a period</source>
        <translation>за период</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Less
than:</source>
        <translation>Менее
чем:</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Input %1:</source>
        <translation>Вход %1:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Input %1</source>
        <translation>Вход %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>input mode</source>
        <translation>режим входа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>alarm on (guard mode)</source>
        <translation>тревога при (режим охраны)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>minimum pulse, ms</source>
        <translation>минимальный импульс, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>minimum pause, ms</source>
        <translation>минимальная пауза, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>alarm on more pulses</source>
        <translation>тревога при большем числе импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>more than, pulse count</source>
        <translation>более чем, число импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>more than, over a period</source>
        <translation>более чем, за период</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>alarm on fewer pulses</source>
        <translation>тревога при меньшем числе импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>less than, pulse count</source>
        <translation>менее чем, число импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>less than, over a period</source>
        <translation>менее чем, за период</translation>
    </message>
</context>
<context>
    <name>InspectionDateDialog</name>
    <message>
        <location filename="../../ui/state/meterdatedialog.cpp" line="+10"/>
        <source>Change inspection date</source>
        <translation>Изменение даты поверки</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Inspection date:</source>
        <translation>Дата поверки:</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>the record could not be stored</source>
        <translation>запись не удалось сохранить</translation>
    </message>
    <message>
        <source>the journal&apos;s address carries a password; keep the password in the keyring (tarnctl journal login) or in PGPASSWORD instead</source>
        <translation>в адресе журнала указан пароль; храните пароль в связке ключей (tarnctl journal login) или в PGPASSWORD</translation>
    </message>
    <message>
        <source>the journal&apos;s port must be a number from 1 to 65535</source>
        <translation>порт журнала должен быть числом от 1 до 65535</translation>
    </message>
    <message>
        <source>the journal&apos;s address must read postgresql://USER@HOST[:PORT]/DB</source>
        <translation>адрес журнала должен иметь вид postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР[:ПОРТ]/БАЗА</translation>
    </message>
    <message>
        <source>succeeded</source>
        <translation>успешно</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>отклонено</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>пропущено</translation>
    </message>
    <message>
        <source>the Qt SQL driver for %1 is not installed</source>
        <translation>драйвер Qt SQL для %1 не установлен</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>не удаётся создать папку %1</translation>
    </message>
    <message>
        <source>cannot open the journal %1: %2</source>
        <translation>не удаётся открыть журнал %1: %2</translation>
    </message>
    <message>
        <source>cannot prepare the journal %1: %2</source>
        <translation>не удаётся подготовить журнал %1: %2</translation>
    </message>
    <message>
        <source>the journal %1 has schema version %2, newer than this program knows (%3); use a newer version of the program</source>
        <translation>журнал %1 имеет версию схемы %2, более новую, чем известна программе (%3); используйте более новую версию программы</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Diagnostic report saved to %1</source>
        <translation>Диагностический отчёт сохранён в %1</translation>
    </message>
    <message>
        <location filename="../../model/settingsfile.cpp" line="+249"/>
        <source>The settings file is cut short.</source>
        <translation>Файл настроек обрывается.</translation>
    </message>
    <message>
        <location filename="../../model/devicetypes.cpp" line="+83"/>
        <source>unknown model code &quot;%1&quot;</source>
        <translation>неизвестный код модели «%1»</translation>
    </message>
    <message numerus="yes">
        <location filename="../../ui/settingsfileflow.cpp" line="+108"/>
        <source>and %n more</source>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n record(s) of the settings file were left out for %1:</source>
        <translation>
            <numerusform>%n запись файла настроек пропущена для %1:</numerusform>
            <numerusform>%n записи файла настроек пропущены для %1:</numerusform>
            <numerusform>%n записей файла настроек пропущено для %1:</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../ui/mainwindow.ui" line="+32"/>
        <source>Device model</source>
        <translation>Модель устройства</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Serial port of the meter</source>
        <translation>Последовательный порт счётчика</translation>
    </message>
    <message>
        <location line="+7"/>
        <source> Connect</source>
        <translation> Подключить</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Disconnect</source>
        <translation> Отключить</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Update firmware</source>
        <translation> Обновить прошивку</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>   File server</source>
        <translation>   Файловый сервер</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> Get settings</source>
        <translation> Считать настройки</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Apply settings</source>
        <translation> Записать настройки</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Save settings</source>
        <translation> Сохранить настройки</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Load settings</source>
        <translation> Загрузить настройки</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+52"/>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <location line="-46"/>
        <location line="+291"/>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <location line="-285"/>
        <location line="+1218"/>
        <location line="+78"/>
        <location filename="../../ui/pagebuttonrow.cpp" line="+20"/>
        <source>ModBus settings</source>
        <translation>Настройки ModBus</translation>
    </message>
    <message>
        <location line="-1290"/>
        <location line="+1391"/>
        <location filename="../../ui/pagebuttonrow.cpp" line="+2"/>
        <source>1-Wire settings</source>
        <translation>Настройки 1-Wire</translation>
    </message>
    <message>
        <location line="-1371"/>
        <source> Language: </source>
        <translation> Язык: </translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Device information</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device model:</source>
        <translation>Модель устройства:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Firmware version:</source>
        <translation>Версия прошивки:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Modem model:</source>
        <translation>Модель модема:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Modem firmware:</source>
        <translation>Прошивка модема:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>IMEI:</source>
        <translation>IMEI:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>ICCID:</source>
        <translation>ICCID:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>IMSI:</source>
        <translation>IMSI:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device ID:</source>
        <translation>ID устройства:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Device time (UTC):</source>
        <translation>Время устройства (UTC):</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Black box records:</source>
        <translation>Записей в чёрном ящике:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Hardware version:</source>
        <translation>Версия платы:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Water meter</source>
        <translation>Счётчик воды</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Serial number:</source>
        <translation>Серийный номер:</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+24"/>
        <source>Change</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>Inspection date:</source>
        <translation>Дата поверки:</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Operating time, h:</source>
        <translation>Наработка, ч:</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+256"/>
        <source>Mode:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <location line="-209"/>
        <source>Cellular network</source>
        <translation>Сотовая сеть</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>APN:</source>
        <translation>APN:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>up to 39 characters</source>
        <translation>до 39 символов</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+447"/>
        <location line="+157"/>
        <source>User:</source>
        <translation>Пользователь:</translation>
    </message>
    <message>
        <location line="-597"/>
        <location line="+10"/>
        <source>up to 29 characters</source>
        <translation>до 29 символов</translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+447"/>
        <location line="+157"/>
        <location line="+1259"/>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <location line="-1853"/>
        <source>IP protocol:</source>
        <translation>IP-протокол:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Network registration timeout, min:</source>
        <translation>Таймаут регистрации в сети, мин:</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Modem priority mode:</source>
        <translation>Приоритет сети модема:</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>LTE bands:</source>
        <translation>Диапазоны LTE:</translation>
    </message>
    <message>
        <location line="+20"/>
        <location filename="../../model/settingdisplay.cpp" line="+369"/>
        <source>Use specified DNS server address instead of automatic</source>
        <translation>Задать адреса DNS-серверов вручную</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../../model/settingdisplay.cpp" line="-146"/>
        <source>Primary DNS server:</source>
        <translation>Основной DNS-сервер:</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Alternative DNS server:</source>
        <translation>Альтернативный DNS-сервер:</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Data collection and transmission</source>
        <translation>Сбор и передача данных</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Transmission period:</source>
        <translation>Период передачи:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Collection period:</source>
        <translation>Период сбора:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Time zone:</source>
        <translation>Часовой пояс:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Operating mode</source>
        <translation>Режим работы</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>RS interface settings</source>
        <translation>Настройки RS-интерфейса</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Interface type:</source>
        <translation>Тип интерфейса:</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+645"/>
        <source>Speed, bit/s:</source>
        <translation>Скорость, бит/с:</translation>
    </message>
    <message>
        <location line="-637"/>
        <location line="+645"/>
        <source>Data bits:</source>
        <translation>Биты данных:</translation>
    </message>
    <message>
        <location line="-637"/>
        <location line="+645"/>
        <source>Parity:</source>
        <translation>Чётность:</translation>
    </message>
    <message>
        <location line="-637"/>
        <location line="+645"/>
        <source>Stop bits:</source>
        <translation>Стоп-биты:</translation>
    </message>
    <message>
        <location line="-637"/>
        <location line="+645"/>
        <source>Answer timeout:</source>
        <translation>Таймаут ответа:</translation>
    </message>
    <message>
        <location line="-272"/>
        <source>Hall sensor</source>
        <translation>Датчик Холла</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="-80"/>
        <source>Magnetic field detected:</source>
        <translation>Появление магнитного поля:</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Magnetic field lost:</source>
        <translation>Пропадание магнитного поля:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Additional</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../../model/settingdisplay.cpp" line="+191"/>
        <source>Enable the +8 V output</source>
        <translation>Включить выход +8 В</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Collection period out of thresholds:</source>
        <translation>Период сбора вне порогов:</translation>
    </message>
    <message>
        <location line="-325"/>
        <source>MQTT server</source>
        <translation>MQTT-сервер</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+141"/>
        <source>Server address:</source>
        <translation>Адрес сервера:</translation>
    </message>
    <message>
        <location line="-134"/>
        <location line="+21"/>
        <location line="+10"/>
        <location line="+20"/>
        <location line="+18"/>
        <location line="+72"/>
        <location line="+21"/>
        <location line="+46"/>
        <location line="+18"/>
        <source>up to 50 characters</source>
        <translation>до 50 символов</translation>
    </message>
    <message>
        <location line="-223"/>
        <location line="+141"/>
        <source>Port:</source>
        <translation>Порт:</translation>
    </message>
    <message>
        <location line="-130"/>
        <location line="+141"/>
        <source>Topic:</source>
        <translation>Топик:</translation>
    </message>
    <message>
        <location line="-131"/>
        <source>Client name:</source>
        <translation>Имя клиента:</translation>
    </message>
    <message>
        <location line="+49"/>
        <location line="+157"/>
        <location line="+1255"/>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
    <message>
        <location line="-1392"/>
        <location filename="../../model/settingdisplay.cpp" line="+29"/>
        <source>QoS:</source>
        <translation>QoS:</translation>
    </message>
    <message>
        <location line="+11"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Retain messages</source>
        <translation>Сохранять сообщения (retain)</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Send network statistics</source>
        <translation>Передавать статистику сети</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Loading settings from MQTT server</source>
        <translation>Загрузка настроек с MQTT-сервера</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Load settings from the MQTT server</source>
        <translation>Загружать настройки с MQTT-сервера</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Subscription period:</source>
        <translation>Период подписки:</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>session</source>
        <translation>сеанс</translation>
    </message>
    <message>
        <location line="+57"/>
        <location filename="../../model/settingdisplay.cpp" line="+2"/>
        <source>Acknowledge settings changes</source>
        <translation>Подтверждать изменение настроек</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Current settings as JSON:</source>
        <translation>Текущие настройки в JSON:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the current settings as JSON and copy them</source>
        <translation>Показать текущие настройки в JSON и скопировать их</translation>
    </message>
    <message>
        <location line="-354"/>
        <source>4-20 mA settings</source>
        <translation>Настройки 4-20 мА</translation>
    </message>
    <message>
        <location line="-86"/>
        <source>Channel timeout, min:</source>
        <translation>Таймаут канала, мин:</translation>
    </message>
    <message>
        <location line="+93"/>
        <location filename="../../model/settingdisplay.cpp" line="-17"/>
        <source>Enable the current loop</source>
        <translation>Включить токовую петлю</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+423"/>
        <location line="+265"/>
        <source>Warm-up time, sec:</source>
        <translation>Время прогрева, с:</translation>
    </message>
    <message>
        <location line="-675"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Send data when the current is out of thresholds</source>
        <translation>Передавать данные при выходе тока за пороги</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Thresholds</source>
        <translation>Пороги</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Lower threshold, mA:</source>
        <translation>Нижний порог, мА:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Upper threshold, mA:</source>
        <translation>Верхний порог, мА:</translation>
    </message>
    <message>
        <location line="+336"/>
        <location filename="../../model/settingdisplay.cpp" line="+17"/>
        <source>Take the time from the operator network</source>
        <translation>Брать время из сети оператора</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Resistance settings</source>
        <translation>Настройки контроля сопротивления</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="-14"/>
        <source>Enable resistance control</source>
        <translation>Включить контроль сопротивления</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Channel A</source>
        <translation>Канал А</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Channel B</source>
        <translation>Канал Б</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Wire break alarm:</source>
        <translation>Тревога по обрыву:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Wet insulation alarm:</source>
        <translation>Тревога по намоканию:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Insulation threshold, kΩ:</source>
        <translation>Порог изоляции, кОм:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Bolid</source>
        <translation>Болид</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="+25"/>
        <source>Enable Bolid polling</source>
        <translation>Включить опрос Болид</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Polling period, sec:</source>
        <translation>Период опроса, с:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Alarm level:</source>
        <translation>Уровень тревоги:</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Transmission schedule</source>
        <translation>Расписание передачи</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Collection schedule</source>
        <translation>Расписание сбора</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Inputs settings</source>
        <translation>Настройки входов</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+99"/>
        <source>Slave ID:</source>
        <translation>Адрес (Slave ID):</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Sensor type:</source>
        <translation>Тип датчика:</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+88"/>
        <source>Polled registers</source>
        <translation>Опрашиваемые регистры</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>ModBus master</source>
        <translation>Мастер ModBus</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="-9"/>
        <source>Enable ModBus polling</source>
        <translation>Включить опрос ModBus</translation>
    </message>
    <message>
        <location line="+16"/>
        <location filename="../../model/settingdisplay.cpp" line="+1"/>
        <source>Power the sensors from the +8 V output</source>
        <translation>Питать датчики от выхода +8 В</translation>
    </message>
    <message>
        <location line="+24"/>
        <location filename="../../ui/state/commandpanel.cpp" line="+67"/>
        <source>ModBus poll</source>
        <translation>Опрос ModBus</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+93"/>
        <location line="+804"/>
        <location filename="../../ui/accessiblenames.cpp" line="+48"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Device output</source>
        <translation>Вывод устройства</translation>
    </message>
    <message>
        <location line="-888"/>
        <location line="+93"/>
        <location line="+804"/>
        <source>Debug output of the connected device</source>
        <translation>Отладочный вывод подключённого устройства</translation>
    </message>
    <message>
        <location line="-869"/>
        <location filename="../../ui/pagebuttonrow.cpp" line="+1"/>
        <source>1-Wire</source>
        <translation>1-Wire</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../model/settingdisplay.cpp" line="+11"/>
        <source>Enable 1-Wire</source>
        <translation>Включить 1-Wire</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Polling period, min:</source>
        <translation>Период опроса, мин:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Change order of sensors</source>
        <translation>Изменить порядок датчиков</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Add all sensors</source>
        <translation>Добавить все датчики</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Add one sensor</source>
        <translation>Добавить один датчик</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete all sensors</source>
        <translation>Удалить все датчики</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Threshold settings...</source>
        <translation>Настройка порогов...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sensor thresholds</source>
        <translation>Пороги датчиков</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Signal:</source>
        <translation>Сигнал:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Signal quality (CSQ):</source>
        <translation>Качество сигнала (CSQ):</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>RSRP, dBm:</source>
        <translation>RSRP, дБм:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>RSRQ, dB:</source>
        <translation>RSRQ, дБ:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>RSSI, dBm:</source>
        <translation>RSSI, дБм:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>SNR, dB:</source>
        <translation>SNR, дБ:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>MCC:</source>
        <translation>MCC:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>MNC:</source>
        <translation>MNC:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>TAC:</source>
        <translation>TAC:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cell ID:</source>
        <translation>Cell ID:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Band:</source>
        <translation>Диапазон:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Local IP address:</source>
        <translation>Локальный IP-адрес:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Session time:</source>
        <translation>Время сессии:</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Register</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Send data</source>
        <translation>Передать данные</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>1-Wire, °C</source>
        <translation>1-Wire, °C</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sensor 1:</source>
        <translation>Датчик 1:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 2:</source>
        <translation>Датчик 2:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 3:</source>
        <translation>Датчик 3:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 4:</source>
        <translation>Датчик 4:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 5:</source>
        <translation>Датчик 5:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 6:</source>
        <translation>Датчик 6:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 7:</source>
        <translation>Датчик 7:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 8:</source>
        <translation>Датчик 8:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 9:</source>
        <translation>Датчик 9:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Sensor 10:</source>
        <translation>Датчик 10:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Inputs and sensors</source>
        <translation>Входы и датчики</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Input 1, pulses:</source>
        <translation>Вход 1, импульсов:</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+13"/>
        <location line="+23"/>
        <location line="+13"/>
        <location line="+23"/>
        <location line="+13"/>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Input 2, pulses:</source>
        <translation>Вход 2, импульсов:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Input 3, pulses:</source>
        <translation>Вход 3, импульсов:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Input 4, pulses:</source>
        <translation>Вход 4, импульсов:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Input 5, pulses:</source>
        <translation>Вход 5, импульсов:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Input 6, pulses:</source>
        <translation>Вход 6, импульсов:</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Temperature, °C:</source>
        <translation>Температура, °C:</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Hall sensor:</source>
        <translation>Датчик Холла:</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Battery level, %:</source>
        <translation>Заряд батареи, %:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Battery voltage, mV:</source>
        <translation>Напряжение батареи, мВ:</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Supply voltage, mV:</source>
        <translation>Напряжение питания, мВ:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>+8 V output:</source>
        <translation>Выход +8 В:</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Current loop, mA:</source>
        <translation>Токовая петля, мА:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>ADC, V:</source>
        <translation>АЦП, В:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Insulation A, kΩ:</source>
        <translation>Изоляция А, кОм:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Signal wire A, Ω:</source>
        <translation>Сигнальный провод А, Ом:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Insulation B, kΩ:</source>
        <translation>Изоляция Б, кОм:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Signal wire B, Ω:</source>
        <translation>Сигнальный провод Б, Ом:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>ADC 1, V:</source>
        <translation>АЦП 1, В:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>ADC 2, V:</source>
        <translation>АЦП 2, В:</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Meter reading, m³:</source>
        <translation>Показания, м³:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Pipe diameter, mm:</source>
        <translation>Диаметр трубы, мм:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Commands</source>
        <translation>Команды</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../ui/state/commandpanel.cpp" line="-2"/>
        <source>Lock reset</source>
        <translation>Сброс блокировки</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enable calibration mode</source>
        <translation>Включить режим калибровки</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reset measured data</source>
        <translation>Сбросить измеренные данные</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Black box</source>
        <translation>Чёрный ящик</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Records:</source>
        <translation>Записей:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Packets sent:</source>
        <translation>Отправлено пакетов:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Compose</source>
        <translation>Сформировать</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location filename="../../model/schedule.cpp" line="+32"/>
        <source>mon.</source>
        <translation>пн.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>tue.</source>
        <translation>вт.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>wed.</source>
        <translation>ср.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>thu.</source>
        <translation>чт.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fri.</source>
        <translation>пт.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>sat.</source>
        <translation>сб.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sun.</source>
        <translation>вс.</translation>
    </message>
    <message>
        <location filename="../../ui/editors/scheduleeditor.cpp" line="+75"/>
        <source>Uncheck all</source>
        <translation>Снять все</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Check all</source>
        <translation>Отметить все</translation>
    </message>
    <message>
        <location line="+203"/>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>If attempt is unsuccessful, repeat:</source>
        <translation>При неудачной попытке повторить:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>times with period of</source>
        <translation>раз с периодом</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>minutes</source>
        <translation>минут</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Repeat attempts</source>
        <translation>Число повторных попыток</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repeat period, minutes</source>
        <translation>Период повтора, минут</translation>
    </message>
    <message>
        <location filename="../../model/settingdisplay.cpp" line="-120"/>
        <location filename="../../ui/editors/scheduleeditor.cpp" line="+2"/>
        <location line="+1"/>
        <source>Random communication time during the day</source>
        <translation>Случайное время связи в течение суток</translation>
    </message>
    <message>
        <location line="-18"/>
        <location filename="../../ui/editors/scheduleeditor.cpp" line="+3"/>
        <source>last day of month</source>
        <translation>последний день месяца</translation>
    </message>
    <message>
        <location filename="../../ui/editors/scheduleeditor.cpp" line="+7"/>
        <source>Transmission hour:</source>
        <translation>Час передачи:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Collection hour:</source>
        <translation>Час сбора:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The communication session will be made within an hour (random time) from the moment of the transmission hour.
When checking the checkbox, the communication session will be made within a day from the moment of the hour of transmission</source>
        <translation>Сеанс связи будет выполнен в течение часа (в случайное время) от начала часа передачи.
Если флажок установлен, сеанс связи будет выполнен в течение суток от часа передачи</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Data collection will take place exactly at the specified hour GMT</source>
        <translation>Сбор данных выполняется ровно в указанный час по Гринвичу (GMT)</translation>
    </message>
    <message>
        <location filename="../../ui/firmwareuploadflow.cpp" line="+60"/>
        <location line="+9"/>
        <location filename="../../ui/mainwindow.cpp" line="+547"/>
        <location line="+6"/>
        <location line="+7"/>
        <location line="+24"/>
        <location filename="../../ui/settingsapply.cpp" line="+132"/>
        <location filename="../../ui/settingsfileflow.cpp" line="+8"/>
        <location filename="../../ui/state/commandpanel.cpp" line="+107"/>
        <location line="+100"/>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <location filename="../../ui/mainwindow.cpp" line="-139"/>
        <source>Disconnect anyway? The changes stay in the editor.</source>
        <translation>Всё равно отключиться? Изменения останутся в редакторе.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>1 setting changed in the editor has not been written to the device.</source>
        <translation>1 настройка, изменённая в редакторе, не записана в устройство.</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n settings changed in the editor have not been written to the device.</source>
        <translation><numerusform>%n настройка, изменённая в редакторе, не записана в устройство.</numerusform><numerusform>%n настройки, изменённые в редакторе, не записаны в устройство.</numerusform><numerusform>%n настроек, изменённых в редакторе, не записаны в устройство.</numerusform></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unapplied changes</source>
        <translation>Незаписанные изменения</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Close the window anyway?</source>
        <translation>Всё равно закрыть окно?</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Revert</source>
        <translation>Отмена изменений</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discard the change and show the device&apos;s value again?</source>
        <translation>Отменить изменение и снова показать значение из устройства?</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Discard %n changes and show the device&apos;s values again?</source>
        <translation><numerusform>Отменить %n изменение и снова показать значения из устройства?</numerusform><numerusform>Отменить %n изменения и снова показать значения из устройства?</numerusform><numerusform>Отменить %n изменений и снова показать значения из устройства?</numerusform></translation>
    </message>
    <message>
        <location line="+89"/>
        <source>Reading the settings replaces them with the device&apos;s values. Read anyway?</source>
        <translation>Чтение настроек заменит их значениями из устройства. Всё равно считать?</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>No settings specified. Read the settings before saving!</source>
        <translation>Настройки не заданы. Считайте настройки перед записью!</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>Tarn NB-IoT configurator </source>
        <translation>Конфигуратор Tarn NB-IoT </translation>
    </message>
    <message>
        <location line="+26"/>
        <source>:/icons/Tarn_logo_en.png</source>
        <translation>:/icons/Tarn_logo_ru.png</translation>
    </message>
    <message>
        <location line="+222"/>
        <source>Firmware upload of %1 requested</source>
        <translation>Запрошена загрузка прошивки %1</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>A settings file may replace them. Load anyway?</source>
        <translation>Файл настроек может их заменить. Всё равно загрузить?</translation>
    </message>
    <message>
        <location filename="../../model/periodcodes.cpp" line="+21"/>
        <source>5 minutes</source>
        <translation>5 минут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>15 minutes</source>
        <translation>15 минут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>30 minutes</source>
        <translation>30 минут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2 hour</source>
        <translation>2 часа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>3 hour</source>
        <translation>3 часа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4 hour</source>
        <translation>4 часа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>6 hours</source>
        <translation>6 часов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>12 hours</source>
        <translation>12 часов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>24 hours</source>
        <translation>24 часа</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>days of the month</source>
        <translation>числа месяца</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>day of the month</source>
        <translation>число месяца</translation>
    </message>
    <message>
        <location filename="../../model/settingchoices.cpp" line="+56"/>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <location line="-51"/>
        <source>Generate record</source>
        <translation>Сформировать запись</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generate and send</source>
        <translation>Сформировать и отправить</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>7 bit</source>
        <translation>7 бит</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>8 bit</source>
        <translation>8 бит</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>1 stop bit</source>
        <translation>1 стоп-бит</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2 stop bit</source>
        <translation>2 стоп-бита</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>even</source>
        <translation>чёт</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>odd</source>
        <translation>нечёт</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Transparent channel</source>
        <translation>Прозрачный канал</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collect data</source>
        <translation>Сбор данных</translation>
    </message>
    <message>
        <location filename="../../ui/settingsfileflow.cpp" line="-91"/>
        <source>Choose file to save</source>
        <translation>Выберите файл для сохранения</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Choose file to load</source>
        <translation>Выберите файл для загрузки</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+44"/>
        <location filename="../../ui/state/commandpanel.cpp" line="-107"/>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>The settings from the file belong to another device, are you sure you want to load them?</source>
        <translation>Настройки в файле относятся к другому устройству. Вы уверены, что хотите их загрузить?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file holds settings of %1; the editor holds settings of %2.</source>
        <translation>В файле настройки устройства %1, в редакторе — устройства %2.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The file holds settings of %1; the editor holds settings of %2. The settings both have are compared.</source>
        <translation>В файле настройки устройства %1, в редакторе — устройства %2. Сравниваются настройки, которые есть у обоих.</translation>
    </message>
    <message>
        <location filename="../../ui/state/commandpanel.cpp" line="-114"/>
        <source>Are you sure you want to clear the black box?</source>
        <translation>Вы действительно хотите очистить чёрный ящик?</translation>
    </message>
    <message>
        <location filename="../../ui/firmwareuploadflow.cpp" line="-23"/>
        <location filename="../../ui/mainwindow.cpp" line="-402"/>
        <location filename="../../ui/state/commandpanel.cpp" line="+122"/>
        <source>Device not connected</source>
        <translation>Устройство не подключено</translation>
    </message>
    <message>
        <location filename="../../ui/state/commandpanel.cpp" line="-136"/>
        <source>Are you sure you want to reset pulse counter %1? Its count is lost.</source>
        <translation>Вы уверены, что хотите сбросить счётчик импульсов %1? Его показания будут потеряны.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Register in the network</source>
        <translation>Регистрация в сети</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Disconnect from the network</source>
        <translation>Отключение от сети</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Send data now</source>
        <translation>Передать данные</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compose a black-box record</source>
        <translation>Сформировать запись чёрного ящика</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clear the black box</source>
        <translation>Очистить чёрный ящик</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reset pulse counter 1</source>
        <translation>Сброс счётчика импульсов 1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset pulse counter 2</source>
        <translation>Сброс счётчика импульсов 2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset pulse counter 3</source>
        <translation>Сброс счётчика импульсов 3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset pulse counter 4</source>
        <translation>Сброс счётчика импульсов 4</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset pulse counter 5</source>
        <translation>Сброс счётчика импульсов 5</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset pulse counter 6</source>
        <translation>Сброс счётчика импульсов 6</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Add one 1-Wire sensor</source>
        <translation>Добавить один датчик 1-Wire</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Add all 1-Wire sensors</source>
        <translation>Добавить все датчики 1-Wire</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete all 1-Wire sensors</source>
        <translation>Удалить все датчики 1-Wire</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Command “%1” sent</source>
        <translation>Команда «%1» отправлена</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Command “%1” acknowledged</source>
        <translation>Команда «%1» подтверждена устройством</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Password required</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+44"/>
        <source>Wrong input</source>
        <translation>Неверный ввод</translation>
    </message>
    <message>
        <location line="-34"/>
        <source>Access password sent</source>
        <translation>Пароль доступа отправлен</translation>
    </message>
    <message>
        <location filename="../../ui/state/stateformatter.cpp" line="+26"/>
        <source>Unknown state</source>
        <translation>Неизвестное состояние</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sleep mode</source>
        <translation>Спящий режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Registration denied</source>
        <translation>В регистрации отказано</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searching...</source>
        <translation>Поиск сети...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Registered</source>
        <translation>Зарегистрирован</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>storage</source>
        <translation>хранение</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>active</source>
        <translation>активный</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>block</source>
        <translation>блокировка</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Not available</source>
        <translation>Нет данных</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>disabled</source>
        <translation>выключен</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>enabled</source>
        <translation>включён</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+13"/>
        <source>not measured</source>
        <translation>не измерено</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>soaking</source>
        <translation>намокание</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>norm %1</source>
        <translation>норма %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>fine</source>
        <translation>норма</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>open circuit</source>
        <translation>обрыв</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <location filename="../../model/devicetypes.cpp" line="-42"/>
        <source>Tarn </source>
        <translation>Tarn </translation>
    </message>
    <message>
        <location line="+34"/>
        <source>WQ-1/WQ-2</source>
        <translation>WQ-1/WQ-2</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Kelda Tarn WMX</source>
        <translation>Kelda Tarn WMX</translation>
    </message>
    <message>
        <location filename="../../model/schedule.cpp" line="-10"/>
        <source>hourly</source>
        <translation>ежечасно</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>daily</source>
        <translation>ежедневно</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>monthly</source>
        <translation>ежемесячно</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>weekly</source>
        <translation>еженедельно</translation>
    </message>
    <message>
        <location filename="../../model/settingsfile.cpp" line="-2"/>
        <source>File cannot open!</source>
        <translation>Не удаётся открыть файл!</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The selected save file is not suitable for this version of the configurator.</source>
        <translation>Выбранный файл настроек не подходит для этой версии конфигуратора.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Settings file (*.tlsf)</source>
        <translation>Файл настроек (*.tlsf)</translation>
    </message>
    <message>
        <location filename="../../ui/firmwareuploadflow.cpp" line="+1"/>
        <source>Device is not connected yet. Upload firmware to device after connection?</source>
        <translation>Устройство ещё не подключено. Загрузить прошивку в устройство после подключения?</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>Choose firmware file</source>
        <translation>Выберите файл прошивки</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarn firmware (*.tbf)</source>
        <translation>Прошивка Tarn (*.tbf)</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Can&apos;t open file</source>
        <translation>Не удаётся открыть файл</translation>
    </message>
    <message>
        <location filename="../../ui/sessionactivity.cpp" line="+42"/>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 on %2</source>
        <translation>%1, порт %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>IMEI %1</source>
        <translation>IMEI %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>firmware %1</source>
        <translation>прошивка %1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Connected to %1 on %2</source>
        <translation>Подключено к %1, порт %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device %1: IMEI %2, firmware %3</source>
        <translation>Устройство %1: IMEI %2, прошивка %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Firmware %1 → %2</source>
        <translation>Прошивка %1 → %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Disconnected from %1</source>
        <translation>Отключено от %1</translation>
    </message>
    <message numerus="yes">
        <location line="+8"/>
        <source>Reading %n settings from the device</source>
        <translation>
            <numerusform>Чтение %n настройки с устройства</numerusform>
            <numerusform>Чтение %n настроек с устройства</numerusform>
            <numerusform>Чтение %n настроек с устройства</numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Writing the settings to the device</source>
        <translation>Запись настроек в устройство</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reading the settings back to verify them</source>
        <translation>Повторное чтение настроек для проверки</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Writing the settings did not finish</source>
        <translation>Запись настроек не завершилась</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reading the settings did not finish</source>
        <translation>Чтение настроек не завершилось</translation>
    </message>
    <message>
        <location filename="../../ui/settingstransfer.cpp" line="+119"/>
        <source>Reading settings: %1 of %2</source>
        <translation>Чтение настроек: %1 из %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Writing settings: sending the settings block</source>
        <translation>Запись настроек: отправка блока настроек</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Verifying settings: %1 of %2</source>
        <translation>Проверка настроек: %1 из %2</translation>
    </message>
    <message>
        <location filename="../../ui/pagebuttonrow.cpp" line="-2"/>
        <source>ModBus</source>
        <translation>ModBus</translation>
    </message>
    <message>
        <location filename="../../ui/state/statepanel.cpp" line="+180"/>
        <source>The device is not connected. The values below were read at %1.</source>
        <translation>Устройство не подключено. Значения ниже считаны %1.</translation>
    </message>
    <message>
        <location filename="../../ui/accessiblenames.cpp" line="-15"/>
        <source>Show or hide the MQTT password</source>
        <translation>Показать или скрыть пароль MQTT</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Show or hide the password of the settings server</source>
        <translation>Показать или скрыть пароль сервера настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show or hide the access password</source>
        <translation>Показать или скрыть пароль доступа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access password</source>
        <translation>Пароль доступа</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port of the water meter</source>
        <translation>Порт счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insulation threshold A, kOhm</source>
        <translation>Порог изоляции A, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insulation threshold B, kOhm</source>
        <translation>Порог изоляции B, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Channel timeout, min</source>
        <translation>Таймаут канала, мин</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wire break alarm, channel A</source>
        <translation>Тревога обрыва провода, канал A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wire break alarm, channel B</source>
        <translation>Тревога обрыва провода, канал B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wet insulation alarm, channel A</source>
        <translation>Тревога намокания изоляции, канал A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wet insulation alarm, channel B</source>
        <translation>Тревога намокания изоляции, канал B</translation>
    </message>
    <message>
        <location filename="../../ui/settingsapply.cpp" line="-88"/>
        <source>The settings have not been read from this device, so every setting of %1 is written as the editor holds it.</source>
        <translation>Настройки из этого устройства не считывались, поэтому все настройки %1 будут записаны так, как они заданы в редакторе.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>not read</source>
        <translation>не считано</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Settings written and verified</source>
        <translation>Настройки записаны и проверены</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>%1: sent %2, read back %3</source>
        <translation>%1: отправлено %2, считано %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The device did not take: %1</source>
        <translation>Устройство не приняло: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The device applied the settings, but reading them back shows that it did not take one of them:</source>
        <translation>Устройство применило настройки, но повторное чтение показало, что одну из них оно не приняло:</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>The device applied the settings, but reading them back shows that it did not take %n of them:</source>
        <translation><numerusform>Устройство применило настройки, но повторное чтение показало, что %n из них оно не приняло:</numerusform><numerusform>Устройство применило настройки, но повторное чтение показало, что %n из них оно не приняло:</numerusform><numerusform>Устройство применило настройки, но повторное чтение показало, что %n из них оно не приняло:</numerusform></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>These values stay in the editor as unapplied changes.</source>
        <translation>Эти значения остаются в редакторе как незаписанные изменения.</translation>
    </message>
    <message>
        <source>Station %1 · operator %2</source>
        <translation>Станция %1 · оператор %2</translation>
    </message>
    <message>
        <source>%1. Settings writes and firmware updates are recorded in the journal with these names; click to change them.</source>
        <translation>%1. Записи настроек и обновления прошивки заносятся в журнал с этими именами; нажмите, чтобы изменить их.</translation>
    </message>
    <message>
        <source>Journal station and operator</source>
        <translation>Станция и оператор журнала</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Производство</translation>
    </message>
</context>
<context>
    <name>OneWireSensorsDialog</name>
    <message>
        <location filename="../../ui/editors/onewiresensorsdialog.cpp" line="+34"/>
        <source>1-Wire sensors settings</source>
        <translation>Настройки датчиков 1-Wire</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Place the sensors in the right order:</source>
        <translation>Расставьте датчики в нужном порядке:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Index</source>
        <translation>Номер</translation>
    </message>
</context>
<context>
    <name>OneWireSensorsModel</name>
    <message>
        <location filename="../../ui/editors/onewiresensorsmodel.cpp" line="+70"/>
        <source>Sensor</source>
        <translation>Датчик</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Temperature, °С</source>
        <translation>Температура, °С</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>Sensor %1</source>
        <translation>Датчик %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>not added</source>
        <translation>не добавлен</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>disconnected</source>
        <translation>отключён</translation>
    </message>
</context>
<context>
    <name>OneWireSensorsSettings</name>
    <message>
        <location filename="../../ui/editors/onewiresensorssettings.ui" line="+14"/>
        <source> 1-Wire sensors settings</source>
        <translation> Настройки датчиков 1-Wire</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>1-Wire off</source>
        <translation>1-Wire выключен</translation>
    </message>
    <message>
        <location filename="../../ui/editors/onewiresensorssettings.cpp" line="+24"/>
        <source>Min</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Max</source>
        <translation>Макс.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Diff</source>
        <translation>Диф.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Temperature %1:</source>
        <translation>Температура %1:</translation>
    </message>
</context>
<context>
    <name>OneWireSettingsTable</name>
    <message>
        <location filename="../../ui/editors/onewiresettingstable.cpp" line="+84"/>
        <source>Sensor</source>
        <translation>Датчик</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Index</source>
        <translation>Номер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Min</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Max</source>
        <translation>Макс.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diff</source>
        <translation>Диф.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sensor %1</source>
        <translation>Датчик %1</translation>
    </message>
    <message>
        <location filename="../../model/settingchoices.cpp" line="+11"/>
        <source>Threshold off</source>
        <translation>Порог выключен</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Threshold</source>
        <translation>Пороговый</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Differential</source>
        <translation>Дифференциальный</translation>
    </message>
    <message>
        <location filename="../../ui/editors/onewiresettingstable.cpp" line="-3"/>
        <source>Sensor %1:</source>
        <translation>Датчик %1:</translation>
    </message>
</context>
<context>
    <name>PerDeviceTable</name>
    <message>
        <source>text after the closing quote of a cell</source>
        <translation>текст после закрывающей кавычки ячейки</translation>
    </message>
    <message>
        <source>a quoted cell is not closed</source>
        <translation>ячейка в кавычках не закрыта</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>строка %1, столбец %2: %3</translation>
    </message>
    <message>
        <source>line %1, column %2 (%3): %4</source>
        <translation>строка %1, столбец %2 (%3): %4</translation>
    </message>
    <message>
        <source>the table is not UTF-8 text</source>
        <translation>таблица не является текстом в UTF-8</translation>
    </message>
    <message>
        <source>the table is keyed by one column, &quot;imei&quot; or &quot;deviceId&quot;; this is a second</source>
        <translation>ключом таблицы служит один столбец, «imei» или «deviceId»; это второй</translation>
    </message>
    <message>
        <source>the column has no name</source>
        <translation>у столбца нет имени</translation>
    </message>
    <message>
        <source>the column is there twice</source>
        <translation>столбец указан дважды</translation>
    </message>
    <message>
        <source>%1 has no setting &quot;%2&quot;</source>
        <translation>у %1 нет настройки «%2»</translation>
    </message>
    <message>
        <source>the table needs an &quot;imei&quot; or a &quot;deviceId&quot; column</source>
        <translation>в таблице нужен столбец «imei» или «deviceId»</translation>
    </message>
    <message>
        <source>%1 cells, the header has %2</source>
        <translation>ячеек: %1, в заголовке: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IMEI (14 to 17 digits)</source>
        <translation>«%1» — не IMEI (от 14 до 17 цифр)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a device ID (16 hexadecimal digits)</source>
        <translation>«%1» — не идентификатор устройства (16 шестнадцатеричных цифр)</translation>
    </message>
    <message>
        <source>%1 is given on line %2 already</source>
        <translation>%1 уже указан в строке %2</translation>
    </message>
</context>
<context>
    <name>PlannedValue</name>
    <message>
        <source>templates can only stand in text settings</source>
        <translation>шаблоны допустимы только в текстовых настройках</translation>
    </message>
    <message>
        <source>%1 (with the longest IMEI, ICCID and device ID)</source>
        <translation>%1 (с самыми длинными IMEI, ICCID и идентификатором устройства)</translation>
    </message>
</context>
<context>
    <name>Provisioning</name>
    <message>
        <source>connecting</source>
        <translation>подключение</translation>
    </message>
    <message>
        <source>reading identity</source>
        <translation>чтение данных устройства</translation>
    </message>
    <message>
        <source>updating firmware</source>
        <translation>обновление прошивки</translation>
    </message>
    <message>
        <source>reading settings</source>
        <translation>чтение настроек</translation>
    </message>
    <message>
        <source>applying values</source>
        <translation>подстановка значений</translation>
    </message>
    <message>
        <source>writing settings</source>
        <translation>запись настроек</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>проверка</translation>
    </message>
    <message>
        <source>journal</source>
        <translation>журнал</translation>
    </message>
    <message>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>no device answers on %1</source>
        <translation>на %1 не отвечает ни одно устройство</translation>
    </message>
    <message>
        <source>stopped before the device was done</source>
        <translation>остановлено до завершения работы с устройством</translation>
    </message>
    <message>
        <source>firmware written, the device restarted</source>
        <translation>прошивка записана, устройство перезапущено</translation>
    </message>
    <message>
        <source>the device is %1, the profile is for %2</source>
        <translation>устройство — %1, профиль — для %2</translation>
    </message>
    <message>
        <source>firmware %1</source>
        <translation>прошивка %1</translation>
    </message>
    <message>
        <source>after the update the device reports firmware %1, not %2</source>
        <translation>после обновления устройство сообщает прошивку %1, а не %2</translation>
    </message>
    <message>
        <source>IMEI %1, ICCID %2, device ID %3, firmware %4</source>
        <translation>IMEI %1, ICCID %2, идентификатор %3, прошивка %4</translation>
    </message>
    <message>
        <source>the device has firmware %1 already</source>
        <translation>на устройстве уже прошивка %1</translation>
    </message>
    <message>
        <source>the device waited in its bootloader</source>
        <translation>устройство ожидало в загрузчике</translation>
    </message>
    <message>
        <source>the device did not come back after the firmware update</source>
        <translation>устройство не вернулось после обновления прошивки</translation>
    </message>
    <message>
        <source>%1 settings</source>
        <translation>настроек: %1</translation>
    </message>
    <message>
        <source>profile and row %1 of the per-device table</source>
        <translation>профиль и строка %1 таблицы значений устройств</translation>
    </message>
    <message>
        <source>profile</source>
        <translation>профиль</translation>
    </message>
    <message>
        <source>the device holds what was written</source>
        <translation>в устройстве то, что было записано</translation>
    </message>
    <message>
        <source>%1: written %2, read back %3</source>
        <translation>%1: записано %2, прочитано %3</translation>
    </message>
    <message>
        <source>the device holds other values than were written: %1</source>
        <translation>в устройстве другие значения, чем были записаны: %1</translation>
    </message>
    <message>
        <source>the journal could not store the record: %1</source>
        <translation>журнал не смог сохранить запись: %1</translation>
    </message>
    <message>
        <source>provisioned already in this run</source>
        <translation>уже настроено в этом запуске</translation>
    </message>
    <message>
        <source>under way on %1</source>
        <translation>уже настраивается на %1</translation>
    </message>
    <message>
        <source>testing</source>
        <translation>проверка</translation>
    </message>
    <message>
        <source>%1 of %2 checks passed</source>
        <translation>пройдено проверок: %1 из %2</translation>
    </message>
</context>
<context>
    <name>ProvisionPlan</name>
    <message>
        <source>the profile is for %1, which is no model this program knows</source>
        <translation>профиль предназначен для %1 — модели, неизвестной программе</translation>
    </message>
    <message>
        <source>%1 more records do not apply</source>
        <translation>ещё записей, которые не применяются: %1</translation>
    </message>
    <message>
        <source>%1 has no setting &quot;%2&quot;</source>
        <translation>у %1 нет настройки «%2»</translation>
    </message>
    <message>
        <source>--require-row needs a per-device table (--per-device)</source>
        <translation>для --require-row нужна таблица значений устройств (--per-device)</translation>
    </message>
    <message>
        <source>--firmware needs --firmware-version: the version the file brings, so that devices that have it are left alone</source>
        <translation>для --firmware нужен --firmware-version: версия в файле, чтобы не трогать устройства, где она уже стоит</translation>
    </message>
    <message>
        <source>--firmware-version needs --firmware</source>
        <translation>для --firmware-version нужен --firmware</translation>
    </message>
    <message>
        <source>the per-device table has no row for %1 %2</source>
        <translation>в таблице значений устройств нет строки для %1 %2</translation>
    </message>
    <message>
        <source>the test profile is for %1, the settings profile for %2</source>
        <translation>профиль проверок для %1, профиль настроек для %2</translation>
    </message>
    <message>
        <source>neither a settings profile nor a test profile is given</source>
        <translation>не задан ни профиль настроек, ни профиль проверок</translation>
    </message>
    <message>
        <source>values for the settings (--set, --per-device, --require-row) need a settings profile</source>
        <translation>значениям настроек (--set, --per-device, --require-row) нужен профиль настроек</translation>
    </message>
</context>
<context>
    <name>RXMModbusDeviceWidget</name>
    <message>
        <location filename="../../model/settingchoices.cpp" line="-67"/>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Coil Status (0x01)</source>
        <translation>Чтение выходов (0x01)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Discrete Inputs (0x02)</source>
        <translation>Чтение дискретных входов (0x02)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Holding Registers (0x03)</source>
        <translation>Чтение регистров хранения (0x03)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Input Registers (0x04)</source>
        <translation>Чтение входных регистров (0x04)</translation>
    </message>
    <message>
        <location filename="../../ui/editors/rxmmodbusdevicewidget.cpp" line="+70"/>
        <source>Function:</source>
        <translation>Функция:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read data:</source>
        <translation>Данные:</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <location filename="../../model/regularfile.cpp" line="+262"/>
        <source>no such file</source>
        <translation>файл не найден</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the folder does not exist</source>
        <translation>папка не существует</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>not a regular file (a device, pipe, socket or folder)</source>
        <translation>это не обычный файл (устройство, канал, сокет или папка)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a symbolic link to a file that does not exist</source>
        <translation>символическая ссылка на несуществующий файл</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>too large: %1 bytes, at most %2 expected</source>
        <translation>слишком большой: %1 байт, допустимо не более %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the file is empty</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>permission denied</source>
        <translation>нет доступа</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no space left on the disk</source>
        <translation>на диске нет места</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the disk is read-only</source>
        <translation>диск доступен только для чтения</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удалось записать «%1»: %2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
</context>
<context>
    <name>SerialNumberDialog</name>
    <message>
        <location filename="../../ui/state/serialnumberdialog.cpp" line="+11"/>
        <source>Change serial number</source>
        <translation>Изменение серийного номера</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Serial number:</source>
        <translation>Серийный номер:</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <location filename="../../model/settingregistry.cpp" line="+43"/>
        <source>Input 1 guard condition</source>
        <translation>Вход 1: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 guard condition</source>
        <translation>Вход 2: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 3 guard condition</source>
        <translation>Вход 3: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 4 guard condition</source>
        <translation>Вход 4: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 5 guard condition</source>
        <translation>Вход 5: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 6 guard condition</source>
        <translation>Вход 6: условие охраны</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hall sensor actions</source>
        <translation>Действия по датчику Холла</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+8 V output</source>
        <translation>Выход +8 В</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 19</source>
        <translation>Параметр 19</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS interface type</source>
        <translation>Тип RS-интерфейса</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS interface speed, bit/s</source>
        <translation>Скорость RS-интерфейса, бит/с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS answer timeout, ms</source>
        <translation>Таймаут ответа RS-интерфейса, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS data bits</source>
        <translation>Биты данных RS-интерфейса</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS parity</source>
        <translation>Чётность RS-интерфейса</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RS stop bits</source>
        <translation>Стоп-биты RS-интерфейса</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 22</source>
        <translation>Параметр 22</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 23</source>
        <translation>Параметр 23</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 24</source>
        <translation>Параметр 24</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 25</source>
        <translation>Параметр 25</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 26</source>
        <translation>Параметр 26</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 27</source>
        <translation>Параметр 27</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Transmission period</source>
        <translation>Период передачи</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collection period</source>
        <translation>Период сбора</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time zone, min from UTC</source>
        <translation>Часовой пояс, мин от UTC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LTE bands</source>
        <translation>Диапазоны LTE</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network registration timeout, s</source>
        <translation>Таймаут регистрации в сети, с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT server</source>
        <translation>MQTT-сервер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT server port</source>
        <translation>Порт MQTT-сервера</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT topic</source>
        <translation>Топик MQTT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT client name</source>
        <translation>Имя клиента MQTT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT user</source>
        <translation>Пользователь MQTT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT password</source>
        <translation>Пароль MQTT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>APN user</source>
        <translation>Пользователь APN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>APN password</source>
        <translation>Пароль APN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IP protocol</source>
        <translation>IP-протокол</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 90</source>
        <translation>Параметр 90</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus slave ID</source>
        <translation>Адрес ModBus (Slave ID)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus speed, bit/s</source>
        <translation>Скорость ModBus, бит/с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus poll entries</source>
        <translation>Опрашиваемые регистры ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setting 108</source>
        <translation>Параметр 108</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus data bits</source>
        <translation>Биты данных ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus stop bits</source>
        <translation>Стоп-биты ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus parity</source>
        <translation>Чётность ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus answer timeout, ms</source>
        <translation>Таймаут ответа ModBus, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus sensor type</source>
        <translation>Тип датчика ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 mode</source>
        <translation>Вход 1: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 mode</source>
        <translation>Вход 2: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 3 mode</source>
        <translation>Вход 3: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 4 mode</source>
        <translation>Вход 4: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 5 mode</source>
        <translation>Вход 5: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 6 mode</source>
        <translation>Вход 6: режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current loop options</source>
        <translation>Параметры токовой петли</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current low threshold, mA</source>
        <translation>Нижний порог тока, мА</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current high threshold, mA</source>
        <translation>Верхний порог тока, мА</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sensor warm-up time, s</source>
        <translation>Время прогрева датчиков, с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Resistance control options</source>
        <translation>Параметры контроля сопротивления</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Channel A insulation threshold, kOhm</source>
        <translation>Порог изоляции канала А, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Channel B insulation threshold, kOhm</source>
        <translation>Порог изоляции канала Б, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Operation mode</source>
        <translation>Режим работы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Transparent channel timeout, min</source>
        <translation>Таймаут прозрачного канала, мин</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MQTT options</source>
        <translation>Параметры MQTT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus master options</source>
        <translation>Параметры мастера ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus poll data formats</source>
        <translation>Форматы данных опроса ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus warm-up delay, s</source>
        <translation>Задержка опроса ModBus после включения +8 В, с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 pulse filter, ms</source>
        <translation>Вход 1: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 pulse filter, ms</source>
        <translation>Вход 2: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 3 pulse filter, ms</source>
        <translation>Вход 3: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 4 pulse filter, ms</source>
        <translation>Вход 4: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 5 pulse filter, ms</source>
        <translation>Вход 5: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 6 pulse filter, ms</source>
        <translation>Вход 6: фильтр импульсов, мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modem priority mode</source>
        <translation>Приоритет сети модема</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Transmission schedule</source>
        <translation>Расписание передачи</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collection schedule</source>
        <translation>Расписание сбора</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Transmission retries</source>
        <translation>Повторы передачи</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire sensor thresholds, °C</source>
        <translation>Пороги датчиков 1-Wire, °C</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collection period out of thresholds</source>
        <translation>Период сбора вне порогов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bolid address</source>
        <translation>Адрес Болид</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bolid polling period, s</source>
        <translation>Период опроса Болид, с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bolid alarm level</source>
        <translation>Уровень тревоги Болид</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bolid polling</source>
        <translation>Опрос Болид</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings MQTT server</source>
        <translation>MQTT-сервер настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings MQTT server port</source>
        <translation>Порт MQTT-сервера настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings MQTT topic</source>
        <translation>Топик MQTT настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings MQTT user</source>
        <translation>Пользователь MQTT настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings MQTT password</source>
        <translation>Пароль MQTT настроек</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 pulse alarms</source>
        <translation>Вход 1: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 pulse alarms</source>
        <translation>Вход 2: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 3 pulse alarms</source>
        <translation>Вход 3: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 4 pulse alarms</source>
        <translation>Вход 4: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 5 pulse alarms</source>
        <translation>Вход 5: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 6 pulse alarms</source>
        <translation>Вход 6: тревоги по импульсам</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire options</source>
        <translation>Параметры 1-Wire</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire poll period, min</source>
        <translation>Период опроса 1-Wire, мин</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings subscription period, sessions</source>
        <translation>Период подписки на настройки, сеансов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DNS servers</source>
        <translation>DNS-серверы</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device model</source>
        <translation>Модель устройства</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modem model</source>
        <translation>Модель модема</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device ID</source>
        <translation>ID устройства</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device time, s since 1970</source>
        <translation>Время устройства, с от 1970 г.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware version</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modem firmware</source>
        <translation>Прошивка модема</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ICCID</source>
        <translation>ICCID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IMSI</source>
        <translation>IMSI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1048</source>
        <translation>Параметр 1048</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Temperature, °C</source>
        <translation>Температура, °C</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Battery level, %</source>
        <translation>Заряд батареи, %</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Battery voltage, mV</source>
        <translation>Напряжение питания, мВ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hall sensor state</source>
        <translation>Состояние датчика Холла</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 pulse count</source>
        <translation>Вход 1: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 pulse count</source>
        <translation>Вход 2: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 3 pulse count</source>
        <translation>Вход 3: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 4 pulse count</source>
        <translation>Вход 4: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 5 pulse count</source>
        <translation>Вход 5: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 6 pulse count</source>
        <translation>Вход 6: импульсов</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1024</source>
        <translation>Параметр 1024</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1025</source>
        <translation>Параметр 1025</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current loop, 0.01 mA</source>
        <translation>Токовая петля, 0,01 мА</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insulation A, kOhm</source>
        <translation>Изоляция А, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Signal wire A, Ohm</source>
        <translation>Сигнальный провод А, Ом</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insulation B, kOhm</source>
        <translation>Изоляция Б, кОм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Signal wire B, Ohm</source>
        <translation>Сигнальный провод Б, Ом</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1071</source>
        <translation>Параметр 1071</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1072</source>
        <translation>Параметр 1072</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire temperatures, 0.1 °C</source>
        <translation>Температуры 1-Wire, 0,1 °C</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire status</source>
        <translation>Состояние 1-Wire</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Black box records</source>
        <translation>Записей в чёрном ящике</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device packet count</source>
        <translation>Счётчик пакетов устройства</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+8 V output state</source>
        <translation>Состояние выхода +8 В</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Water meter pulse count</source>
        <translation>Импульсов счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Water meter diameter code</source>
        <translation>Код диаметра счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1092</source>
        <translation>Параметр 1092</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ADC 1, mV</source>
        <translation>АЦП 1, мВ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ADC 2, mV</source>
        <translation>АЦП 2, мВ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1054</source>
        <translation>Параметр 1054</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modbus poll values</source>
        <translation>Данные опроса ModBus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network connection state</source>
        <translation>Состояние подключения к сети</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Signal quality (CSQ)</source>
        <translation>Качество сигнала (CSQ)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connection time, s</source>
        <translation>Время подключения, с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MCC</source>
        <translation>MCC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MNC</source>
        <translation>MNC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TAC</source>
        <translation>TAC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cell ID</source>
        <translation>Cell ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Radio band</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Local IP address</source>
        <translation>Локальный IP-адрес</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RSRP, 0.1 dBm</source>
        <translation>RSRP, 0,1 дБм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RSRQ, 0.1 dB</source>
        <translation>RSRQ, 0,1 дБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RSSI, 0.1 dBm</source>
        <translation>RSSI, 0,1 дБм</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SNR, dB</source>
        <translation>SNR, дБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware version</source>
        <translation>Версия платы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Water meter serial number</source>
        <translation>Заводской номер счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Water meter inspection date</source>
        <translation>Дата поверки счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modem operating time, h</source>
        <translation>Время работы модема, ч</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Water meter work mode</source>
        <translation>Режим работы счётчика воды</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parameter 1153</source>
        <translation>Параметр 1153</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1-Wire sensor order</source>
        <translation>Порядок датчиков 1-Wire</translation>
    </message>
</context>
<context>
    <name>SettingDisplay</name>
    <message>
        <location filename="../../model/settingdisplay.cpp" line="-202"/>
        <source>on</source>
        <translation>вкл.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>off</source>
        <translation>выкл.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>(empty)</source>
        <translation>(пусто)</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>bit %1</source>
        <translation>бит %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+37"/>
        <location line="+58"/>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <location line="-88"/>
        <source>Off</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>entry %1: %2, address %3, count %4</source>
        <translation>запись %1: %2, адрес %3, количество %4</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>entry %1: %2</source>
        <translation>запись %1: %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>pulse: %1 ms</source>
        <translation>импульс: %1 мс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>pause: %1 ms</source>
        <translation>пауза: %1 мс</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1: %2, %3 pulses per %4</source>
        <translation>%1: %2, %3 имп. за %4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>more than</source>
        <translation>больше</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>less than</source>
        <translation>меньше</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>sensor %1: %2, min %3, max %4, diff %5</source>
        <translation>датчик %1: %2, мин. %3, макс. %4, разн. %5</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>not set</source>
        <translation>не задан</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>type: %1</source>
        <translation>тип: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>hours: %1</source>
        <translation>часы: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>days: %1</source>
        <translation>дни: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>weekdays: %1</source>
        <translation>дни недели: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>minutes: %1</source>
        <translation>минуты: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>hour: %1</source>
        <translation>час: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>repeats: %1</source>
        <translation>повторы: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>pause: %1 min</source>
        <translation>пауза: %1 мин</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>channel A wire break alarm</source>
        <translation>канал A: тревога при обрыве</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>channel A wet insulation alarm</source>
        <translation>канал A: тревога при намокании изоляции</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>channel B wire break alarm</source>
        <translation>канал B: тревога при обрыве</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>channel B wet insulation alarm</source>
        <translation>канал B: тревога при намокании изоляции</translation>
    </message>
</context>
<context>
    <name>SettingsBinding</name>
    <message>
        <location filename="../../ui/settingsbinding.cpp" line="+532"/>
        <source>Too long for the device: the field holds %1 bytes of UTF-8 text (a Cyrillic letter takes two bytes). Only the beginning that fits is stored.</source>
        <translation>Слишком длинный текст для устройства: поле вмещает %1 байт текста в UTF-8 (кириллическая буква занимает два байта). Будет сохранено только начало, которое помещается.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The device holds %1 here, which this field cannot show (%2). It is kept as it is until you change the field.</source>
        <translation>В устройстве здесь записано %1, а это поле не может это показать (%2). Значение устройства сохраняется, пока вы не измените поле.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Changed: the device holds %1.</source>
        <translation>Изменено: в устройстве записано %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the list has no entry for it</source>
        <translation>в списке нет такого значения</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <source>it offers %1 to %2</source>
        <translation>допустимо от %1 до %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the text is not in UTF-8</source>
        <translation>текст не в кодировке UTF-8</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the switch cannot show it with the other settings</source>
        <translation>переключатель не может это показать при остальных настройках</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <location filename="../../model/settingsfile.cpp" line="-104"/>
        <source>record %1 (ID %2)</source>
        <translation>запись %1 (ID %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>record %1: cut short after %2 bytes</source>
        <translation>запись %1: обрывается через %2 байт</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: cut short, %2 value bytes announced, %3 present</source>
        <translation>%1: обрывается, заявлено байт значения: %2, есть: %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: no setting has this ID</source>
        <translation>%1: настройки с таким ID нет</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: not a setting of %2</source>
        <translation>%1: такой настройки нет у модели %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2 value bytes, the setting has %3</source>
        <translation>%1: байт значения: %2, у настройки: %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 bytes after the last record</source>
        <translation>байт после последней записи: %1</translation>
    </message>
</context>
<context>
    <name>SettingText</name>
    <message>
        <source>a number is missing</source>
        <translation>не хватает числа</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>«%1» — не число</translation>
    </message>
    <message>
        <source>%1 is out of the range %2</source>
        <translation>%1 вне диапазона %2</translation>
    </message>
    <message>
        <source>one number expected, not %1</source>
        <translation>ожидается одно число, а не %1</translation>
    </message>
    <message>
        <source>%1 numbers separated by commas expected, not %2</source>
        <translation>ожидается чисел через запятую: %1, а не %2</translation>
    </message>
    <message>
        <source>a text cannot hold a zero character</source>
        <translation>текст не может содержать нулевой символ</translation>
    </message>
    <message>
        <source>the text takes %1 bytes, at most %2 fit</source>
        <translation>текст занимает байт: %1, помещается не более %2</translation>
    </message>
    <message>
        <source>%1 hexadecimal digits expected</source>
        <translation>ожидается шестнадцатеричных цифр: %1</translation>
    </message>
    <message>
        <source>this setting cannot be given as text</source>
        <translation>эту настройку нельзя задать текстом</translation>
    </message>
    <message>
        <source>a number %1</source>
        <translation>число %1</translation>
    </message>
    <message>
        <source>%1 numbers %2 separated by commas</source>
        <translation>чисел %2 через запятую: %1</translation>
    </message>
    <message>
        <source>a text of up to %1 bytes</source>
        <translation>текст длиной до %1 байт</translation>
    </message>
    <message>
        <source>%1 hexadecimal digits</source>
        <translation>шестнадцатеричных цифр: %1</translation>
    </message>
    <message>
        <source>no setting is named &quot;%1&quot;</source>
        <translation>нет настройки с именем «%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a state value of the device, not a setting</source>
        <translation>«%1» — параметр состояния устройства, а не настройка</translation>
    </message>
    <message>
        <source>FIELD=VALUE expected</source>
        <translation>ожидается ПОЛЕ=ЗНАЧЕНИЕ</translation>
    </message>
</context>
<context>
    <name>SettingsReviewDialog</name>
    <message>
        <location filename="../../ui/settingsreview.cpp" line="+54"/>
        <source>Load settings</source>
        <translation>Загрузка настроек</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Review the changes</source>
        <translation>Проверка изменений</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Changed settings</source>
        <translation>Изменённые настройки</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Page</source>
        <translation>Страница</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Setting</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In the editor</source>
        <translation>В редакторе</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>On the device</source>
        <translation>В устройстве</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From the file</source>
        <translation>Из файла</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>To write</source>
        <translation>Будет записано</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Show this review before writing settings</source>
        <translation>Показывать эту проверку перед записью настроек</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Write to the device</source>
        <translation>Записать в устройство</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No setting differs from what was read from the device. The settings can be written all the same.</source>
        <translation>Ни одна настройка не отличается от считанной из устройства. Настройки всё равно можно записать.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 setting will change on the device:</source>
        <translation>В устройстве изменится 1 настройка:</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n settings will change on the device:</source>
        <translation><numerusform>В устройстве изменится %n настройка:</numerusform><numerusform>В устройстве изменятся %n настройки:</numerusform><numerusform>В устройстве изменятся %n настроек:</numerusform></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file holds the settings the editor already has.</source>
        <translation>В файле те же настройки, что уже есть в редакторе.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Loading the file changes 1 setting in the editor:</source>
        <translation>Загрузка файла изменит в редакторе 1 настройку:</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Loading the file changes %n settings in the editor:</source>
        <translation><numerusform>Загрузка файла изменит в редакторе %n настройку:</numerusform><numerusform>Загрузка файла изменит в редакторе %n настройки:</numerusform><numerusform>Загрузка файла изменит в редакторе %n настроек:</numerusform></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No setting differs from what was read from the device.</source>
        <translation>Ни одна настройка не отличается от считанной из устройства.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 setting differs from what was read from the device:</source>
        <translation>От считанной из устройства отличается 1 настройка:</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n settings differ from what was read from the device:</source>
        <translation><numerusform>От считанных из устройства отличается %n настройка:</numerusform><numerusform>От считанных из устройства отличаются %n настройки:</numerusform><numerusform>От считанных из устройства отличаются %n настроек:</numerusform></translation>
    </message>
</context>
<context>
    <name>SftpDialog</name>
    <message>
        <location filename="../../fileserver/remotefilekind.cpp" line="+11"/>
        <location line="+2"/>
        <source>(settings)</source>
        <translation>(настройки)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>(firmware)</source>
        <translation>(прошивка)</translation>
    </message>
    <message>
        <location filename="../../fileserver/sftpdialog.cpp" line="+187"/>
        <source>The server %1, port %2, is not known yet.

Its %3 key has the fingerprint
%4

Compare it with the fingerprint the server&apos;s administrator gave you and connect only if they are the same. Nothing is sent to the server before you decide.</source>
        <translation>Сервер %1, порт %2, ещё не известен.

Отпечаток его ключа %3:
%4

Сравните его с отпечатком, который сообщил администратор сервера, и подключайтесь, только если они совпадают. До вашего решения серверу ничего не отправляется.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Save file</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Download failed</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Download cancelled</source>
        <translation>Загрузка отменена</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Available files</source>
        <translation>Доступные файлы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Download file</source>
        <translation>Скачать файл</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+192"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location line="-191"/>
        <source>Upload file to device</source>
        <translation>Загрузить файл в устройство</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Cannot create a temporary folder for the download.</source>
        <translation>Не удаётся создать временную папку для загрузки.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Stopping...</source>
        <translation>Остановка...</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Enter the password for %1.</source>
        <translation>Введите пароль для %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown server</source>
        <translation>Неизвестный сервер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect and remember</source>
        <translation>Подключиться и запомнить</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Connect once</source>
        <translation>Подключиться один раз</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Stopped.</source>
        <translation>Остановлено.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Trying again (%1 of %2)...</source>
        <translation>Повторная попытка (%1 из %2)...</translation>
    </message>
    <message>
        <location line="-115"/>
        <source>The login must look like user@host:port.</source>
        <translation>Логин должен иметь вид пользователь@хост:порт.</translation>
    </message>
</context>
<context>
    <name>SftpFilesModel</name>
    <message>
        <location filename="../../fileserver/sftpfilesmodel.cpp" line="+11"/>
        <source>bytes</source>
        <translation>байт</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TB</source>
        <translation>ТБ</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Changed</source>
        <translation>Изменён</translation>
    </message>
</context>
<context>
    <name>SftpLoginForm</name>
    <message>
        <location filename="../../fileserver/sftploginform.cpp" line="+69"/>
        <source>Login:</source>
        <translation>Логин:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>user@host:port</source>
        <translation>пользователь@хост:порт</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
</context>
<context>
    <name>SftpWorker</name>
    <message>
        <location filename="../../fileserver/sftpworker.cpp" line="+150"/>
        <source>Host key for server changed. For security reason, connection will be stopped.</source>
        <translation>Ключ сервера изменился. В целях безопасности подключение прервано.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The host key for this server was not found but an other type of key exists.</source>
        <translation>Ключ этого сервера не найден, но есть ключ другого типа.</translation>
    </message>
    <message>
        <location line="-41"/>
        <source>Authorization...</source>
        <translation>Авторизация...</translation>
    </message>
    <message>
        <location line="+159"/>
        <source>Wrong login or password, please try again</source>
        <translation>Неверный логин или пароль, попробуйте ещё раз</translation>
    </message>
    <message>
        <location line="-83"/>
        <source>Authorization with password...</source>
        <translation>Авторизация по паролю...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Authorization success</source>
        <translation>Авторизация выполнена</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Authentication failed:</source>
        <translation>Ошибка аутентификации:</translation>
    </message>
    <message>
        <location line="-47"/>
        <source>Waiting for the server&apos;s key to be confirmed...</source>
        <translation>Ожидание подтверждения ключа сервера...</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The server&apos;s key could not be saved in %1; it will be asked for again next time.</source>
        <translation>Не удалось сохранить ключ сервера в %1; в следующий раз он будет запрошен снова.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>The server %1 was not found. Check its name.</source>
        <translation>Сервер %1 не найден. Проверьте его имя.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server %1 refused the connection. Check the port.</source>
        <translation>Сервер %1 отказал в подключении. Проверьте порт.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server %1 cannot be reached. Check the network.</source>
        <translation>Сервер %1 недоступен. Проверьте сеть.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server %1 did not answer within %2 s.</source>
        <translation>Сервер %1 не ответил за %2 с.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The connection to %1 was lost.</source>
        <translation>Соединение с %1 потеряно.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The key of %1 differs from the one remembered for it. Nothing was sent to it.</source>
        <translation>Ключ %1 отличается от запомненного для него. Серверу ничего не отправлено.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The key of %1 was not accepted. Nothing was sent to it.</source>
        <translation>Ключ %1 не принят. Серверу ничего не отправлено.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The list of known servers %1 cannot be read.</source>
        <translation>Не удаётся прочитать список известных серверов %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The server %1 does not accept a password login.</source>
        <translation>Сервер %1 не принимает вход по паролю.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server %1 offers no file service (SFTP).</source>
        <translation>Сервер %1 не предоставляет файловую службу (SFTP).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server refused: %1</source>
        <translation>Сервер отказал: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>SSH error with %1: %2</source>
        <translation>Ошибка SSH при работе с %1: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Opening directory..</source>
        <translation>Открытие папки..</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Only the first %1 entries are shown: the folder holds more.</source>
        <translation>Показаны только первые %1 записей: в папке их больше.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Downloading file...</source>
        <translation>Загрузка файла...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open file:</source>
        <translation>Не удаётся открыть файл:</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>The server sent more than the %1 bytes it announced for %2. The download was stopped.</source>
        <translation>Сервер прислал больше заявленных %1 байт для %2. Загрузка остановлена.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The server announced no size for %1 and sent more than %2 MB. The download was stopped.</source>
        <translation>Сервер не сообщил размер %1 и прислал больше %2 МБ. Загрузка остановлена.</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Stopped. The connection to %1 was closed.</source>
        <translation>Остановлено. Соединение с %1 закрыто.</translation>
    </message>
</context>
<context>
    <name>ValueTemplate</name>
    <message>
        <source>{%1} is not a template; the templates are {imei}, {iccid} and {deviceId}</source>
        <translation>{%1} — не шаблон; шаблоны: {imei}, {iccid} и {deviceId}</translation>
    </message>
</context>
<context>
    <name>JournalDialog</name>
    <message>
        <source>Journal</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Every settings write and firmware update done in this window is recorded in the journal with the station and the operator named here.</source>
        <translation>Каждая запись настроек и каждое обновление прошивки из этого окна заносятся в журнал с указанными здесь станцией и оператором.</translation>
    </message>
    <message>
        <source>A journal file, or postgresql://USER@HOST[:PORT]/DB for a journal shared by several stations. Its password is taken from the system keyring (tarnctl journal login).</source>
        <translation>Файл журнала или postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/БАЗА для журнала, общего для нескольких станций. Пароль берётся из системного хранилища паролей (tarnctl journal login).</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>Станция:</translation>
    </message>
    <message>
        <source>Operator:</source>
        <translation>Оператор:</translation>
    </message>
    <message>
        <source>Journal:</source>
        <translation>Журнал:</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Станция</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Оператор</translation>
    </message>
    <message>
        <source>Journal address</source>
        <translation>Адрес журнала</translation>
    </message>
</context>
<context>
    <name>WindowJournal</name>
    <message>
        <source>the window was closed before the update ended</source>
        <translation>окно закрыто до окончания обновления</translation>
    </message>
    <message>
        <source>another update was started</source>
        <translation>начато другое обновление</translation>
    </message>
    <message>
        <source>the journal address is not valid</source>
        <translation>адрес журнала недействителен</translation>
    </message>
    <message>
        <source>Firmware update not recorded in the journal: %1</source>
        <translation>Обновление прошивки не записано в журнал: %1</translation>
    </message>
    <message>
        <source>Settings write not recorded in the journal: %1</source>
        <translation>Запись настроек не занесена в журнал: %1</translation>
    </message>
    <message>
        <source>Firmware update recorded in the journal</source>
        <translation>Обновление прошивки записано в журнал</translation>
    </message>
    <message>
        <source>Settings write recorded in the journal</source>
        <translation>Запись настроек занесена в журнал</translation>
    </message>
    <message>
        <source>The journal %1 does not answer (%2); its records wait on this computer and are sent when it answers</source>
        <translation>Журнал %1 не отвечает (%2); записи ждут на этом компьютере и будут отправлены, когда он ответит</translation>
    </message>
</context>
<context>
    <name>TestRun</name>
    <message>
        <source>%1: %2, expected %3</source>
        <translation>%1: %2, ожидалось %3</translation>
    </message>
    <message>
        <source>unknown state</source>
        <translation>состояние неизвестно</translation>
    </message>
    <message>
        <source>sleep mode</source>
        <translation>спящий режим</translation>
    </message>
    <message>
        <source>registration denied</source>
        <translation>регистрация отклонена</translation>
    </message>
    <message>
        <source>searching</source>
        <translation>поиск сети</translation>
    </message>
    <message>
        <source>registered, LTE Cat.M1</source>
        <translation>зарегистрирован, LTE Cat.M1</translation>
    </message>
    <message>
        <source>registered, LTE Cat.NB1</source>
        <translation>зарегистрирован, LTE Cat.NB1</translation>
    </message>
    <message>
        <source>registered, GSM</source>
        <translation>зарегистрирован, GSM</translation>
    </message>
    <message>
        <source>the profile names no model (model = CODE before the first section)</source>
        <translation>в профиле не указана модель (model = КОД перед первым разделом)</translation>
    </message>
    <message>
        <source>the profile has no checks</source>
        <translation>в профиле нет проверок</translation>
    </message>
    <message>
        <source>a section is written [NAME]</source>
        <translation>раздел записывается как [ИМЯ]</translation>
    </message>
    <message>
        <source>the check &quot;%1&quot; is given twice</source>
        <translation>проверка «%1» задана дважды</translation>
    </message>
    <message>
        <source>expected KEY = VALUE or [NAME]</source>
        <translation>ожидалось КЛЮЧ = ЗНАЧЕНИЕ или [ИМЯ]</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot; before the first check; only model belongs here</source>
        <translation>неизвестный ключ «%1» перед первой проверкой; здесь допустим только model</translation>
    </message>
    <message>
        <source>the model is given twice</source>
        <translation>модель задана дважды</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no model this program knows</source>
        <translation>«%1» — неизвестная программе модель</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is given twice in [%2]</source>
        <translation>«%1» задан дважды в [%2]</translation>
    </message>
    <message>
        <source>[%1] says no check (check = KIND)</source>
        <translation>в [%1] не указана проверка (check = ВИД)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no check; checks are %2</source>
        <translation>«%1» — не проверка; проверки: %2</translation>
    </message>
    <message>
        <source>[%1]: a %2 check has no key &quot;%3&quot;</source>
        <translation>[%1]: у проверки %2 нет ключа «%3»</translation>
    </message>
    <message>
        <source>[%1]: %2 reports nothing a %3 check looks at</source>
        <translation>[%1]: %2 не сообщает того, что смотрит проверка %3</translation>
    </message>
    <message>
        <source>[%1]: a range check needs min, max or both</source>
        <translation>[%1]: проверке range нужен min, max или оба</translation>
    </message>
    <message>
        <source>[%1]: min is above max</source>
        <translation>[%1]: min больше max</translation>
    </message>
    <message>
        <source>[%1]: an equal check needs a value</source>
        <translation>[%1]: проверке equal нужно значение value</translation>
    </message>
    <message>
        <source>[%1]: &quot;%2&quot; is no number</source>
        <translation>[%1]: «%2» — не число</translation>
    </message>
    <message>
        <source>[%1]: the check needs a field</source>
        <translation>[%1]: проверке нужно поле field</translation>
    </message>
    <message>
        <source>[%1]: &quot;%2&quot; is no field of the state record</source>
        <translation>[%1]: «%2» — не поле состояния устройства</translation>
    </message>
    <message>
        <source>[%1]: %2 does not report &quot;%3&quot;</source>
        <translation>[%1]: %2 не сообщает «%3»</translation>
    </message>
    <message>
        <source>[%1]: &quot;%2&quot; is no value that can be compared</source>
        <translation>[%1]: «%2» нельзя сравнивать</translation>
    </message>
    <message>
        <source>[%1]: %2 &quot;%3&quot; is no number</source>
        <translation>[%1]: %2 «%3» — не число</translation>
    </message>
    <message>
        <source>[%1]: %2 must be a whole number from %3 to %4</source>
        <translation>[%1]: %2 должно быть целым числом от %3 до %4</translation>
    </message>
    <message>
        <source>the profile is no UTF-8 text</source>
        <translation>профиль — не текст в UTF-8</translation>
    </message>
    <message>
        <source>network state %1</source>
        <translation>состояние сети %1</translation>
    </message>
    <message numerus="yes">
        <source>registered within %n s</source>
        <translation>
            <numerusform>регистрация за %n с</numerusform>
            <numerusform>регистрация за %n с</numerusform>
            <numerusform>регистрация за %n с</numerusform>
        </translation>
    </message>
    <message>
        <source>no reading</source>
        <translation>нет показаний</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>от %1 до %2</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>не менее %1</translation>
    </message>
    <message>
        <source>at most %1</source>
        <translation>не более %1</translation>
    </message>
    <message>
        <source>15 digits with a valid check digit</source>
        <translation>15 цифр с верной контрольной цифрой</translation>
    </message>
    <message>
        <source>19 or 20 digits with a valid check digit</source>
        <translation>19 или 20 цифр с верной контрольной цифрой</translation>
    </message>
    <message numerus="yes">
        <source>%n sensor(s)</source>
        <translation>
            <numerusform>%n датчик</numerusform>
            <numerusform>%n датчика</numerusform>
            <numerusform>%n датчиков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>at least %n sensor(s)</source>
        <translation>
            <numerusform>не менее %n датчика</numerusform>
            <numerusform>не менее %n датчиков</numerusform>
            <numerusform>не менее %n датчиков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n value(s)</source>
        <translation>
            <numerusform>%n значение</numerusform>
            <numerusform>%n значения</numerusform>
            <numerusform>%n значений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>at least %n value(s)</source>
        <translation>
            <numerusform>не менее %n значения</numerusform>
            <numerusform>не менее %n значений</numerusform>
            <numerusform>не менее %n значений</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LabelPrinter</name>
    <message>
        <source>the system has no default printer</source>
        <translation>в системе нет принтера по умолчанию</translation>
    </message>
    <message>
        <source>the system has no printer &quot;%1&quot;</source>
        <translation>в системе нет принтера «%1»</translation>
    </message>
    <message>
        <source>the printer &quot;%1&quot; does not take the label</source>
        <translation>принтер «%1» не принимает этикетку</translation>
    </message>
</context>
<context>
    <name>LabelPrinterDialog</name>
    <message>
        <source>Print the label when a device passes</source>
        <translation>Печатать этикетку, когда устройство прошло проверку</translation>
    </message>
    <message>
        <source>Label printer</source>
        <translation>Принтер этикеток</translation>
    </message>
    <message>
        <source>Default printer</source>
        <translation>Принтер по умолчанию</translation>
    </message>
    <message>
        <source>built-in template</source>
        <translation>встроенный шаблон</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Choose the label template</source>
        <translation>Выбрать шаблон этикетки</translation>
    </message>
    <message>
        <source> dpi</source>
        <translation> dpi</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> мм</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>Принтер:</translation>
    </message>
    <message>
        <source>Template:</source>
        <translation>Шаблон:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Разрешение:</translation>
    </message>
    <message>
        <source>Left margin:</source>
        <translation>Отступ слева:</translation>
    </message>
    <message>
        <source>Top margin:</source>
        <translation>Отступ сверху:</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>Копий:</translation>
    </message>
    <message>
        <source>Label template</source>
        <translation>Шаблон этикетки</translation>
    </message>
    <message>
        <source>Label templates (*.json);;All files (*)</source>
        <translation>Шаблоны этикеток (*.json);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>LabelRenderer</name>
    <message>
        <source>cannot write %1</source>
        <translation>не удаётся записать %1</translation>
    </message>
</context>
<context>
    <name>LabelTemplate</name>
    <message>
        <source>an item is either &quot;text&quot; or &quot;qr&quot;</source>
        <translation>элемент — либо «text», либо «qr»</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;; %2 items take %3</source>
        <translation>неизвестный ключ «%1»; элементы %2 принимают %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a text</source>
        <translation>«%1» должен быть текстом</translation>
    </message>
    <message>
        <source>&quot;bold&quot; must be true or false</source>
        <translation>«bold» должен быть true или false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a size from %2 to %3 mm (the item must fit the label)</source>
        <translation>«%1» должен быть размером от %2 до %3 мм (элемент должен помещаться на этикетке)</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>a label template is a JSON object</source>
        <translation>шаблон этикетки — объект JSON</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;; a template has width, height and items</source>
        <translation>неизвестный ключ «%1»; в шаблоне есть width, height и items</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a size from 5 to %2 mm</source>
        <translation>«%1» должен быть размером от 5 до %2 мм</translation>
    </message>
    <message>
        <source>the template has no items</source>
        <translation>в шаблоне нет элементов</translation>
    </message>
    <message>
        <source>%1: an item is a JSON object</source>
        <translation>%1: элемент — объект JSON</translation>
    </message>
    <message>
        <source>{%1} is no field; fields are %2</source>
        <translation>{%1} — не поле; поля: %2</translation>
    </message>
</context>
<context>
    <name>ProductionPage</name>
    <message>
        <source>The journal cannot be opened: %1</source>
        <translation>Журнал не открывается: %1</translation>
    </message>
    <message>
        <source>The label print was not recorded in the journal: %1</source>
        <translation>Печать этикетки не записана в журнал: %1</translation>
    </message>
    <message>
        <source>Test profile</source>
        <translation>Профиль проверок</translation>
    </message>
    <message>
        <source>Test profiles (*.ini);;All files (*)</source>
        <translation>Профили проверок (*.ini);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Settings profile</source>
        <translation>Профиль настроек</translation>
    </message>
    <message>
        <source>Settings files (*.tlsf);;All files (*)</source>
        <translation>Файлы настроек (*.tlsf);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>Станция:</translation>
    </message>
    <message>
        <source>Operator:</source>
        <translation>Оператор:</translation>
    </message>
    <message>
        <source>Test profile:</source>
        <translation>Профиль проверок:</translation>
    </message>
    <message>
        <source>Settings profile:</source>
        <translation>Профиль настроек:</translation>
    </message>
    <message>
        <source>Label:</source>
        <translation>Этикетка:</translation>
    </message>
    <message>
        <source>checks every device must pass</source>
        <translation>проверки для каждого устройства</translation>
    </message>
    <message>
        <source>none: test only</source>
        <translation>нет: только проверка</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Choose the test profile</source>
        <translation>Выбрать профиль проверок</translation>
    </message>
    <message>
        <source>Choose the settings profile</source>
        <translation>Выбрать профиль настроек</translation>
    </message>
    <message>
        <source>Label printer...</source>
        <translation>Принтер этикеток...</translation>
    </message>
    <message>
        <source>Print the label when a device passes</source>
        <translation>Печатать этикетку, когда устройство прошло проверку</translation>
    </message>
    <message>
        <source>Print label</source>
        <translation>Печать этикетки</translation>
    </message>
    <message>
        <source>Reprint</source>
        <translation>Повторить печать</translation>
    </message>
    <message>
        <source>Export register</source>
        <translation>Экспорт реестра</translation>
    </message>
    <message>
        <source>Label preview</source>
        <translation>Вид этикетки</translation>
    </message>
    <message>
        <source>Station devices</source>
        <translation>Устройства станции</translation>
    </message>
    <message>
        <source>built-in template</source>
        <translation>встроенный шаблон</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Choose a test profile, a settings profile or both.</source>
        <translation>Выберите профиль проверок, профиль настроек или оба.</translation>
    </message>
    <message>
        <source>Waiting for devices: plug them in.</source>
        <translation>Ожидание устройств: подключите их.</translation>
    </message>
    <message>
        <source>Finishing the devices under way...</source>
        <translation>Завершение работы с подключёнными устройствами...</translation>
    </message>
    <message numerus="yes">
        <source>Stopped; %n record(s) wait for the journal.</source>
        <translation>
            <numerusform>Остановлено; %n запись ждёт журнала.</numerusform>
            <numerusform>Остановлено; %n записи ждут журнала.</numerusform>
            <numerusform>Остановлено; %n записей ждут журнала.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Остановлено.</translation>
    </message>
    <message>
        <source>Label printed for %1.</source>
        <translation>Этикетка для %1 напечатана.</translation>
    </message>
    <message>
        <source>The label for %1 was not printed: %2</source>
        <translation>Этикетка для %1 не напечатана: %2</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message numerus="yes">
        <source>%n record(s) exported to %1</source>
        <translation>
            <numerusform>%n запись экспортирована в %1</numerusform>
            <numerusform>%n записи экспортированы в %1</numerusform>
            <numerusform>%n записей экспортировано в %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Show this page at every start</source>
        <translation>Показывать эту страницу при каждом запуске</translation>
    </message>
    <message>
        <source>Station devices: columns</source>
        <translation>Устройства станции: столбцы</translation>
    </message>
    <message>
        <source>Station devices: choose all</source>
        <translation>Устройства станции: выбрать все</translation>
    </message>
</context>
<context>
    <name>StationDevicesModel</name>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Этап</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
</context>
</TS>
