/*
 * Stores the status and its error before signalling, so that slots read both already updated.
 */
#include "core/async_provider_base.h"

void AsyncProviderBase::setStatus(Status status, QString error)
{
    m_status = status;
    m_error = std::move(error);
    emit stateChanged();
}
