#include "platform/memory_trimmer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

MemoryTrimmer::MemoryTrimmer(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleDelay);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (trimNow())
            emit trimmed();
    });
}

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

bool MemoryTrimmer::trimNow()
{
#if defined(__GLIBC__)
    // The free bytes of every arena: the main heap and those of the threads.
    const struct mallinfo2 usage = mallinfo2();
    if (static_cast<long long>(usage.fordblks) < kWorthwhileBytes)
        return false;
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}
