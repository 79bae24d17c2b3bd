#include "platform/memory_trimmer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace {

#if defined(__GLIBC__)
// Resident memory of this process in bytes, or -1 where the system does not tell.
long long residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long long size = 0;
    long long resident = -1;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}
#endif

} // namespace

MemoryTrimmer::MemoryTrimmer(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleDelay);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (!m_trimming && worthTrimming())
            trimInTheBackground();
    });
}

MemoryTrimmer::~MemoryTrimmer() = default;

bool MemoryTrimmer::supported()
{
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

void MemoryTrimmer::settleSoon()
{
    if (supported())
        m_settle.start();
}

bool MemoryTrimmer::worthTrimming() const
{
#if defined(__GLIBC__)
    // The free bytes of every arena: the main heap and those of the threads. Released pages
    // still count as free, hence the growth of the resident memory as the second measure.
    if (static_cast<long long>(mallinfo2().fordblks) < kWorthwhileBytes)
        return false;
    const long long resident = residentBytes();
    return resident < 0 || resident - m_residentAfterTrim >= kWorthwhileBytes;
#else
    return false;
#endif
}

void MemoryTrimmer::trimInTheBackground()
{
#if defined(__GLIBC__)
    m_trimming = true;
    QThreadPool::globalInstance()->start([self = QPointer<MemoryTrimmer>(this)] {
        malloc_trim(0);
        const long long resident = residentBytes();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) // the program is ending
            return;
        QMetaObject::invokeMethod(
            application,
            [self, resident] {
                if (!self)
                    return;
                self->m_trimming = false;
                self->m_residentAfterTrim = resident < 0 ? 0 : resident;
                emit self->trimmed();
            },
            Qt::QueuedConnection);
    });
#endif
}
