#include "widgets/frame/sliced_incubation_controller.h"

SlicedIncubationController::SlicedIncubationController(QObject* parent)
    : QObject(parent)
{
    // A pause of a millisecond lets a due frame, input and timers through between slices.
    m_next.setInterval(1);
    connect(&m_next, &QTimer::timeout, this, [this] { incubateFor(kSliceMs); });
}

void SlicedIncubationController::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_next.isActive())
        m_next.start();
    else if (count == 0)
        m_next.stop();
}
