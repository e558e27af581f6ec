#pragma once

#include "regularfile.h"

// The firmware file (.tbf) as the link takes it: opaque bytes, sent as they are. What is checked
// is only what keeps an upload from starting that cannot end well: the file must be a regular
// file, not empty, and no larger than the largest image the device family takes.
namespace FirmwareFile {

// The devices are STM32-based (0483:5740 is ST's virtual COM port), and the largest flash of the
// parts this family uses is 2 MiB: no image can be larger than the flash it is written to. The
// bootloader itself takes part of it, so this bound is generous, yet it stops a wrong file (a
// disk image, /dev/zero behind a link) before the device is sent to its bootloader.
constexpr qint64 kMaximumSize = 2 * 1024 * 1024;

// Checks without opening the file.
RegularFile::Outcome check(const FilePath& path);
// Reads the whole file under the same rules.
RegularFile::ReadResult read(const FilePath& path);

} // namespace FirmwareFile
