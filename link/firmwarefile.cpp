/*
 * Puts the firmware size bound on the generic regular-file check and read, and turns a successful
 * read of zero bytes into an Empty problem.
 */
#include "firmwarefile.h"

namespace FirmwareFile {

RegularFile::Outcome check(const FilePath& path)
{
    return RegularFile::check(path, kMaximumSize, false);
}

RegularFile::ReadResult read(const FilePath& path)
{
    RegularFile::ReadResult result = RegularFile::read(path, kMaximumSize);
    if (result.ok() && result.bytes.isEmpty()) {
        result.problem = RegularFile::Problem::Empty;
        return result;
    }
    return result;
}

} // namespace FirmwareFile
