// Runs a fuzz target's entry on files without libFuzzer: every file named, and every file inside
// every folder named (a missing folder is fine: a target may have no regressions yet).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define TARN_REPLAY_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARN_REPLAY_ASAN
#endif
#endif

#if !defined(TARN_REPLAY_ASAN)
// libFuzzer stops an input that asks for an outrageous allocation (-malloc_limit_mb); the replay
// does the same, so that such an input stays a failing case here too. Sanitizer builds keep
// their own allocator.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);

namespace {
constexpr size_t kAllocationLimit = size_t(256) << 20;

void checkAllocation(size_t size)
{
    if (size > kAllocationLimit) {
        std::fprintf(stderr, "allocation of %zu bytes refused\n", size);
        std::abort();
    }
}
} // namespace

extern "C" void* malloc(size_t size)
{
    checkAllocation(size);
    return __libc_malloc(size);
}

extern "C" void* realloc(void* pointer, size_t size)
{
    checkAllocation(size);
    return __libc_realloc(pointer, size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    size_t total = 0;
    checkAllocation(__builtin_mul_overflow(count, size, &total) ? SIZE_MAX : total);
    return __libc_calloc(count, size);
}
#endif
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

bool replayFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::printf("replay %s (%d bytes)\n", qPrintable(path), int(bytes.size()));
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (info.isDir()) {
            const QFileInfoList files =
                QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& file : files) {
                ok = replayFile(file.filePath()) && ok;
                ++replayed;
            }
        } else if (info.exists()) {
            ok = replayFile(info.filePath()) && ok;
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return ok && replayed > 0 ? 0 : 1;
}
